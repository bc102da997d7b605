// Results of the core page's calculating tabs that no longer belong to the inputs on screen are shown out of
// date (greyed, with a tool tip saying why) and keep their content until the next successful calculation; a
// refused input changes no result. Result fields look read-only under the look in force, inputs editable.
// Catalogue: DCBiasFixture.cpp (E 30/15/7: Ae 100, le 50, An 40, ln 60, coil height 12, Rth 20; W 10: Ae 50,
// le 40, An 50, ln 40, coil height 10; N 5: no winding data; BA1, BA2 with µa data).
#include "DCBiasFixture.h"
#include "controls/QelNumEdit.h"
#include "core/fCoreForm.h"
#include "core/tsAlValue.h"
#include "core/tsDCBias.h"
#include "core/tsPtrans.h"
#include "core/tsSinPv.h"
#include "core/tsUeT.h"
#include "core/tsWireCalc.h"
#include "forms/FieldRows.h"
#include "forms/FormUtils.h"
#include "forms/RadioGroup.h"
#include "forms/ResultFreshness.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <functional>

namespace {

// One calculating tab: how to calculate, a result field, an input whose edit makes it out of date, and an input
// value the tab refuses.
struct TTabCase {
    const char* name;
    int tab;
    qint64 core;
    std::function<void(TfrmCore*)> prepare; // inputs a calculation needs beyond the defaults
    std::function<void(TfrmCore*)> calculate;
    std::function<TQelNumEdit*(TfrmCore*)> result;
    std::function<QWidget*(TfrmCore*)> input;
    const char* edited;  // a valid new value of the input
    std::function<QWidget*(TfrmCore*)> refusedInput;
    const char* refused; // a value of refusedInput the tab refuses
    bool clearsOnEdit = false; // the tab empties its results to 0 on an input change instead of keeping them
};

class ResultsOutOfDate : public TDesignTabFixture, public ::testing::WithParamInterface<TTabCase>
{
protected:
    void ExpectOutOfDate(QWidget* field, const QString& reason)
    {
        EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(field));
        EXPECT_EQ(field->toolTip(), TResultFreshness::OutOfDateTip(reason));
        // Greyed: half-way from the text to the window colour.
        const QPalette look = QApplication::palette(field);
        const QColor text = look.color(QPalette::Text), window = look.color(QPalette::Window);
        EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text),
                  QColor((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                         (text.blue() + window.blue()) / 2));
    }
    void ExpectCurrent(QWidget* field)
    {
        EXPECT_FALSE(TResultFreshness::IsFieldOutOfDate(field));
        EXPECT_FALSE(field->toolTip().startsWith("Out of date"));
        EXPECT_EQ(field->palette().color(QPalette::Active, QPalette::Text),
                  QApplication::palette(field).color(QPalette::Active, QPalette::Text));
    }
};

TEST_P(ResultsOutOfDate, EditRefusalAndRecalculation)
{
    const TTabCase& c = GetParam();
    Select(c.tab, c.core, DesignMaterial::BA1);
    if (c.prepare)
        c.prepare(FForm);
    c.calculate(FForm);
    TQelNumEdit* result = c.result(FForm);
    ExpectCurrent(result);
    const QString shown = result->text();
    ASSERT_FALSE(shown.isEmpty());
    FMessages.Clear();

    // An edited input: the result stays as it was, greyed, with the reason in its tool tip.
    TypeValue(c.input(FForm), QString::fromLatin1(c.edited));
    ExpectOutOfDate(result, TResultFreshness::InputChangedReason());
    if (c.clearsOnEdit)
        EXPECT_EQ(result->Value(), 0.0); // the tab's own rule: results emptied on an input change
    else
        EXPECT_EQ(result->text(), shown);

    // Calculated again: current, with the new value.
    c.calculate(FForm);
    ExpectCurrent(result);
    const QString recalculated = result->text();

    // A refused input: one message, the field invalid and focused, the result unchanged and out of date.
    TypeValue(c.refusedInput(FForm), QString::fromLatin1(c.refused));
    FMessages.Clear();
    c.calculate(FForm);
    EXPECT_EQ(FMessages.requests.size(), 1) << FMessages.Texts().join(" | ").toStdString();
    if (c.clearsOnEdit)
        EXPECT_EQ(result->Value(), 0.0);
    else
        EXPECT_EQ(result->text(), recalculated);
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(result));
    EXPECT_EQ(QApplication::focusWidget(), c.refusedInput(FForm));
}


