#pragma once
// The legend of a chart arranged in the room it has. A legend of a few curves is one column in the normal look;
// a taller one takes as many columns as the room's height asks for, then ever smaller looks down to the
// smallest readable font; when even that cannot hold every curve, it shows the curves that fit in chart order and
// one line "… and N more curves" (the chart's data, its exports and its data view keep every curve).
#include <QFont>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVector>
#include <functional>
#include <qcustomplot.h>

// One look of the legend: the font of its entries, the curve's icon beside each title and the spacing.
struct TLegendLook {
    QFont font;
    QSize iconSize;
    int iconTextPadding = 7;
    QMargins itemMargins;
    int rowSpacing = 0;
    int columnSpacing = 0;
};

// The smallest font a legend entry is drawn in (7 pt: 9 pixels at 96 dpi, the size of a data sheet's small print).
constexpr double LegendMinimumPointSize = 7.0;

// The looks of a legend whose normal font is font, largest first: the normal look (icon 32 × 18, QCustomPlot's
// spacing), the same font with an icon as tall as its text and tighter rows, then 1 pt smaller at a time down
// to LegendMinimumPointSize (a font given in pixels steps by the same share).
QVector<TLegendLook> LegendLooks(const QFont& font);

// How the entries sit in the legend's grid: the look, the fill order and its wrap (QCPLayoutGrid's: foRowsFirst
// fills a column of `wrap` entries before the next column, foColumnsFirst a row of `wrap` entries), and how many
// entries show, in chart order; when fewer than `total`, the line counting the others takes the next cell.
struct TLegendArrangement {
    int look = 0;
    QCPLayoutGrid::FillOrder order = QCPLayoutGrid::foRowsFirst;
    int wrap = 0;
    int shown = 0;
    int total = 0;
    int Columns() const;
    bool operator==(const TLegendArrangement&) const = default;
};

// What ArrangeLegend needs to know: the entries' sizes in each look (outer sizes, as the grid lays them out), the
// size of the counting line for a number of hidden entries, the legend's own margins and the room.
struct TLegendFitInput {
    int count = 0;
    QVector<TLegendLook> looks;
    std::function<QSize(int look, int entry)> entrySize;
    std::function<QSize(int look, int hidden)> moreSize;
    QMargins legendMargins;
    QSize room;
    QCPLayoutGrid::FillOrder order = QCPLayoutGrid::foRowsFirst;
};

// The outer size of the legend in that arrangement, as QCPLayoutGrid sums it: per column its widest cell, per row
// its tallest, the spacing between them and the legend's margins.
QSize ArrangedLegendSize(const TLegendFitInput& input, const TLegendArrangement& arrangement);

// The first look in which every entry fits the room, with as few columns (foRowsFirst) or rows (foColumnsFirst)
// as the room allows, the entries spread evenly over them; when none fits, the smallest look with as many
// entries as fit, one cell left for the counting line. A room too small for even one row still gets one.
TLegendArrangement ArrangeLegend(const TLegendFitInput& input);

// A curve's entry in the legend. Its size is kept per look (the legend is laid out several times per replot,
// and measuring a title shapes its text each time).
class TCvnLegendItem : public QCPPlottableLegendItem
{
public:
    TCvnLegendItem(QCPLegend* parent, QCPAbstractPlottable* plottable);

    QSize minimumOuterSizeHint() const override;
    // The entry's outer size in the look with that index of the chart's looks (generation: the looks' version).
    QSize SizeInLook(int index, const TLegendLook& look, quint64 generation) const;
    // Takes the look's font, text colour and margins for being shown in it.
    void ShowInLook(int index, const TLegendLook& look, quint64 generation, const QColor& textColour);

    static QSize Measure(const QString& title, const TLegendLook& look);

protected:
    void draw(QCPPainter* painter) override;

private:
    mutable QVector<QSize> FLookSizes;
    mutable QString FLookTitle;
    mutable quint64 FLookGeneration = 0;
    int FShownLook = -1;
    TLegendLook FShown;
};

// The legend's last line when it cannot show every curve: "… and 12 more curves".
class TCvnLegendMoreItem : public QCPAbstractLegendItem
{
public:
    explicit TCvnLegendMoreItem(QCPLegend* parent);
    void SetHidden(int hidden);
    int Hidden() const { return FHidden; }
    QString Text() const { return Text(FHidden); }
    static QString Text(int hidden);
    static QSize Measure(int hidden, const TLegendLook& look);
    QSize minimumOuterSizeHint() const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    int FHidden = 0;
};
