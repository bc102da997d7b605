#include "controls/CvnChart.h"
#include "compute/ComputingUnit.h"
#include <QEvent>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
const char* const PropTag = "cvnTag";
const char* const PropKind = "cvnKind";
const char* const PropPaletteColour = "cvnPaletteColour";

int AxisSlot(TChartAxis axis) { return static_cast<int>(axis); }

// c1 over c2 with weight w (0 … 1) of c1.
QColor Blend(const QColor& c1, const QColor& c2, double w)
{
    return QColor::fromRgbF(float(c1.redF() * w + c2.redF() * (1 - w)), float(c1.greenF() * w + c2.greenF() * (1 - w)),
                            float(c1.blueF() * w + c2.blueF() * (1 - w)));
}

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double Luminance(const QColor& c)
{
    const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDark(const QColor& background) { return Luminance(background) < 0.18; }

// The first palette entries (the curves one sees most) keep their hue on a dark background in a lighter tone
// of their own, so that blue and navy, or maroon and red, stay apart.
QColor DarkBackgroundTone(const QColor& c)
{
    struct TTone {
        QRgb from;
        QRgb to;
    };
    static const TTone tones[] = {
        {qRgb(0, 0, 255), qRgb(90, 160, 255)},    {qRgb(0, 0, 0), qRgb(235, 235, 235)},
        {qRgb(128, 0, 0), qRgb(240, 120, 110)},   {qRgb(0, 128, 0), qRgb(100, 210, 100)},
        {qRgb(128, 128, 0), qRgb(215, 200, 80)},  {qRgb(0, 0, 128), qRgb(170, 160, 255)},
        {qRgb(128, 0, 128), qRgb(225, 130, 225)}, {qRgb(128, 128, 128), qRgb(170, 170, 170)},
        {qRgb(0, 128, 128), qRgb(80, 205, 205)},
    };
    for (const TTone& t : tones)
        if (c.rgb() == t.from)
            return QColor(t.to);
    return QColor();
}

// Linear-axis padding: a share of the data's span on either side.
constexpr double LinearPad = 0.04;
// A logarithmic bound that falls on a decade already moves this factor beyond it.
constexpr double DecadePad = 1.05;

// Data extremes [lo, hi] of an automatic axis widened so that end points do not sit on the frame.
QCPRange Padded(double lo, double hi, bool log)
{
    if (log) {
        double l = std::pow(10.0, std::floor(std::log10(lo) + 1e-9));
        double h = std::pow(10.0, std::ceil(std::log10(hi) - 1e-9));
        if (l >= lo * (1 - 1e-9))
            l = lo / DecadePad;
        if (h <= hi * (1 + 1e-9))
            h = hi * DecadePad;
        return QCPRange(l, h);
    }
    const double pad = (hi - lo) * LinearPad;
    double l = lo - pad;
    double h = hi + pad;
    // Values that never cross zero do not open the axis into the other sign.
    if (lo >= 0 && l < 0)
        l = 0;
    if (hi <= 0 && h > 0)
        h = 0;
    return QCPRange(l, h);
}

// Whether the segment a-b meets the rectangle r.
bool SegmentMeetsRect(const QPointF& a, const QPointF& b, const QRectF& r)
{
    if (r.contains(a) || r.contains(b))
        return true;
    const QLineF segment(a, b);
    const QLineF edges[] = {QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                            QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())};
    for (const QLineF& edge : edges)
        if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// A line series whose point markers are drawn from a small cached picture of the marker instead of one
// anti-aliased path fill each: a chart of 300 curves of 14 points fills 4,200 markers at every repaint. The
// picture is kept in 4 × 4 sub-pixel phases, so that each marker keeps its position to a quarter pixel and looks
// as the drawn one does. Vector output (PDF, print) draws the markers of a curve as one path; painters that turn
// or shear the picture draw them as shapes.
class TCvnGraph : public QCPGraph
{
public:
    using QCPGraph::QCPGraph;

protected:
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                         const QCPScatterStyle& style) const override
    {
        // The anti-aliasing hint first: on a raster painter it moves the drawing half a pixel (QCPPainter).
        applyScattersAntialiasingHint(painter);
        const QTransform transform = painter->transform();
        if (painter->modes().testFlag(QCPPainter::pmVectorized) &&
            (style.shape() == QCPScatterStyle::ssDisc || style.shape() == QCPScatterStyle::ssCircle)) {
            DrawMarkersAsOnePath(painter, scatters, style);
            return;
        }
        if (painter->modes().testFlag(QCPPainter::pmVectorized) || painter->modes().testFlag(QCPPainter::pmNoCaching) ||
            transform.type() > QTransform::TxScale || style.shape() == QCPScatterStyle::ssNone ||
            style.shape() == QCPScatterStyle::ssPixmap || style.shape() == QCPScatterStyle::ssCustom ||
            transform.m11() != transform.m22() || !(transform.m11() > 0)) {
            QCPGraph::drawScatterPlot(painter, scatters, style);
            return;
        }
        // Device pixels: the paint buffer of a high-density screen scales by its pixel ratio inside QPainter.
        const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const double scale = transform.m11() * dpr;
        const bool antialiased = painter->antialiasing();
        UpdateMarkerCache(style, scale, dpr, antialiased);
        painter->save();
        painter->resetTransform();
        for (const QPointF& point : scatters) {
            const QPointF device = transform.map(point) * dpr;
            const double fx = std::floor(device.x());
            const double fy = std::floor(device.y());
            const int px = std::min(Phases - 1, int((device.x() - fx) * Phases));
            const int py = std::min(Phases - 1, int((device.y() - fy) * Phases));
            painter->drawImage(QPointF((fx - FMarkerHalf) / dpr, (fy - FMarkerHalf) / dpr),
                               FMarkers[size_t(py * Phases + px)]);
        }
        painter->restore();
    }

private:
    static constexpr int Phases = 4;

    // Vector output (PDF, print and its preview): the round markers of a curve as one path, so that the page holds
    // one path object per curve instead of one per point. A disc (filled with its pen's colour, as QCPScatterStyle
    // draws it, and outlined) covers the circle of its radius plus half its pen: it is drawn as a dot, a zero-length
    // stroke with round caps as wide as the disc (PDF: "x y m x y l", a tenth of the bytes of a circle of four
    // Bézier segments, which the page's compression then spends its time on). A circle without fill is the outline
    // of each point in one path.
    void DrawMarkersAsOnePath(QCPPainter* painter, const QVector<QPointF>& scatters, const QCPScatterStyle& style) const
    {
        style.applyTo(painter, mPen);
        if (style.shape() == QCPScatterStyle::ssDisc) {
            QPen dot = painter->pen();
            dot.setWidthF(style.size() + (dot.isCosmetic() ? 0.0 : dot.widthF()));
            dot.setCosmetic(false);
            dot.setStyle(Qt::SolidLine);
            dot.setCapStyle(Qt::RoundCap);
            painter->setPen(dot);
            painter->setBrush(Qt::NoBrush);
            painter->drawPoints(scatters.constData(), int(scatters.size()));
            return;
        }
        const double radius = style.size() / 2.0;
        QPainterPath path;
        for (const QPointF& point : scatters)
            path.addEllipse(point, radius, radius);
        painter->drawPath(path);
    }

    void UpdateMarkerCache(const QCPScatterStyle& style, double scale, double dpr, bool antialiased) const
    {
        if (!FMarkers.empty() && FMarkerPen == style.pen() && FMarkerBrush == style.brush() &&
            FMarkerShape == style.shape() && FMarkerSize == style.size() && FMarkerScale == scale && FMarkerDpr == dpr &&
            FMarkerAntialiased == antialiased)
            return;
        FMarkerPen = style.pen();
        FMarkerBrush = style.brush();
        FMarkerShape = style.shape();
        FMarkerSize = style.size();
        FMarkerScale = scale;
        FMarkerDpr = dpr;
        FMarkerAntialiased = antialiased;
        // Room for the shape, its pen and the anti-aliased rim, around the marker's centre pixel.
        FMarkerHalf = int(std::ceil((style.size() / 2 + style.pen().widthF() + 1) * scale)) + 1;
        const int side = 2 * FMarkerHalf + 2;
        FMarkers.assign(size_t(Phases * Phases), QImage());
        for (int py = 0; py < Phases; ++py)
            for (int px = 0; px < Phases; ++px) {
                QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QCPPainter p(&image);
                // The hint without QCPPainter's half-pixel move: the picture's position is the device's already.
                p.setRenderHint(QPainter::Antialiasing, antialiased);
                p.translate(FMarkerHalf + (px + 0.5) / Phases, FMarkerHalf + (py + 0.5) / Phases);
                p.scale(scale, scale);
                style.applyTo(&p, mPen);
                style.drawShape(&p, 0, 0);
                p.end();
                image.setDevicePixelRatio(dpr);
                FMarkers[size_t(py * Phases + px)] = image;
            }
    }

    mutable std::vector<QImage> FMarkers;
    mutable QPen FMarkerPen;
    mutable QBrush FMarkerBrush;
    mutable QCPScatterStyle::ScatterShape FMarkerShape = QCPScatterStyle::ssNone;
    mutable double FMarkerSize = 0;
    mutable double FMarkerScale = 0;
    mutable double FMarkerDpr = 0;
    mutable bool FMarkerAntialiased = false;
    mutable int FMarkerHalf = 0;
};

