#include "material/tsHysteresis.h"
#include "compute/NumberText.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "data/uDataModule.h"
#include "forms/FormUtils.h"
#include "forms/RadioGroup.h"
#include "forms/FieldRows.h"
#include "material/MaterialFormKit.h"
#include "material/fMaterialProperties.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// Zoom step in percent: "Zoom in" shows 1/1.1 of the view, "Zoom out" widens it by 1/0.87.
constexpr double ZoomStep = 10;
} // namespace

THysteresisTab::THysteresisTab(TfrmMaterialProp* form) : TMaterialTab(form, 27) {}

void THysteresisTab::Build()
{
    tsHysteresis = CreatePage("tsHysteresis", "Hysteresis");
    tsHysteresis->setProperty("helpContext", HelpTopic());

    auto* page = new QHBoxLayout(tsHysteresis);
    HysteresisChart = CreateMaterialChart(tsHysteresis, "HysteresisChart", "Hysteresis", "H [A/m]", "B [mT]");
    page->addWidget(HysteresisChart, 1);

    auto* side = new QWidget(tsHysteresis);
    side->setObjectName("pnlHysteresisSide");
    auto* sideLayout = new QVBoxLayout(side);
    btnZoomIn = new QPushButton("Zoom in", side);
    btnZoomIn->setObjectName("btnZoomIn");
    btnZoomOut = new QPushButton("Zoom out", side);
    btnZoomOut->setObjectName("btnZoomOut");
    sideLayout->addWidget(btnZoomIn);
    sideLayout->addWidget(btnZoomOut);

    auto* reader = new QGroupBox("Data point reader", side);
    reader->setObjectName("grpHystReader");
    auto* grid = new QGridLayout(reader);
    neHystB = AddNumberField(grid, reader, "neHystB", "B [mT]", 2, true);
    neHystH = AddNumberField(grid, reader, "neHystH", "H [A/m]", 2, true);
    // A position under the mouse is worth about four digits.
    neHystB->SetSignificantDigits(4);
    neHystH->SetSignificantDigits(4);
    sideLayout->addWidget(reader);
    sideLayout->addStretch(1);
    page->addWidget(side);

    connect(btnZoomIn, &QPushButton::clicked, this, &THysteresisTab::btnZoomInClick);
    connect(btnZoomOut, &QPushButton::clicked, this, &THysteresisTab::btnZoomOutClick);
    connect(HysteresisChart, &QCustomPlot::mouseMove, this,
            [this](QMouseEvent* event) { HysteresisChartMouseMove(event->pos()); });
}

void THysteresisTab::Entered()
{
    if (MaterialId() >= 0)
        DrawHysteresis();
}

void THysteresisTab::DrawHysteresis()
{
    const int id = MaterialId();
    if (id < 0)
        return;
    const QString name = MaterialName();
    // The tag tells the two temperatures of one material apart: the identifier at 25 °C, × 1000 at 100 °C.
    const bool hot = Form()->rgTemperature->ItemIndex() == 1;
    const int temperature = hot ? 100 : 25;
    const int tag = hot ? id * 1000 : id;
    if (HysteresisChart->FindSeriesByTag(tag) >= 0)
        return;

    // (H, B) of the loop's points in their stored order.
    AddCurve(HysteresisChart, 3, QString::fromUtf8("%1, %2 °C").arg(name).arg(temperature), tag,
             Dm()->HysteresisLoop(id, temperature));
    FitHysteresisAxes();
}

void THysteresisTab::FitHysteresisAxes()
{
    // Loops are point-symmetric about the origin: both axes centred on zero, 5 % beyond the widest loop.
    double hMax = 0;
    double bMax = 0;
    for (int i = 0; i < HysteresisChart->SeriesCount(); ++i) {
        for (const QPointF& p : HysteresisChart->SeriesPoints(i)) {
            hMax = std::max(hMax, std::abs(p.x()));
            bMax = std::max(bMax, std::abs(p.y()));
        }
    }
    if (hMax > 0)
        HysteresisChart->SetAxisMinMax(TChartAxis::caBottom, -1.05 * hMax, 1.05 * hMax);
    if (bMax > 0)
        HysteresisChart->SetAxisMinMax(TChartAxis::caLeft, -1.05 * bMax, 1.05 * bMax);
}

void THysteresisTab::btnZoomInClick()
{
    TBusyCursor busy;
    HysteresisChart->ZoomPercent(100 + ZoomStep);
}

void THysteresisTab::btnZoomOutClick()
{
    TBusyCursor busy;
    HysteresisChart->ZoomPercent(100 - 1.3 * ZoomStep);
}

void THysteresisTab::HysteresisChartMouseMove(const QPoint& position)
{
    if (HysteresisChart->SeriesCount() == 0)
        return;
    const QPointF value = HysteresisChart->MouseToAxisValues(position);
    neHystH->SetValue(RoundHalfEven(value.x(), 2));
    neHystB->SetValue(RoundHalfEven(value.y(), 2));
}
