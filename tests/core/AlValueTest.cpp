// The "Al value" tab against hand calculations.
//
// Core "ASM 100": Ae = 100 mm², le = 50 mm; material QA1: µi = 2000; µ0 = 4π·10⁻⁷ H/m.
//   ideal gap:   µe = AL·le/(µ0·Ae) (SI units), s = le·(µi − µe)/((µi − 1)·µe)
//   AL from s:   µe = 1/((s/le)(1 − 1/µi) + 1/µi), AL = µ0·µe·Ae/le
//   µe from s:   µe = 1/((1 − s/le)/µi + s/le)
// Core "E 20/10/6": Ae = 32 mm², le = 46 mm, K1 = 120, K2 = −0.75: AL = K1·s^K2, s = (AL/K1)^(1/K2).
#include "forms/ResultFreshness.h"
#include "CoreFixture.h"
#include "controls/QelNumEdit.h"
#include "core/fCoreForm.h"
#include "core/tsAlValue.h"
#include "forms/RadioGroup.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// Picks an "Input" item as the user does: a click on the item's round button.
void ClickItem(TRadioGroup* group, int item)
{
    QRadioButton* button = group->Button(item);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}
} // namespace

class AlValueTab : public TCoreFormFixture
{
protected:
    void SetUp() override
    {
        TCoreFormFixture::SetUp();
        SelectTab(TfrmCore::ctAlValue);
        ASSERT_TRUE(FForm->ChooseCore(FixtureCore::Asm100));
        ASSERT_TRUE(FForm->ChooseMaterial(FixtureMaterial::QA1));
        FMessages.Clear();
    }
    void Calculate() { FForm->AlValue()->acCalculateAl->trigger(); }
};

// Group "Al - Air gap without fringe flux".
struct TAirGapCase {
    const char* name;
    int item;        // 0: AL typed, 1: s typed
    double input;
    double output;   // s [mm] rounded to 2 decimals, or AL [nH] rounded to 1
    double mue;      // rounded to a whole number
};

class AirGapWithoutFringeFlux : public AlValueTab, public ::testing::WithParamInterface<TAirGapCase>
{
};