// Zoom maths in the axis' own scale: decades for a logarithmic axis, plain values otherwise.
double ToScale(double v, bool log) { return log ? std::log10(v) : v; }
double FromScale(double v, bool log) { return log ? std::pow(10.0, v) : v; }
} // namespace

namespace {
// Charts with at least this many series keep the picture of their lower layers for adding curves (one
// chart-sized picture each); below it a full replot is as quick.
constexpr int IncrementalFrom = 20;

// A layer's and a layerable's own drawing, which QCustomPlot keeps to itself, as one of its replots does it.
struct TLayerAccess : QCPLayer {
    static void Draw(QCPLayer* layer, QCPPainter* painter) { (layer->*(&TLayerAccess::draw))(painter); }
};
struct TLayerableAccess : QCPLayerable {
    // What QCPLayer::draw does for each of its children.
    static void Draw(QCPLayerable* layerable, QCPPainter* painter)
    {
        painter->save();
        painter->setClipRect((layerable->*(&TLayerableAccess::clipRect))().translated(0, -1));
        (layerable->*(&TLayerableAccess::applyDefaultAntialiasingHint))(painter);
        (layerable->*(&TLayerableAccess::draw))(painter);
        painter->restore();
    }
};

quint64 Mix(quint64 seed, quint64 value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }
quint64 MixDouble(quint64 seed, double value) { return Mix(seed, qHash(value)); }
quint64 MixPen(quint64 seed, const QPen& pen)
{
    seed = Mix(seed, pen.color().rgba());
    seed = MixDouble(seed, pen.widthF());
    seed = Mix(seed, quint64(pen.style()));
    return Mix(seed, pen.isCosmetic() ? 1 : 0);
}
} // namespace

// Sits alone on a layer between the curves' layer and the axes': while the chart replots, takes the picture of
// the layers drawn so far.
class TCvnChartSnapshot : public QCPLayerable
{
public:
    explicit TCvnChartSnapshot(TCvnChart* chart) : QCPLayerable(chart), FChart(chart) {}

protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter* painter) override { FChart->TakeUnderPicture(painter); }

private:
    TCvnChart* FChart;
};

TCvnChart::TCvnChart(QWidget* parent) : QCustomPlot(parent)
{
    setAntialiasedElements(QCP::aeAll);
    // Series enter the legend as entries that remember their measured size in each look (AddLineSeries).
    setAutoAddPlottableToLegend(false);
    // QCustomPlot keeps its "overlay" layer (the mouse's selection rectangle, which these charts do not use) in
    // a paint buffer of its own, blended over the chart at every repaint. In the main buffer, a repaint (a tab
    // switch, a window uncovered) blends one chart-sized buffer instead of two.
    layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);
    yAxis2->setTickLabels(true);
    for (TChartAxis axis : {TChartAxis::caBottom, TChartAxis::caLeft, TChartAxis::caRight})
        ApplyTicker(axis);

    // The axis rectangle sits in a grid of its own, so that the legend can take a cell beside or below it.
    QCPAxisRect* plot = axisRect();
    plotLayout()->take(plot);
    plotLayout()->simplify();
    FBody = new QCPLayoutGrid;
    plotLayout()->addElement(0, 0, FBody);
    FBody->addElement(0, 0, plot);
    // Room right of the plot for half of the last bottom label ("1000", "100000"), which the plot would
    // otherwise leave out as cut by the widget's edge.
    plot->setMinimumMargins(QMargins(0, 0, 24, 0));

    legend->setVisible(false);
    legend->setFont(font());
    legend->setSizeConstraintRect(QCPLayoutElement::scrOuterRect);
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    ApplyPaletteColours();

    connect(this, &QCustomPlot::beforeReplot, this, &TCvnChart::UpdateAxisRanges);
    connect(this, &QCustomPlot::beforeReplot, this, &TCvnChart::UpdateLegendPlacement);

    // The picture of background, grid, curves and title for adding curves (AddSeriesToPicture).
    addLayer(QStringLiteral("cvnUnder"), layer(QStringLiteral("main")), QCustomPlot::limAbove);
    auto* snapshot = new TCvnChartSnapshot(this);
    snapshot->setLayer(QStringLiteral("cvnUnder"));
    setCurrentLayer(QStringLiteral("main"));
    connect(this, &QCustomPlot::beforeReplot, this, [this] { FInReplot = true; });
    connect(this, &QCustomPlot::afterReplot, this, [this] {
        FInReplot = false;
        // A replot draws whatever changed before it: a replot still queued has nothing left to draw.
        FReplotPending = false;
    });
}

bool TCvnChart::TUnderState::operator==(const TUnderState& o) const
{
    return viewport == o.viewport && pixelRatio == o.pixelRatio && axes == o.axes && objects == o.objects &&
           title == o.title && layout == o.layout && series == o.series;
}

