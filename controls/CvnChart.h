#pragma once
// The chart widget of every calculation tab: a QCustomPlot with the program's series conventions. Each curve is
// one series with a legend title, an integer tag (the material identifier MAT_ID) and a kind:
//   kind 1 and 2: a line series whose points are kept in ascending x order, with point markers, line width 1;
//   kind 3: a loop curve (x given over y, as a hysteresis loop needs) whose points keep the order they were
//           added, without markers, line width 2.
// A new series takes its colour from the series palette, entry (series already on the chart) mod 38.
// Axes follow the data (automatic range, padded a little on a linear axis and out to the next decade on a
// logarithmic one) until a minimum or maximum is set; a percentage zoom about the centre of the view can be
// undone. An empty chart shows its axes over a default range and no legend. Background, grid and text follow
// the widget's palette; on a dark background the palette's dark series colours are drawn lighter.
#include "controls/CvnChartLegend.h"
#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QVector>
#include <qcustomplot.h>
#include <functional>

struct TDataTable;

enum class TChartAxis { caBottom, caLeft, caRight };

// Where the legend goes: beside or below the plot, in a corner of the plot, or (lpAuto) in the first corner
// where it covers no curve, else beside the plot (below it on a narrow chart).
enum class TLegendPlace { lpAuto, lpRight, lpBelow, lpTopRight, lpTopLeft, lpBottomRight, lpBottomLeft };

