#include "controls/CvnChart.h"
#include "forms/FormUtils.h"
#include "forms/uApplicationStyle.h"
#include <QApplication>
#include <cmath>
#include <functional>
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

// A whole curve at once: the same kind, title and points as a series on the chart add nothing (the one shown is
// handed back); any difference makes a series of its own. Line series compare in ascending x, loops in order.
TEST(CvnChart, AddSeriesDrawsAnIdenticalCurveOnlyOnce)
{
    struct TCase {
        const char* name;
        int kind;
        const char* title;
        QVector<QPointF> points;
        bool added;
    };
    const QVector<QPointF> line = {{1, 10}, {2, 20}, {3, 15}};
    const TCase cases[] = {
        {"SameCurveAgain", CSeriesKindLine, "QA2, 25 °C", line, false},
        {"SamePointsInAnotherOrder", CSeriesKindLine, "QA2, 25 °C", {{3, 15}, {1, 10}, {2, 20}}, false},
        {"AnotherTitle", CSeriesKindLine, "QA2, 100 °C", line, true},
        {"OnePointMoved", CSeriesKindLine, "QA2, 25 °C", {{1, 10}, {2, 21}, {3, 15}}, true},
        {"OnePointFewer", CSeriesKindLine, "QA2, 25 °C", {{1, 10}, {2, 20}}, true},
        {"AnotherKind", CSeriesKindLinePoints, "QA2, 25 °C", line, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCvnChart chart;
        QCPAbstractPlottable* first = chart.AddSeries(CSeriesKindLine, "QA2, 25 °C", 2, line);
        ASSERT_NE(first, nullptr);
        QCPAbstractPlottable* second = chart.AddSeries(c.kind, QString::fromUtf8(c.title), 2, c.points);
        EXPECT_EQ(chart.SeriesCount(), c.added ? 2 : 1);
        EXPECT_EQ(second == first, !c.added);
        chart.replot();
        EXPECT_EQ(chart.legend->itemCount(), chart.SeriesCount());
    }
    // A loop is its points in their order: the same loop again adds nothing, the points reordered are another.
    TCvnChart loops;
    loops.AddSeries(CSeriesKindLoop, "QA1, 25 °C", 1, line);
    loops.AddSeries(CSeriesKindLoop, "QA1, 25 °C", 1, line);
    EXPECT_EQ(loops.SeriesCount(), 1);
    loops.AddSeries(CSeriesKindLoop, "QA1, 25 °C", 1, {{3, 15}, {1, 10}, {2, 20}});
    EXPECT_EQ(loops.SeriesCount(), 2);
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
    // 4 % of the span beyond the data; x never crosses into negative values it does not have.
    EXPECT_DOUBLE_EQ(chart.AxisMinimum(TChartAxis::caBottom), 10 - 0.04 * 240);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caBottom), 250 + 0.04 * 240);
    EXPECT_DOUBLE_EQ(chart.AxisMinimum(TChartAxis::caLeft), -1.5 - 0.04 * 6);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caLeft), 4.5 + 0.04 * 6);

    chart.SetAxisMinimum(TChartAxis::caLeft, 0);
    chart.AddXY(s, 500, 9);
    EXPECT_DOUBLE_EQ(chart.AxisMinimum(TChartAxis::caLeft), 0);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caLeft), 9 + 0.04 * 10.5); // the other side still follows
    chart.SetAxisMinMax(TChartAxis::caBottom, 1, 1000);
    EXPECT_FALSE(chart.AxisAutomatic(TChartAxis::caBottom));
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caBottom), 1000);
    chart.SetAxisAutomatic(TChartAxis::caBottom, true);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caBottom), 500 + 0.04 * 490);
}

