#include "controls/CvnChartLegend.h"
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

QVector<TLegendLook> LegendLooks(const QFont& font)
{
    QVector<TLegendLook> looks;
    // QCustomPlot's own look of a legend.
    TLegendLook normal;
    normal.font = font;
    normal.iconSize = QSize(32, 18);
    normal.iconTextPadding = 7;
    normal.itemMargins = QMargins(0, 0, 0, 0);
    normal.rowSpacing = 3;
    normal.columnSpacing = 8;
    looks.append(normal);
    // The compact looks: an icon as tall as the text (its line and marker still show the curve's colour and
    // style), rows one pixel apart.
    const auto compact = [](const QFont& f) {
        TLegendLook look;
        look.font = f;
        const int text = QFontMetrics(f).height();
        look.iconSize = QSize(std::max(16, int(std::lround(text * 1.6))), text);
        look.iconTextPadding = 4;
        look.itemMargins = QMargins(0, 0, 0, 0);
        look.rowSpacing = 1;
        look.columnSpacing = 8;
        return look;
    };
    looks.append(compact(font));
    if (font.pointSizeF() > 0) {
        for (double size = std::floor(font.pointSizeF() - 1e-9); size >= LegendMinimumPointSize - 1e-9; size -= 1) {
            QFont f = font;
            f.setPointSizeF(size);
            looks.append(compact(f));
        }
    } else if (font.pixelSize() > 0) {
        // Pixels at 96 dpi: 1 pt = 4/3 px.
        const int smallest = int(std::ceil(LegendMinimumPointSize * 4 / 3));
        for (int size = font.pixelSize() - 1; size >= smallest; --size) {
            QFont f = font;
            f.setPixelSize(size);
            looks.append(compact(f));
        }
    }
    return looks;
}

int TLegendArrangement::Columns() const
{
    const int cells = shown + (shown < total ? 1 : 0);
    if (cells == 0)
        return 0;
    const int w = wrap > 0 ? wrap : cells;
    return order == QCPLayoutGrid::foRowsFirst ? (cells + w - 1) / w : std::min(w, cells);
}

QSize ArrangedLegendSize(const TLegendFitInput& input, const TLegendArrangement& a)
{
    const int cells = a.shown + (a.shown < a.total ? 1 : 0);
    const QMargins& m = input.legendMargins;
    if (cells == 0)
        return QSize(m.left() + m.right(), m.top() + m.bottom());
    const int wrap = a.wrap > 0 ? a.wrap : cells;
    const int columns = a.Columns();
    const int rows = a.order == QCPLayoutGrid::foRowsFirst ? std::min(wrap, cells) : (cells + wrap - 1) / wrap;
    QVector<int> widths(columns, 0);
    QVector<int> heights(rows, 0);
    for (int j = 0; j < cells; ++j) {
        const QSize size = j < a.shown ? input.entrySize(a.look, j) : input.moreSize(a.look, a.total - a.shown);
        const int row = a.order == QCPLayoutGrid::foRowsFirst ? j % wrap : j / wrap;
        const int column = a.order == QCPLayoutGrid::foRowsFirst ? j / wrap : j % wrap;
        widths[column] = std::max(widths[column], size.width());
        heights[row] = std::max(heights[row], size.height());
    }
    const TLegendLook& look = input.looks.at(a.look);
    int width = m.left() + m.right() + (columns - 1) * look.columnSpacing;
    for (const int w : widths)
        width += w;
    int height = m.top() + m.bottom() + (rows - 1) * look.rowSpacing;
    for (const int h : heights)
        height += h;
    return QSize(width, height);
}

namespace {
// Rows of the room's height in a look: every entry's row as tall as its tallest entry or the counting line.
int RowsInRoom(const TLegendFitInput& input, int look)
{
    int tallest = input.moreSize(look, std::max(1, input.count)).height();
    for (int i = 0; i < input.count; ++i)
        tallest = std::max(tallest, input.entrySize(look, i).height());
    const int spacing = input.looks.at(look).rowSpacing;
    const int free = input.room.height() - input.legendMargins.top() - input.legendMargins.bottom() + spacing;
    return std::max(1, free / std::max(1, tallest + spacing));
}

bool Fits(const QSize& size, const QSize& room) { return size.width() <= room.width() && size.height() <= room.height(); }
} // namespace

TLegendArrangement ArrangeLegend(const TLegendFitInput& input)
{
    const int n = input.count;
    TLegendArrangement a;
    a.order = input.order;
    a.total = n;
    a.shown = n;
    if (n == 0 || input.looks.isEmpty())
        return a;
    const int looks = int(input.looks.size());
    if (input.order == QCPLayoutGrid::foRowsFirst) {
        // Columns of entries beside the plot: as many columns as the room's height needs, the entries spread
        // evenly over them.
        for (int look = 0; look < looks; ++look) {
            const int rows = RowsInRoom(input, look);
            const int columns = (n + rows - 1) / rows;
            a.look = look;
            a.wrap = (n + columns - 1) / columns;
            if (Fits(ArrangedLegendSize(input, a), input.room))
                return a;
        }
        // The smallest look, every row of the room, as many columns as its width holds, the last cell counting
        // the curves left out.
        a.look = looks - 1;
        a.wrap = RowsInRoom(input, a.look);
        TLegendArrangement best = a;
        best.shown = std::min(n, a.wrap - 1);
        for (int columns = 2; a.wrap * columns - 1 < n; ++columns) {
            a.shown = a.wrap * columns - 1;
            if (!Fits(ArrangedLegendSize(input, a), input.room))
                break;
            best = a;
        }
        return best;
    }
    // Rows of entries below the plot: as many entries per row as the room's width holds, as few rows as that
    // leaves, spread evenly.
    const auto widest = [&](int look) {
        TLegendArrangement row = a;
        row.look = look;
        row.shown = n;
        for (int columns = n; columns > 1; --columns) {
            row.wrap = columns;
            if (ArrangedLegendSize(input, row).width() <= input.room.width())
                return columns;
        }
        return 1;
    };
    for (int look = 0; look < looks; ++look) {
        const int columns = widest(look);
        const int rows = (n + columns - 1) / columns;
        a.look = look;
        a.wrap = (n + rows - 1) / rows;
        if (Fits(ArrangedLegendSize(input, a), input.room))
            return a;
    }
    a.look = looks - 1;
    a.wrap = widest(a.look);
    const int rows = RowsInRoom(input, a.look);
    a.shown = std::min(n, rows * a.wrap - 1);
    return a;
}

