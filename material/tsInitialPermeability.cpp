#include "material/tsInitialPermeability.h"
#include "compute/NumberText.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "data/uDataModule.h"
#include "design/MaterialCurveMath.h"
#include "forms/MessageDialogs.h"
#include "forms/InputChecks.h"
#include "forms/FormUtils.h"
#include "forms/FieldRows.h"
#include "material/MaterialFormKit.h"
#include "material/fMaterialProperties.h"
#include "material/tsHysteresis.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TInitialPermeabilityTab::TInitialPermeabilityTab(TfrmMaterialProp* form) : TMaterialTab(form, 1) {}

void TInitialPermeabilityTab::Build()
{
    tsuiT = CreatePage("tsuiT", QString::fromUtf8("µi vs. T"));
    tsuiT->setProperty("helpContext", HelpTopic());

    auto* page = new QHBoxLayout(tsuiT);
    UiTChart = CreateMaterialChart(tsuiT, "UiTChart", "Initial permeability", QString::fromUtf8("T [°C]"),
                                   QString::fromUtf8("µi [-]"));
    // µi counts from zero, so curves of different grades compare by height.
    UiTChart->SetAxisMinimum(TChartAxis::caLeft, 0);
    page->addWidget(UiTChart, 1);

    auto* side = new QGroupBox(QString::fromUtf8("µi at temperature"), tsuiT);
    side->setObjectName("grpuiCalc");
    auto* sideLayout = new QVBoxLayout(side);
    auto* grid = new QGridLayout;
    neuiT = AddNumberField(grid, side, "neuiT", QString::fromUtf8("T [°C]"), 1, false);
    neuiui = AddNumberField(grid, side, "neuiui", QString::fromUtf8("µi [-]"), 2, true);
    // µi is measured to a few per cent: four digits, no group separator ("3410").
    neuiui->SetSignificantDigits(4);
    neuiui->SetNumberFormat(TQelNumberFormat::Standard);
    sideLayout->addLayout(grid);
    btnuiCalc = new QPushButton("Calculate", side);
    btnuiCalc->setObjectName("btnuiCalc");
    sideLayout->addWidget(btnuiCalc);
    sideLayout->addStretch(1);
    page->addWidget(side);
    MakeDefaultButton(tsuiT, btnuiCalc);

    FMuiResults = NewResultGroup({neuiui}, {neuiT});
    connect(btnuiCalc, &QPushButton::clicked, this, &TInitialPermeabilityTab::btnuiCalcClick);
    connect(UiTChart, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) { UiTChartMouseMove(event->pos()); });
}

// The tab starts with an empty chart. Its list offers every valid material, so the tab change that follows
// keeps the selection and draws it; drawing here as well would only repeat the no-data warning of a material
// without curves.
void TInitialPermeabilityTab::Entered()
{
    if (MaterialId() < 0)
        return;
    ClearSeries(UiTChart);
}

void TInitialPermeabilityTab::DrawInitialPermeability()
{
    // Drawing µi(T) undoes a zoom of the hysteresis loops, so that they show whole when looked at again.
    Form()->Hysteresis()->HysteresisChart->UndoZoom();
    const int id = MaterialId();
    if (id < 0 || UiTChart->FindSeriesByTag(id) >= 0)
        return;
    const TCurve curve = Dm()->MuiTCurve(id);
    if (curve.empty()) {
        ShowNoDataWarning();
        return;
    }
    AddCurve(UiTChart, 1, MaterialName(), id, curve);
    FitAxisToData(UiTChart, TChartAxis::caBottom, true, true);
    FitAxisToData(UiTChart, TChartAxis::caLeft, false, true);
}

void TInitialPermeabilityTab::btnuiCalcClick()
{
    TBusyCursor busy;
    TResultRun run(*FMuiResults);
    const int id = MaterialId();
    if (id < 0)
        return;
    if (!CheckInputRanges(DialogOwner(), {{neuiT, TInputRange::irAboveAbsoluteZero, QStringLiteral("The temperature T [°C]")}}))
        return;
    // Outside the measured temperatures there is no µi to interpolate: say so instead of showing 0.
    const QString notMeasured = MuiNotMeasuredText(Dm()->MuiTCurve(id), neuiT->Value(), MaterialName());
    if (!notMeasured.isEmpty()) {
        neuiui->clear();
        ShowMessageDialog(DialogOwner(), notMeasured, QStringLiteral("Warning"), MB_ICONWARNING);
        return;
    }
    // The temperature goes to the lookup as typed; only the field's display is rounded.
    neuiui->SetValue(Dm()->GetMuiT(id, neuiT->Value()));
    run.Done();
}

void TInitialPermeabilityTab::UiTChartMouseMove(const QPoint& position)
{
    if (UiTChart->SeriesCount() == 0)
        return;
    const QPointF value = UiTChart->MouseToAxisValues(position);
    TResultRun run(*FMuiResults); // the point under the mouse: temperature and µi belong together
    neuiT->SetValue(RoundHalfEven(value.x(), 1));
    neuiui->SetValue(RoundHalfEven(value.y(), 2));
    run.Done();
}
