// The "Harm. distortion" tab through the real core page on a small catalogue, against hand calculations.
//
// Core "HD 10/50": Ae = 20 mm², le = 40 mm, An = 10 mm², ln = 50 mm, CDF = 0.5.
// Material QA2: µi 2500 at 25 °C, 3000 at 100 °C; ηB 1.0 at 25 °C and 2.0 at 100 °C (10⁻⁶/mT).
// Material QA1: µi(T) but no ηB. Wires: AWG 20 … 34 (0.812 … 0.160 mm).
#include "CoreFixture.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "core/fCoreForm.h"
#include "forms/ResultFreshness.h"
#include "core/tsHarmDist.h"
#include "data/uDataModule.h"
#include "forms/FormUtils.h"
#include "forms/RadioGroup.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <numbers>

namespace HarmDistTabTests {

namespace {
// These ids are the keys of the rows in HarmDistTables: the Core values match COR_ID and the Mat
// values MAT_ID. A row renumbered there needs the same change here, or the fixture and the case
// tables choose a different core or material.
constexpr qint64 CoreHD = 1;        // "HD 10/50": everything the tab needs
constexpr qint64 CoreNoCdf = 2;     // "HD noCdf": bobbin, no distortion factor
constexpr qint64 CoreNoBobbin = 3;  // "HD noBobbin": distortion factor, no An / ln
constexpr qint64 CoreNoAe = 4;      // "HD noAe": bobbin and CDF, Ae missing
constexpr qint64 CoreBare = 5;      // "HD bare": Ae and le only
constexpr qint64 MatQA1 = 1;
constexpr qint64 MatQA2 = 2;

// Maps each table name to its content as comma-separated text, the first line naming the columns.
// The expected numbers in the case tables below are worked out from these rows, so a changed value
// here means new hand calculations there.
QMap<QString, QString> HarmDistTables()
{
    QMap<QString, QString> t;
    // Two commas in a row leave a column empty, and that is how cores 2 to 5 come to lack data.
    // Row 4, for instance, has neither COR_AE nor COR_VE nor COR_AMIN but keeps its bobbin
    // columns. The number of fields must stay at fourteen, or later values shift into the wrong
    // column.
    t["CORE"] = "COR_ID,COR_NAME,COR_AE,COR_LE,COR_VE,COR_AMIN,COR_AN,COR_LN,COR_HWICKEL,COR_CDF,COR_RTHANZEIGE,"
                "COR_LP,COR_LOCH,COR_VALID\n"
                "1,HD 10/50,20,40,800,20,10,50,5,0.5,0,0,0,1\n"
                "2,HD noCdf,20,40,800,20,10,50,5,,0,0,0,1\n"
                "3,HD noBobbin,20,40,800,20,,,,0.5,0,0,0,1\n"
                "4,HD noAe,,40,,,10,50,5,0.5,0,0,0,1\n"
                "5,HD bare,20,40,800,20,,,,,0,0,0,1\n";
    // MAT_UI_VALUE repeats the 25 °C entry of INITIAL_PERMEABILITY, 2000 for QA1 and 2500 for QA2.
    // Keep the two tables in step, since the hand calculations at other temperatures start from
    // 2500 at 25 °C.
    t["MATERIAL"] = "MAT_ID,MAT_NAME,MAT_UI_VALUE,MAT_VALID\n"
                    "1,QA1,2000,1\n"
                    "2,QA2,2500,1\n";
    // The tab's temperature list: the distinct temperatures of valid rows (77 °C is marked invalid).
    t["INITIAL_PERMEABILITY"] = "INP_ID,INP_MAT_ID,INP_TEMP,INP_UI_VALUE,INP_VALID\n"
                                "1,1,-40,1500,1\n"
                                "2,1,25,2000,1\n"
                                "3,1,60,2400,1\n"
                                "4,2,25,2500,1\n"
                                "5,2,100,3000,1\n"
                                "6,2,77,2900,0\n";
    // Material 1 has no row here on purpose, which makes QA1 the material without a constant. For
    // QA2 the rows at 25 and 100 °C are the ends of the usable range: 62.5 °C lies halfway and
    // gives 1.5, while 24.9 and 100.1 °C give nothing.
    t["ETAB_T"] = "ETA_MAT_ID,ETA_TEMPERATURE,ETA_ETAB_VALUE\n"
                  "2,25,1.0\n"
                  "2,100,2.0\n";
    // Sorted from thick to thin, the order in which the wire lists are expected to show the
    // entries. The ends matter too: a diameter of 0.812 mm or more finds no thicker wire, and one
    // below 0.160 mm gets gauge 34.
    t["WIRE"] = "WIR_AWG,WIR_SIZE,WIR_N_PRO_MM2,WIR_FCU,WIR_VALID\n"
                "20,0.812,1.38,0.72,1\n"
                "22,0.644,2.17,0.71,1\n"
                "24,0.511,3.40,0.70,1\n"
                "26,0.405,5.32,0.69,1\n"
                "28,0.321,8.31,0.67,1\n"
                "30,0.255,12.9,0.66,1\n"
                "32,0.202,20.2,0.65,1\n"
                "34,0.160,31.4,0.64,1\n";
    return t;
}

// Non-label children of a group and whether each is enabled.
QStringList EnabledStates(QGroupBox* group)
{
    QStringList states;
    // Direct children only, so that the inner widgets of a control, such as the line edit of an
    // editable combo box, do not appear as entries of their own. Labels are left out because their
    // state says nothing about what can be edited.
    for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel*>(child))
            states << child->objectName() + (child->isEnabled() ? "=on" : "=off");
    return states;
}

// Sends a real press and release to the box near its left edge at half height, so the switch runs
// through the same event handling as a user's click rather than through a setter.
void ClickBox(TQelCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2)); }
} // namespace