INSTANTIATE_TEST_SUITE_P(
    Tabs, ResultsOutOfDate,
    ::testing::Values(
        TTabCase{"AlValue", TfrmCore::ctAlValue, DesignCore::E30, nullptr,
                 [](TfrmCore* f) { f->AlValue()->acCalculateAl->trigger(); },
                 [](TfrmCore* f) { return f->AlValue()->nesAl1; }, [](TfrmCore* f) { return f->AlValue()->neAl1; },
                 "250", [](TfrmCore* f) { return f->AlValue()->neAl1; }, "-250"},
        TTabCase{"AlValueTurns", TfrmCore::ctAlValue, DesignCore::E30,
                 [](TfrmCore* f) {
                     f->AlValue()->neAlL->SetValue(2500);
                     f->AlValue()->neLN->SetValue(10);
                 },
                 [](TfrmCore* f) { f->AlValue()->acCalculateAl->trigger(); },
                 [](TfrmCore* f) { return f->AlValue()->neLL; }, [](TfrmCore* f) { return f->AlValue()->neLN; }, "20",
                 [](TfrmCore* f) { return f->AlValue()->neLN; }, "-3"},
        TTabCase{"DCBias", TfrmCore::ctDCBias, DesignCore::E30, nullptr,
                 [](TfrmCore* f) { f->DCBias()->acDCBias->trigger(); },
                 [](TfrmCore* f) { return f->DCBias()->neBiasN; }, [](TfrmCore* f) { return f->DCBias()->neBiasIdc; },
                 "2", [](TfrmCore* f) { return f->DCBias()->neBiasDmurev; }, "0"},
        TTabCase{"DCBiasNegativeCurrent", TfrmCore::ctDCBias, DesignCore::E30, nullptr,
                 [](TfrmCore* f) { f->DCBias()->acDCBias->trigger(); },
                 [](TfrmCore* f) { return f->DCBias()->neBiasAl; }, [](TfrmCore* f) { return f->DCBias()->neBiasL; },
                 "2", [](TfrmCore* f) { return f->DCBias()->neBiasIdc; }, "-1"},
        TTabCase{"Wire", TfrmCore::ctWireCalc, DesignCore::W10,
                 [](TfrmCore* f) {
                     f->WireCalc()->neNTotal->SetValue(20);
                     f->WireCalc()->neLayer->SetValue(2);
                 },
                 [](TfrmCore* f) { f->WireCalc()->acWireCalc->trigger(); },
                 [](TfrmCore* f) { return f->WireCalc()->neRac; }, [](TfrmCore* f) { return f->WireCalc()->neWireFreq; },
                 "100", [](TfrmCore* f) { return f->WireCalc()->neLayer; }, "0"},
        TTabCase{"Ptrans", TfrmCore::ctPtrans, DesignCore::E30, nullptr,
                 [](TfrmCore* f) { f->Ptrans()->acPtrans->trigger(); },
                 [](TfrmCore* f) { return f->Ptrans()->nePS; }, [](TfrmCore* f) { return f->Ptrans()->nePTCu; }, "10",
                 [](TfrmCore* f) { return f->Ptrans()->nePTFe; }, "-5", true},
        TTabCase{"MueVsT", TfrmCore::ctUeT, DesignCore::E30, nullptr, [](TfrmCore* f) { f->UeT()->acUevsT->trigger(); },
                 [](TfrmCore* f) { return f->UeT()->neMue25; }, [](TfrmCore* f) { return f->UeT()->neUes; }, "0.5",
                 [](TfrmCore* f) { return f->UeT()->neUeTemp; }, "-300"}),
    [](const ::testing::TestParamInfo<TTabCase>& info) { return std::string(info.param.name); });

using ResultsOnSelectionChange = TDesignTabFixture;