quint64 TCvnChart::SeriesSignature(const QCPAbstractPlottable* series) const
{
    quint64 h = Mix(0, quintptr(series));
    h = Mix(h, series->visible() ? 1 : 0);
    h = Mix(h, quintptr(series->keyAxis()));
    h = Mix(h, quintptr(series->valueAxis()));
    h = Mix(h, quintptr(series->layer()));
    h = MixPen(h, series->pen());
    h = Mix(h, series->brush().color().rgba());
    h = Mix(h, quint64(series->brush().style()));
    if (auto* graph = qobject_cast<const QCPGraph*>(series)) {
        const QCPScatterStyle& scatter = graph->scatterStyle();
        h = Mix(h, quint64(graph->lineStyle()));
        h = Mix(h, quint64(scatter.shape()));
        h = MixDouble(h, scatter.size());
        h = MixPen(h, scatter.pen());
        h = Mix(h, scatter.brush().color().rgba());
        h = Mix(h, quint64(graph->data()->size()));
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
            h = MixDouble(MixDouble(h, it->key), it->value);
    } else if (auto* curve = qobject_cast<const QCPCurve*>(series)) {
        h = Mix(h, quint64(curve->data()->size()));
        for (auto it = curve->data()->constBegin(); it != curve->data()->constEnd(); ++it)
            h = MixDouble(MixDouble(MixDouble(h, it->t), it->key), it->value);
    }
    return h;
}

TCvnChart::TUnderState TCvnChart::UnderState(int seriesCount) const
{
    TUnderState st;
    st.viewport = viewport();
    st.pixelRatio = bufferDevicePixelRatio();
    const QRect plot = axisRect()->rect();
    st.axes << plot.x() << plot.y() << plot.width() << plot.height();
    for (const QCPAxis* a : {xAxis, yAxis, xAxis2, yAxis2}) {
        st.axes << a->range().lower << a->range().upper << double(a->scaleType()) << (a->visible() ? 1 : 0)
                << (a->grid()->visible() ? 1 : 0) << (a->grid()->subGridVisible() ? 1 : 0)
                << (a->grid()->zeroLinePen().style() == Qt::NoPen ? 0 : 1);
        st.objects << quintptr(a->ticker().data()) << MixPen(0, a->grid()->pen()) << MixPen(0, a->grid()->subGridPen())
                   << MixPen(0, a->grid()->zeroLinePen());
    }
    st.objects << axisRect()->backgroundBrush().color().rgba() << quint64(axisRect()->backgroundBrush().style())
               << mBackgroundBrush.color().rgba() << quintptr(itemCount()) << quintptr(layerCount());
    if (FTitle)
        st.title = FTitle->text() + QLatin1Char('|') + FTitle->textColor().name(QColor::HexArgb) +
                   QLatin1Char('|') + FTitle->font().toString() + QLatin1Char('|') +
                   QString::number(FTitle->visible());
    // The title sits above the plot as the layout puts it; the legend beside or below the plot takes the plot's
    // room as its place, look and columns ask.
    if (FTitle) {
        const QRect r = FTitle->outerRect();
        st.layout << r.x() << r.y() << r.width() << r.height();
    }
    st.layout << int(FLegendShownAt) << (legend->visible() ? 1 : 0) << FLegendArranged.look
              << int(FLegendArranged.order) << FLegendArranged.Columns();
    for (int i = 0; i < seriesCount && i < SeriesCount(); ++i)
        st.series << SeriesSignature(Series(i));
    return st;
}

void TCvnChart::TakeUnderPicture(QCPPainter* painter)
{
    // Only the chart's own paint buffer during a replot; an export drawing the chart elsewhere keeps the picture.
    if (!FInReplot || !painter->device() || painter->device()->devType() != QInternal::Pixmap)
        return;
    if (SeriesCount() < IncrementalFrom) {
        FUnder = QPixmap();
        FUnderSeries = -1;
        return;
    }
    FUnder = static_cast<const QPixmap*>(painter->device())->copy();
    FUnderSeries = SeriesCount();
    FUnderState = UnderState(FUnderSeries);
}

bool TCvnChart::AddSeriesToPicture()
{
    const int count = SeriesCount();
    // Items (lines, texts) on the curves' layer may move without the picture knowing: a full replot then.
    if (FUnderSeries < 0 || count <= FUnderSeries || FUnder.isNull() || mPaintBuffers.size() != 1 || itemCount() > 0)
        return false;
    for (int i = FUnderSeries; i < count; ++i)
        if (!dynamic_cast<TCvnGraph*>(Series(i)) || Series(i)->layer() != layer(QStringLiteral("main")) ||
            !Series(i)->visible())
            return false;
    // What a replot does before drawing: automatic axes to the data, the legend in its place, the layout.
    UpdateAxisRanges();
    UpdateLegendPlacement();
    updateLayout();
    if (!(UnderState(FUnderSeries) == FUnderState))
        return false;
    {
        QCPPainter under(&FUnder);
        for (int i = FUnderSeries; i < count; ++i)
            TLayerableAccess::Draw(Series(i), &under);
    }
    FUnderSeries = count;
    FUnderState = UnderState(count);
    // The paint buffer: the picture, then the layers above it (axes, legend), each as a replot draws it.
    const QSharedPointer<QCPAbstractPaintBuffer> buffer = mPaintBuffers.first();
    if (QCPPainter* painter = buffer->startPainting()) {
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawPixmap(QPointF(0, 0), FUnder);
        delete painter;
    }
    bool above = false;
    for (QCPLayer* l : mLayers) {
        if (above) {
            if (QCPPainter* painter = buffer->startPainting()) {
                TLayerAccess::Draw(l, painter);
                delete painter;
            }
        }
        above = above || l->name() == QLatin1String("cvnUnder");
    }
    buffer->donePainting();
    buffer->setInvalidated(false);
    update();
    emit afterReplot();
    return true;
}

void TCvnChart::ReplotNow()
{
    if (!FReplotPending)
        return;
    FReplotPending = false;
    if (!AddSeriesToPicture())
        replot();
}

QColor TCvnChart::BackgroundColor() const { return palette().color(QPalette::Base); }

void TCvnChart::StyleAxis(QCPAxis* axis)
{
    const QColor text = palette().color(QPalette::Text);
    const QColor back = BackgroundColor();
    const QColor axisColour = Blend(text, back, 0.65);
    const QColor grid = Blend(text, back, IsDark(back) ? 0.22 : 0.16);
    const QColor subGrid = Blend(text, back, IsDark(back) ? 0.12 : 0.08);
    axis->setBasePen(QPen(axisColour));
    axis->setTickPen(QPen(axisColour));
    axis->setSubTickPen(QPen(axisColour));
    axis->setTickLabelColor(text);
    axis->setLabelColor(text);
    axis->grid()->setPen(QPen(grid, 0, Qt::SolidLine));
    axis->grid()->setSubGridPen(QPen(subGrid, 0, Qt::DotLine));
    axis->grid()->setZeroLinePen(QPen(grid, 0, Qt::SolidLine));
}