// Opens the tab on the small catalogue with QA2 and core 1 chosen. As a choice recalculates the
// active tab, a test starts from finished mode 1 results: 54 turns on both windings, AL 344 and a
// k3c of −62 dB.
class HarmDistTab : public TCoreFormFixture
{
protected:
    QMap<QString, QString> Tables() const override { return HarmDistTables(); }
    // The order counts. The base set-up comes first because the following lines use FForm, and the
    // tab is selected before the choices so that they calculate it. The messages are cleared last,
    // so a test sees just those it causes itself.
    void SetUp() override
    {
        TCoreFormFixture::SetUp();
        SelectTab(TfrmCore::ctHarmDist);
        ASSERT_TRUE(FForm->ChooseMaterial(MatQA2));
        ASSERT_TRUE(FForm->ChooseCore(CoreHD));
        FMessages.Clear();
    }
    // Triggers the tab's action, which runs the design step of the ticked mode and then the k3
    // step. The design step writes into the other mode's fields, so values set there beforehand
    // may be replaced.
    void Calculate() { FForm->HarmDist()->acHarmDist->trigger(); }
    // Clicks the ticked mode 1 box, which loses its tick to cbInput2. It therefore expects mode 1
    // to be in force, as it is after SetUp.
    void UseMode2() { ClickBox(FForm->HarmDist()->cbInput1); }
    // Writes free text instead of picking a list item, so a test can give a diameter outside the
    // catalogue, one without a gauge, or an empty text. The text has to use the decimal separator
    // of the locale in force.
    void SetWires(const QString& d1, const QString& d2)
    {
        FForm->HarmDist()->cbInput2D1->setEditText(d1);
        FForm->HarmDist()->cbInput2D2->setEditText(d2);
    }
    // Fills the fields without asking for a calculation. n1 and n2 are the two sides of the turn
    // ratio, not turn counts; l1 is in mH, r1 and r2 are in Ω.
    void SetMode1(double n1, double n2, double l1, double r1, double r2, double fCu)
    {
        FForm->HarmDist()->neInput1N1->SetValue(n1);
        FForm->HarmDist()->neInput1N2->SetValue(n2);
        FForm->HarmDist()->neInput1L1->SetValue(l1);
        FForm->HarmDist()->neInput1R1->SetValue(r1);
        FForm->HarmDist()->neInput1R2->SetValue(r2);
        FForm->HarmDist()->neInput1fCu->SetValue(fCu);
    }
    // Returns the values in the argument order of SetMode1, so that a test can compare them
    // directly with the numbers it set or with an earlier snapshot.
    std::vector<double> Mode1Values() const
    {
        return {FForm->HarmDist()->neInput1N1->Value(), FForm->HarmDist()->neInput1N2->Value(), FForm->HarmDist()->neInput1L1->Value(),
                FForm->HarmDist()->neInput1R1->Value(), FForm->HarmDist()->neInput1R2->Value(), FForm->HarmDist()->neInput1fCu->Value()};
    }
};

TEST_F(HarmDistTab, StartsInModeOneWithTheCatalogueLists)
{
    EXPECT_TRUE(FForm->HarmDist()->cbInput1->Checked());
    EXPECT_FALSE(FForm->HarmDist()->cbInput2->Checked());
    for (const QString& s : EnabledStates(FForm->HarmDist()->gbInput1))
        EXPECT_TRUE(s.endsWith("=on")) << s.toStdString();
    for (const QString& s : EnabledStates(FForm->HarmDist()->gbInput2))
        EXPECT_TRUE(s.endsWith("=off")) << s.toStdString();
    // The temperature list: distinct valid µi temperatures in rising order; 25 shown.
    QStringList temps;
    for (int i = 0; i < FForm->HarmDist()->cbccTemp->count(); ++i)
        temps << FForm->HarmDist()->cbccTemp->itemText(i);
    // Six stored rows give four entries: 25 °C is stored for both materials but listed once, and
    // 77 °C occurs only in the invalid row. The comparison covers the order as well.
    EXPECT_EQ(temps, (QStringList{"-40", "25", "60", "100"}));
    EXPECT_EQ(FForm->HarmDist()->cbccTemp->currentText(), "25");
    // isVisibleTo asks whether the group would show if the form were shown, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(FForm->rgTemperature->isVisibleTo(FForm));
    // Each wire item reads as its catalogue diameter in mm, gauge in brackets.
    const QStringList expected = {"0.812 (20)", "0.644 (22)", "0.511 (24)", "0.405 (26)",
                                  "0.321 (28)", "0.255 (30)", "0.202 (32)", "0.16 (34)"};
    for (QComboBox* combo : {FForm->HarmDist()->cbInput2D1, FForm->HarmDist()->cbInput2D2}) {
        ASSERT_EQ(combo->count(), expected.size());
        for (int i = 0; i < combo->count(); ++i) {
            EXPECT_EQ(combo->itemText(i), expected[i]);
            // The item data must hold the gauge that the text shows in brackets. For "0.16 (34)"
            // the part after the bracket is "34)", and dropping its last character leaves 34.
            EXPECT_EQ(combo->itemData(i).toInt(), expected[i].section('(', 1).chopped(1).toInt());
        }
    }
    EXPECT_EQ(FForm->HarmDist()->neccK3C->property("readOnly").toBool(), true);
    EXPECT_EQ(FForm->HarmDist()->acHarmDist->property("category").toString(), "Calculate");
}

