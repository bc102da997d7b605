#include "controls/CvnChart.h"
#include "forms/FormUtils.h"
#include <QApplication>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(CvnChart, LineSeriesKeepAscendingXWithMarkersAndThinLine)
{
    for (int kind : {1, 2}) {
        TCvnChart chart;
        QCPAbstractPlottable* s = AddLineSeries(&chart, kind, "QA2", 12);
        ASSERT_NE(s, nullptr) << kind;
        auto* graph = qobject_cast<QCPGraph*>(s);
        ASSERT_NE(graph, nullptr);
        chart.AddXY(s, 100, 3);
        chart.AddXY(s, -40, 1);
        chart.AddXY(s, 25, 2);
        EXPECT_EQ(chart.SeriesPoints(0), (QVector<QPointF>{{-40, 1}, {25, 2}, {100, 3}}));
        EXPECT_NE(graph->scatterStyle().shape(), QCPScatterStyle::ssNone);
        EXPECT_EQ(graph->pen().width(), 1);
        EXPECT_EQ(chart.SeriesTitle(0), "QA2");
        EXPECT_EQ(s->name(), "QA2"); // the legend text
        EXPECT_EQ(chart.SeriesTag(0), 12);
        EXPECT_EQ(chart.SeriesKind(0), kind);
        EXPECT_EQ(s->keyAxis(), chart.xAxis);
    }
}

TEST(CvnChart, LoopSeriesKeepsInsertionOrderWithoutMarkers)
{
    TCvnChart chart;
    QCPAbstractPlottable* s = chart.AddLineSeries(3, "QA2_T25", 4);
    auto* curve = qobject_cast<QCPCurve*>(s);
    ASSERT_NE(curve, nullptr);
    // A loop from +H to -H and back.
    const QVector<QPointF> loop{{200, 480}, {0, 150}, {-200, -480}, {0, -150}, {200, 480}};
    for (const QPointF& p : loop)
        chart.AddXY(s, p.x(), p.y());
    EXPECT_EQ(chart.SeriesPoints(0), loop);
    EXPECT_EQ(curve->scatterStyle().shape(), QCPScatterStyle::ssNone);
    EXPECT_EQ(curve->pen().width(), 2);
    EXPECT_EQ(chart.SeriesPointCount(0), 5);
    chart.ClearPoints(s);
    EXPECT_EQ(chart.SeriesPointCount(0), 0);
    EXPECT_EQ(chart.SeriesCount(), 1);
}

TEST(CvnChart, UnknownKindOrAbsentChartGiveNoSeries)
{
    TCvnChart chart;
    for (int kind : {0, 4, -1})
        EXPECT_EQ(AddLineSeries(&chart, kind, "x", 1), nullptr) << kind;
    EXPECT_EQ(chart.SeriesCount(), 0);
    EXPECT_EQ(AddLineSeries(nullptr, 1, "x", 1), nullptr);
    ClearSeries(nullptr);
}

TEST(CvnChart, PaletteWrapsAfterThirtyEightSeries)
{
    TCvnChart chart;
    for (int i = 0; i < 40; ++i)
        chart.AddLineSeries(1, QString::number(i), i);
    // Colours as listed in the palette table.
    EXPECT_EQ(chart.SeriesColor(0), QColor(0, 0, 255));
    EXPECT_EQ(chart.SeriesColor(1), QColor(0, 0, 0));
    EXPECT_EQ(chart.SeriesColor(10), QColor(255, 0, 0));
    EXPECT_EQ(chart.SeriesColor(29), QColor(255, 152, 204));
    EXPECT_EQ(chart.SeriesColor(30), chart.palette().color(QPalette::Button)); // the 31st: button face
    EXPECT_EQ(chart.SeriesColor(31), QColor(255, 218, 70));
    EXPECT_EQ(chart.SeriesColor(37), QColor(204, 244, 255));
    EXPECT_EQ(chart.SeriesColor(38), QColor(0, 0, 255)); // the 39th starts again; white (entry 38) never shows
    EXPECT_EQ(chart.SeriesColor(39), QColor(0, 0, 0));
}

TEST(CvnChart, PaletteCountsSeriesPresentNow)
{
    TCvnChart chart;
    chart.AddLineSeries(1, "a", 1);
    chart.AddLineSeries(1, "b", 2);
    chart.DeleteSeries(0);
    QCPAbstractPlottable* c = chart.AddLineSeries(1, "c", 3);
    EXPECT_EQ(c->pen().color(), QColor(0, 0, 0)); // one series present: entry 1
}

TEST(CvnChart, ClearSeriesRemovesEverySeries)
{
    TCvnChart chart;
    for (int i = 0; i < 5; ++i)
        chart.AddLineSeries(i % 3 + 1, "s", i);
    ASSERT_EQ(chart.SeriesCount(), 5);
    ClearSeries(&chart);
    EXPECT_EQ(chart.SeriesCount(), 0);
    EXPECT_EQ(chart.legend->itemCount(), 0);
    EXPECT_EQ(chart.AddLineSeries(1, "new", 1)->pen().color(), QColor(0, 0, 255));
}