void TCvnChart::ApplyPaletteColours()
{
    const QColor back = BackgroundColor();
    const QColor text = palette().color(QPalette::Text);
    setBackground(back);
    axisRect()->setBackground(back);
    for (QCPAxis* axis : {xAxis, yAxis, xAxis2, yAxis2})
        StyleAxis(axis);
    QColor legendFill = back;
    legendFill.setAlpha(215);
    legend->setBrush(legendFill);
    legend->setBorderPen(QPen(Blend(text, back, 0.35)));
    legend->setTextColor(text);
    if (FTitle)
        FTitle->setTextColor(text);
    // Series in their palette colour follow the new background; a colour the user chose stays.
    const QColor before = FBackground.isValid() ? FBackground : back;
    for (QCPAbstractPlottable* s : mPlottables) {
        const QColor base = s->property(PropPaletteColour).value<QColor>();
        if (!base.isValid() || s->pen().color() != SeriesColorOn(base, before))
            continue;
        const QColor now = SeriesColorOn(base, back);
        QPen pen = s->pen();
        pen.setColor(now);
        s->setPen(pen);
        if (auto* graph = qobject_cast<QCPGraph*>(s)) {
            QCPScatterStyle scatter = graph->scatterStyle();
            scatter.setPen(QPen(now));
            scatter.setBrush(now);
            graph->setScatterStyle(scatter);
        }
    }
    FBackground = back;
}

void TCvnChart::changeEvent(QEvent* event)
{
    QCustomPlot::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        ApplyPaletteColours();
        ScheduleReplot();
    }
}

QColor TCvnChart::SeriesColorOn(const QColor& colour, const QColor& background)
{
    if (!IsDark(background) || Contrast(colour, background) >= 3.0)
        return colour;
    const QColor tone = DarkBackgroundTone(colour);
    if (tone.isValid())
        return tone;
    // Any other colour: the same hue, lighter, until it stands out.
    QColor c = colour.toHsl();
    for (int step = 0; step < 20 && Contrast(c, background) < 3.0; ++step)
        c = QColor::fromHsl(c.hslHue(), c.hslSaturation(), std::min(255, c.lightness() + 12));
    return c.toRgb();
}

QColor TCvnChart::PaletteColor(int count) const
{
    const TPaletteColor& entry = SeriesPaletteColor(count);
    if (entry.systemButtonFace)
        return palette().color(QPalette::Button);
    return QColor(entry.r, entry.g, entry.b);
}

QCPAbstractPlottable* TCvnChart::AddLineSeries(int kind, const QString& title, int tag)
{
    const QColor paletteColour = PaletteColor(SeriesCount());
    const QColor colour = SeriesColorOn(paletteColour, BackgroundColor());
    QCPAbstractPlottable* series = nullptr;
    if (kind == CSeriesKindLine || kind == CSeriesKindLinePoints) {
        QCPGraph* graph = new TCvnGraph(xAxis, yAxis);
        graph->setPen(QPen(colour, 1));
        graph->setLineStyle(QCPGraph::lsLine);
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 5));
        series = graph;
    } else if (kind == CSeriesKindLoop) {
        auto* curve = new QCPCurve(xAxis, yAxis);
        curve->setPen(QPen(colour, 2));
        curve->setLineStyle(QCPCurve::lsLine);
        curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
        series = curve;
    } else {
        return nullptr;
    }
    series->setName(title);
    auto* entry = new TCvnLegendItem(legend, series);
    // A legend that leaves curves out already shows the first ones: the new curve's entry waits outside the
    // grid, so that adding it changes no more than the count.
    if (FLegendArranged.shown < FLegendArranged.total && FLegendMore && FLegendMore->layout() == legend)
        entry->setVisible(false);
    else
        legend->addItem(entry);
    FLegendItems.append(entry);
    series->setProperty(PropTag, tag);
    series->setProperty(PropKind, kind);
    series->setProperty(PropPaletteColour, paletteColour);
    ScheduleReplot();
    return series;
}

void TCvnChart::AddXY(QCPAbstractPlottable* series, double x, double y)
{
    if (auto* graph = qobject_cast<QCPGraph*>(series))
        graph->addData(x, y);
    else if (auto* curve = qobject_cast<QCPCurve*>(series))
        curve->addData(x, y);
    else
        return;
    ScheduleReplot();
}

int TCvnChart::FindIdenticalSeries(int kind, const QString& title, const QVector<QPointF>& points) const
{
    // Line series keep their points in ascending x order; a loop keeps the order it was given.
    QVector<QPointF> shown = points;
    if (kind == CSeriesKindLine || kind == CSeriesKindLinePoints)
        std::stable_sort(shown.begin(), shown.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    for (int i = 0; i < SeriesCount(); ++i)
        if (SeriesKind(i) == kind && SeriesTitle(i) == title && SeriesPoints(i) == shown)
            return i;
    return -1;
}

QCPAbstractPlottable* TCvnChart::AddSeries(int kind, const QString& title, int tag, const QVector<QPointF>& points)
{
    if (const int same = FindIdenticalSeries(kind, title, points); same >= 0)
        return Series(same);
    QCPAbstractPlottable* series = AddLineSeries(kind, title, tag);
    if (series)
        for (const QPointF& point : points)
            AddXY(series, point.x(), point.y());
    return series;
}

void TCvnChart::ClearPoints(QCPAbstractPlottable* series)
{
    if (auto* graph = qobject_cast<QCPGraph*>(series))
        graph->data()->clear();
    else if (auto* curve = qobject_cast<QCPCurve*>(series))
        curve->data()->clear();
    ScheduleReplot();
}

QCPAbstractPlottable* TCvnChart::Series(int index) const
{
    return index >= 0 && index < mPlottables.size() ? mPlottables.at(index) : nullptr;
}

int TCvnChart::SeriesIndex(const QCPAbstractPlottable* series) const
{
    for (int i = 0; i < mPlottables.size(); ++i)
        if (mPlottables.at(i) == series)
            return i;
    return -1;
}

int TCvnChart::SeriesTag(int index) const
{
    const QCPAbstractPlottable* s = Series(index);
    return s ? s->property(PropTag).toInt() : 0;
}

int TCvnChart::SeriesKind(int index) const
{
    const QCPAbstractPlottable* s = Series(index);
    return s ? s->property(PropKind).toInt() : 0;
}

QString TCvnChart::SeriesTitle(int index) const
{
    const QCPAbstractPlottable* s = Series(index);
    return s ? s->name() : QString();
}

void TCvnChart::SetSeriesTitle(int index, const QString& title)
{
    if (QCPAbstractPlottable* s = Series(index)) {
        s->setName(title);
        ScheduleReplot();
    }
}

QColor TCvnChart::SeriesColor(int index) const
{
    const QCPAbstractPlottable* s = Series(index);
    return s ? s->pen().color() : QColor();
}

int TCvnChart::SeriesPointCount(int index) const
{
    const QCPAbstractPlottable* s = Series(index);
    if (auto* graph = qobject_cast<const QCPGraph*>(s))
        return graph->data()->size();
    if (auto* curve = qobject_cast<const QCPCurve*>(s))
        return curve->data()->size();
    return 0;
}

QVector<QPointF> TCvnChart::SeriesPoints(int index) const
{
    QVector<QPointF> points;
    const QCPAbstractPlottable* s = Series(index);
    if (auto* graph = qobject_cast<const QCPGraph*>(s)) {
        points.reserve(graph->data()->size());
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
            points.append(QPointF(it->key, it->value));
    } else if (auto* curve = qobject_cast<const QCPCurve*>(s)) {
        points.reserve(curve->data()->size());
        for (auto it = curve->data()->constBegin(); it != curve->data()->constEnd(); ++it)
            points.append(QPointF(it->key, it->value));
    }
    return points;
}

QVector<TChartSeriesData> TCvnChart::SeriesData() const
{
    QVector<TChartSeriesData> all;
    for (int i = 0; i < SeriesCount(); ++i) {
        TChartSeriesData d;
        d.title = SeriesTitle(i);
        d.tag = SeriesTag(i);
        d.kind = SeriesKind(i);
        d.color = SeriesColor(i);
        d.onRightAxis = Series(i)->valueAxis() == yAxis2;
        d.points = SeriesPoints(i);
        all.append(d);
    }
    return all;
}

int TCvnChart::FindSeriesByTag(int tag) const
{
    for (int i = 0; i < SeriesCount(); ++i)
        if (SeriesTag(i) == tag)
            return i;
    return -1;
}

void TCvnChart::SetSeriesVerticalAxis(QCPAbstractPlottable* series, TChartAxis axis)
{
    if (!series || SeriesIndex(series) < 0 || axis == TChartAxis::caBottom)
        return;
    series->setValueAxis(axis == TChartAxis::caRight ? yAxis2 : yAxis);
    UpdateRightAxisVisibility();
    ScheduleReplot();
}

void TCvnChart::DeleteSeries(int index)
{
    if (QCPAbstractPlottable* s = Series(index)) {
        removePlottable(s);
        UpdateRightAxisVisibility();
        ScheduleReplot();
    }
}

void TCvnChart::ClearSeries()
{
    while (SeriesCount() > 0)
        removePlottable(mPlottables.last());
    UpdateRightAxisVisibility();
    ScheduleReplot();
}

void TCvnChart::UpdateRightAxisVisibility()
{
    bool used = !yAxis2->label().isEmpty();
    for (const QCPAbstractPlottable* s : mPlottables)
        used = used || s->valueAxis() == yAxis2;
    yAxis2->setVisible(used);
}

QString TCvnChart::Title() const { return FTitle ? FTitle->text() : QString(); }

void TCvnChart::SetTitle(const QString& title)
{
    if (title.isEmpty()) {
        if (FTitle) {
            plotLayout()->remove(FTitle); // deletes the element
            plotLayout()->simplify();
            FTitle = nullptr;
        }
    } else if (FTitle) {
        FTitle->setText(title);
    } else {
        plotLayout()->insertRow(0);
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 1);
        FTitle = new QCPTextElement(this, title, f);
        FTitle->setTextColor(palette().color(QPalette::Text));
        plotLayout()->addElement(0, 0, FTitle);
    }
    ScheduleReplot();
}