// ---------------------------------------------------------------------------------------------------------------

TCvnLegendItem::TCvnLegendItem(QCPLegend* parent, QCPAbstractPlottable* plottable)
    : QCPPlottableLegendItem(parent, plottable)
{
    // An entry the chart keeps out of the legend's grid (a legend that cannot show every curve) belongs to no
    // layout; it goes with its curve.
    QObject::connect(plottable, &QObject::destroyed, this, [this] {
        if (!layout())
            delete this;
    });
}

QSize TCvnLegendItem::Measure(const QString& title, const TLegendLook& look)
{
    // As QCPPlottableLegendItem measures itself.
    const QFontMetrics metrics(look.font);
    const QRect text = metrics.boundingRect(0, 0, 0, look.iconSize.height(), Qt::TextDontClip, title);
    return QSize(look.iconSize.width() + look.iconTextPadding + text.width() + look.itemMargins.left() +
                     look.itemMargins.right(),
                 std::max(text.height(), look.iconSize.height()) + look.itemMargins.top() + look.itemMargins.bottom());
}

QSize TCvnLegendItem::SizeInLook(int index, const TLegendLook& look, quint64 generation) const
{
    const QString title = mPlottable ? mPlottable->name() : QString();
    if (generation != FLookGeneration || title != FLookTitle) {
        FLookSizes.clear();
        FLookGeneration = generation;
        FLookTitle = title;
    }
    if (index >= FLookSizes.size())
        FLookSizes.resize(index + 1);
    QSize& size = FLookSizes[index];
    if (!size.isValid())
        size = Measure(title, look);
    return size;
}

void TCvnLegendItem::ShowInLook(int index, const TLegendLook& look, quint64 generation, const QColor& textColour)
{
    setFont(look.font);
    setTextColor(textColour);
    setMargins(look.itemMargins);
    FShownLook = index;
    FShown = look;
    SizeInLook(index, look, generation);
}

QSize TCvnLegendItem::minimumOuterSizeHint() const
{
    if (!mPlottable)
        return QSize();
    // The look the chart showed the entry in, while the legend and the entry still stand in it.
    if (FShownLook >= 0 && FShownLook < FLookSizes.size() && FLookSizes[FShownLook].isValid() &&
        mParentLegend->iconSize() == FShown.iconSize && mParentLegend->iconTextPadding() == FShown.iconTextPadding &&
        mMargins == FShown.itemMargins && getFont() == FShown.font && mPlottable->name() == FLookTitle)
        return FLookSizes[FShownLook];
    return QCPPlottableLegendItem::minimumOuterSizeHint();
}

// An entry the legend's layout left no room or that lies outside the chart's picture on screen shows no pixel;
// it is not drawn, so that its title is not shaped for nothing at every replot. Vector output keeps every entry
// with room, wherever it lies.
void TCvnLegendItem::draw(QCPPainter* painter)
{
    const QRect clip = clipRect();
    if (clip.isEmpty() ||
        (!painter->modes().testFlag(QCPPainter::pmVectorized) && !clip.intersects(mParentPlot->viewport())))
        return;
    QCPPlottableLegendItem::draw(painter);
}

// ---------------------------------------------------------------------------------------------------------------

TCvnLegendMoreItem::TCvnLegendMoreItem(QCPLegend* parent) : QCPAbstractLegendItem(parent)
{
    setSelectable(false);
}

QString TCvnLegendMoreItem::Text(int hidden)
{
    return hidden == 1 ? QString::fromUtf8("… and 1 more curve")
                       : QString::fromUtf8("… and %1 more curves").arg(hidden);
}

namespace {
QFont MoreFont(const QFont& font)
{
    QFont f = font;
    f.setItalic(true);
    return f;
}
} // namespace

QSize TCvnLegendMoreItem::Measure(int hidden, const TLegendLook& look)
{
    const QFontMetrics metrics(MoreFont(look.font));
    const QRect text = metrics.boundingRect(0, 0, 0, look.iconSize.height(), Qt::TextDontClip, Text(hidden));
    return QSize(text.width() + look.itemMargins.left() + look.itemMargins.right(),
                 std::max(text.height(), look.iconSize.height()) + look.itemMargins.top() + look.itemMargins.bottom());
}

void TCvnLegendMoreItem::SetHidden(int hidden) { FHidden = hidden; }

QSize TCvnLegendMoreItem::minimumOuterSizeHint() const
{
    TLegendLook look;
    look.font = mFont;
    look.iconSize = mParentLegend->iconSize();
    look.itemMargins = mMargins;
    return Measure(FHidden, look);
}

void TCvnLegendMoreItem::draw(QCPPainter* painter)
{
    if (mRect.isEmpty())
        return;
    painter->setFont(MoreFont(mFont));
    painter->setPen(QPen(mTextColor));
    painter->drawText(mRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, Text());
}