TEST(CvnChart, FindSeriesByTagAndSeriesData)
{
    TCvnChart chart;
    QCPAbstractPlottable* a = chart.AddLineSeries(1, "QA1", 1);
    QCPAbstractPlottable* b = chart.AddLineSeries(3, "QA2_T100", 3);
    chart.AddXY(a, 2, 20);
    chart.AddXY(a, 1, 10);
    chart.AddXY(b, 5, 6);
    chart.AddXY(b, 4, 7);
    EXPECT_EQ(chart.FindSeriesByTag(3), 1);
    EXPECT_EQ(chart.FindSeriesByTag(9), -1);
    const QVector<TChartSeriesData> data = chart.SeriesData();
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data[0].title, "QA1");
    EXPECT_EQ(data[0].points, (QVector<QPointF>{{1, 10}, {2, 20}}));
    EXPECT_EQ(data[1].tag, 3);
    EXPECT_EQ(data[1].kind, 3);
    EXPECT_EQ(data[1].points, (QVector<QPointF>{{5, 6}, {4, 7}}));
    EXPECT_FALSE(data[1].onRightAxis);
    chart.SetSeriesVerticalAxis(b, TChartAxis::caRight);
    EXPECT_TRUE(chart.SeriesData()[1].onRightAxis);
    EXPECT_TRUE(chart.yAxis2->visible());
}

TEST(CvnChart, TitlesAndLegend)
{
    TCvnChart chart;
    EXPECT_TRUE(chart.LegendVisible());
    EXPECT_TRUE(chart.antialiasedElements().testFlag(QCP::aePlottables));
    chart.SetTitle("Reversible permeability");
    EXPECT_EQ(chart.Title(), "Reversible permeability");
    chart.SetTitle("Rac/Rdc vs. frequency");
    EXPECT_EQ(chart.Title(), "Rac/Rdc vs. frequency");
    EXPECT_EQ(chart.plotLayout()->rowCount(), 2);
    chart.SetTitle("");
    EXPECT_EQ(chart.Title(), "");
    EXPECT_EQ(chart.plotLayout()->rowCount(), 1);
    chart.SetAxisTitle(TChartAxis::caBottom, "Idc [A]");
    chart.SetAxisTitle(TChartAxis::caLeft, "Lrev [mH]");
    EXPECT_EQ(chart.AxisTitle(TChartAxis::caBottom), "Idc [A]");
    EXPECT_EQ(chart.yAxis->label(), "Lrev [mH]");
    chart.SetLegendVisible(false);
    EXPECT_FALSE(chart.legend->visible());
}

TEST(CvnChart, LogarithmicAxesUseTheLogTicker)
{
    TCvnChart chart;
    chart.SetLogarithmic(TChartAxis::caBottom, true);
    EXPECT_TRUE(chart.Logarithmic(TChartAxis::caBottom));
    EXPECT_EQ(chart.xAxis->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_NE(dynamic_cast<QCPAxisTickerLog*>(chart.xAxis->ticker().data()), nullptr);
    EXPECT_FALSE(chart.Logarithmic(TChartAxis::caLeft));
    chart.SetLogarithmic(TChartAxis::caBottom, false);
    EXPECT_EQ(chart.xAxis->scaleType(), QCPAxis::stLinear);
    EXPECT_EQ(dynamic_cast<QCPAxisTickerLog*>(chart.xAxis->ticker().data()), nullptr);
}

TEST(CvnChart, AutomaticAxesFollowTheDataUntilABoundIsSet)
{
    TCvnChart chart;
    QCPAbstractPlottable* s = chart.AddLineSeries(1, "a", 1);
    chart.AddXY(s, 10, 0.5);
    chart.AddXY(s, 250, 4.5);
    chart.AddXY(s, 40, -1.5);
    EXPECT_DOUBLE_EQ(chart.AxisMinimum(TChartAxis::caBottom), 10);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caBottom), 250);
    EXPECT_DOUBLE_EQ(chart.AxisMinimum(TChartAxis::caLeft), -1.5);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caLeft), 4.5);

    chart.SetAxisMinimum(TChartAxis::caLeft, 0);
    chart.AddXY(s, 500, 9);
    EXPECT_DOUBLE_EQ(chart.AxisMinimum(TChartAxis::caLeft), 0);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caLeft), 9); // the other side still follows
    chart.SetAxisMinMax(TChartAxis::caBottom, 1, 1000);
    EXPECT_FALSE(chart.AxisAutomatic(TChartAxis::caBottom));
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caBottom), 1000);
    chart.SetAxisAutomatic(TChartAxis::caBottom, true);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caBottom), 500);
}

TEST(CvnChart, LogarithmicAutomaticRangeIgnoresValuesThatCannotBeShown)
{
    TCvnChart chart;
    chart.SetLogarithmic(TChartAxis::caLeft, true);
    QCPAbstractPlottable* s = chart.AddLineSeries(1, "Z", 1);
    chart.AddXY(s, 1, 0);
    chart.AddXY(s, 2, 0.02);
    chart.AddXY(s, 3, 300);
    EXPECT_DOUBLE_EQ(chart.AxisMinimum(TChartAxis::caLeft), 0.02);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caLeft), 300);
}