QCPAxis* TCvnChart::Axis(TChartAxis axis) const
{
    switch (axis) {
    case TChartAxis::caBottom: return xAxis;
    case TChartAxis::caLeft: return yAxis;
    case TChartAxis::caRight: return yAxis2;
    }
    return xAxis;
}

QString TCvnChart::AxisTitle(TChartAxis axis) const { return Axis(axis)->label(); }

void TCvnChart::SetAxisTitle(TChartAxis axis, const QString& title)
{
    Axis(axis)->setLabel(title);
    if (axis == TChartAxis::caRight)
        UpdateRightAxisVisibility();
    ScheduleReplot();
}

TCvnChart::TAxisState& TCvnChart::State(TChartAxis axis) { return FAxes[AxisSlot(axis)]; }
const TCvnChart::TAxisState& TCvnChart::State(TChartAxis axis) const { return FAxes[AxisSlot(axis)]; }

bool TCvnChart::Logarithmic(TChartAxis axis) const
{
    return Axis(axis)->scaleType() == QCPAxis::stLogarithmic;
}

void TCvnChart::SetLogarithmic(TChartAxis axis, bool logarithmic)
{
    Axis(axis)->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    ApplyTicker(axis);
    ScheduleReplot();
}

void TCvnChart::ApplyTicker(TChartAxis axis)
{
    QCPAxis* a = Axis(axis);
    if (Logarithmic(axis)) {
        a->setTicker(QSharedPointer<QCPAxisTicker>(new TDecadeTicker));
        a->grid()->setSubGridVisible(true);
    } else if (State(axis).increment > 0) {
        QSharedPointer<QCPAxisTickerFixed> ticker(new QCPAxisTickerFixed);
        ticker->setTickStep(State(axis).increment);
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
        a->setTicker(ticker);
        a->grid()->setSubGridVisible(false);
    } else {
        a->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
        a->grid()->setSubGridVisible(false);
    }
}

void TCvnChart::SetAxisIncrement(TChartAxis axis, double increment)
{
    State(axis).increment = increment > 0 ? increment : 0;
    ApplyTicker(axis);
    ScheduleReplot();
}

double TCvnChart::AxisIncrement(TChartAxis axis) const { return State(axis).increment; }

bool TCvnChart::DataRange(TChartAxis axis, double& minimum, double& maximum) const
{
    const QCPAxis* a = Axis(axis);
    const bool log = Logarithmic(axis);
    const bool horizontal = axis == TChartAxis::caBottom;
    minimum = std::numeric_limits<double>::infinity();
    maximum = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < SeriesCount(); ++i) {
        const QCPAbstractPlottable* s = Series(i);
        if ((horizontal ? s->keyAxis() : s->valueAxis()) != a)
            continue;
        // The points in place: this runs for every axis before every replot, over every curve.
        const auto take = [&](auto begin, auto end) {
            for (auto it = begin; it != end; ++it) {
                const double v = horizontal ? it->key : it->value;
                if (!std::isfinite(v) || (log && v <= 0))
                    continue;
                minimum = std::min(minimum, v);
                maximum = std::max(maximum, v);
            }
        };
        if (auto* graph = qobject_cast<const QCPGraph*>(s))
            take(graph->data()->constBegin(), graph->data()->constEnd());
        else if (auto* curve = qobject_cast<const QCPCurve*>(s))
            take(curve->data()->constBegin(), curve->data()->constEnd());
    }
    return minimum <= maximum;
}

QCPRange TCvnChart::EffectiveRange(TChartAxis axis) const
{
    const TAxisState& st = State(axis);
    QCPRange r = Axis(axis)->range();
    if (FZoomed || (!st.autoMin && !st.autoMax))
        return r;
    double lo = 0, hi = 0;
    if (!DataRange(axis, lo, hi)) {
        const QCPRange empty = EmptyRange(axis);
        lo = empty.lower;
        hi = empty.upper;
    } else if (lo == hi) {
        // One value: open a window around it so that the point does not sit on the frame.
        if (Logarithmic(axis)) {
            lo /= 10;
            hi *= 10;
        } else {
            const double pad = lo == 0 ? 1.0 : std::abs(lo) * 0.1;
            lo -= pad;
            hi += pad;
        }
    } else {
        const QCPRange padded = Padded(lo, hi, Logarithmic(axis));
        lo = padded.lower;
        hi = padded.upper;
    }
    if (st.autoMin)
        r.lower = lo;
    if (st.autoMax)
        r.upper = hi;
    if (r.lower >= r.upper) {
        // A manual side beyond the data: keep the manual bound and put the automatic one a step away.
        if (st.autoMin)
            r.lower = Logarithmic(axis) ? r.upper / 10 : r.upper - 1;
        else
            r.upper = Logarithmic(axis) ? r.lower * 10 : r.lower + 1;
    }
    return r;
}