TEST(CvnChart, LogarithmicAutomaticRangeIgnoresValuesThatCannotBeShown)
{
    TCvnChart chart;
    chart.SetLogarithmic(TChartAxis::caLeft, true);
    QCPAbstractPlottable* s = chart.AddLineSeries(1, "Z", 1);
    chart.AddXY(s, 1, 0);
    chart.AddXY(s, 2, 0.02);
    chart.AddXY(s, 3, 300);
    // Out to the decades around the values that can be shown.
    EXPECT_DOUBLE_EQ(chart.AxisMinimum(TChartAxis::caLeft), 0.01);
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caLeft), 1000);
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
    const double zoomed = (100 + 0.04 * 200) / 2; // half the padded view
    EXPECT_NEAR(chart.AxisMaximum(TChartAxis::caBottom), zoomed, 1e-9);
    chart.AddXY(s, 300, 0); // a new point while zoomed leaves the view alone
    EXPECT_NEAR(chart.AxisMaximum(TChartAxis::caBottom), zoomed, 1e-9);
    chart.UndoZoom();
    EXPECT_DOUBLE_EQ(chart.AxisMaximum(TChartAxis::caBottom), 300 + 0.04 * 400);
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

// A chart on screen at a usual size, laid out.
struct TShownChart {
    TCvnChart chart;
    TShownChart()
    {
        chart.resize(720, 460);
        chart.show();
    }
    void Draw()
    {
        chart.replot();
        QApplication::processEvents();
    }
};

QCPAbstractPlottable* AddCurve(TCvnChart& chart, const QString& title, const QVector<QPointF>& points)
{
    QCPAbstractPlottable* s = chart.AddLineSeries(1, title, 1);
    for (const QPointF& p : points)
        chart.AddXY(s, p.x(), p.y());
    return s;
}

TEST(CvnChartLegend, GoesWhereItCoversNoCurve)
{
    struct TCase {
        const char* what;
        QVector<QVector<QPointF>> curves;
        TLegendPlace expected;
    };
    const QVector<QPointF> rising{{0, 0}, {5, 5}, {10, 10}};
    const QVector<QPointF> falling{{0, 10}, {5, 5}, {10, 0}};
    const QVector<QPointF> low{{0, 1}, {5, 0}, {10, 0.2}}; // high only at the left edge
    const TCase cases[] = {
        {"a curve low on the right leaves the top right free", {low}, TLegendPlace::lpTopRight},
        {"a rising curve takes the top right: top left", {rising}, TLegendPlace::lpTopLeft},
        {"a cross covers every corner: beside the plot", {rising, falling}, TLegendPlace::lpRight},
        {"falling and a top-right point: bottom left", {falling, {{10, 10}}}, TLegendPlace::lpBottomLeft},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TShownChart shown;
        int n = 0;
        for (const QVector<QPointF>& curve : c.curves)
            AddCurve(shown.chart, QString("curve %1").arg(++n), curve);
        shown.Draw();
        ASSERT_TRUE(shown.chart.legend->visible());
        EXPECT_EQ(int(shown.chart.LegendPlace()), int(TLegendPlace::lpAuto));
        const QRect legend = shown.chart.legend->outerRect();
        const QRect plot = shown.chart.axisRect()->rect();
        if (c.expected == TLegendPlace::lpRight) {
            EXPECT_TRUE(shown.chart.LegendOutside());
            EXPECT_FALSE(legend.intersects(plot)) << "legend outside the plot rectangle";
            EXPECT_GE(legend.left(), plot.right());
        } else {
            EXPECT_FALSE(shown.chart.LegendOutside());
            EXPECT_TRUE(plot.contains(legend));
            const bool top = c.expected == TLegendPlace::lpTopRight || c.expected == TLegendPlace::lpTopLeft;
            const bool right = c.expected == TLegendPlace::lpTopRight || c.expected == TLegendPlace::lpBottomRight;
            EXPECT_EQ(legend.center().y() < plot.center().y(), top);
            EXPECT_EQ(legend.center().x() > plot.center().x(), right);
        }
    }
}