TEST(CvnChart, ZoomPercentAboutTheCentreAndUndo)
{
    TCvnChart chart;
    chart.SetAxisMinMax(TChartAxis::caBottom, 0, 100);
    chart.SetAxisMinMax(TChartAxis::caLeft, -50, 50);
    chart.ZoomPercent(110);
    // Half range 50 / 1.1 = 45.4545... about the centre 50 and 0.
    EXPECT_NEAR(chart.AxisMinimum(TChartAxis::caBottom), 50 - 50 / 1.1, 1e-9);
    EXPECT_NEAR(chart.AxisMaximum(TChartAxis::caBottom), 50 + 50 / 1.1, 1e-9);
    EXPECT_NEAR(chart.AxisMaximum(TChartAxis::caLeft), 50 / 1.1, 1e-9);
    EXPECT_TRUE(chart.Zoomed());
    // Zoom out by 87 % acts on the view the zoom in left.
    chart.ZoomPercent(87);
    EXPECT_NEAR(chart.AxisMaximum(TChartAxis::caBottom), 50 + 50 / 1.1 / 0.87, 1e-9);
    chart.UndoZoom();
    EXPECT_FALSE(chart.Zoomed());
    EXPECT_DOUBLE_EQ(chart.AxisMinimum(TChartAxis::caBottom), 0);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caBottom), 100);
    EXPECT_DOUBLE_EQ(chart.AxisMinimum(TChartAxis::caLeft), -50);
}

TEST(CvnChart, ZoomOnLogarithmicAxisWorksInDecades)
{
    TCvnChart chart;
    chart.SetLogarithmic(TChartAxis::caBottom, true);
    chart.SetAxisMinMax(TChartAxis::caBottom, 1, 1000);
    chart.ZoomPercent(110);
    // Centre 10^1.5, half width 1.5 / 1.1 decades.
    EXPECT_NEAR(std::log10(chart.AxisMinimum(TChartAxis::caBottom)), 1.5 - 1.5 / 1.1, 1e-9);
    EXPECT_NEAR(std::log10(chart.AxisMaximum(TChartAxis::caBottom)), 1.5 + 1.5 / 1.1, 1e-9);
}

TEST(CvnChart, ZoomKeepsDataFromMovingTheViewAndUndoFollowsTheDataAgain)
{
    TCvnChart chart;
    QCPAbstractPlottable* s = chart.AddLineSeries(3, "loop", 1);
    chart.AddXY(s, -100, -400);
    chart.AddXY(s, 100, 400);
    chart.ZoomPercent(200);
    EXPECT_NEAR(chart.AxisMaximum(TChartAxis::caBottom), 50, 1e-9);
    chart.AddXY(s, 300, 0); // a new point while zoomed leaves the view alone
    EXPECT_NEAR(chart.AxisMaximum(TChartAxis::caBottom), 50, 1e-9);
    chart.UndoZoom();
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caBottom), 300);
}

TEST(CvnChart, MouseToAxisValuesUsesTheFirstSeriesAxes)
{
    TCvnChart chart;
    chart.resize(640, 480);
    chart.SetAxisMinMax(TChartAxis::caBottom, 0, 200);
    chart.SetAxisMinMax(TChartAxis::caLeft, 0, 10);
    chart.SetAxisMinMax(TChartAxis::caRight, 100, 300);
    QCPAbstractPlottable* s = chart.AddLineSeries(1, "a", 1);
    chart.SetSeriesVerticalAxis(s, TChartAxis::caRight);
    chart.replot();
    const QRect r = chart.axisRect()->rect();
    // A quarter across from the left and a quarter up from the bottom of the plotting area.
    const QPoint p(r.left() + r.width() / 4, r.bottom() - r.height() / 4);
    const QPointF v = chart.MouseToAxisValues(p);
    const double expectedX = 200.0 * (p.x() - r.left()) / r.width();
    const double expectedY = 100 + 200.0 * (r.bottom() - p.y()) / r.height();
    // One pixel of the axis rectangle is the resolution of the reading.
    EXPECT_NEAR(v.x(), expectedX, 200.0 / r.width());
    EXPECT_NEAR(v.y(), expectedY, 200.0 / r.height());
    EXPECT_NEAR(v.x(), 50, 2 * 200.0 / r.width());
    EXPECT_NEAR(v.y(), 150, 2 * 200.0 / r.height());
}

TEST(CvnChart, AxisIncrementFixesTheTickStep)
{
    TCvnChart chart;
    chart.SetAxisIncrement(TChartAxis::caLeft, 0.1);
    auto* fixed = dynamic_cast<QCPAxisTickerFixed*>(chart.yAxis->ticker().data());
    ASSERT_NE(fixed, nullptr);
    EXPECT_DOUBLE_EQ(fixed->tickStep(), 0.1);
    chart.SetAxisIncrement(TChartAxis::caLeft, 0);
    EXPECT_EQ(dynamic_cast<QCPAxisTickerFixed*>(chart.yAxis->ticker().data()), nullptr);
}

} // namespace