// The plot data's L: a calculation of the design puts the design's L (with its AL and N) into the plot data, so
// every input of the design that decides them makes it out of date, as the plot's own AL and N do; the loss
// inputs (ripple, duty cycle, frequency) decide no plot data and leave it current.
TEST_F(ResultsOnSelectionChange, DCBiasPlotInductanceFollowsTheDesignInputs)
{
    Select(TfrmCore::ctDCBias, DesignCore::E30, DesignMaterial::BA1);
    TDCBiasTab* bias = FForm->DCBias();
    const struct {
        std::function<QWidget*()> input;
        const char* value;
        bool outOfDate;
    } cases[] = {
        {[bias] { return bias->neBiasL; }, "2", true},      {[bias] { return bias->neBiasIdc; }, "2", true},
        {[bias] { return bias->neBiasDmurev; }, "30", true}, {[bias] { return bias->neBiasPlotAl; }, "300", true},
        {[bias] { return bias->neBiasPlotN; }, "60", true},  {[bias] { return bias->neBiasRipple; }, "0.5", false},
        {[bias] { return bias->neBiasFreq; }, "50", false},
    };
    for (const auto& c : cases) {
        bias->acDCBias->trigger();
        ASSERT_FALSE(TResultFreshness::IsFieldOutOfDate(bias->neBiasPlotL));
        TypeValue(c.input(), QString::fromLatin1(c.value));
        EXPECT_EQ(TResultFreshness::IsFieldOutOfDate(bias->neBiasPlotL), c.outOfDate) << c.input()->objectName().toStdString();
    }
    // Another temperature too.
    bias->acDCBias->trigger();
    ASSERT_FALSE(TResultFreshness::IsFieldOutOfDate(bias->neBiasPlotL));
    FForm->rgTemperature->SetItemIndex(1 - FForm->rgTemperature->ItemIndex());
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(bias->neBiasPlotL));
}


// A tab that does not recalculate on a selection change keeps its results, out of date; one that does
// recalculates and shows current results.
TEST_F(ResultsOnSelectionChange, OtherCoreMakesAlValueResultsOutOfDateButDCBiasRecalculates)
{
    Select(TfrmCore::ctAlValue, DesignCore::E30, DesignMaterial::BA1);
    FForm->AlValue()->acCalculateAl->trigger();
    TQelNumEdit* gap = FForm->AlValue()->nesAl1;
    const QString shown = gap->text();
    ASSERT_FALSE(TResultFreshness::IsFieldOutOfDate(gap));
    ASSERT_TRUE(FForm->ChooseCore(DesignCore::W10));
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(gap));
    EXPECT_EQ(gap->toolTip(), TResultFreshness::OutOfDateTip(TResultFreshness::SelectionChangedReason()));
    EXPECT_EQ(gap->text(), shown);

    Select(TfrmCore::ctDCBias, DesignCore::E30, DesignMaterial::BA1);
    FForm->DCBias()->acDCBias->trigger();
    ASSERT_FALSE(TResultFreshness::IsFieldOutOfDate(FForm->DCBias()->neBiasN));
    ASSERT_TRUE(FForm->ChooseCore(DesignCore::W10));
    EXPECT_FALSE(TResultFreshness::IsFieldOutOfDate(FForm->DCBias()->neBiasN)) << "recalculated for W 10";
    // BA2 has no µa(B) data: the recalculation is refused and the results of W 10 with BA1 are out of date.
    ASSERT_TRUE(FForm->ChooseMaterial(DesignMaterial::BA2));
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(FForm->DCBias()->neBiasN));
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(gap));
}

// A visit to a tab that offers other cores moves the calculation row away and back: the results computed with
// the user's core are current again once it is back, as long as nothing else changed.
TEST_F(ResultsOnSelectionChange, ResultsAreCurrentAgainWhenTheirCoreComesBack)
{
    Select(TfrmCore::ctAlValue, DesignCore::W10, DesignMaterial::BA1);
    FForm->AlValue()->acCalculateAl->trigger();
    TQelNumEdit* gap = FForm->AlValue()->nesAl1;
    ASSERT_FALSE(TResultFreshness::IsFieldOutOfDate(gap));
    // The transmissible-power tab lists cores with a thermal resistance only: W 10 has none.
    SelectTab(TfrmCore::ctPtrans);
    ASSERT_NE(HeadCoreId(), DesignCore::W10);
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(gap));
    SelectTab(TfrmCore::ctAlValue);
    ASSERT_EQ(HeadCoreId(), DesignCore::W10);
    EXPECT_FALSE(TResultFreshness::IsFieldOutOfDate(gap));
    // An edit in between keeps them out of date.
    SelectTab(TfrmCore::ctPtrans);
    TypeValue(FForm->AlValue()->neAl1, "300");
    SelectTab(TfrmCore::ctAlValue);
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(gap));
}