TEST(CvnChartLegend, PlaceChosenByTheUserIsKept)
{
    const std::pair<TLegendPlace, bool> cases[] = {{TLegendPlace::lpRight, true},
                                                   {TLegendPlace::lpBelow, true},
                                                   {TLegendPlace::lpBottomLeft, false}};
    for (const auto& [place, outside] : cases) {
        SCOPED_TRACE(int(place));
        TShownChart shown;
        AddCurve(shown.chart, "flat", {{0, 1}, {10, 1}});
        shown.chart.SetLegendPlace(place);
        shown.Draw();
        const QRect legend = shown.chart.legend->outerRect();
        const QRect plot = shown.chart.axisRect()->rect();
        EXPECT_EQ(shown.chart.LegendOutside(), outside);
        EXPECT_EQ(legend.intersects(plot), !outside);
        if (place == TLegendPlace::lpBelow)
            EXPECT_GE(legend.top(), plot.bottom());
    }
}

TEST(CvnChartLegend, EmptyChartShowsAxesOverADefaultRangeAndNoLegend)
{
    TShownChart shown;
    shown.chart.SetAxisTitle(TChartAxis::caBottom, "f [kHz]");
    shown.chart.SetLogarithmic(TChartAxis::caBottom, true);
    shown.chart.SetEmptyRange(TChartAxis::caLeft, -40, 140);
    shown.Draw();
    EXPECT_TRUE(shown.chart.LegendVisible()) << "the wish stays";
    EXPECT_FALSE(shown.chart.legend->visible());
    EXPECT_EQ(shown.chart.xAxis->range(), QCPRange(1, 1000));
    EXPECT_EQ(QStringList(shown.chart.xAxis->tickVectorLabels().toList()), QStringList({"1", "10", "100", "1000"}));
    EXPECT_EQ(shown.chart.yAxis->range(), QCPRange(-40, 140));
    EXPECT_EQ(shown.chart.xAxis->label(), "f [kHz]");
    // A curve brings the legend; clearing takes it away again.
    AddCurve(shown.chart, "QA2", {{10, 1}, {100, 2}});
    shown.Draw();
    EXPECT_TRUE(shown.chart.legend->visible());
    shown.chart.ClearSeries();
    shown.Draw();
    EXPECT_FALSE(shown.chart.legend->visible());
}

TEST(CvnChartAxes, LogarithmicAxisLabelsEveryDecadeWithoutExponents)
{
    struct TCase {
        double lo, hi;
        QStringList labels;
    };
    const TCase cases[] = {
        {1, 100000, {"1", "10", "100", "1000", "10000", "100000"}},
        {0.001, 1, {"0.001", "0.01", "0.1", "1"}},
        {10000, 1e7, {"10000", "100000", QString::fromUtf8("10⁶"), QString::fromUtf8("10⁷")}},
        {1e-5, 1e-3, {QString::fromUtf8("10⁻⁵"), QString::fromUtf8("10⁻⁴"), "0.001"}},
        // Fewer than three decades in view: 2 and 5 are labelled too.
        {50, 700, {"50", "100", "200", "500"}},
        {100, 1000, {"100", "200", "500", "1000"}},
        // Fewer than three of those: every mantissa (the Pv(T) chart once showed "1000" alone).
        {150, 700, {"200", "300", "400", "500", "600", "700"}},
        {600, 1800, {"600", "700", "800", "900", "1000"}},
    };
    const QLocale c(QLocale::C);
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.labels.join(' ').toStdString());
        TShownChart shown;
        shown.chart.setLocale(c);
        shown.chart.SetLogarithmic(TChartAxis::caBottom, true);
        shown.chart.SetAxisMinMax(TChartAxis::caBottom, tc.lo, tc.hi);
        shown.Draw();
        EXPECT_EQ(QStringList(shown.chart.xAxis->tickVectorLabels().toList()), tc.labels);
        // Minor ticks between the labelled ones.
        EXPECT_TRUE(shown.chart.xAxis->subTicks());
        QVector<double> ticks;
        QVector<double> subTicks;
        QVector<QString> labels;
        TDecadeTicker().generate(QCPRange(tc.lo, tc.hi), c, 'g', 6, ticks, &subTicks, &labels);
        // Every mantissa 1 … 9 of every decade in view is a tick, labelled or minor.
        int mantissas = 0;
        for (int e = -8; e <= 8; ++e)
            for (int m = 1; m <= 9; ++m)
                mantissas += m * std::pow(10.0, e) >= tc.lo * (1 - 1e-9) && m * std::pow(10.0, e) <= tc.hi * (1 + 1e-9);
        EXPECT_EQ(ticks.size() + subTicks.size(), mantissas);
        EXPECT_EQ(ticks.size(), tc.labels.size());
    }
}

