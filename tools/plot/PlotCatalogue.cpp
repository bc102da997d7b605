// Draws the curves of a generated catalogue (a folder of CSV files) as PNG charts, one panel per material,
// for a visual check of the models: loops, µi(T), Pv over T and f, µa(B), complex permeability.
// Build and run with tools/plot/plot.sh.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {
struct TTable {
    QStringList Header;
    std::vector<QStringList> Rows;
    int Col(const QString& name) const { return Header.indexOf(name); }
};

TTable Load(const QString& folder, const QString& table)
{
    TTable t;
    QFile f(folder + "/" + table + ".csv");
    if (!f.open(QIODevice::ReadOnly))
        return t;
    QTextStream in(&f);
    t.Header = in.readLine().split(',');
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty())
            t.Rows.push_back(line.split(',')); // the generated files quote nothing but names without commas
    }
    return t;
}

struct TSeries {
    QString Label;
    std::vector<QPointF> Points;
    QColor Color;
};

struct TPanel {
    QString Title;
    bool LogX = false, LogY = false;
    std::vector<TSeries> Series;
    double XMin = NAN, XMax = NAN, YMin = NAN, YMax = NAN;
};

const QColor Palette[] = {QColor(31, 119, 180), QColor(214, 39, 40), QColor(44, 160, 44), QColor(255, 127, 14),
                          QColor(148, 103, 189), QColor(140, 86, 75), QColor(227, 119, 194), QColor(127, 127, 127),
                          QColor(188, 189, 34), QColor(23, 190, 207)};

std::vector<double> Ticks(double lo, double hi, bool log)
{
    std::vector<double> ticks;
    if (log) {
        for (double e = std::floor(std::log10(lo)); e <= std::ceil(std::log10(hi)); ++e)
            if (std::pow(10, e) >= lo * 0.999 && std::pow(10, e) <= hi * 1.001)
                ticks.push_back(std::pow(10, e));
        return ticks;
    }
    const double raw = (hi - lo) / 6, mag = std::pow(10, std::floor(std::log10(raw)));
    const double step = raw / mag < 2 ? 2 * mag : raw / mag < 5 ? 5 * mag : 10 * mag;
    for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-9; v += step)
        ticks.push_back(std::fabs(v) < step * 1e-9 ? 0 : v);
    return ticks;
}

void DrawPanel(QPainter& p, const QRectF& box, TPanel panel)
{
    double xmin = panel.XMin, xmax = panel.XMax, ymin = panel.YMin, ymax = panel.YMax;
    auto ok = [&](const QPointF& q) { return (!panel.LogX || q.x() > 0) && (!panel.LogY || q.y() > 0); };
    for (const TSeries& s : panel.Series)
        for (const QPointF& q : s.Points) {
            if (!ok(q))
                continue;
            if (std::isnan(panel.XMin)) xmin = std::isnan(xmin) ? q.x() : std::min(xmin, q.x());
            if (std::isnan(panel.XMax)) xmax = std::isnan(xmax) ? q.x() : std::max(xmax, q.x());
            if (std::isnan(panel.YMin)) ymin = std::isnan(ymin) ? q.y() : std::min(ymin, q.y());
            if (std::isnan(panel.YMax)) ymax = std::isnan(ymax) ? q.y() : std::max(ymax, q.y());
        }
    if (std::isnan(xmin) || std::isnan(ymin) || xmax <= xmin || ymax <= ymin)
        return;
    if (!panel.LogY && std::isnan(panel.YMin)) ymin -= 0.05 * (ymax - ymin);
    if (!panel.LogY && std::isnan(panel.YMax)) ymax += 0.05 * (ymax - ymin);
    if (panel.LogY && std::isnan(panel.YMin)) ymin = std::pow(10, std::floor(std::log10(ymin)));
    if (panel.LogY && std::isnan(panel.YMax)) ymax = std::pow(10, std::ceil(std::log10(ymax)));
    const QRectF plot = box.adjusted(58, 22, -8, -30);
    auto fx = [&](double x) {
        const double t = panel.LogX ? (std::log10(x) - std::log10(xmin)) / (std::log10(xmax) - std::log10(xmin))
                                    : (x - xmin) / (xmax - xmin);
        return plot.left() + t * plot.width();
    };
    auto fy = [&](double y) {
        const double t = panel.LogY ? (std::log10(y) - std::log10(ymin)) / (std::log10(ymax) - std::log10(ymin))
                                    : (y - ymin) / (ymax - ymin);
        return plot.bottom() - t * plot.height();
    };
    QFont small = p.font();
    small.setPointSizeF(7);
    p.setFont(small);
    p.setPen(QColor(220, 220, 220));
    for (double t : Ticks(xmin, xmax, panel.LogX)) p.drawLine(QPointF(fx(t), plot.top()), QPointF(fx(t), plot.bottom()));
    for (double t : Ticks(ymin, ymax, panel.LogY)) p.drawLine(QPointF(plot.left(), fy(t)), QPointF(plot.right(), fy(t)));
    p.setPen(Qt::black);
    p.drawRect(plot);
    for (double t : Ticks(xmin, xmax, panel.LogX))
        p.drawText(QRectF(fx(t) - 30, plot.bottom() + 2, 60, 12), Qt::AlignCenter, QString::number(t, 'g', 4));
    for (double t : Ticks(ymin, ymax, panel.LogY))
        p.drawText(QRectF(plot.left() - 56, fy(t) - 6, 52, 12), Qt::AlignRight | Qt::AlignVCenter, QString::number(t, 'g', 4));
    QFont bold = small;
    bold.setBold(true);
    bold.setPointSizeF(8);
    p.setFont(bold);
    p.drawText(QRectF(box.left(), box.top() + 2, box.width(), 16), Qt::AlignCenter, panel.Title);
    p.setFont(small);
    p.save();
    p.setClipRect(plot);
    int legend = 0;
    for (size_t i = 0; i < panel.Series.size(); ++i) {
        const TSeries& s = panel.Series[i];
        const QColor c = s.Color.isValid() ? s.Color : Palette[i % 10];
        QPainterPath path;
        bool started = false;
        for (const QPointF& q : s.Points) {
            if (!ok(q)) { started = false; continue; }
            const QPointF d(fx(q.x()), fy(q.y()));
            if (started) path.lineTo(d); else path.moveTo(d);
            started = true;
        }
        p.setPen(QPen(c, 1.4));
        p.drawPath(path);
        if (!s.Label.isEmpty()) {
            p.drawText(QRectF(plot.left() + 4, plot.top() + 2 + 10 * legend, plot.width() - 8, 10), Qt::AlignLeft, s.Label);
            ++legend;
        }
    }
    p.restore();
}