// The two boxes behave as a pair: unticking one ticks the other, and the group of the unticked box
// is disabled down to its last control other than the labels.
TEST_F(HarmDistTab, CheckBoxesSwitchWhichGroupIsEditable)
{
    UseMode2();
    EXPECT_FALSE(FForm->HarmDist()->cbInput1->Checked());
    EXPECT_TRUE(FForm->HarmDist()->cbInput2->Checked());
    for (const QString& s : EnabledStates(FForm->HarmDist()->gbInput1))
        EXPECT_TRUE(s.endsWith("=off")) << s.toStdString();
    for (const QString& s : EnabledStates(FForm->HarmDist()->gbInput2))
        EXPECT_TRUE(s.endsWith("=on")) << s.toStdString();
    // Clicking the ticked box of mode 2 hands the tick back to mode 1, so either box can be used
    // to switch in either direction.
    ClickBox(FForm->HarmDist()->cbInput2);
    EXPECT_TRUE(FForm->HarmDist()->cbInput1->Checked());
    EXPECT_FALSE(FForm->HarmDist()->cbInput2->Checked());
    EXPECT_TRUE(FForm->HarmDist()->neInput1R1->isEnabled());
    EXPECT_FALSE(FForm->HarmDist()->neInput2Al->isEnabled());
    EXPECT_FALSE(FForm->HarmDist()->cbInput2D1->isEnabled());
}

// Mode 1 writes turns, AL and the wires (diameter with 2 decimals and the next thicker catalogue gauge).
struct TMode1Case {
    const char* name;
    // The inputs, in the argument order of SetMode1. The members after them are what neInput2N1,
    // neInput2N2, neInput2Al and the two wire lists must show after the calculation.
    double n1, n2, l1, r1, r2, fCu;
    double turns1, turns2, al;
    const char* d1;
    const char* d2;
};
// GoogleTest finds this overload through the namespace of its argument and prints the case name in
// a failure instead of the raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const TMode1Case& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds a new fixture for each case, so every case starts from the state that
// HarmDistTab::SetUp leaves and not from the results of the case before.
class HarmDistMode1 : public HarmDistTab, public ::testing::WithParamInterface<TMode1Case>
{
};

TEST_P(HarmDistMode1, WritesTurnsAlAndWiresIntoModeTwo)
{
    const TMode1Case& c = GetParam();
    SetMode1(c.n1, c.n2, c.l1, c.r1, c.r2, c.fCu);
    Calculate();
    EXPECT_EQ(FForm->HarmDist()->neInput2N1->Value(), c.turns1);
    EXPECT_EQ(FForm->HarmDist()->neInput2N2->Value(), c.turns2);
    // AL follows from the primary turns before they are rounded. In the first case 10⁶/53.916²
    // gives 344, whereas the whole 54 turns would give 10⁶/54² = 343 and fail here.
    EXPECT_EQ(FForm->HarmDist()->neInput2Al->Value(), c.al);
    // The first diameter comes from the unrounded primary turns, the second from the whole
    // secondary turns. That is why equal resistances of 0.001 Ω give two wires:
    // √(0.00344·1.70499/(0.001·π)) = 1.3664 mm and, with 2 turns, 1.4799 mm.
    EXPECT_EQ(FForm->HarmDist()->cbInput2D1->currentText(), c.d1);
    EXPECT_EQ(FForm->HarmDist()->cbInput2D2->currentText(), c.d2);
    EXPECT_TRUE(FMessages.requests.isEmpty()) << FMessages.Texts().join("; ").toStdString();
}