TEST(CvnChartLook, ChartFollowsADarkLookAndItsCurvesStayVisible)
{
    const QString before = TCvnApplicationStyle::ActiveStyleName();
    TShownChart shown;
    AddCurve(shown.chart, "blue", {{0, 1}, {1, 2}});
    AddCurve(shown.chart, "black", {{0, 2}, {1, 3}});
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle("Windows10 SlateGray"));
    QApplication::processEvents();
    shown.Draw();
    const QPalette dark = QApplication::palette();
    const QColor back = dark.color(QPalette::Base);
    EXPECT_LT(back.lightness(), 100) << "the look is dark";
    EXPECT_EQ(shown.chart.BackgroundColor(), back);
    EXPECT_EQ(shown.chart.axisRect()->backgroundBrush().color(), back);
    EXPECT_EQ(shown.chart.xAxis->tickLabelColor(), dark.color(QPalette::Text));
    EXPECT_EQ(shown.chart.yAxis->labelColor(), dark.color(QPalette::Text));
    // What the plot shows: its middle is the dark background, not white.
    const QImage picture = shown.chart.toPixmap(720, 460).toImage();
    const QRect plot = shown.chart.axisRect()->rect();
    EXPECT_LT(QColor(picture.pixel(plot.left() + 5, plot.bottom() - 5)).lightness(), 100);
    // Black and blue would vanish on it: both turned lighter, and they stay apart.
    for (int i = 0; i < 2; ++i)
        EXPECT_GT(shown.chart.SeriesColor(i).lightness() - back.lightness(), 80) << i;
    EXPECT_NE(shown.chart.SeriesColor(0), shown.chart.SeriesColor(1));
    // A new series on the dark chart, and back to a light look: the palette's own colours again.
    AddCurve(shown.chart, "maroon", {{0, 3}, {1, 4}});
    EXPECT_GT(shown.chart.SeriesColor(2).lightness() - back.lightness(), 80);
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle("Windows10"));
    QApplication::processEvents();
    EXPECT_EQ(shown.chart.SeriesColor(0), QColor(0, 0, 255));
    EXPECT_EQ(shown.chart.SeriesColor(1), QColor(0, 0, 0));
    EXPECT_EQ(shown.chart.SeriesColor(2), QColor(128, 0, 0));
    EXPECT_EQ(shown.chart.BackgroundColor(), QColor(Qt::white));
    TCvnApplicationStyle::TrySetStyle(before);
}

