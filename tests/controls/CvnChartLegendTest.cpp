// The legend of a chart of many curves beside the plot, as the material page's power-loss chart shows it: the
// geometry of the real QCustomPlot layout on the offscreen platform.
#include "controls/CvnChart.h"
#include <QApplication>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Pv(T) curves over the catalogue's temperatures, spread over three decades (a loss minimum at 90 °C as ferrite
// power grades have it); their values only need to fill the plot.
QVector<QPointF> Curve(int i)
{
    static const double temperatures[] = {25, 40, 60, 80, 90, 100, 120, 150};
    const double p100 = 20.0 * std::pow(100.0, double((i * 37) % 301) / 300.0);
    QVector<QPointF> points;
    for (double t : temperatures)
        points.append({t, p100 * (2.49 - 0.0335 * t + 1.86e-4 * t * t)});
    return points;
}

QString Title(int i) { return QString("N%1, %2 kHz, %3 mT").arg(27 + i % 70).arg(25 * (1 + i % 8)).arg(50 * (1 + i / 8 % 6)); }

// The chart as the material page makes it: title, axis titles, logarithmic loss axis, legend beside the plot.
struct TLossChart {
    TCvnChart chart;
    TLossChart(const QSize& size, int curves)
    {
        chart.SetLegendPlace(TLegendPlace::lpRight);
        chart.SetTitle("Power loss vs. T");
        chart.SetAxisTitle(TChartAxis::caBottom, QString::fromUtf8("T [°C]"));
        chart.SetAxisTitle(TChartAxis::caLeft, QString::fromUtf8("Pv [kW/m³]"));
        chart.SetLogarithmic(TChartAxis::caLeft, true);
        chart.resize(size);
        chart.show();
        for (int i = 0; i < curves; ++i)
            Add(i);
        Settle();
    }
    void Add(int i) { chart.AddSeries(CSeriesKindLinePoints, Title(i), i, Curve(i)); }
    void Settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
    }
    QCPTextElement* TitleElement() const
    {
        return qobject_cast<QCPTextElement*>(chart.plotLayout()->element(0, 0));
    }
};

// At 10, 60 and 300 curves, on the material page's chart (960 × 640) and on the printed page's (760 × 570):
// every entry the legend shows has the room its title and icon need, no entry overlaps another, the title or
// the plot, and the legend shows every curve or counts those it leaves out on its last line.
TEST(CvnChartLegendFit, EntriesKeepTheirRoomAndTheTitleStaysWhole)
{
    struct TCase {
        QSize size;
        int curves;
        bool allShown;
    };
    const TCase cases[] = {
        {{960, 640}, 10, true}, {{960, 640}, 60, true}, {{960, 640}, 300, false},
        {{760, 570}, 10, true}, {{760, 570}, 60, true}, {{760, 570}, 300, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QString("%1 x %2, %3 curves").arg(c.size.width()).arg(c.size.height()).arg(c.curves).toStdString());
        TLossChart shown(c.size, c.curves);
        TCvnChart& chart = shown.chart;
        ASSERT_TRUE(chart.legend->visible());
        ASSERT_TRUE(chart.LegendOutside());
        const QRect view = chart.rect();
        const QRect plot = chart.axisRect()->rect();
        const QRect legend = chart.legend->outerRect();
        QCPTextElement* title = shown.TitleElement();
        ASSERT_NE(title, nullptr);
        // The title is not squeezed: its row is as tall as its text.
        EXPECT_GE(title->outerRect().height(), QFontMetrics(title->font()).height());
        EXPECT_TRUE(view.contains(legend));
        EXPECT_FALSE(legend.intersects(title->outerRect()));
        EXPECT_FALSE(legend.intersects(plot));

        QVector<QRect> cells;
        int entries = 0;
        const TCvnLegendMoreItem* more = nullptr;
        for (int i = 0; i < chart.legend->elementCount(); ++i) {
            QCPLayoutElement* element = chart.legend->elementAt(i);
            if (!element)
                continue;
            const QRect r = element->outerRect();
            EXPECT_GT(r.width(), 0);
            EXPECT_GT(r.height(), 0);
            // The room the entry's icon and title need (QCPPlottableLegendItem's measure).
            EXPECT_GE(r.width(), element->minimumOuterSizeHint().width()) << i;
            EXPECT_GE(r.height(), element->minimumOuterSizeHint().height()) << i;
            EXPECT_TRUE(legend.contains(r)) << i;
            EXPECT_FALSE(r.intersects(title->outerRect())) << i;
            for (const QRect& other : cells)
                EXPECT_FALSE(r.intersects(other)) << i;
            cells.append(r);
            if (auto* entry = dynamic_cast<QCPPlottableLegendItem*>(element)) {
                ++entries;
                EXPECT_TRUE(entry->visible());
                EXPECT_GE(entry->font().pointSizeF(), LegendMinimumPointSize);
            } else {
                more = dynamic_cast<TCvnLegendMoreItem*>(element);
                ASSERT_NE(more, nullptr) << "only curves and the counting line";
            }
        }
        if (c.allShown) {
            EXPECT_EQ(entries, c.curves);
            EXPECT_EQ(more, nullptr);
        } else {
            ASSERT_NE(more, nullptr);
            EXPECT_GT(entries, 40) << "the smallest look holds more curves than the normal one";
            EXPECT_EQ(more->Hidden(), c.curves - entries);
            EXPECT_EQ(more->Text(), QString::fromUtf8("… and %1 more curves").arg(c.curves - entries));
            // The curves shown are the first ones, in chart order, column by column.
            for (int i = 0; i < entries; ++i) {
                auto* entry = dynamic_cast<QCPPlottableLegendItem*>(chart.legend->elementAt(i));
                ASSERT_NE(entry, nullptr) << i;
                EXPECT_EQ(entry->plottable(), chart.Series(i)) << i;
            }
            // The chart keeps every curve for its data view and exports.
            EXPECT_EQ(chart.SeriesData().size(), c.curves);
        }
        if (c.curves == 10) {
            // A few curves keep the normal look in one column.
            EXPECT_EQ(chart.LegendArrangement().look, 0);
            EXPECT_EQ(chart.LegendArrangement().Columns(), 1);
        }
    }
}