// The lambda at the end makes the case name part of the test name. GoogleTest therefore needs
// names that are unique within the list and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HarmDistMode1,
    ::testing::Values(
        // N1 = √(0.5·10·10⁶/(50·17.2)/2) = 53.916 → 54; AL = 10⁶/2906.98 = 344; d = 0.2430 / 0.2432 → next
        // thicker wire 0.255 (AWG 30)
        TMode1Case{"OneToOne", 1, 1, 1, 1, 1, 0.5, 54, 54, 344, "0.24 (30)", "0.24 (30)"},
        // N1 = 34.100 → 34, N2 = 68, AL = 2150; d1 = 0.2733 → 0.321 (28), d2 = 0.1929 → 0.202 (32)
        TMode1Case{"OneToTwo", 1, 2, 2.5, 0.5, 2, 0.4, 34, 68, 2150, "0.27 (28)", "0.19 (32)"},
        // N1 = 89.531 → 90, N2 = 30, AL = 1247.53 → 1248; d1 = 0.2214 → 0.255 (30), d2 = 0.3309 → 0.405 (26)
        TMode1Case{"ThreeToOne", 3, 1, 10, 2, 0.3, 0.6, 90, 30, 1248, "0.22 (30)", "0.33 (26)"},
        // R = 0.001 Ω: N1 = √(5·10⁶/860/2000) = 1.70499 → 2, AL = 10⁶/2.907 = 344000; d1 = 1.3664 mm,
        // d2 (2 turns) = 1.4799 mm: thicker than every catalogue wire, no gauge
        TMode1Case{"ThickerThanCatalogue", 1, 1, 1, 0.001, 0.001, 0.5, 2, 2, 344000, "1.37", "1.48"}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 2 writes resistances, filling factor, L1 and the turn ratio into mode 1, rounded by size.
struct TMode2Case {
    const char* name;
    // Inputs of mode 2: al, the two turn counts and the wire texts d1 and d2.
    double al, n1, n2;
    const char* d1;
    const char* d2;
    // Expected mode 1 fields. ratio1 and ratio2 are the turns reduced to a ratio, so 30 and 7
    // turns become 4.29 and 1; the others are the rounded resistances, filling factor and
    // inductance in mH.
    double ratio1, ratio2, r1, r2, fCu, l1;
};
void PrintTo(const TMode2Case& c, std::ostream* os) { *os << c.name; }

class HarmDistMode2 : public HarmDistTab, public ::testing::WithParamInterface<TMode2Case>
{
};

TEST_P(HarmDistMode2, WritesResistancesFillingFactorAndInductanceIntoModeOne)
{
    const TMode2Case& c = GetParam();
    UseMode2();
    FForm->HarmDist()->neInput2Al->SetValue(c.al);
    FForm->HarmDist()->neInput2N1->SetValue(c.n1);
    FForm->HarmDist()->neInput2N2->SetValue(c.n2);
    SetWires(c.d1, c.d2);
    Calculate();
    EXPECT_EQ(FForm->HarmDist()->neInput1N1->Value(), c.ratio1);
    EXPECT_EQ(FForm->HarmDist()->neInput1N2->Value(), c.ratio2);
    // An exact comparison, so the field has to hold the rounded value itself: 0.0437994 would fail
    // against 0.044. The step changes with size: 0.136873 Ω keeps three decimals, 10.94986 Ω just
    // one.
    EXPECT_EQ(FForm->HarmDist()->neInput1R1->Value(), c.r1);
    EXPECT_EQ(FForm->HarmDist()->neInput1R2->Value(), c.r2);
    EXPECT_EQ(FForm->HarmDist()->neInput1fCu->Value(), c.fCu);
    EXPECT_EQ(FForm->HarmDist()->neInput1L1->Value(), c.l1);
    EXPECT_TRUE(FMessages.requests.isEmpty()) << FMessages.Texts().join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HarmDistMode2,
    ::testing::Values(
        // fCu = (0.25·10 + 0.25·10)·π/4/10 = 0.392699 → 0.3927; R = 17.2·4·50·10/(0.25·π·10⁶) = 0.0437994 → 0.044;
        // L1 = 1000·100·10⁻⁶ = 0.1; ratio 1 : 1
        TMode2Case{"HalfMillimetre", 1000, 10, 10, "0.5", "0.5", 1, 1, 0.044, 0.044, 0.3927, 0.1},
        // the gauge behind the diameter is ignored
        TMode2Case{"ListItems", 1000, 10, 10, "0.5 (24)", "0.5(whatever)", 1, 1, 0.044, 0.044, 0.3927, 0.1},
        // R1 = 0.136873 → 0.137, R2 = 0.0304163 → 0.030, fCu = 0.534071 → 0.5341, L1 = 1.284 → 1.3; 2 : 1
        TMode2Case{"StepDown", 3210, 20, 10, "0.4", "0.6", 2, 1, 0.137, 0.030, 0.5341, 1.3},
        // R1 = 10.94986 → 10.9 (above 1 Ω: one decimal), fCu = 0.274889 → 0.2749, L1 = 10; 10 : 1
        TMode2Case{"ThinPrimary", 1000, 100, 10, "0.1", "0.5", 10, 1, 10.9, 0.044, 0.2749, 10},
        // N1 = 30, N2 = 7: ratio 30/7 = 4.2857 → 4.29 : 1; fCu = (0.0729·30 + 0.16·7)·π/40 = 0.259737 → 0.2597;
        // R1 = 17.2·4·50·30/(0.0729·π·10⁶) = 0.4506 → 0.451, R2 = 0.047906 → 0.048; L1 = 500·900·10⁻⁶ = 0.45
        TMode2Case{"RatioRounded", 500, 30, 7, "0.27", "0.4", 4.29, 1, 0.451, 0.048, 0.2597, 0.45}),
    [](const auto& info) { return std::string(info.param.name); });

// The two diameters fall on either side of the permitted range, so both limits are tried. The
// warning stops the design step alone; the k3 step follows it.
TEST_F(HarmDistTab, ModeTwoFillingFactorOutOfRangeWarnsAndWritesNothing)
{
    UseMode2();
    for (const char* d : {"0.72", "0.3"}) { // fCu 0.8143 and 0.1414
        // Values that ten turns on each side could not produce, as those would give a ratio of 1 :
        // 1 instead of 3 : 1. A write into mode 1 would therefore show in the comparison below.
        SetMode1(3, 1, 7, 2, 0.3, 0.6);
        FForm->HarmDist()->neInput2N1->SetValue(10);
        FForm->HarmDist()->neInput2N2->SetValue(10);
        SetWires(d, d);
        // 999 is a marker that no calculation here yields. If it is gone afterwards, the k3 step
        // has written a result.
        FForm->HarmDist()->neccK3C->SetValue(999);
        FMessages.Clear();
        Calculate();
        // An assertion rather than an expectation, because the lines below index the first request
        // and must not run on an empty list.
        ASSERT_EQ(FMessages.requests.size(), 1) << d;
        EXPECT_EQ(FMessages.requests[0].text, "fCu out of range (0.25 - 0.75). Please check your design!");
        EXPECT_EQ(FMessages.requests[0].caption, "Warning");
        EXPECT_EQ(FMessages.requests[0].flags, 0x30);
        EXPECT_EQ(Mode1Values(), (std::vector<double>{3, 1, 7, 2, 0.3, 0.6})) << d;
        // The k3 step still ran, with the fields as they stand.
        EXPECT_NE(FForm->HarmDist()->neccK3C->Value(), 999) << d;
    }
}

TEST_F(HarmDistTab, RangeWarningUsesTheLocaleDecimalSeparator)
{
    // A default-constructed QLocale takes a copy of the default in force, which is put back later.
    // The change applies to the whole process and would otherwise reach the tests that follow.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    UseMode2();
    FForm->HarmDist()->neInput2N1->SetValue(10);
    FForm->HarmDist()->neInput2N2->SetValue(10);
    SetWires("0,72", "0,72");
    Calculate();
    // Restored before the first assertion: a failing ASSERT leaves the function at once and would
    // skip a restore placed after it.
    QLocale::setDefault(saved);
    ASSERT_FALSE(FMessages.requests.isEmpty());
    EXPECT_EQ(FMessages.requests[0].text, "fCu out of range (0,25 - 0,75). Please check your design!");
}

TEST_F(HarmDistTab, ModeOneWiresUseTheLocaleDecimalSeparatorAndReadBack)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetMode1(1, 1, 1, 1, 1, 0.5);
    Calculate();
    // Taken before mode 2 runs, so the text checked is the one mode 1 wrote. The comparisons wait
    // until the locale has been restored.
    const QString d1 = FForm->HarmDist()->cbInput2D1->currentText();
    // Mode 2 reads back what mode 1 wrote: 0.24 mm, 54 turns each, fCu = 0.24²·108·π/40 = 0.48858.
    UseMode2();
    Calculate();
    const double fCu = FForm->HarmDist()->neInput1fCu->Value();
    QLocale::setDefault(saved);
    EXPECT_EQ(d1, "0,24 (30)");
    // The 0.5 given to mode 1 does not come back exactly, because the wire text carries two
    // decimals: 0.24 mm instead of about 0.243 mm. Reaching 0.4886 shows that "0,24 (30)" was read
    // with its comma and without its gauge.
    EXPECT_NEAR(fCu, 0.4886, 1e-12);
}