// Ticks of a logarithmic axis: a labelled tick on every decade (with 2 and 5 between, or every mantissa, when
// the decades alone would give fewer than three labels), minor ticks at the other mantissas 2 … 9 of each
// decade, labels as plain numbers from 0.001 to 100000 and as powers of ten beyond.
class TDecadeTicker : public QCPAxisTickerLog
{
public:
    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                  QVector<double>& ticks, QVector<double>* subTicks, QVector<QString>* tickLabels) override;
    static QString Label(double value, const QLocale& locale);
};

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
    // A whole curve at once: a new series of the kind (as AddLineSeries) with its points, unless the chart
    // already shows a series of the same kind, title and points; then that one is returned and nothing is
    // added, so that an action repeated on unchanged inputs draws no second copy into the plot and the legend.
    // nullptr for a kind other than 1, 2 or 3.
    QCPAbstractPlottable* AddSeries(int kind, const QString& title, int tag, const QVector<QPointF>& points);
    // Index of a series of that kind, title and points (in the order SeriesPoints gives them); -1 for none.
    int FindIdenticalSeries(int kind, const QString& title, const QVector<QPointF>& points) const;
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

    // The range an automatic axis shows while no series has a point for it (logarithmic axes: 1 … 1000 until
    // set otherwise).
    void SetEmptyRange(TChartAxis axis, double minimum, double maximum);

    // Legend. LegendVisible is the wish; the legend shows only while a series has a title.
    bool LegendVisible() const;
    void SetLegendVisible(bool visible);
    TLegendPlace LegendPlace() const { return FLegendPlace; }
    void SetLegendPlace(TLegendPlace place);
    // Whether the legend sits beside or below the plot rather than in it (after the last replot).
    bool LegendOutside() const;
    // How the legend's entries stand (after the last replot): look, columns, curves shown and left out.
    const TLegendArrangement& LegendArrangement() const { return FLegendArranged; }
    // The looks the legend chooses from, its normal look first.
    const QVector<TLegendLook>& LegendLooksInUse();

    // Colours of the chart's parts for the palette in force: plot background, text, grid.
    QColor BackgroundColor() const;
    // A palette colour as a series shows it on background: unchanged on a light background, lighter where it
    // would not stand out from a dark one.
    static QColor SeriesColorOn(const QColor& colour, const QColor& background);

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
    // Puts the legend where its place says (for lpAuto: where it covers no curve) and arranges its entries in the
    // room it has there; called before every replot.
    void UpdateLegendPlacement();
    // Draws the chart into painter at size (one unit a chart pixel), laid out for that size as a replot would lay
    // it out on a widget of that size (the legend arranged in the room it has there); the widget keeps its own
    // layout. For vector output: PDF, print and its preview.
    void RenderTo(QCPPainter* painter, const QSize& size);

    // A chart drawn beside a table (the choke advisor's) exports the table instead of its series.
    using TTableSource = std::function<TDataTable()>;
    void SetExportTable(TTableSource source) { FExportTable = std::move(source); }
    const TTableSource& ExportTable() const { return FExportTable; }
    // The table as printed, where it differs from the exported one (fewer columns fit a page); none: the export's.
    void SetPrintTable(TTableSource source) { FPrintTable = std::move(source); }
    const TTableSource& PrintTable() const { return FPrintTable ? FPrintTable : FExportTable; }

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class TCvnChartSnapshot;
    // A curve added to a chart of many curves is drawn onto a picture of the plot's lower layers (background,
    // grid, the curves and the title) kept from the last replot, which then goes into the paint buffer under
    // freshly drawn axes and legend, instead of a replot drawing every curve again. The picture holds the state
    // it was drawn in; anything else that changed (an axis range, the layout, a series' look or points) makes the
    // next replot a full one.
    struct TUnderState {
        QRect viewport;
        double pixelRatio = 0;
        QVector<double> axes;       // per axis: range, scale, grid and tick settings
        QVector<quintptr> objects;  // tickers, pens' colours and the like
        QString title;
        QVector<int> layout;        // the title's place and the legend's (where, look, columns)
        QVector<quint64> series;    // per series drawn into the picture: identity, look and points
        bool operator==(const TUnderState& o) const;
    };
    void ReplotNow();
    bool AddSeriesToPicture();
    TUnderState UnderState(int seriesCount) const;
    quint64 SeriesSignature(const QCPAbstractPlottable* series) const;
    void TakeUnderPicture(QCPPainter* painter);
    QPixmap FUnder;
    TUnderState FUnderState;
    int FUnderSeries = -1; // series drawn into FUnder; -1: no picture
    bool FInReplot = false;
    bool FReplotPending = false;

    TTableSource FExportTable;
    TTableSource FPrintTable;
    struct TAxisState {
        bool autoMin = true;
        bool autoMax = true;
        double increment = 0;
        QCPRange beforeZoom;
        QCPRange empty{0, 100};
        bool emptySet = false;
    };
    TAxisState& State(TChartAxis axis);
    const TAxisState& State(TChartAxis axis) const;
    bool DataRange(TChartAxis axis, double& minimum, double& maximum) const;
    QCPRange EffectiveRange(TChartAxis axis) const;
    void ApplyTicker(TChartAxis axis);
    void UpdateRightAxisVisibility();
    void StyleAxis(QCPAxis* axis);
    void ApplyPaletteColours();
    void ScheduleReplot();
    QCPRange EmptyRange(TChartAxis axis) const;
    // Legend placement helpers.
    void MoveLegend(TLegendPlace place);
    bool LegendCoversData(const QRect& rect) const;
    bool HasLegendItems() const;
    // The legend's entries in chart order, the input for arranging them in room, the room a place leaves in the
    // present viewport, and the legend's grid filled as an arrangement says.
    QVector<TCvnLegendItem*> LegendEntries();
    TLegendFitInput LegendFitInput(const QVector<TCvnLegendItem*>& entries, const QSize& room,
                                   QCPLayoutGrid::FillOrder order);
    QSize LegendRoom(TLegendPlace place) const;
    void FillLegend(const QVector<TCvnLegendItem*>& entries, const TLegendArrangement& arrangement);
    void ArrangeLegendIn(const QSize& room, QCPLayoutGrid::FillOrder order);

    TAxisState FAxes[3];
    bool FZoomed = false;
    QCPTextElement* FTitle = nullptr;
    // The plot's row of the layout: the axis rectangle and, when outside, the legend's holder.
    QCPLayoutGrid* FBody = nullptr;
    QCPLayoutGrid* FLegendHolder = nullptr;
    TLegendPlace FLegendPlace = TLegendPlace::lpAuto;
    TLegendPlace FLegendShownAt = TLegendPlace::lpTopRight;
    bool FLegendWanted = true;
    QVector<TLegendLook> FLegendLooks;
    QFont FLegendLooksFont;
    quint64 FLegendLooksGeneration = 0;
    QList<QPointer<TCvnLegendItem>> FLegendItems; // in the order the series were added
    QPointer<TCvnLegendMoreItem> FLegendMore;
    TLegendArrangement FLegendArranged;
    QColor FBackground;
};
