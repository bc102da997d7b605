#pragma once
// The chart widget of every calculation tab: a QCustomPlot with the program's series conventions. Each curve is
// one series with a legend title, an integer tag (the material identifier MAT_ID) and a kind:
//   kind 1 and 2: a line series whose points are kept in ascending x order, with point markers, line width 1;
//   kind 3: a loop curve (x given over y, as a hysteresis loop needs) whose points keep the order they were
//           added, without markers, line width 2.
// A new series takes its colour from the series palette, entry (series already on the chart) mod 38.
// Axes follow the data (automatic range) until a minimum or maximum is set; a percentage zoom about the centre
// of the view can be undone.
#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>
#include <qcustomplot.h>

enum class TChartAxis { caBottom, caLeft, caRight };

// Series kinds accepted by AddLineSeries.
constexpr int CSeriesKindLine = 1;
constexpr int CSeriesKindLinePoints = 2;
constexpr int CSeriesKindLoop = 3;

// A plain copy of one series, for exporters and the chart's data view.
struct TChartSeriesData {
    QString title;
    int tag = 0;
    int kind = 0;
    QColor color;
    bool onRightAxis = false;
    QVector<QPointF> points; // in the series' own order (sorted by x for kinds 1 and 2)
};

class TCvnChart : public QCustomPlot
{
    Q_OBJECT
public:
    explicit TCvnChart(QWidget* parent = nullptr);

    // Series. AddLineSeries returns nullptr for a kind other than 1, 2 or 3.
    QCPAbstractPlottable* AddLineSeries(int kind, const QString& title, int tag);
    void AddXY(QCPAbstractPlottable* series, double x, double y);
    void ClearPoints(QCPAbstractPlottable* series);
    int SeriesCount() const { return plottableCount(); }
    QCPAbstractPlottable* Series(int index) const; // nullptr outside 0..SeriesCount()-1
    int SeriesIndex(const QCPAbstractPlottable* series) const; // -1 when not on this chart
    int SeriesTag(int index) const;
    int SeriesKind(int index) const;
    QString SeriesTitle(int index) const;
    void SetSeriesTitle(int index, const QString& title);
    QColor SeriesColor(int index) const;
    int SeriesPointCount(int index) const;
    QVector<QPointF> SeriesPoints(int index) const;
    QVector<TChartSeriesData> SeriesData() const;
    // Index of the first series carrying the tag, -1 when there is none.
    int FindSeriesByTag(int tag) const;
    // Hangs a series on the right (or back on the left) vertical axis; the right axis shows while it has series.
    void SetSeriesVerticalAxis(QCPAbstractPlottable* series, TChartAxis axis);
    void DeleteSeries(int index);
    // Deletes every series, one by one, until none is left.
    void ClearSeries();

    // The palette colour a series gets when count series are already on the chart.
    QColor PaletteColor(int count) const;

    // Titles.
    QString Title() const;
    void SetTitle(const QString& title);
    QString AxisTitle(TChartAxis axis) const;
    void SetAxisTitle(TChartAxis axis, const QString& title);

    // Axes.
    QCPAxis* Axis(TChartAxis axis) const;
    bool Logarithmic(TChartAxis axis) const;
    void SetLogarithmic(TChartAxis axis, bool logarithmic);
    // Effective bounds of the axis: the data extremes while automatic, otherwise the set or zoomed bounds.
    double AxisMinimum(TChartAxis axis) const;
    double AxisMaximum(TChartAxis axis) const;
    // Setting a bound makes that side of the axis manual.
    void SetAxisMinimum(TChartAxis axis, double value);
    void SetAxisMaximum(TChartAxis axis, double value);
    void SetAxisMinMax(TChartAxis axis, double minimum, double maximum);
    // Both sides follow the data again (true) or stay where they are now (false).
    void SetAxisAutomatic(TChartAxis axis, bool automatic);
    bool AxisAutomatic(TChartAxis axis) const;
    // Distance between labelled ticks of a linear axis; 0 lets the axis choose.
    void SetAxisIncrement(TChartAxis axis, double increment);
    double AxisIncrement(TChartAxis axis) const;

    // Legend.
    bool LegendVisible() const;
    void SetLegendVisible(bool visible);

    // Axis values (x of the bottom axis, y of the vertical axis) of the first series at a widget position; the
    // bottom and left axes when the chart has no series.
    QPointF MouseToAxisValues(const QPoint& position);
    // Zooms about the centre of the current view: percent > 100 zooms in (110 shows 1/1.1 of the range),
    // percent < 100 zooms out; each call acts on the view the previous one left. Logarithmic axes zoom in
    // decades, as their pixels do.
    void ZoomPercent(double percent);
    bool Zoomed() const { return FZoomed; }
    // Back to the view before the first zoom.
    void UndoZoom();

    // Brings the automatic axes up to date with the data; called before every replot.
    void UpdateAxisRanges();

private:
    struct TAxisState {
        bool autoMin = true;
        bool autoMax = true;
        double increment = 0;
        QCPRange beforeZoom;
    };
    TAxisState& State(TChartAxis axis);
    const TAxisState& State(TChartAxis axis) const;
    bool DataRange(TChartAxis axis, double& minimum, double& maximum) const;
    QCPRange EffectiveRange(TChartAxis axis) const;
    void ApplyTicker(TChartAxis axis);
    void UpdateRightAxisVisibility();
    void StyleAxis(QCPAxis* axis);
    void ScheduleReplot();

    TAxisState FAxes[3];
    bool FZoomed = false;
    QCPTextElement* FTitle = nullptr;
};