// Point markers on screen come from a cached picture of the marker; PDF and print draw them as shapes. Both
// must show the same chart: the same pixels up to the anti-aliased rims (a marker a pixel off, missing or in
// another colour differs by a full channel). Points fall on whole, half and quarter pixels of the plot.
TEST(CvnChartLook, MarkersOnScreenLookAsTheDrawnShapes)
{
    TShownChart shown;
    for (int i = 0; i < 3; ++i) {
        QVector<QPointF> points;
        for (int k = 0; k <= 12; ++k)
            points.append({k * 0.83 + i * 0.31, 1 + i + 0.37 * k + 0.05 * (k % 3)});
        shown.chart.AddSeries(CSeriesKindLinePoints, QString("curve %1").arg(i), i, points);
    }
    shown.Draw();
    // At the screen's pixel ratio (QT_SCALE_FACTOR=2 gives a high-density screen): markers stay sharp there.
    const QImage onScreen = shown.chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double ratio = onScreen.devicePixelRatio();
    QImage drawn(onScreen.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QCPPainter painter(&drawn);
        painter.setMode(QCPPainter::pmNoCaching);
        painter.scale(ratio, ratio);
        shown.chart.toPainter(&painter, shown.chart.width(), shown.chart.height());
    }
    const int w = drawn.width(), h = drawn.height();
    ASSERT_EQ(onScreen.size(), drawn.size());
    // Inside the plot: the tick labels outside it are cached pictures on screen and drawn text in exports.
    const QRect plot = shown.chart.axisRect()->rect();
    const QRect inside(QPoint(int(plot.left() * ratio) + 3, int(plot.top() * ratio) + 3),
                       QPoint(int(plot.right() * ratio) - 3, int(plot.bottom() * ratio) - 3));
    int largest = 0;
    int differing = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb a = onScreen.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            largest = std::max(largest, d);
            differing += d > 8 ? 1 : 0;
        }
    // 39 markers of 5 px: about 1,000 marker pixels, half of them on a rim; the picture places a marker to an
    // eighth of a pixel, which leaves rims a little lighter or darker (the largest by 57 of 255 here), while a
    // marker half a pixel off changes most of its rim and a pixel off all of it.
    EXPECT_LE(largest, 64);
    EXPECT_LE(differing, 600 * ratio * ratio);
    // Every marker's centre is its curve's colour.
    for (int i = 0; i < shown.chart.SeriesCount(); ++i) {
        const QCPAbstractPlottable* s = shown.chart.Series(i);
        for (const QPointF& p : shown.chart.SeriesPoints(i)) {
            // The pixel under the marker's centre (QCPPainter draws raster pictures half a pixel on).
            const QPoint centre(int(std::floor((s->keyAxis()->coordToPixel(p.x()) + 0.5) * ratio)),
                                int(std::floor((s->valueAxis()->coordToPixel(p.y()) + 0.5) * ratio)));
            // Markers on the axis lines (x = 0 is the left edge of a range that does not cross zero) lie under them.
            const QRect legend = shown.chart.legend->outerRect();
            if (!inside.contains(centre) ||
                QRect(legend.topLeft() * ratio, legend.size() * ratio).contains(centre))
                continue;
            const QColor c = onScreen.pixelColor(centre);
            EXPECT_LE(std::abs(c.red() - shown.chart.SeriesColor(i).red()) +
                          std::abs(c.green() - shown.chart.SeriesColor(i).green()) +
                          std::abs(c.blue() - shown.chart.SeriesColor(i).blue()),
                      60)
                << i << " at " << p.x() << ", " << p.y();
        }
    }
}