void TCvnChart::UpdateAxisRanges()
{
    for (TChartAxis axis : {TChartAxis::caBottom, TChartAxis::caLeft, TChartAxis::caRight}) {
        const QCPRange r = EffectiveRange(axis);
        if (r.lower != Axis(axis)->range().lower || r.upper != Axis(axis)->range().upper)
            Axis(axis)->setRange(r);
    }
}

QCPRange TCvnChart::EmptyRange(TChartAxis axis) const
{
    const TAxisState& st = State(axis);
    if (Logarithmic(axis) && (!st.emptySet || st.empty.lower <= 0))
        return QCPRange(1, 1000);
    return st.empty;
}

void TCvnChart::SetEmptyRange(TChartAxis axis, double minimum, double maximum)
{
    if (!(minimum < maximum))
        return;
    State(axis).empty = QCPRange(minimum, maximum);
    State(axis).emptySet = true;
    ScheduleReplot();
}

double TCvnChart::AxisMinimum(TChartAxis axis) const { return EffectiveRange(axis).lower; }
double TCvnChart::AxisMaximum(TChartAxis axis) const { return EffectiveRange(axis).upper; }

void TCvnChart::SetAxisMinimum(TChartAxis axis, double value)
{
    const QCPRange r = EffectiveRange(axis);
    State(axis).autoMin = false;
    Axis(axis)->setRange(value, r.upper);
    ScheduleReplot();
}

void TCvnChart::SetAxisMaximum(TChartAxis axis, double value)
{
    const QCPRange r = EffectiveRange(axis);
    State(axis).autoMax = false;
    Axis(axis)->setRange(r.lower, value);
    ScheduleReplot();
}

void TCvnChart::SetAxisMinMax(TChartAxis axis, double minimum, double maximum)
{
    State(axis).autoMin = false;
    State(axis).autoMax = false;
    Axis(axis)->setRange(minimum, maximum);
    ScheduleReplot();
}

void TCvnChart::SetAxisAutomatic(TChartAxis axis, bool automatic)
{
    if (!automatic)
        Axis(axis)->setRange(EffectiveRange(axis));
    State(axis).autoMin = automatic;
    State(axis).autoMax = automatic;
    ScheduleReplot();
}

bool TCvnChart::AxisAutomatic(TChartAxis axis) const { return State(axis).autoMin && State(axis).autoMax; }

bool TCvnChart::LegendVisible() const { return FLegendWanted; }

void TCvnChart::SetLegendVisible(bool visible)
{
    FLegendWanted = visible;
    if (!visible)
        legend->setVisible(false);
    ScheduleReplot();
}

void TCvnChart::SetLegendPlace(TLegendPlace place)
{
    FLegendPlace = place;
    ScheduleReplot();
}

bool TCvnChart::LegendOutside() const
{
    return FLegendShownAt == TLegendPlace::lpRight || FLegendShownAt == TLegendPlace::lpBelow;
}

bool TCvnChart::HasLegendItems() const
{
    for (const QCPAbstractPlottable* s : mPlottables)
        if (s->visible() && !s->name().isEmpty())
            return true;
    return false;
}

void TCvnChart::MoveLegend(TLegendPlace place)
{
    if (legend->layout())
        legend->layout()->take(legend);
    if (FLegendHolder) {
        FBody->remove(FLegendHolder); // deletes the holder and its spacers
        FBody->simplify();
        FLegendHolder = nullptr;
    }
    FLegendShownAt = place;
    const int gap = 8;
    if (place == TLegendPlace::lpRight || place == TLegendPlace::lpBelow) {
        // The legend keeps its own size; spacers take the rest of its cell.
        legend->setMaximumSize(legend->minimumOuterSizeHint());
        FLegendHolder = new QCPLayoutGrid;
        if (place == TLegendPlace::lpRight) {
            FBody->addElement(0, 1, FLegendHolder);
            FBody->setColumnStretchFactor(0, 1);
            FBody->setColumnStretchFactor(1, 0.001);
            FLegendHolder->addElement(0, 0, legend);
            FLegendHolder->addElement(1, 0, new QCPLayoutElement(this));
            FLegendHolder->setRowStretchFactor(0, 0.001);
            FLegendHolder->setRowStretchFactor(1, 1);
            // Level with the top of the plot, a gap from the right axis' labels.
            FLegendHolder->setMargins(QMargins(0, axisRect()->margins().top(), gap, 0));
        } else {
            FBody->addElement(1, 0, FLegendHolder);
            FBody->setRowStretchFactor(0, 1);
            FBody->setRowStretchFactor(1, 0.001);
            FLegendHolder->addElement(0, 0, new QCPLayoutElement(this));
            FLegendHolder->addElement(0, 1, legend);
            FLegendHolder->addElement(0, 2, new QCPLayoutElement(this));
            FLegendHolder->setColumnStretchFactor(0, 1);
            FLegendHolder->setColumnStretchFactor(1, 0.001);
            FLegendHolder->setColumnStretchFactor(2, 1);
            FLegendHolder->setMargins(QMargins(0, 0, 0, gap));
        }
        return;
    }
    legend->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Qt::Alignment alignment = Qt::AlignTop | Qt::AlignRight;
    if (place == TLegendPlace::lpTopLeft)
        alignment = Qt::AlignTop | Qt::AlignLeft;
    else if (place == TLegendPlace::lpBottomRight)
        alignment = Qt::AlignBottom | Qt::AlignRight;
    else if (place == TLegendPlace::lpBottomLeft)
        alignment = Qt::AlignBottom | Qt::AlignLeft;
    axisRect()->insetLayout()->addElement(legend, alignment);
}

bool TCvnChart::LegendCoversData(const QRect& rect) const
{
    const QRectF r = QRectF(rect).adjusted(-3, -3, 3, 3); // markers have a radius
    for (int i = 0; i < SeriesCount(); ++i) {
        const QCPAbstractPlottable* s = Series(i);
        if (!s->visible())
            continue;
        const QCPAxis* keyAxis = s->keyAxis();
        const QCPAxis* valueAxis = s->valueAxis();
        QPointF previous;
        bool havePrevious = false;
        for (const QPointF& p : SeriesPoints(i)) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()) ||
                (keyAxis->scaleType() == QCPAxis::stLogarithmic && p.x() <= 0) ||
                (valueAxis->scaleType() == QCPAxis::stLogarithmic && p.y() <= 0)) {
                havePrevious = false;
                continue;
            }
            const QPointF pixel(keyAxis->coordToPixel(p.x()), valueAxis->coordToPixel(p.y()));
            if (havePrevious ? SegmentMeetsRect(previous, pixel, r) : r.contains(pixel))
                return true;
            previous = pixel;
            havePrevious = true;
        }
    }
    return false;
}

const QVector<TLegendLook>& TCvnChart::LegendLooksInUse()
{
    if (FLegendLooks.isEmpty() || font() != FLegendLooksFont) {
        FLegendLooksFont = font();
        FLegendLooks = LegendLooks(FLegendLooksFont);
        ++FLegendLooksGeneration;
    }
    return FLegendLooks;
}

