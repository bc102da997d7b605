// Typed quantities outside their range are refused on Calculate: the field turns the invalid colour and takes
// the focus, one warning says what is wrong in the domain's words; values in range pass without a word.
#include "MessageRecorder.h"
#include "controls/QelNumEdit.h"
#include "forms/FieldRows.h"
#include "forms/FormUtils.h"
#include "forms/InputChecks.h"
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct TRangeCase {
    const char* name;
    TInputRange range;
    const char* typed; // as the user types it into a number field (or an editable list)
    bool list;         // typed into an editable drop-down list instead of a number field
    const char* refusal; // empty: accepted
};

class InputRange : public ::testing::TestWithParam<TRangeCase>
{
};

TEST_P(InputRange, RefusesOutOfRangeWithOneMessageAndTheFocus)
{
    const TRangeCase& c = GetParam();
    TMessageRecorder messages;
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* other = NewNumEdit(&form, "neOther", 1, false);
    auto* number = NewNumEdit(&form, "neQuantity", 0, false);
    auto* list = new QComboBox(&form);
    list->setEditable(true);
    list->addItems({"25", "100"});
    layout->addWidget(other);
    layout->addWidget(number);
    layout->addWidget(list);
    form.show();
    QWidget* field = c.list ? static_cast<QWidget*>(list) : number;
    // Typed as the user types it: the field's text selected and replaced key by key.
    QLineEdit* edit = c.list ? list->lineEdit() : number;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    other->setFocus();

    const bool accepted = CheckInputRanges(&form, {{other, TInputRange::irPositive, "The frequency f [kHz]"},
                                                   {field, c.range, "The quantity Q"}});
    const QString refusal = QString::fromUtf8(c.refusal);
    EXPECT_EQ(accepted, refusal.isEmpty());
    if (refusal.isEmpty()) {
        EXPECT_EQ(messages.Count(), 0);
        EXPECT_NE(ControlColor(field), InvalidColor());
        return;
    }
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, refusal);
    EXPECT_EQ(messages.Last().caption, "Warning");
    EXPECT_EQ(ControlColor(field), InvalidColor());
    EXPECT_TRUE(form.focusWidget() == field || (c.list && form.focusWidget() == list->lineEdit()));
    EXPECT_NE(ControlColor(other), InvalidColor()) << "only the refused field is marked";

    // Corrected and checked again: accepted, and the field loses its invalid colour.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, "5");
    EXPECT_TRUE(CheckInputRanges(&form, {{field, c.range, "The quantity Q"}}));
    EXPECT_NE(ControlColor(field), InvalidColor());
    EXPECT_EQ(messages.Count(), 1);
}

using R = TInputRange;
INSTANTIATE_TEST_SUITE_P(
    Cases, InputRange,
    ::testing::Values(
        TRangeCase{"NegativeGap", R::irNotNegative, "-0.2", false, "The quantity Q cannot be negative."},
        TRangeCase{"ZeroGapAllowed", R::irNotNegative, "0", false, ""},
        TRangeCase{"PositiveGap", R::irNotNegative, "0.2", false, ""},
        TRangeCase{"ZeroInductanceRefused", R::irPositive, "0", false, "The quantity Q must be greater than zero."},
        TRangeCase{"EmptyRequiredRefused", R::irPositive, "", false, "The quantity Q must be greater than zero."},
        TRangeCase{"NegativeLayers", R::irPositive, "-1", false, "The quantity Q must be greater than zero."},
        TRangeCase{"AbsoluteZeroRefused", R::irAboveAbsoluteZero, "-273.15", false,
                   "The quantity Q lies at or below absolute zero (-273.15 °C): no temperature can."},
        TRangeCase{"BelowAbsoluteZero", R::irAboveAbsoluteZero, "-300", false,
                   "The quantity Q lies at or below absolute zero (-273.15 °C): no temperature can."},
        TRangeCase{"JustAboveAbsoluteZero", R::irAboveAbsoluteZero, "-273.14", false, ""},
        TRangeCase{"ColdButPossible", R::irAboveAbsoluteZero, "-40", false, ""},
        TRangeCase{"ListLetters", R::irAboveAbsoluteZero, "2x5", true, "The quantity Q is not a number: \"2x5\"."},
        TRangeCase{"ListWord", R::irAboveAbsoluteZero, "warm", true, "The quantity Q is not a number: \"warm\"."},
        TRangeCase{"ListEmpty", R::irAboveAbsoluteZero, "", true, "The quantity Q is empty: type a number."},
        TRangeCase{"ListBelowAbsoluteZero", R::irAboveAbsoluteZero, "-280", true,
                   "The quantity Q lies at or below absolute zero (-273.15 °C): no temperature can."},
        TRangeCase{"ListDecimalComma", R::irAboveAbsoluteZero, "37,5", true, ""},
        TRangeCase{"ListNumber", R::irAboveAbsoluteZero, "85", true, ""}),
    [](const ::testing::TestParamInfo<TRangeCase>& info) { return std::string(info.param.name); });

// A required field (red asterisk) refuses an empty text even where its range admits 0; a typed 0 passes.
TEST(InputRequired, EmptyIsRefusedZeroIsNot)
{
    TMessageRecorder messages;
    QWidget form;
    auto* current = NewNumEdit(&form, "neIdc", 1, false);
    form.show();
    current->clear();
    EXPECT_FALSE(CheckInputRanges(&form, {{current, TInputRange::irNotNegative, "The DC current Idc [A]", true}}));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, "The DC current Idc [A] is required: type a value.");
    EXPECT_EQ(ControlColor(current), InvalidColor());
    EXPECT_TRUE(CheckInputRanges(&form, {{current, TInputRange::irNotNegative, "The DC current Idc [A]"}}))
        << "not required: empty reads as 0";
    current->setFocus();
    QTest::keyClicks(current, "0");
    EXPECT_TRUE(CheckInputRanges(&form, {{current, TInputRange::irNotNegative, "The DC current Idc [A]", true}}));
    EXPECT_EQ(messages.Count(), 1);
}

TEST(InputRangeOrder, OnlyTheFirstRefusedFieldIsReported)
{
    TMessageRecorder messages;
    QWidget form;
    auto* a = NewNumEdit(&form, "neA", -1, false);
    auto* b = NewNumEdit(&form, "neB", -2, false);
    form.show();
    EXPECT_FALSE(CheckInputRanges(&form, {{a, TInputRange::irNotNegative, "The current Idc [A]"},
                                          {b, TInputRange::irNotNegative, "The number of turns N"}}));
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Last().text, "The current Idc [A] cannot be negative.");
    EXPECT_EQ(ControlColor(a), InvalidColor());
    EXPECT_NE(ControlColor(b), InvalidColor());
    // A disabled field (an input mode not in use) is not checked.
    a->setEnabled(false);
    EXPECT_FALSE(CheckInputRanges(&form, {{a, TInputRange::irNotNegative, "The current Idc [A]"},
                                          {b, TInputRange::irNotNegative, "The number of turns N"}}));
    EXPECT_EQ(messages.Last().text, "The number of turns N cannot be negative.");
}

} // namespace