TEST_P(AirGapWithoutFringeFlux, MatchesTheHandCalculation)
{
    const TAirGapCase& c = GetParam();
    if (c.item == 1)
        ClickItem(FForm->AlValue()->rgAlInput1, 1);
    FForm->AlValue()->neAl1->SetValue(c.input);
    Calculate();
    EXPECT_NEAR(FForm->AlValue()->nesAl1->Value(), c.output, 1e-9);
    EXPECT_NEAR(FForm->AlValue()->nemueAl->Value(), c.mue, 1e-9);
    EXPECT_TRUE(FMessages.requests.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AirGapWithoutFringeFlux,
    ::testing::Values(
        // µe = 99.47, s = 0.47789 → 0.48; µe from s = 0.48: 99.06 → 99
        TAirGapCase{"Al250", 0, 250, 0.48, 99},
        // s = 0.100714 → 0.10; µe from the rounded gap 400.16 → 400 (from the unrounded one it would be 398)
        TAirGapCase{"Al1000GapRoundedFirst", 0, 1000, 0.10, 400},
        // the preset 1 nH: µe = 0.398, s = 125.7016 → 125.70; µe from 125.70 mm = 0.398 → 0
        TAirGapCase{"PresetAl1", 0, 1, 125.70, 0},
        // no gap: the ungapped AL µ0·µi·Ae/le = 5026.548 → 5026.5, µe = µi
        TAirGapCase{"GapZeroUngapped", 1, 0, 5026.5, 2000},
        // s = 0.5: µe = 95.283, AL = 239.473 → 239.5
        TAirGapCase{"Gap05", 1, 0.5, 239.5, 95},
        // s = 0.25: µe = 181.90, AL = 457.167 → 457.2
        TAirGapCase{"Gap025", 1, 0.25, 457.2, 182}),
    [](const ::testing::TestParamInfo<TAirGapCase>& info) { return std::string(info.param.name); });

TEST_F(AlValueTab, InductanceFromAlAndAlFromInductance)
{
    // L = AL·N²/10⁶ = 2500·100/10⁶ mH; µe = AL·le/(µ0·Ae) = 994.72 → 995
    FForm->AlValue()->neAlL->SetValue(2500);
    FForm->AlValue()->neLN->SetValue(10);
    Calculate();
    EXPECT_NEAR(FForm->AlValue()->neLL->Value(), 0.25, 1e-12);
    EXPECT_NEAR(FForm->AlValue()->nemueL->Value(), 995, 1e-9);
    ClickItem(FForm->AlValue()->rgAlInput3, 1); // "L, N": the 0.25 mH becomes the input
    EXPECT_NEAR(FForm->AlValue()->neAlL->Value(), 0.25, 1e-12);
    FForm->AlValue()->nemueL->SetValue(0);
    Calculate();
    EXPECT_NEAR(FForm->AlValue()->neLL->Value(), 2500, 1e-9);
    EXPECT_NEAR(FForm->AlValue()->nemueL->Value(), 995, 1e-9);
}

// AL = 0 is no core: the ideal-gap formulas would show s = 0 and µe = µi for it. Refused like a negative AL,
// the field marked and focused, the results left alone; with turns the L group refuses an AL or L of 0 too.
TEST_F(AlValueTab, AlOfZeroIsRefusedLikeANegativeOne)
{
    struct TCase {
        const char* name;
        TQelNumEdit* TAlValueTab::*field;
        int lItem; // item of the L group
        double turns;
        const char* message;
    };
    const TCase cases[] = {
        {"ideal gap", &TAlValueTab::neAl1, 0, 0, "The AL value [nH] must be greater than zero."},
        {"L group with turns", &TAlValueTab::neAlL, 0, 10, "The AL value [nH] must be greater than zero."},
        {"L group, L typed", &TAlValueTab::neAlL, 1, 10, "The inductance L [mH] must be greater than zero."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClickItem(FForm->AlValue()->rgAlInput3, c.lItem);
        FForm->AlValue()->neAl1->SetValue(250);
        FForm->AlValue()->neAlL->SetValue(2500);
        FForm->AlValue()->neLN->SetValue(c.turns);
        FForm->AlValue()->nesAl1->SetValue(7);
        (FForm->AlValue()->*c.field)->SetValue(0);
        FMessages.Clear();
        Calculate();
        EXPECT_EQ(FMessages.Texts(), QStringList{c.message});
        EXPECT_EQ(QApplication::focusWidget(), FForm->AlValue()->*c.field);
        EXPECT_EQ(FForm->AlValue()->nesAl1->Value(), 7.0); // nothing computed
    }
    // A gap of 0 stays the ungapped core (GapZeroUngapped above); N = 0 still skips the L group with AL = 0.
    FForm->AlValue()->neAl1->SetValue(250);
    FForm->AlValue()->neAlL->SetValue(0);
    FForm->AlValue()->neLN->SetValue(0);
    FMessages.Clear();
    Calculate();
    EXPECT_TRUE(FMessages.requests.isEmpty());
    EXPECT_NEAR(FForm->AlValue()->nesAl1->Value(), 0.48, 1e-12);
}

TEST_F(AlValueTab, NoTurnsSkipsTheInductanceGroupSilently)
{
    FForm->AlValue()->neAlL->SetValue(2500);
    FForm->AlValue()->neLL->SetValue(7);
    FForm->AlValue()->neLN->SetValue(0);
    Calculate();
    EXPECT_EQ(FForm->AlValue()->neLL->Value(), 7.0);
    EXPECT_TRUE(FMessages.requests.isEmpty());
}

TEST_F(AlValueTab, TogglingAnInputGroupSwapsValuesAndCaptionsAndTwiceRestores)
{
    FForm->AlValue()->neAl1->SetValue(250);
    Calculate();
    ASSERT_NEAR(FForm->AlValue()->nesAl1->Value(), 0.48, 1e-12);
    const double mue = FForm->AlValue()->nemueAl->Value();
    ClickItem(FForm->AlValue()->rgAlInput1, 1);
    EXPECT_NEAR(FForm->AlValue()->neAl1->Value(), 0.48, 1e-12);
    EXPECT_EQ(FForm->AlValue()->nesAl1->Value(), 250.0);
    EXPECT_EQ(FForm->AlValue()->lblAlInput1->text(), "s [mm]");
    EXPECT_EQ(FForm->AlValue()->lblsAl1->text(), "Al [nH]");
    EXPECT_EQ(FForm->AlValue()->nemueAl->Value(), mue); // left as it is, nothing recalculated
    // A click on the item already chosen changes nothing.
    ClickItem(FForm->AlValue()->rgAlInput1, 1);
    EXPECT_NEAR(FForm->AlValue()->neAl1->Value(), 0.48, 1e-12);
    ClickItem(FForm->AlValue()->rgAlInput1, 0);
    EXPECT_EQ(FForm->AlValue()->neAl1->Value(), 250.0);
    EXPECT_EQ(FForm->AlValue()->lblAlInput1->text(), "Al [nH]");
    EXPECT_EQ(FForm->AlValue()->lblsAl1->text(), "s [mm]");

    ClickItem(FForm->AlValue()->rgAlInput3, 1);
    EXPECT_EQ(FForm->AlValue()->lblAlL->text(), "L [mH]");
    EXPECT_EQ(FForm->AlValue()->lblLL->text(), "Al [nH]");
    ClickItem(FForm->AlValue()->rgAlInput2, 1);
    EXPECT_EQ(FForm->AlValue()->lblAlNoAl->text(), "s [mm]");
    EXPECT_EQ(FForm->AlValue()->lblAlNoS->text(), "Al [nH]");
}

TEST_F(AlValueTab, StartValuesAndCaptions)
{
    EXPECT_EQ(FForm->AlValue()->neAl1->Value(), 1.0);
    for (TQelNumEdit* e : {FForm->AlValue()->nesAl1, FForm->AlValue()->nemueAl, FForm->AlValue()->neAlL, FForm->AlValue()->neLN, FForm->AlValue()->neLL, FForm->AlValue()->nemueL,
                           FForm->AlValue()->neAlFringeFlux, FForm->AlValue()->nesFringeFlux, FForm->AlValue()->neMueFringeFlux})
        EXPECT_EQ(e->Value(), 0.0) << e->objectName().toStdString();
    for (TQelNumEdit* e : {FForm->AlValue()->nesAl1, FForm->AlValue()->nemueAl, FForm->AlValue()->neLL, FForm->AlValue()->nemueL, FForm->AlValue()->nesFringeFlux,
                           FForm->AlValue()->neMueFringeFlux})
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_EQ(FForm->AlValue()->rgAlInput1->Items(), QStringList({"Al", "s"}));
    EXPECT_EQ(FForm->AlValue()->rgAlInput2->Items(), QStringList({"Al", "s"}));
    EXPECT_EQ(FForm->AlValue()->rgAlInput3->Items(), QStringList({"Al, N", "L, N"}));
    EXPECT_EQ(FForm->AlValue()->mmoNote->toPlainText(),
              "Note: \nAssociated K-factors for \nE-cores in QA1, QA2 only.\nValid air gaps:\n0.1 mm < s < 3.5 mm");
}

// Never-calculated results are empty fields, also after a refused first calculation: a struck-through 0
// would read as a result that was once computed.
TEST_F(AlValueTab, RefusedFirstCalculationLeavesNeverCalculatedResultsEmpty)
{
    TAlValueTab& tab = *FForm->AlValue();
    const QList<TQelNumEdit*> results = {tab.nesAl1, tab.nemueAl, tab.neLL, tab.nemueL, tab.nesFringeFlux,
                                         tab.neMueFringeFlux};
    for (TQelNumEdit* e : results)
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    tab.neAl1->SetValue(-5);
    Calculate();
    ASSERT_EQ(FMessages.requests.size(), 1);
    for (TQelNumEdit* e : results) {
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(e)) << e->objectName().toStdString();
    }
}

TEST_F(AlValueTab, EnterInAFieldRunsTheTabsCalculation)
{
    FForm->AlValue()->neAl1->SetValue(250);
    FForm->AlValue()->neAl1->setFocus();
    QTest::keyClick(FForm->AlValue()->neAl1, Qt::Key_Return);
    EXPECT_NEAR(FForm->AlValue()->nesAl1->Value(), 0.48, 1e-12);
}

// Group "Al - Air gap with fringe flux (E-cores)".
struct TFringeCase {
    const char* name;
    qint64 material;
    int item;
    double input;
    QString message;  // empty: accepted
    double output;    // s rounded to 2 decimals or AL rounded to 1
    double mue;
};

// The field, its range with unit and what sets it (the K-factors of the chosen core in the chosen material).
const QString RangeMessage = "The air gap s must lie between 0.1 and 3.5 mm for the K-factors of E 20/10/6 in QA1.";
const QString MaterialMessage = "K-factor calculation is only valid for materials QA1 and QA2!";

class AirGapWithFringeFlux : public AlValueTab, public ::testing::WithParamInterface<TFringeCase>
{
};

TEST_P(AirGapWithFringeFlux, AcceptsOrRefusesAsTheKFactorsAllow)
{
    const TFringeCase& c = GetParam();
    ASSERT_TRUE(FForm->ChooseCore(FixtureCore::E20));
    ASSERT_TRUE(FForm->ChooseMaterial(c.material));
    if (c.item == 1)
        ClickItem(FForm->AlValue()->rgAlInput2, 1);
    FForm->AlValue()->nesFringeFlux->SetValue(-1); // marks "unchanged"
    FForm->AlValue()->neMueFringeFlux->SetValue(-1);
    FForm->AlValue()->neAlFringeFlux->SetValue(c.input);
    FMessages.Clear();
    Calculate();
    if (c.message.isEmpty()) {
        EXPECT_TRUE(FMessages.requests.isEmpty()) << FMessages.Texts().join("; ").toStdString();
        EXPECT_NEAR(FForm->AlValue()->nesFringeFlux->Value(), c.output, 1e-9);
        EXPECT_NEAR(FForm->AlValue()->neMueFringeFlux->Value(), c.mue, 1e-9);
        EXPECT_FALSE(FForm->AlValue()->FringeFluxNoteWarning());
    } else {
        ASSERT_EQ(FMessages.requests.size(), 1);
        EXPECT_EQ(FMessages.requests[0].text, c.message);
        EXPECT_EQ(FMessages.requests[0].caption, "Warning");
        EXPECT_EQ(FMessages.requests[0].flags, 0x30);
        EXPECT_EQ(FForm->AlValue()->nesFringeFlux->Value(), -1.0);
        EXPECT_EQ(FForm->AlValue()->neMueFringeFlux->Value(), -1.0);
        // The note turns red for a core or material the K-factors do not cover; a gap out of range is the
        // input's fault, found after the note was cleared.
        const bool noteRed = c.message != RangeMessage;
        EXPECT_EQ(FForm->AlValue()->FringeFluxNoteWarning(), noteRed);
        // A warning tint, not a solid red box: redder than the page, and its text still readable.
        const QColor note = FForm->AlValue()->mmoNote->palette().color(QPalette::Base);
        const QColor page = FForm->palette().color(QPalette::Window);
        EXPECT_EQ(note.red() - note.green() > page.red() - page.green() + 20, noteRed);
        EXPECT_NE(note, QColor(Qt::red));
        EXPECT_GT(std::abs(note.lightness() - FForm->AlValue()->mmoNote->palette().color(QPalette::Text).lightness()), 90);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AirGapWithFringeFlux,
    ::testing::Values(
        // s = (250/120)^(1/−0.75) = 0.37583 → 0.38; µe from the typed AL: 250 nH·46 mm/(µ0·32 mm²) = 285.98 → 286
        TFringeCase{"Al250QA1", FixtureMaterial::QA1, 0, 250, {}, 0.38, 286},
        // s = 2.51984 → 2.52; µe = 68.64 → 69
        TFringeCase{"Al60QA2", FixtureMaterial::QA2, 0, 60, {}, 2.52, 69},
        // a computed gap outside the measured range is not checked: (6000/120)^(−4/3) = 0.0054 → 0.01
        TFringeCase{"Al6000GapNotChecked", FixtureMaterial::QA1, 0, 6000, {}, 0.01, 6864},
        // bounds accepted: AL = 120·0.1^−0.75 = 674.81 → 674.8, µe = 771.92 → 772
        TFringeCase{"Gap01", FixtureMaterial::QA1, 1, 0.1, {}, 674.8, 772},
        // AL = 120·3.5^−0.75 = 46.895 → 46.9, µe = 53.65 → 54
        TFringeCase{"Gap35", FixtureMaterial::QA1, 1, 3.5, {}, 46.9, 54},
        TFringeCase{"Gap009", FixtureMaterial::QA1, 1, 0.09, RangeMessage, 0, 0},
        TFringeCase{"Gap351", FixtureMaterial::QA1, 1, 3.51, RangeMessage, 0, 0},
        TFringeCase{"LowerCaseMaterial", FixtureMaterial::qa1, 0, 250, MaterialMessage, 0, 0},
        TFringeCase{"OtherMaterial", FixtureMaterial::QB9, 0, 250, MaterialMessage, 0, 0}),
    [](const ::testing::TestParamInfo<TFringeCase>& info) { return std::string(info.param.name); });

TEST_F(AlValueTab, RefusedGapFocusesTheInput)
{
    ASSERT_TRUE(FForm->ChooseCore(FixtureCore::E20));
    ClickItem(FForm->AlValue()->rgAlInput2, 1);
    ASSERT_TRUE(FForm->ChooseMaterial(FixtureMaterial::QA1));
    FForm->AlValue()->neAlFringeFlux->SetValue(5);
    FForm->AlValue()->btnCalculateAl->setFocus();
    Calculate();
    EXPECT_EQ(FMessages.Count(RangeMessage), 1) << FMessages.Texts().join("; ").toStdString();
    EXPECT_EQ(FForm->window()->focusWidget(), FForm->AlValue()->neAlFringeFlux);
}

TEST_F(AlValueTab, CoreWithoutKFactorsIsReported)
{
    FForm->AlValue()->neAlFringeFlux->SetValue(250); // ASM 100 has no K-factors
    Calculate();
    EXPECT_EQ(FMessages.Texts(), QStringList({"No k-factors available for this core!"}));
    EXPECT_TRUE(FForm->AlValue()->FringeFluxNoteWarning());
}

TEST_F(AlValueTab, MissingCoreDimensionsAreReportedOncePerGroupThatNeedsThem)
{
    ASSERT_TRUE(FForm->ChooseCore(FixtureCore::NoLe));
    FForm->AlValue()->neLN->SetValue(10);
    FForm->AlValue()->neAlL->SetValue(100);
    const double before = FForm->AlValue()->nesAl1->Value();
    FForm->AlValue()->acCalculateAlExecute(); // the action itself is disabled for this core
    EXPECT_EQ(FMessages.Count("Invalid core input data!"), 2);
    EXPECT_EQ(FForm->AlValue()->nesAl1->Value(), before);
    EXPECT_FALSE(FForm->AlValue()->acCalculateAl->isEnabled());
}
