// Tab "µi vs. T": the initial permeability over temperature, µi at a typed temperature and a data point
// reader.
#include "material/fMaterialProperties.h"
#include "material/MaterialFormKit.h"
#include "compute/NumberText.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "data/uDataModule.h"
#include "forms/FormUtils.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

void TfrmMaterialProp::CreateInitialPermeabilityTab()
{
    tsuiT = new QWidget(pgMain);
    tsuiT->setObjectName("tsuiT");
    tsuiT->setProperty("helpContext", 1);
    pgMain->addTab(tsuiT, QString::fromUtf8("µi vs. T"));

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
    sideLayout->addLayout(grid);
    btnuiCalc = new QPushButton("Calculate", side);
    btnuiCalc->setObjectName("btnuiCalc");
    sideLayout->addWidget(btnuiCalc);
    sideLayout->addStretch(1);
    page->addWidget(side);
    MakeDefaultButton(tsuiT, btnuiCalc);

    connect(btnuiCalc, &QPushButton::clicked, this, &TfrmMaterialProp::btnuiCalcClick);
    connect(UiTChart, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) { UiTChartMouseMove(event->pos()); });
}

void TfrmMaterialProp::DrawInitialPermeability()
{
    HysteresisChart->UndoZoom();
    const int id = SelectedMaterialId();
    if (id < 0 || UiTChart->FindSeriesByTag(id) >= 0)
        return;
    TCvnQuery* query = Dm()->fdqryMuiT;
    TQueryCloser closer(query);
    query->Close();
    query->SetParam("MatId", qint64(id));
    query->Open();
    if (query->IsEmpty()) {
        ShowNoDataWarning();
        return;
    }
    QCPAbstractPlottable* series = AddLineSeries(UiTChart, 1, SelectedMaterialName(), id);
    AddQueryPointsToSeries(series, query, "INP_TEMP", "INP_UI_VALUE");
    FitAxisToData(UiTChart, TChartAxis::caBottom, true, true);
    FitAxisToData(UiTChart, TChartAxis::caLeft, false, true);
}

void TfrmMaterialProp::btnuiCalcClick()
{
    TBusyCursor busy;
    const int id = SelectedMaterialId();
    if (id < 0)
        return;
    // The temperature goes to the lookup as typed; only the field's display is rounded.
    neuiui->SetValue(Dm()->GetMuiT(id, neuiT->Value()));
}

void TfrmMaterialProp::UiTChartMouseMove(const QPoint& position)
{
    if (UiTChart->SeriesCount() == 0)
        return;
    const QPointF value = UiTChart->MouseToAxisValues(position);
    neuiT->SetValue(RoundHalfEven(value.x(), 1));
    neuiui->SetValue(RoundHalfEven(value.y(), 2));
}