QVector<TCvnLegendItem*> TCvnChart::LegendEntries()
{
    QVector<TCvnLegendItem*> entries;
    entries.reserve(FLegendItems.size());
    // Entries of deleted series are gone (QPointer): forget them.
    FLegendItems.removeIf([](const QPointer<TCvnLegendItem>& item) { return item.isNull(); });
    for (const QPointer<TCvnLegendItem>& item : FLegendItems)
        entries.append(item.data());
    return entries;
}

TLegendFitInput TCvnChart::LegendFitInput(const QVector<TCvnLegendItem*>& entries, const QSize& room,
                                          QCPLayoutGrid::FillOrder order)
{
    TLegendFitInput input;
    input.count = int(entries.size());
    input.looks = LegendLooksInUse();
    input.legendMargins = legend->margins();
    input.room = room;
    input.order = order;
    const quint64 generation = FLegendLooksGeneration;
    const QVector<TLegendLook>& looks = FLegendLooks;
    input.entrySize = [entries, generation, &looks](int look, int i) {
        return entries[i]->SizeInLook(look, looks[look], generation);
    };
    input.moreSize = [&looks](int look, int hidden) { return TCvnLegendMoreItem::Measure(hidden, looks[look]); };
    return input;
}

QSize TCvnChart::LegendRoom(TLegendPlace place) const
{
    // The plot's row of the layout: the viewport less the title's row.
    const QRect view = viewport();
    const QMargins outer = plotLayout()->margins();
    int body = view.height() - outer.top() - outer.bottom();
    if (FTitle && FTitle->visible())
        body -= static_cast<const QCPLayoutElement*>(FTitle)->minimumOuterSizeHint().height() + plotLayout()->rowSpacing();
    const int gap = 8;
    if (place == TLegendPlace::lpRight) {
        // Beside the plot, level with its top, down to the chart's bottom; at most 2/5 of the chart's width, so
        // that the plot keeps the larger part.
        return QSize(view.width() * 2 / 5 - gap, body - axisRect()->margins().top());
    }
    if (place == TLegendPlace::lpBelow)
        return QSize(view.width() - 2 * gap, body * 3 / 10 - gap);
    // In a corner of the plot: half its width, its height less a frame.
    const QRect plot = axisRect()->rect();
    return QSize(plot.width() / 2, plot.height() - 12);
}

void TCvnChart::FillLegend(const QVector<TCvnLegendItem*>& entries, const TLegendArrangement& a)
{
    const QVector<TLegendLook>& looks = LegendLooksInUse();
    const TLegendLook& look = looks.at(std::clamp(a.look, 0, int(looks.size()) - 1));
    const int cells = a.shown + (a.shown < a.total ? 1 : 0);
    const int wrap = a.wrap > 0 ? a.wrap : std::max(1, cells);
    const auto cellOf = [&](int j) {
        return a.order == QCPLayoutGrid::foRowsFirst ? std::pair(j % wrap, j / wrap) : std::pair(j / wrap, j % wrap);
    };
    if (a.shown < a.total && !FLegendMore)
        FLegendMore = new TCvnLegendMoreItem(legend);
    const auto cellElement = [&](int j) -> QCPLayoutElement* {
        return j < a.shown ? static_cast<QCPLayoutElement*>(entries[j]) : FLegendMore.data();
    };
    // The grid already holds the arrangement when every cell holds its element and there are no others.
    bool same = a.look == FLegendArranged.look && a.order == FLegendArranged.order &&
                a.wrap == FLegendArranged.wrap && a.shown == FLegendArranged.shown &&
                legend->fillOrder() == a.order && legend->wrap() == a.wrap &&
                legend->iconSize() == look.iconSize && legend->font() == look.font;
    int held = 0;
    for (int i = 0; same && i < legend->elementCount(); ++i)
        held += legend->elementAt(i) ? 1 : 0;
    same = same && held == cells;
    for (int j = 0; same && j < cells; ++j) {
        const auto [row, column] = cellOf(j);
        same = legend->hasElement(row, column) && legend->element(row, column) == cellElement(j);
    }
    if (same) {
        if (a.shown < a.total)
            FLegendMore->SetHidden(a.total - a.shown);
        FLegendArranged = a;
        return;
    }
    // Every element out, hidden; then the arrangement's elements into their cells, shown in the look.
    for (int i = legend->elementCount() - 1; i >= 0; --i)
        if (legend->elementAt(i))
            legend->takeAt(i)->setVisible(false);
    legend->simplify();
    legend->setFillOrder(a.order, false);
    legend->setWrap(a.wrap);
    legend->setFont(look.font);
    legend->setIconSize(look.iconSize);
    legend->setIconTextPadding(look.iconTextPadding);
    legend->setRowSpacing(look.rowSpacing);
    legend->setColumnSpacing(look.columnSpacing);
    const QColor text = legend->textColor();
    for (int j = 0; j < cells; ++j) {
        const auto [row, column] = cellOf(j);
        if (j < a.shown) {
            entries[j]->ShowInLook(a.look, look, FLegendLooksGeneration, text);
        } else {
            FLegendMore->SetHidden(a.total - a.shown);
            FLegendMore->setFont(look.font);
            FLegendMore->setTextColor(text);
            FLegendMore->setMargins(look.itemMargins);
        }
        QCPLayoutElement* element = cellElement(j);
        element->setVisible(true);
        legend->addElement(row, column, element);
    }
    FLegendArranged = a;
}

void TCvnChart::ArrangeLegendIn(const QSize& room, QCPLayoutGrid::FillOrder order)
{
    const QVector<TCvnLegendItem*> entries = LegendEntries();
    FillLegend(entries, ArrangeLegend(LegendFitInput(entries, room, order)));
}

void TCvnChart::UpdateLegendPlacement()
{
    const bool show = FLegendWanted && HasLegendItems();
    legend->setVisible(show);
    if (!show) {
        if (FLegendShownAt != TLegendPlace::lpTopRight)
            MoveLegend(TLegendPlace::lpTopRight); // an empty chart gives the plot the whole width
        return;
    }
    const auto layOut = [this] {
        plotLayout()->update(QCPLayoutElement::upPreparation);
        plotLayout()->update(QCPLayoutElement::upMargins);
        plotLayout()->update(QCPLayoutElement::upLayout);
    };
    const auto outside = [this](TLegendPlace place) {
        ArrangeLegendIn(LegendRoom(place),
                        place == TLegendPlace::lpBelow ? QCPLayoutGrid::foColumnsFirst : QCPLayoutGrid::foRowsFirst);
        MoveLegend(place); // the holder takes the legend's new size
    };
    if (FLegendPlace == TLegendPlace::lpRight || FLegendPlace == TLegendPlace::lpBelow) {
        outside(FLegendPlace);
        return;
    }
    if (FLegendPlace != TLegendPlace::lpAuto) {
        if (FLegendShownAt != FLegendPlace)
            MoveLegend(FLegendPlace);
        layOut();
        ArrangeLegendIn(LegendRoom(FLegendPlace), QCPLayoutGrid::foRowsFirst);
        return;
    }
    // Try the corners of the plot as it is without an outside legend, with the legend in its normal look: one
    // column of every curve.
    MoveLegend(TLegendPlace::lpTopRight);
    layOut();
    const QRect plot = axisRect()->rect();
    const QVector<TCvnLegendItem*> entries = LegendEntries();
    const TLegendFitInput input = LegendFitInput(entries, plot.size(), QCPLayoutGrid::foRowsFirst);
    TLegendArrangement normal;
    normal.total = normal.shown = int(entries.size());
    const QSize size = ArrangedLegendSize(input, normal);
    // A legend that would fill much of the plot goes beside it even where it covers nothing.
    if (size.width() <= plot.width() * 0.45 && size.height() <= plot.height() * 0.6) {
        const int inset = 6;
        const struct {
            TLegendPlace place;
            QPoint topLeft;
        } corners[] = {
            {TLegendPlace::lpTopRight, QPoint(plot.right() - size.width() - inset, plot.top() + inset)},
            {TLegendPlace::lpTopLeft, QPoint(plot.left() + inset, plot.top() + inset)},
            {TLegendPlace::lpBottomRight,
             QPoint(plot.right() - size.width() - inset, plot.bottom() - size.height() - inset)},
            {TLegendPlace::lpBottomLeft, QPoint(plot.left() + inset, plot.bottom() - size.height() - inset)},
        };
        for (const auto& corner : corners) {
            if (!LegendCoversData(QRect(corner.topLeft, size))) {
                FillLegend(entries, normal);
                MoveLegend(corner.place);
                return;
            }
        }
    }
    outside(viewport().width() >= 520 ? TLegendPlace::lpRight : TLegendPlace::lpBelow);
}