// Vector output (PDF, print, the print preview) draws a curve's discs as one path of round dots, each as wide as
// the disc with its outline; the page must show the markers the shapes drawn one by one show: the same pixels up
// to the anti-aliased rims, every marker's centre in its curve's colour, nothing where no marker is.
TEST(CvnChartLook, MarkersOnThePrintedPageLookAsTheDrawnShapes)
{
    TShownChart shown;
    for (int i = 0; i < 3; ++i) {
        QVector<QPointF> points;
        for (int k = 0; k <= 12; ++k)
            points.append({k * 0.83 + i * 0.31, 1 + i + 0.37 * k + 0.05 * (k % 3)});
        auto* graph = static_cast<QCPGraph*>(shown.chart.AddSeries(CSeriesKindLinePoints, QString("curve %1").arg(i), i, points));
        // The markers alone: lines and grid are drawn thinner without vector output (cosmetic pens).
        graph->setLineStyle(QCPGraph::lsNone);
    }
    shown.chart.xAxis->grid()->setVisible(false);
    shown.chart.yAxis->grid()->setVisible(false);
    shown.Draw();
    // The page is drawn larger than the screen (2 device pixels per chart pixel), as a printer's resolution is.
    const int w = shown.chart.width() * 2, h = shown.chart.height() * 2;
    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QCPPainter painter(&page);
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        painter.scale(2, 2);
        shown.chart.toPainter(&painter, shown.chart.width(), shown.chart.height());
    }
    // The reference: each marker drawn as its shape (QCPScatterStyle::drawShape), one by one, on the same painter.
    QImage shapes(w, h, QImage::Format_RGB32);
    shapes.fill(Qt::white);
    {
        QCPPainter painter(&shapes);
        painter.setMode(QCPPainter::pmVectorized);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        for (int i = 0; i < shown.chart.SeriesCount(); ++i) {
            const auto* graph = static_cast<const QCPGraph*>(shown.chart.Series(i));
            graph->scatterStyle().applyTo(&painter, graph->pen());
            for (const QPointF& p : shown.chart.SeriesPoints(i))
                graph->scatterStyle().drawShape(&painter, graph->keyAxis()->coordToPixel(p.x()),
                                                graph->valueAxis()->coordToPixel(p.y()));
        }
    }
    const QRect plot = shown.chart.axisRect()->rect();
    const QRect inside(QPoint(plot.left() * 2 + 8, plot.top() * 2 + 8), QPoint(plot.right() * 2 - 8, plot.bottom() * 2 - 8));
    const QRect legend(shown.chart.legend->outerRect().topLeft() * 2, shown.chart.legend->outerRect().size() * 2);
    // Ink (darkness summed over a window round the marker) and its centroid: the rims of a round dot and of a
    // filled, outlined circle are rounded differently, but a marker missing, of another size or half a pixel off
    // moves both.
    struct TInk {
        double ink = 0, x = 0, y = 0;
    };
    const auto inkAround = [](const QImage& image, QPoint centre) {
        TInk t;
        for (int y = centre.y() - 8; y <= centre.y() + 8; ++y)
            for (int x = centre.x() - 8; x <= centre.x() + 8; ++x) {
                const double d = 255 - qGray(image.pixel(x, y));
                t.ink += d;
                t.x += d * x;
                t.y += d * y;
            }
        t.x /= t.ink;
        t.y /= t.ink;
        return t;
    };
    int compared = 0;
    for (int i = 0; i < shown.chart.SeriesCount(); ++i) {
        const QCPAbstractPlottable* s = shown.chart.Series(i);
        for (const QPointF& p : shown.chart.SeriesPoints(i)) {
            const QPoint centre(int(std::floor(s->keyAxis()->coordToPixel(p.x()) * 2)),
                                int(std::floor(s->valueAxis()->coordToPixel(p.y()) * 2)));
            if (!inside.contains(centre) || legend.intersects(QRect(centre - QPoint(8, 8), QSize(17, 17))))
                continue;
            ++compared;
            EXPECT_EQ(page.pixelColor(centre).rgb(), shown.chart.SeriesColor(i).rgb()) << i << " at " << p.x();
            const TInk a = inkAround(page, centre);
            const TInk b = inkAround(shapes, centre);
            EXPECT_NEAR(a.ink / b.ink, 1.0, 0.06) << i << " at " << p.x();
            EXPECT_NEAR(a.x, b.x, 0.2) << i << " at " << p.x();
            EXPECT_NEAR(a.y, b.y, 0.2) << i << " at " << p.x();
        }
    }
    EXPECT_GE(compared, 30);
}