// Below the plot (a narrow chart): rows of entries across the chart, under the plot, none over another.
TEST(CvnChartLegendFit, BelowThePlotEntriesStandInRows)
{
    for (const int curves : {8, 60, 300}) {
        SCOPED_TRACE(curves);
        TLossChart shown({480, 640}, 0);
        shown.chart.SetLegendPlace(TLegendPlace::lpBelow);
        for (int i = 0; i < curves; ++i)
            shown.Add(i);
        shown.Settle();
        TCvnChart& chart = shown.chart;
        const QRect legend = chart.legend->outerRect();
        EXPECT_TRUE(chart.rect().contains(legend));
        EXPECT_GE(legend.top(), chart.axisRect()->rect().bottom());
        EXPECT_GT(chart.axisRect()->rect().height(), 640 / 2) << "the plot keeps the larger part";
        QVector<QRect> cells;
        int entries = 0;
        for (int i = 0; i < chart.legend->elementCount(); ++i) {
            QCPLayoutElement* element = chart.legend->elementAt(i);
            if (!element)
                continue;
            const QRect r = element->outerRect();
            EXPECT_GE(r.width(), element->minimumOuterSizeHint().width()) << i;
            EXPECT_GE(r.height(), element->minimumOuterSizeHint().height()) << i;
            for (const QRect& other : cells)
                EXPECT_FALSE(r.intersects(other)) << i;
            cells.append(r);
            entries += dynamic_cast<QCPPlottableLegendItem*>(element) ? 1 : 0;
        }
        const TLegendArrangement& a = chart.LegendArrangement();
        EXPECT_EQ(a.shown, entries);
        EXPECT_EQ(entries + (a.shown < a.total ? 1 : 0), cells.size());
        if (curves == 8) {
            EXPECT_EQ(entries, 8);
        } else {
            EXPECT_GT(a.Columns(), 1);
        }
    }
}

TEST(CvnChartLegendFit, CountingLineTexts)
{
    EXPECT_EQ(TCvnLegendMoreItem::Text(1), QString::fromUtf8("… and 1 more curve"));
    EXPECT_EQ(TCvnLegendMoreItem::Text(201), QString::fromUtf8("… and 201 more curves"));
}

// Deleting curves from a legend that leaves curves out brings them back, and the count follows; deleting a curve
// the legend leaves out deletes its entry with it.
TEST(CvnChartLegendFit, DeletedCurvesBringTheOthersBack)
{
    TLossChart shown({960, 640}, 300);
    TCvnChart& chart = shown.chart;
    const int shownBefore = chart.LegendArrangement().shown;
    ASSERT_LT(shownBefore, 300);
    chart.DeleteSeries(299); // an entry out of the legend
    shown.Settle();
    EXPECT_EQ(chart.LegendArrangement().total, 299);
    EXPECT_EQ(chart.LegendArrangement().shown, shownBefore);
    while (chart.SeriesCount() > 40)
        chart.DeleteSeries(0);
    shown.Settle();
    EXPECT_EQ(chart.LegendArrangement().shown, 40);
    EXPECT_EQ(chart.legend->elementCount(), 40);
    chart.ClearSeries();
    shown.Settle();
    EXPECT_FALSE(chart.legend->visible());
}

// The legend taking another column or a smaller look moves the plot: a curve added at that moment must show as a
// full replot draws the chart, not on the kept picture of the plot before it.
TEST(CvnChartLegendFit, CurveThatChangesTheLegendShowsAsAFullReplot)
{
    TLossChart shown({960, 640}, 20);
    TCvnChart& chart = shown.chart;
    int changes = 0;
    for (int i = 20; i < 90; ++i) {
        const TLegendArrangement before = chart.LegendArrangement();
        shown.Add(i);
        shown.Settle();
        const TLegendArrangement after = chart.LegendArrangement();
        if (after.look == before.look && after.Columns() == before.Columns())
            continue;
        ++changes;
        const QImage added = chart.grab().toImage();
        chart.replot();
        const QImage replotted = chart.grab().toImage();
        ASSERT_EQ(added.size(), replotted.size());
        EXPECT_TRUE(added == replotted) << "curve " << i;
    }
    EXPECT_GE(changes, 2) << "from one column to two, and to a smaller look";
}

} // namespace