void TCvnChart::RenderTo(QCPPainter* painter, const QSize& size)
{
    UpdateAxisRanges();
    const QRect screen = viewport();
    setViewport(QRect(QPoint(0, 0), size));
    UpdateLegendPlacement();
    setViewport(screen);
    toPainter(painter, size.width(), size.height());
    // Back to the widget's own layout, as its last replot left it.
    UpdateLegendPlacement();
    updateLayout();
}

QPointF TCvnChart::MouseToAxisValues(const QPoint& position)
{
    UpdateAxisRanges();
    // Pixel conversion needs the current layout of the axis rectangle.
    plotLayout()->update(QCPLayoutElement::upPreparation);
    plotLayout()->update(QCPLayoutElement::upMargins);
    plotLayout()->update(QCPLayoutElement::upLayout);
    QCPAxis* keyAxis = xAxis;
    QCPAxis* valueAxis = yAxis;
    if (const QCPAbstractPlottable* first = Series(0)) {
        keyAxis = first->keyAxis();
        valueAxis = first->valueAxis();
    }
    return QPointF(keyAxis->pixelToCoord(position.x()), valueAxis->pixelToCoord(position.y()));
}

void TCvnChart::ZoomPercent(double percent)
{
    if (!(percent > 0))
        return;
    if (!FZoomed) {
        UpdateAxisRanges();
        for (TChartAxis axis : {TChartAxis::caBottom, TChartAxis::caLeft, TChartAxis::caRight})
            State(axis).beforeZoom = Axis(axis)->range();
        FZoomed = true;
    }
    for (TChartAxis axis : {TChartAxis::caBottom, TChartAxis::caLeft, TChartAxis::caRight}) {
        QCPAxis* a = Axis(axis);
        const bool log = Logarithmic(axis) && a->range().lower > 0;
        const double lo = ToScale(a->range().lower, log);
        const double hi = ToScale(a->range().upper, log);
        const double centre = (lo + hi) / 2;
        const double half = (hi - lo) / 2 * 100.0 / percent;
        a->setRange(FromScale(centre - half, log), FromScale(centre + half, log));
    }
    ScheduleReplot();
}

void TCvnChart::UndoZoom()
{
    if (!FZoomed)
        return;
    FZoomed = false;
    for (TChartAxis axis : {TChartAxis::caBottom, TChartAxis::caLeft, TChartAxis::caRight})
        Axis(axis)->setRange(State(axis).beforeZoom);
    UpdateAxisRanges();
    ScheduleReplot();
}

void TCvnChart::ScheduleReplot()
{
    if (FReplotPending)
        return;
    FReplotPending = true;
    QMetaObject::invokeMethod(this, &TCvnChart::ReplotNow, Qt::QueuedConnection);
}

QString TDecadeTicker::Label(double value, const QLocale& locale)
{
    if (value <= 0)
        return QString();
    const double exponent = std::round(std::log10(value));
    const bool decade = std::abs(std::log10(value) - exponent) < 1e-9;
    if (decade && (exponent < -3 || exponent > 5)) {
        // 10 with a superscript exponent: "10⁶", "10⁻⁴".
        static const QString digits = QString::fromUtf8("⁰¹²³⁴⁵⁶⁷⁸⁹");
        QString power;
        for (const QChar c : QString::number(std::abs(int(exponent))))
            power += digits.at(c.digitValue());
        return QStringLiteral("10") + (exponent < 0 ? QString::fromUtf8("⁻") : QString()) + power;
    }
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Up to 6 significant digits, never in exponent form.
    const int decimals = std::max(0, 5 - int(std::floor(std::log10(value))));
    QString text = plain.toString(value, 'f', std::min(decimals, 9));
    if (text.contains(plain.decimalPoint())) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(plain.decimalPoint()))
            text.chop(plain.decimalPoint().size());
    }
    return text;
}

void TDecadeTicker::generate(const QCPRange& range, const QLocale& locale, QChar, int, QVector<double>& ticks,
                             QVector<double>* subTicks, QVector<QString>* tickLabels)
{
    ticks.clear();
    if (subTicks)
        subTicks->clear();
    if (tickLabels)
        tickLabels->clear();
    const double lo = std::min(range.lower, range.upper);
    const double hi = std::max(range.lower, range.upper);
    if (!(lo > 0) || !(hi > lo) || !std::isfinite(hi))
        return;
    const double tolerance = 1e-9;
    const int first = int(std::floor(std::log10(lo)));
    const int last = int(std::ceil(std::log10(hi)));
    if (last - first > 60)
        return;
    const auto inside = [&](double v) { return v >= lo * (1 - tolerance) && v <= hi * (1 + tolerance); };
    // Labels on the decades; where that gives fewer than three labels (a view of one or two decades, such as
    // 600 … 1800 kW/m³ where only "1000" stood) on 1, 2 and 5 of each decade; where that still gives fewer than
    // three, on every mantissa 1 … 9. The other mantissas are minor ticks.
    static const QVector<QVector<int>> levels = {{1}, {1, 2, 5}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    const QVector<int>* labelled = &levels.last();
    for (const QVector<int>& level : levels) {
        int count = 0;
        for (int e = first; e <= last; ++e)
            for (const int m : level)
                count += inside(m * std::pow(10.0, e)) ? 1 : 0;
        if (count >= 3) {
            labelled = &level;
            break;
        }
    }
    for (int e = first; e <= last; ++e) {
        const double decade = std::pow(10.0, e);
        for (int m = 1; m <= 9; ++m) {
            const double v = m * decade;
            if (!inside(v))
                continue;
            if (labelled->contains(m))
                ticks.append(v);
            else if (subTicks)
                subTicks->append(v);
        }
    }
    if (tickLabels)
        for (double v : ticks)
            tickLabels->append(Label(v, locale));
}