TEST_F(ResultsOnSelectionChange, MaterialChangeLeavesTheWireResultsCurrent)
{
    // The wire tab reads no material: another material leaves its results as current as they were.
    Select(TfrmCore::ctWireCalc, DesignCore::W10, 0);
    FForm->WireCalc()->neNTotal->SetValue(20);
    FForm->WireCalc()->acWireCalc->trigger();
    ASSERT_FALSE(TResultFreshness::IsFieldOutOfDate(FForm->WireCalc()->neRdc));
    Select(TfrmCore::ctDCBias, 0, DesignMaterial::BA2);
    EXPECT_FALSE(TResultFreshness::IsFieldOutOfDate(FForm->WireCalc()->neRdc));
}

TEST_F(ResultsOnSelectionChange, DCBiasOnACoreWithoutBobbinSaysSo)
{
    Select(TfrmCore::ctDCBias, DesignCore::N5, DesignMaterial::BA1);
    FMessages.Clear();
    FForm->DCBias()->acDCBias->trigger();
    EXPECT_EQ(FMessages.Texts(), QStringList{"No bobbin parameters is defined for this core shape!"});
    EXPECT_TRUE(FForm->DCBias()->edtBiasD->text().isEmpty());
    EXPECT_GT(FForm->DCBias()->neBiasN->Value(), 0) << "the design without the wire is still shown";
}

// Every field of the calculating tabs: read-only ones wear the result look, editable ones the field colour.
TEST_F(ResultsOnSelectionChange, ResultFieldsLookReadOnlyInputsEditable)
{
    FForm->BuildHiddenTabs();
    int results = 0, inputs = 0;
    for (int tab : {TfrmCore::ctAlValue, TfrmCore::ctUeT, TfrmCore::ctPtrans, TfrmCore::ctDCBias, TfrmCore::ctHarmDist,
                    TfrmCore::ctWireCalc, TfrmCore::ctNonsinus, TfrmCore::ctImpedance}) {
        for (QLineEdit* edit : FForm->pgMain->widget(tab)->findChildren<QLineEdit*>()) {
            if (!qobject_cast<TQelNumEdit*>(edit) && edit->objectName().isEmpty())
                continue; // the editor inside a drop-down list
            if (edit->objectName() == "dbedtTmax")
                continue; // the material's dTmax: a disabled database field
            if (edit->isReadOnly()) {
                EXPECT_TRUE(LooksLikeResultField(edit)) << edit->objectName().toStdString();
                ++results;
            } else {
                EXPECT_FALSE(LooksLikeResultField(edit)) << edit->objectName().toStdString();
                EXPECT_NE(edit->palette().color(QPalette::Active, QPalette::Base),
                          QApplication::palette(edit).color(QPalette::Window))
                    << edit->objectName().toStdString();
                ++inputs;
            }
        }
    }
    EXPECT_GE(results, 20);
    EXPECT_GE(inputs, 20);
    // The plot data of the DC-bias tab: AL and N are typed, L is a result.
    EXPECT_FALSE(FForm->DCBias()->neBiasPlotAl->isReadOnly());
    EXPECT_FALSE(FForm->DCBias()->neBiasPlotN->isReadOnly());
    EXPECT_TRUE(FForm->DCBias()->neBiasPlotL->isReadOnly());
}

} // namespace

namespace {
using NonSinusoidalStart = TCoreFormFixture;

// The non-sinusoidal tab's start values (0.5) are placeholders: shown as not calculated until Calculate.
TEST_F(NonSinusoidalStart, StartValuesAreShownAsNotCalculated)
{
    SelectTab(TfrmCore::ctNonsinus);
    TSinPvTab* tab = FForm->SinPv();
    for (QWidget* result : {static_cast<QWidget*>(tab->neSinEqFreq), static_cast<QWidget*>(tab->neSinCoreLossConv),
                            static_cast<QWidget*>(tab->neSinCoreLoss), static_cast<QWidget*>(tab->neSinCorePv)}) {
        EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(result)) << result->objectName().toStdString();
        EXPECT_EQ(result->toolTip(), TResultFreshness::OutOfDateTip(TResultFreshness::NotCalculatedReason()));
    }
    tab->acSinusoidal->trigger();
    EXPECT_FALSE(TResultFreshness::IsFieldOutOfDate(tab->neSinEqFreq));
    EXPECT_EQ(tab->neSinEqFreq->Value(), 1); // the sinusoidal converter: r = 1
}
} // namespace
