#include "controls/CvnChart.h"
#include "compute/ComputingUnit.h"
#include <cmath>
#include <limits>

namespace {
const char* const PropTag = "cvnTag";
const char* const PropKind = "cvnKind";

const QColor GridColor(220, 220, 220);
const QColor SubGridColor(238, 238, 238);
const QColor AxisColor(90, 90, 90);

int AxisSlot(TChartAxis axis) { return static_cast<int>(axis); }

// Zoom maths in the axis' own scale: decades for a logarithmic axis, plain values otherwise.
double ToScale(double v, bool log) { return log ? std::log10(v) : v; }
double FromScale(double v, bool log) { return log ? std::pow(10.0, v) : v; }
} // namespace

TCvnChart::TCvnChart(QWidget* parent) : QCustomPlot(parent)
{
    setAntialiasedElements(QCP::aeAll);
    setBackground(Qt::white);
    axisRect()->setBackground(Qt::white);
    for (QCPAxis* axis : {xAxis, yAxis, xAxis2, yAxis2})
        StyleAxis(axis);
    xAxis2->setVisible(false);
    yAxis2->setVisible(false);
    yAxis2->setTickLabels(true);

    legend->setVisible(true);
    legend->setBrush(QColor(255, 255, 255, 200));
    legend->setBorderPen(QPen(QColor(180, 180, 180)));
    legend->setFont(font());
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);

    connect(this, &QCustomPlot::beforeReplot, this, &TCvnChart::UpdateAxisRanges);
}

void TCvnChart::StyleAxis(QCPAxis* axis)
{
    axis->setBasePen(QPen(AxisColor));
    axis->setTickPen(QPen(AxisColor));
    axis->setSubTickPen(QPen(AxisColor));
    axis->setTickLabelColor(Qt::black);
    axis->setLabelColor(Qt::black);
    axis->grid()->setPen(QPen(GridColor, 0, Qt::SolidLine));
    axis->grid()->setSubGridPen(QPen(SubGridColor, 0, Qt::DotLine));
    axis->grid()->setZeroLinePen(QPen(GridColor, 0, Qt::SolidLine));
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
    const QColor colour = PaletteColor(SeriesCount());
    QCPAbstractPlottable* series = nullptr;
    if (kind == CSeriesKindLine || kind == CSeriesKindLinePoints) {
        QCPGraph* graph = addGraph(xAxis, yAxis);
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
    series->setProperty(PropTag, tag);
    series->setProperty(PropKind, kind);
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
        QSharedPointer<QCPAxisTickerLog> ticker(new QCPAxisTickerLog);
        a->setTicker(ticker);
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
        for (const QPointF& p : SeriesPoints(i)) {
            const double v = horizontal ? p.x() : p.y();
            if (!std::isfinite(v) || (log && v <= 0))
                continue;
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
        }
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
    if (!DataRange(axis, lo, hi))
        return r;
    if (lo == hi) {
        // One value: open a window around it so that the point does not sit on the frame.
        if (Logarithmic(axis)) {
            lo /= 10;
            hi *= 10;
        } else {
            const double pad = lo == 0 ? 1.0 : std::abs(lo) * 0.1;
            lo -= pad;
            hi += pad;
        }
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

bool TCvnChart::LegendVisible() const { return legend->visible(); }

void TCvnChart::SetLegendVisible(bool visible)
{
    legend->setVisible(visible);
    ScheduleReplot();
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

void TCvnChart::ScheduleReplot() { replot(QCustomPlot::rpQueuedReplot); }