TEST_F(HarmDistTab, ModeTwoEmptyWireFieldAsksForIt)
{
    UseMode2();
    // The first wire is valid, so the refusal has to fall on the second list, which is checked for
    // the invalid colour below.
    SetWires("0.5", "");
    const auto before = Mode1Values();
    Calculate();
    ASSERT_GE(FMessages.requests.size(), 1);
    EXPECT_EQ(FMessages.requests[0].text, "This field must be filled!");
    EXPECT_EQ(FMessages.requests[0].kind, TMessageKind::mkFieldWarning);
    EXPECT_EQ(FMessages.requests.size(), 1);
    EXPECT_EQ(Mode1Values(), before);
    EXPECT_EQ(ControlColor(FForm->HarmDist()->cbInput2D2), InvalidColor());
}

// Inputs that give no winding: the field is named and focused, nothing is written.
struct TRefusalCase {
    const char* name;
    int mode;
    // Object name of the field that receives the value and must have the focus afterwards. It is
    // looked up at run time, so a renamed control shows up as a failed lookup and not as a build
    // error.
    const char* field;
    double value;
};
void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.name; }

class HarmDistRefusal : public HarmDistTab, public ::testing::WithParamInterface<TRefusalCase>
{
};

TEST_P(HarmDistRefusal, WarnsAndFocusesTheField)
{
    const TRefusalCase& c = GetParam();
    if (c.mode == 2) {
        UseMode2();
        SetWires("0.5", "0.5");
    }
    // QApplication::focusWidget reports a widget only while its window is active, so the window is
    // activated before the calculation moves the focus.
    FForm->window()->activateWindow();
    auto* field = FForm->findChild<QWidget*>(c.field);
    ASSERT_NE(field, nullptr);
    // The cases name two kinds of control, number edits and wire lists. A list gets the text "0",
    // which is not empty and so leads to the message about zero rather than the one about an
    // unfilled field.
    if (auto* edit = qobject_cast<TQelNumEdit*>(field))
        edit->SetValue(c.value);
    else
        qobject_cast<QComboBox*>(field)->setEditText(QString::number(c.value));
    const auto mode1Before = Mode1Values();
    // SetUp has already calculated, so AL holds a real result here. Together with the mode 1
    // snapshot it covers the output side of both modes.
    const double alBefore = FForm->HarmDist()->neInput2Al->Value();
    Calculate();
    ASSERT_GE(FMessages.requests.size(), 1);
    EXPECT_EQ(FMessages.requests[0].text, "Value must be greater than zero!");
    EXPECT_EQ(FMessages.requests[0].caption, "Warning");
    EXPECT_EQ(FMessages.requests[0].flags, 0x30);
    EXPECT_EQ(QApplication::focusWidget(), field);
    // The side to compare is the one the mode writes to: mode 1 would change AL in the mode 2
    // group, mode 2 the fields of mode 1.
    if (c.mode == 1)
        EXPECT_EQ(FForm->HarmDist()->neInput2Al->Value(), alBefore);
    else
        EXPECT_EQ(Mode1Values(), mode1Before);
}