// A chart of many curves draws an added curve onto the kept picture of its curves instead of replotting them all;
// whatever else changed in the same turn (an axis widened by the new curve, an earlier curve's point or colour,
// a curve deleted, the title) makes it a full replot. Each way the widget must show what a full replot shows.
TEST(CvnChartLook, CurveAddedToManyCurvesShowsAsAFullReplotDrawsIt)
{
    struct TCase {
        const char* what;
        std::function<void(TCvnChart&)> alsoChange;
        bool wholeReplot;
    };
    const QVector<TCase> cases = {
        {"only the new curve", [](TCvnChart&) {}, false},
        {"an earlier curve's point moved", [](TCvnChart& c) { c.AddXY(c.Series(3), 5.5, 4.0); }, true},
        {"an earlier curve recoloured", [](TCvnChart& c) { c.Series(7)->setPen(QPen(Qt::red, 1)); }, true},
        {"an earlier curve deleted", [](TCvnChart& c) { c.DeleteSeries(0); }, true},
        {"the chart's title changed", [](TCvnChart& c) { c.SetTitle("Other title"); }, true},
        {"the new curve widens the left axis",
         [](TCvnChart& c) { c.AddSeries(CSeriesKindLinePoints, "c99", 99, {{1, 80}, {9, 90}}); }, true},
    };
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        TShownChart shown;
        // Tall enough for the legend of all curves beside the plot.
        shown.chart.resize(720, 640);
        shown.chart.SetLegendPlace(TLegendPlace::lpRight);
        shown.chart.SetTitle("Curves");
        // 24 curves of equal title width over 0 … 10 × 1 … 28.
        for (int i = 0; i < 24; ++i) {
            QVector<QPointF> points;
            for (int k = 0; k <= 10; ++k)
                points.append({double(k), 1 + i + 0.1 * k * (i % 5)});
            shown.chart.AddSeries(CSeriesKindLinePoints, QString("c%1").arg(10 + i), i, points);
        }
        shown.Draw();
        int whole = 0, drawn = 0;
        QObject::connect(&shown.chart, &QCustomPlot::beforeReplot, [&] { ++whole; });
        QObject::connect(&shown.chart, &QCustomPlot::afterReplot, [&] { ++drawn; });
        tc.alsoChange(shown.chart);
        shown.chart.AddSeries(CSeriesKindLinePoints, "c50", 50, {{0.5, 12.5}, {4.5, 20.5}, {9.5, 15.5}});
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        EXPECT_EQ(drawn, 1);
        EXPECT_EQ(whole, tc.wholeReplot ? 1 : 0);
        const QImage added = shown.chart.grab().toImage();
        shown.chart.replot();
        const QImage replotted = shown.chart.grab().toImage();
        ASSERT_EQ(added.size(), replotted.size());
        int differing = 0;
        for (int y = 0; y < added.height(); ++y)
            for (int x = 0; x < added.width(); ++x)
                differing += added.pixel(x, y) != replotted.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
        // The new curve's marker at (4.5, 20.5) in its colour.
        const double ratio = added.devicePixelRatio();
        const QPoint marker(int(std::floor((shown.chart.xAxis->coordToPixel(4.5) + 0.5) * ratio)),
                            int(std::floor((shown.chart.yAxis->coordToPixel(20.5) + 0.5) * ratio)));
        const int last = shown.chart.SeriesCount() - 1;
        EXPECT_EQ(added.pixelColor(marker).rgb(), shown.chart.SeriesColor(last).rgb());
    }
}

// A curve added to a shown chart is drawn by one queued replot in the next turn of the event loop, however
// many points it brought; its markers show on the widget without a replot asked for.
TEST(CvnChartLook, AddedCurveShowsAfterOneQueuedReplot)
{
    TShownChart shown;
    shown.chart.AddSeries(CSeriesKindLinePoints, "first", 1, {{0, 0}, {10, 10}});
    shown.Draw();
    int replots = 0;
    QObject::connect(&shown.chart, &QCustomPlot::afterReplot, [&] { ++replots; });
    QVector<QPointF> points;
    for (int k = 0; k <= 10; ++k)
        points.append({double(k), 5.0});
    QCPAbstractPlottable* added = shown.chart.AddSeries(CSeriesKindLinePoints, "second", 2, points);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(replots, 0) << "nothing is drawn before the event loop runs";
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    EXPECT_EQ(replots, 1);
    const QImage picture = shown.chart.grab().toImage();
    const double ratio = picture.devicePixelRatio();
    const QColor colour = shown.chart.SeriesColor(1);
    EXPECT_NE(colour, shown.chart.SeriesColor(0));
    // A marker of the second curve at (3, 5), away from the first curve's line.
    const QPoint marker(int(std::floor((shown.chart.xAxis->coordToPixel(3) + 0.5) * ratio)),
                        int(std::floor((shown.chart.yAxis->coordToPixel(5) + 0.5) * ratio)));
    ASSERT_TRUE(picture.rect().contains(marker));
    EXPECT_EQ(picture.pixelColor(marker).rgb(), colour.rgb());
}

} // namespace