void Save(const QString& path, const std::vector<TPanel>& panels, int columns)
{
    const int w = 340, h = 250;
    const int rows = int((panels.size() + columns - 1) / columns);
    QImage img(columns * w, rows * h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < panels.size(); ++i)
        DrawPanel(p, QRectF(int(i % columns) * w, int(i / columns) * h, w, h), panels[i]);
    p.end();
    img.save(path);
}

double V(const QStringList& row, int col) { return row.value(col).toDouble(); }
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: plot-catalogue <csv folder> <png folder>\n");
        return 2;
    }
    const QString in = argv[1], out = argv[2];
    const TTable mat = Load(in, "MATERIAL");
    QMap<QString, QString> names;
    QStringList ids;
    for (const auto& r : mat.Rows) {
        names[r[0]] = r[1];
        ids << r[0];
    }

    // Loops, zoomed to the coercive region, and the full loops.
    const TTable hst = Load(in, "HYSTERESIS");
    std::vector<TPanel> loops, loopsFull;
    for (const QString& id : ids) {
        TPanel zoom, full;
        zoom.Title = names[id] + "  B(H) zoom [mT, A/m]";
        full.Title = names[id] + "  B(H) [mT, A/m]";
        for (const char* temp : {"25", "100"}) {
            TSeries s;
            s.Label = QString(temp) + " °C";
            for (const auto& r : hst.Rows)
                if (r[1] == id && r[2] == temp)
                    s.Points.push_back({V(r, 3), V(r, 4)});
            zoom.Series.push_back(s);
            full.Series.push_back(s);
        }
        double hc = 0;
        for (const auto& r : mat.Rows) if (r[0] == id) hc = r[5].toDouble();
        zoom.XMin = -std::max(100.0, 10 * hc), zoom.XMax = std::max(100.0, 10 * hc);
        loops.push_back(zoom);
        loopsFull.push_back(full);
    }
    Save(out + "/hysteresis_zoom.png", loops, 4);
    Save(out + "/hysteresis_full.png", loopsFull, 4);

    // µi(T).
    const TTable inp = Load(in, "INITIAL_PERMEABILITY");
    std::vector<TPanel> mui;
    for (const QString& id : ids) {
        TPanel pnl;
        pnl.Title = names[id] + "  µi(T) [-, °C]";
        TSeries s;
        for (const auto& r : inp.Rows) if (r[1] == id) s.Points.push_back({V(r, 2), V(r, 3)});
        pnl.Series.push_back(s);
        pnl.YMin = 0;
        mui.push_back(pnl);
    }
    Save(out + "/mui_T.png", mui, 4);

    // Pv over T at 100 kHz (and the grade's specified loss frequency) for each B, and Pv over f at 100 °C.
    const TTable pvt = Load(in, "PV_T");
    std::vector<TPanel> pvT, pvF, pvB;
    for (const QString& id : ids) {
        QMap<double, TSeries> byB, byBf;
        QMap<double, TSeries> byT;
        double specF = 0;
        for (const auto& r : mat.Rows) if (r[0] == id) specF = r[16].toDouble();
        if (specF <= 0) continue;
        for (const auto& r : pvt.Rows) {
            if (r[0] != id) continue;
            const double f = V(r, 1), b = V(r, 2), t = V(r, 3), pv = V(r, 4);
            if (f == specF) byB[b].Points.push_back({t, pv});
            if (t == 100) byBf[b].Points.push_back({f, pv});
            if (f == specF) byT[t].Points.push_back({b, pv});
        }
        TPanel a, b, c;
        a.Title = names[id] + QString("  Pv(T) at %1 kHz [kW/m3]").arg(specF);
        b.Title = names[id] + "  Pv(f) at 100 °C [kW/m3, kHz]";
        c.Title = names[id] + QString("  Pv(B) at %1 kHz [kW/m3, mT]").arg(specF);
        a.LogY = b.LogX = b.LogY = c.LogX = c.LogY = true;
        for (auto it = byB.begin(); it != byB.end(); ++it) { it->Label = QString("%1 mT").arg(it.key()); a.Series.push_back(*it); }
        for (auto it = byBf.begin(); it != byBf.end(); ++it) { it->Label = QString("%1 mT").arg(it.key()); b.Series.push_back(*it); }
        for (auto it = byT.begin(); it != byT.end(); ++it) if (int(it.key()) % 25 == 0) { it->Label = QString("%1 °C").arg(it.key()); c.Series.push_back(*it); }
        pvT.push_back(a);
        pvF.push_back(b);
        pvB.push_back(c);
    }
    Save(out + "/pv_T.png", pvT, 4);
    Save(out + "/pv_f.png", pvF, 4);
    Save(out + "/pv_B.png", pvB, 4);

    // µa(B) and µa(H).
    const TTable uab = Load(in, "MUA_B"), uah = Load(in, "MUA_H");
    std::vector<TPanel> mua;
    for (const QString& id : ids) {
        TPanel a, h;
        a.Title = names[id] + "  µa(B) [-, mT]";
        h.Title = names[id] + "  µa(H) [-, A/m]";
        for (const char* temp : {"25", "100"}) {
            TSeries s, t;
            s.Label = t.Label = QString(temp) + " °C";
            for (const auto& r : uab.Rows) if (r[0] == id && r[1] == temp) s.Points.push_back({V(r, 2), V(r, 3)});
            for (const auto& r : uah.Rows) if (r[0] == id && r[1] == temp) t.Points.push_back({V(r, 2), V(r, 3)});
            a.Series.push_back(s);
            h.Series.push_back(t);
        }
        if (a.Series[0].Points.empty()) continue;
        a.YMin = h.YMin = 0;
        mua.push_back(a);
        mua.push_back(h);
    }
    Save(out + "/mua.png", mua, 4);

    // µ', µ'' over f.
    const TTable muc = Load(in, "MU_COMPLEX");
    std::vector<TPanel> cpl;
    for (const QString& id : ids) {
        TPanel pnl;
        pnl.Title = names[id] + "  µ', µ'' [-, kHz]";
        pnl.LogX = pnl.LogY = true;
        TSeries re, im;
        re.Label = "µ'";
        im.Label = "µ''";
        for (const auto& r : muc.Rows)
            if (r[0] == id) {
                re.Points.push_back({V(r, 1), V(r, 2)});
                im.Points.push_back({V(r, 1), V(r, 3)});
            }
        pnl.Series = {re, im};
        cpl.push_back(pnl);
    }
    Save(out + "/complex.png", cpl, 4);

    // ηB(T).
    const TTable eta = Load(in, "ETAB_T");
    TPanel etaPanel;
    etaPanel.Title = "ηB(T) [1e-6/mT, °C]";
    for (const QString& id : ids) {
        TSeries s;
        s.Label = names[id];
        for (const auto& r : eta.Rows) if (r[0] == id) s.Points.push_back({V(r, 1), V(r, 2)});
        if (!s.Points.empty()) etaPanel.Series.push_back(s);
    }
    etaPanel.YMin = 0;
    Save(out + "/etab.png", {etaPanel}, 1);
    return 0;
}