INSTANTIATE_TEST_SUITE_P(Cases, HarmDistRefusal,
                         ::testing::Values(TRefusalCase{"Mode1N1", 1, "neInput1N1", 0},
                                           TRefusalCase{"Mode1N2", 1, "neInput1N2", 0},
                                           TRefusalCase{"Mode1R1", 1, "neInput1R1", 0},
                                           TRefusalCase{"Mode1R2", 1, "neInput1R2", 0},
                                           TRefusalCase{"Mode1fCu", 1, "neInput1fCu", 0},
                                           TRefusalCase{"Mode2N1", 2, "neInput2N1", 0},
                                           TRefusalCase{"Mode2N2", 2, "neInput2N2", 0},
                                           TRefusalCase{"Mode2d1", 2, "cbInput2D1", 0},
                                           TRefusalCase{"Mode2d2", 2, "cbInput2D2", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HarmDistTab, ModeOneChecksTheSecondaryBeforeThePrimary)
{
    // With both sides of the ratio at zero either check would give the same text, so the focused
    // field is what tells which one came first.
    SetMode1(0, 0, 1, 1, 1, 0.5);
    FForm->window()->activateWindow();
    Calculate();
    ASSERT_GE(FMessages.requests.size(), 1);
    EXPECT_EQ(FMessages.requests[0].text, "Value must be greater than zero!");
    EXPECT_EQ(QApplication::focusWidget(), FForm->HarmDist()->neInput1N2);
}

// The warnings of one calculation, in order, for cores lacking data.
struct TCoreWarningCase {
    const char* name;
    qint64 core;
    int mode;
    // The complete list in the order of appearance; an extra message fails the case just as a
    // missing one does.
    QStringList texts;
    bool designWritten;
};
void PrintTo(const TCoreWarningCase& c, std::ostream* os) { *os << c.name; }

class HarmDistCoreWarnings : public HarmDistTab, public ::testing::WithParamInterface<TCoreWarningCase>
{
};

TEST_P(HarmDistCoreWarnings, ComeInOrderAndTheDesignStepStillWrites)
{
    const TCoreWarningCase& c = GetParam();
    // Markers that the design step replaces: mode 1 writes 54 turns, mode 2 writes R1 = 0.044 Ω.
    if (c.mode == 2) {
        UseMode2();
        SetWires("0.5", "0.5");
        FForm->HarmDist()->neInput2N1->SetValue(10);
        FForm->HarmDist()->neInput2N2->SetValue(10);
    } else {
        // SetUp has left 54 here, the very number the design step would write, so it is replaced
        // by 7 to make a new write visible.
        FForm->HarmDist()->neInput2N1->SetValue(7);
    }
    // Serves both modes: in mode 1 it is the input that leads to 54 turns, in mode 2 the marker
    // that 0.044 replaces.
    FForm->HarmDist()->neInput1R1->SetValue(1);
    ASSERT_TRUE(FForm->ChooseCore(c.core)); // the choice recalculates the active tab
    EXPECT_EQ(FMessages.Texts(), c.texts);
    for (const TMessageRequest& r : FMessages.requests) {
        EXPECT_EQ(r.caption, "Warning");
        EXPECT_EQ(r.flags, 0x30);
    }
    // The inner comparison yields a bool that must equal the flag, so a case expecting no write
    // fails if 54 turns appear after all.
    if (c.mode == 1)
        EXPECT_EQ(FForm->HarmDist()->neInput2N1->Value() == 54, c.designWritten);
    else
        EXPECT_EQ(FForm->HarmDist()->neInput1R1->Value() == 0.044, c.designWritten);
}

// The design step needs An and ln, so a missing bobbin stops it and nothing is written. A missing
// distortion factor or Ae concerns the k3 step and leaves the winding written. The bare core fails
// both steps, the bobbin warning coming first because the design step runs first.
INSTANTIATE_TEST_SUITE_P(
    Cases, HarmDistCoreWarnings,
    ::testing::Values(
        TCoreWarningCase{"NoDistortionFactor", CoreNoCdf, 1,
                         {"No core distortion factor defined for this core shape!"}, true},
        TCoreWarningCase{"NoDistortionFactorMode2", CoreNoCdf, 2,
                         {"No core distortion factor defined for this core shape!"}, true},
        TCoreWarningCase{"NoBobbin", CoreNoBobbin, 1, {"No bobbin parameters is defined for this core shape!"}, false},
        TCoreWarningCase{"NoBobbinMode2", CoreNoBobbin, 2, {"No bobbin parameters is defined for this core shape!"},
                         false},
        TCoreWarningCase{"NoAe", CoreNoAe, 1, {"Invalid core input data!"}, true},
        TCoreWarningCase{"Bare", CoreBare, 1,
                         {"No bobbin parameters is defined for this core shape!",
                          "No core distortion factor defined for this core shape!"},
                         false}),
    [](const auto& info) { return std::string(info.param.name); });

// k3c through the form: mode-1 fields (R1, R2, fCu, L1), mode-2 turns, circuit and temperature.
struct TK3Case {
    const char* name;
    // n1 and n2 are real turn counts here, not a ratio. The resistances are in Ω, l1 in mH, f in
    // kHz and u in V rms.
    double n1, n2, l1, r1, r2, fCu, rs, rl, f, u;
    const char* temperature;
    // The level in whole dB: k = 8.1310e-4 gives 20·log10(k) = −61.80, shown as −62.
    double k3c;
};
void PrintTo(const TK3Case& c, std::ostream* os) { *os << c.name; }

class HarmDistThirdHarmonic : public HarmDistTab, public ::testing::WithParamInterface<TK3Case>
{
};

TEST_P(HarmDistThirdHarmonic, MatchesTheHandCalculation)
{
    const TK3Case& c = GetParam();
    // The ratio stays 1 : 1 even in the cases with unequal windings, because the k3 step takes its
    // turns from the mode 2 fields set next.
    SetMode1(1, 1, c.l1, c.r1, c.r2, c.fCu);
    FForm->HarmDist()->neInput2N1->SetValue(c.n1);
    FForm->HarmDist()->neInput2N2->SetValue(c.n2);
    FForm->HarmDist()->neccRs->SetValue(c.rs);
    FForm->HarmDist()->neccRl->SetValue(c.rl);
    FForm->HarmDist()->neccFreq->SetValue(c.f);
    FForm->HarmDist()->neccVolt->SetValue(c.u);
    // Set as text because 62.5 is not an entry of the list, which holds only the stored
    // temperatures.
    FForm->HarmDist()->cbccTemp->setEditText(c.temperature);
    FForm->HarmDist()->neccK3C->SetValue(999);
    // Called directly instead of through the action: mode 1 is ticked, and its design step would
    // first overwrite the turns set above, such as 10 and 20, with its own.
    FForm->HarmDist()->CalculateThirdHarmonic();
    EXPECT_EQ(FForm->HarmDist()->neccK3C->Value(), c.k3c);
    EXPECT_TRUE(FMessages.requests.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HarmDistThirdHarmonic,
    ::testing::Values(
        // 25 °C: L1T = L1; M = 0.6/(4π)·1.0·√2/(2π) = 0.0107468 (U = 1 V rms, peak √2 V), W = 68.8^1.5 =
        // 570.667, Q = 0.0306645, V = √((6π·2)² + 1) = 37.7124: k = 8.1310e-4, −61.80 dB
        TK3Case{"At25", 54, 54, 1, 1, 1, 0.5, 1, 1, 1, 1, "25", -62},
        // 62.5 °C: µi = 2750 and ηB = 1.5 (both halfway); µe(T) = 1/(1/2750 + 1/545.80 − 1/2500) = 556.85,
        // L1T = 1.02025 mH: k = 1.21967e-3, −58.27 dB
        TK3Case{"At62_5", 54, 54, 1, 1, 1, 0.5, 1, 1, 1, 1, "62.5", -58},
        // 100 °C: µi = 3000, ηB = 2.0, L1T = 1.03776 mH: k = 1.62624e-3, −55.78 dB
        TK3Case{"At100", 54, 54, 1, 1, 1, 0.5, 1, 1, 1, 1, "100", -56},
        // 10:20 at 10 kHz, 2.5 V, 50 Ω / 600 Ω: k = 2.55409e-3, −51.86 dB
        TK3Case{"StepUp", 10, 20, 4.2, 0.8, 3.1, 0.45, 50, 600, 10, 2.5, "25", -52},
        // 34:68 at 3 kHz, 5 V, 10 Ω / 100 Ω: k = 0.0254849, −31.87 dB
        TK3Case{"Loaded", 34, 68, 2.5, 0.5, 2, 0.4, 10, 100, 3, 5, "25", -32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HarmDistTab, NoLevelWithoutHysteresisDataOrFrequency)
{
    struct {
        const char* what;
        qint64 material;
        const char* temperature;
        double f;
        // A part of the expected reason text, enough to tell the causes apart; the temperature
        // cases include the value that was asked for.
        const char* reason;
    } cases[] = {
        {"above the stored ηB temperatures", MatQA2, "150", 1, "ηB is measured for this material at 150 °C"},
        {"below them", MatQA2, "10", 1, "ηB is measured for this material at 10 °C"},
        {"f = 0", MatQA2, "25", 0, "frequency of 0"},
        {"a material without ηB", MatQA1, "25", 1, "ηB is measured"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(FForm->ChooseMaterial(c.material));
        FForm->HarmDist()->cbccTemp->setEditText(c.temperature);
        FForm->HarmDist()->neccFreq->SetValue(c.f);
        // The marker and the cleared messages come after the material choice, because that choice
        // recalculates the tab with the inputs left by the previous round and could write a level.
        FForm->HarmDist()->neccK3C->SetValue(999);
        FMessages.Clear();
        Calculate();
        EXPECT_EQ(FForm->HarmDist()->neccK3C->Value(), 999) << c.what;
        EXPECT_TRUE(FMessages.requests.isEmpty()) << c.what;
        // The kept value is not passed off as this calculation's: it is shown out of date, with the reason.
        EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(FForm->HarmDist()->neccK3C)) << c.what;
        EXPECT_TRUE(TResultFreshness::FieldReason(FForm->HarmDist()->neccK3C).contains(c.reason)) << c.what;
    }
}

TEST_F(HarmDistTab, DefaultInputsOnTheCoreGiveTheHandCalculatedLevel)
{
    // The core choice in SetUp already ran mode 1 (1:1, 1 Ω, fCu 0.5, 1 mH → 54 turns each) and k3: −61.80 dB (U as 1 V rms).
    EXPECT_EQ(FForm->HarmDist()->neInput2N1->Value(), 54);
    EXPECT_EQ(FForm->HarmDist()->neccK3C->Value(), -62);
    // A material choice while the tab is active recalculates too.
    FForm->HarmDist()->neccK3C->SetValue(999);
    // QA2 is already the chosen material; choosing it again still counts as a choice and replaces
    // the marker.
    ASSERT_TRUE(FForm->ChooseMaterial(MatQA2));
    EXPECT_EQ(FForm->HarmDist()->neccK3C->Value(), -62);
}

// The editable temperature list takes numbers of °C above absolute zero only: letters, an empty text and
// −273.15 °C or below are refused with one message, the list focused, and k3c kept but shown out of date.
TEST_F(HarmDistTab, TemperatureListRefusesWhatIsNoTemperature)
{
    // Fixes the level that the refused inputs below must leave in place.
    ASSERT_EQ(FForm->HarmDist()->neccK3C->Value(), -62);
    struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"2x5", "The temperature T [°C] is not a number: \"2x5\"."},
        {"abc", "The temperature T [°C] is not a number: \"abc\"."},
        {"", "The temperature T [°C] is empty: type a number."},
        {"-273.15", "The temperature T [°C] lies at or below absolute zero (-273.15 °C): no temperature can."},
        {"-400", "The temperature T [°C] lies at or below absolute zero (-273.15 °C): no temperature can."},
    };
    QLineEdit* typed = FForm->HarmDist()->cbccTemp->lineEdit();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typed->setFocus();
        typed->selectAll();
        // Delete empties the field before typing, which matters for the case with the empty text,
        // where no key follows. Keystrokes are used so that the text passes through the line edit
        // as a user's input does.
        QTest::keyClick(typed, Qt::Key_Delete);
        QTest::keyClicks(typed, QString::fromUtf8(c.typed));
        FMessages.Clear();
        Calculate();
        // Compares the whole list, so a second message after the refusal would fail as well.
        EXPECT_EQ(FMessages.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(FForm->HarmDist()->neccK3C->Value(), -62);
        EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(FForm->HarmDist()->neccK3C));
    }
    // 25 °C again: the level of the defaults, current.
    FForm->HarmDist()->cbccTemp->setEditText("25");
    FMessages.Clear();
    Calculate();
    EXPECT_TRUE(FMessages.requests.isEmpty());
    EXPECT_EQ(FForm->HarmDist()->neccK3C->Value(), -62);
    // A successful calculation has to lift the out-of-date mark left by the last refusal, even
    // though the level is the same number as before.
    EXPECT_FALSE(TResultFreshness::IsFieldOutOfDate(FForm->HarmDist()->neccK3C));
}

struct TEtaCase {
    const char* name;
    qint64 material;
    double temperature;
    // Zero stands for no value: a temperature outside the stored range or a material without rows.
    double etaB;
};
void PrintTo(const TEtaCase& c, std::ostream* os) { *os << c.name; }

class HarmDistHysteresisConstant : public HarmDistTab, public ::testing::WithParamInterface<TEtaCase>
{
};

TEST_P(HarmDistHysteresisConstant, InterpolatesBetweenStoredTemperatures)
{
    const TEtaCase& c = GetParam();
    EXPECT_NEAR(FForm->HarmDist()->GetHysteresisConstant(c.material, c.temperature), c.etaB, 1e-12);
    // Both queries have to be closed again after the call, and the cases check this also where no
    // value is found.
    EXPECT_FALSE(Dm()->fdqryEtabLower->Active());
    EXPECT_FALSE(Dm()->fdqryEtabHigher->Active());
}

// Interpolation is linear: 43.75 °C lies (43.75 − 25)/75 = 0.25 of the way and gives 1.25. The
// cases at 24.9 and 100.1 °C sit just outside the range and show that nothing is extrapolated.
INSTANTIATE_TEST_SUITE_P(
    Cases, HarmDistHysteresisConstant,
    ::testing::Values(TEtaCase{"Stored25", MatQA2, 25, 1.0}, TEtaCase{"Stored100", MatQA2, 100, 2.0},
                      TEtaCase{"Halfway", MatQA2, 62.5, 1.5}, TEtaCase{"Quarter", MatQA2, 43.75, 1.25},
                      TEtaCase{"Below", MatQA2, 24.9, 0}, TEtaCase{"Above", MatQA2, 100.1, 0},
                      TEtaCase{"NoData", MatQA1, 25, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HarmDistTab, GaugeTextNamesTheNextThickerCatalogueWire)
{
    // The text begins with a space because it is appended to a diameter, as in "0.24 (30)". Zero,
    // a negative diameter and one that no catalogue wire exceeds give an empty text, so the
    // diameter then stands alone.
    struct {
        double d;
        const char* text;
    } cases[] = {{0, ""},          {-1, ""},          {0.1, " (34)"}, {0.16, " (32)"}, // strictly thicker
                 {0.2429, " (30)"}, {0.3, " (28)"},  {0.8, " (20)"}, {0.812, ""},     {3, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(FForm->HarmDist()->WireGaugeText(c.d), c.text) << c.d;
        // The wire query must be closed after every call, including those that return an empty
        // text.
        EXPECT_FALSE(Dm()->fdqryWireAwg->Active());
    }
}

} // namespace HarmDistTabTests
