#pragma once
// The power-loss tab's chart of many curves, for bench_chart and chart_picture_probe: Pv over T (linear °C axis,
// logarithmic kW/m³ axis), one line series with point markers per material and operating point, 14 measured
// temperatures per curve (25 … 150 °C, the catalogue's grid), the legend beside the plot. The chart is made as
// the material page makes it (CreateMaterialChart) and lives in a top-level window of the size it has there.
#include "controls/CvnChart.h"
#include "material/MaterialFormKit.h"
#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <memory>

namespace PowerLossChart {
// What the event loop does after a handler returns: the queued events (the chart's queued replot), then the
// repaint of every dirty region of the window.
inline void Settle(QWidget* window)
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
}

// Curve i of the chart: Pv(T) = P100 · τ(T) over the catalogue's temperatures, with the development catalogue's
// temperature factor τ(T) = 2.49 − 0.0335·T + 1.86e-4·T² (loss minimum at 90 °C, P(25)/Pmin = 1.8), and P100
// spread over 20 … 2000 kW/m³ so that the curves fill three decades as many grades and operating points do.
inline QVector<QPointF> Curve(int i)
{
    static const double temperatures[] = {25, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
    const double p100 = 20.0 * std::pow(100.0, double((i * 37) % 301) / 300.0);
    QVector<QPointF> points;
    for (double t : temperatures)
        points.append({t, p100 * (2.49 - 0.0335 * t + 1.86e-4 * t * t)});
    return points;
}

inline QString CurveTitle(int i)
{
    return QStringLiteral("N%1, %2 kHz, %3 mT").arg(27 + i % 70).arg(25 * (1 + i % 8)).arg(50 * (1 + (i / 8) % 6));
}

// Curve i added as the tab adds it: the series, then both axes fitted to the data.
inline void AddAsTheTab(TCvnChart* chart, int i)
{
    chart->AddSeries(CSeriesKindLinePoints, CurveTitle(i), 1000 + i, Curve(i));
    FitAxisToData(chart, TChartAxis::caBottom, true, true);
    FitAxisToData(chart, TChartAxis::caLeft, true, false);
}

struct TChartWindow {
    std::unique_ptr<QWidget> window;
    TCvnChart* chart = nullptr;
};

// The chart with n curves in a window of its size in the main window (1264 × 808, beside the material page's
// controls: 960 × 640), shown and painted.
inline TChartWindow MakeChart(int n)
{
    TChartWindow w;
    w.window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(w.window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    w.chart = CreateMaterialChart(w.window.get(), QStringLiteral("PvChart"), QStringLiteral("Power loss vs. T"),
                                  QString::fromUtf8("T [°C]"), QString::fromUtf8("Pv [kW/m³]"));
    w.chart->SetEmptyRange(TChartAxis::caBottom, -40, 160);
    w.chart->SetLogarithmic(TChartAxis::caLeft, true);
    layout->addWidget(w.chart);
    w.window->resize(960, 640);
    w.window->show();
    for (int i = 0; i < n; ++i)
        AddAsTheTab(w.chart, i);
    Settle(w.window.get());
    return w;
}
} // namespace PowerLossChart
