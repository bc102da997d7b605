// Fields and check boxes stay readable when the user switches from a light look to a dark one.
#include "controls/QelCheckBox.h"
#include "forms/FormUtils.h"
#include "forms/uApplicationStyle.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Relative luminance from 0 for black to 1 for white. Each channel is made linear before it is
// weighted, because the stored sRGB values are not proportional to light.
double Luminance(const QColor& c)
{
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// Runs from 1 for equal colours to 21 for black against white (1.05 / 0.05). The lighter colour
// goes on top whichever argument it is, so the order does not matter.
double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The parameter is the name of a dark style. The style belongs to the whole application, so each
// test starts from the startup style and puts it back for the tests that follow.
class DarkLook : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override { ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle(TCvnApplicationStyle::StartupStyleName)); }
    void TearDown() override { TCvnApplicationStyle::TrySetStyle(TCvnApplicationStyle::StartupStyleName); }
};

TEST_P(DarkLook, FieldsPaintedInTheLightLookFollowTheSwitch)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* valid = new QLineEdit("12.5", &form);
    auto* disabled = new QLineEdit("0.63", &form);
    auto* note = new QPlainTextEdit("Note: n cores side by side", &form);
    for (QWidget* w : std::initializer_list<QWidget*>{valid, disabled, note})
        layout->addWidget(w);
    SetControlColor(valid, ValidColor());
    DisableControl(disabled); // the tool-tip background of the light look: cream
    QPalette notePalette = note->palette();
    // Set on the note itself, so this Base is the note's own and not just inherited from the
    // application palette.
    notePalette.setColor(QPalette::Base, notePalette.color(QPalette::Window));
    note->setPalette(notePalette);
    note->setReadOnly(true);

    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle(GetParam()));
    const QPalette dark = QApplication::palette();
    // Lightness runs from 0 to 255. A light window here would make the checks below prove nothing
    // about dark looks.
    ASSERT_LT(dark.color(QPalette::Window).lightness(), 100);
    struct TCase {
        const char* what;
        QWidget* field;
        QPalette::ColorGroup group;
    };
    // Each field is read in the colour group it paints with, so the disabled one is looked up
    // under Disabled.
    const TCase cases[] = {{"valid field", valid, QPalette::Active},
                           {"disabled field", disabled, QPalette::Disabled},
                           {"read-only note", note, QPalette::Active}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QColor back = c.field->palette().color(c.group, QPalette::Base);
        const QColor text = c.field->palette().color(c.group, QPalette::Text);
        EXPECT_GE(Contrast(back, text), 4.0) << back.name().toStdString() << " / " << text.name().toStdString();
        EXPECT_LT(back.lightness(), 128) << "a dark field in a dark look";
    }
}

TEST_P(DarkLook, DisabledCheckBoxCaptionStandsOut)
{
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle(GetParam()));
    TQelCheckBox box;
    box.SetCaption("Low profile");
    box.resize(140, 24);
    box.setEnabled(false);
    const QImage picture = box.grab().toImage();
    const QColor back = box.palette().color(QPalette::Window);
    // Smoothed glyph edges blend into the background, so only the strongest pixel counts, starting
    // from the lowest possible ratio.
    double best = 1;
    // A picture 140 pixels wide is scanned from x = 42.
    const int from = int(picture.width() * 0.3); // the caption, right of the box
    for (int y = 0; y < picture.height(); ++y)
        for (int x = from; x < picture.width(); ++x)
            best = std::max(best, Contrast(QColor(picture.pixel(x, y)), back));
    EXPECT_GE(best, 3.0) << "the caption's strongest pixel against the background";
}

INSTANTIATE_TEST_SUITE_P(Looks, DarkLook, ::testing::Values("Windows10 SlateGray", "Sapphire Kamri"));

} // namespace
