/*
 * Finds the loss at one point (f, B, T) from scattered measured rows, or a message that says why
 * there is none. PvAtPoint drops unusable rows, picks the two measured temperatures around t and
 * has AtTemperature blend the rows of each one in log-log space, then joins both results linearly.
 * The grid is built anew from the rows at each temperature, so the covered range may differ
 * between the two.
 */
#include "design/PvPoint.h"
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QString Num(double v) { return QString::number(v, 'g', 10); }

// The nearest values at or below and at or above x among values; none when x lies outside them.
bool Enclose(const std::vector<double>& values, double x, double& lower, double& upper)
{
    // The negated comparisons also turn away a NaN x, which would pass a plain x < front test.
    if (values.empty() || !(x >= values.front()) || !(x <= values.back()))
        return false;
    // The binary search needs ascending values, which the callers get from Distinct. Among 25, 50
    // and 100, x = 60 finds 100 and steps back to 50, while x = 50 gives 50 on both sides. The
    // step back stays inside the list because x is above the first value whenever it differs from
    // *above.
    const auto above = std::lower_bound(values.begin(), values.end(), x);
    upper = *above;
    lower = *above == x ? x : *(above - 1);
    return true;
}

std::vector<double> Distinct(std::vector<double> values)
{
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Share of the upper value for x between lower and upper on a logarithmic scale; 0 on a measured value.
double UpperShare(double lower, double upper, double x)
{
    return upper == lower ? 0.0 : (std::log(x) - std::log(lower)) / (std::log(upper) - std::log(lower));
}

const TPvMeasuredRow* Find(const std::vector<const TPvMeasuredRow*>& rows, double f, double b)
{
    // Exact comparison works because the f and b looked up here were themselves copied from these
    // rows.
    for (const TPvMeasuredRow* r : rows)
        if (r->f == f && r->b == b)
            return r;
    return nullptr;
}

// The loss at (f, B) from the rows of one measured temperature t.
TPvPointResult AtTemperature(const std::vector<const TPvMeasuredRow*>& rows, double f, double b, double t)
{
    TPvPointResult result;
    std::vector<double> fs, bs;
    for (const TPvMeasuredRow* r : rows) {
        fs.push_back(r->f);
        bs.push_back(r->b);
    }
    // rows holds at least one row, since t is a temperature taken from the usable rows; the
    // messages below rely on this when they read front() and back().
    fs = Distinct(fs);
    bs = Distinct(bs);
    double f1 = 0, f2 = 0, b1 = 0, b2 = 0;
    if (!Enclose(fs, f, f1, f2)) {
        result.message = QString("The frequency %1 kHz lies outside the range measured at %2 °C (%3 … %4 kHz).")
                             .arg(Num(f), Num(t), Num(fs.front()), Num(fs.back()));
        return result;
    }
    if (!Enclose(bs, b, b1, b2)) {
        result.message = QString("The flux density %1 mT lies outside the range measured at %2 °C (%3 … %4 mT).")
                             .arg(Num(b), Num(t), Num(bs.front()), Num(bs.back()));
        return result;
    }
    const double u = UpperShare(f1, f2, f);
    const double v = UpperShare(b1, b2, b);
    struct TCorner {
        double f, b, weight;
    };
    const TCorner corners[4] = {{f1, b1, (1 - u) * (1 - v)}, {f1, b2, (1 - u) * v}, {f2, b1, u * (1 - v)},
                                {f2, b2, u * v}};
    double logSum = 0.0;
    for (const TCorner& c : corners) {
        // The weight is tested before the lookup, so a gap in the measured grid matters only where
        // the blend would use that corner.
        if (c.weight == 0.0)
            continue; // on a measured frequency or flux density the other side is not needed
        const TPvMeasuredRow* row = Find(rows, c.f, c.b);
        if (!row) {
            result.message = QString("No loss is measured at %1 kHz, %2 mT and %3 °C, which the interpolation "
                                     "needs.")
                                 .arg(Num(c.f), Num(c.b), Num(t));
            return result;
        }
        // With a weight of 1 the other three corners weigh nothing, and returning here spares the
        // value the rounding of a log and exp round trip.
        if (c.weight == 1.0) { // a measured point: its value as stored
            result.found = true;
            result.pv = row->pv;
            return result;
        }
        logSum += c.weight * std::log(row->pv);
    }
    result.found = true;
    result.pv = std::exp(logSum);
    return result;
}

} // namespace

TPvPointResult PvAtPoint(const std::vector<TPvMeasuredRow>& rows, double f, double b, double t)
{
    TPvPointResult result;
    std::vector<const TPvMeasuredRow*> usable;
    std::vector<double> ts;
    for (const TPvMeasuredRow& r : rows) {
        // Logarithms need positive values; a non-finite entry is no measurement either.
        if (!(r.f > 0) || !(r.b > 0) || !(r.pv > 0) || !std::isfinite(r.f) || !std::isfinite(r.b) ||
            !std::isfinite(r.pv) || !std::isfinite(r.t))
            continue;
        // The pointers refer to the caller's vector, which stays unchanged for the whole call.
        usable.push_back(&r);
        ts.push_back(r.t);
    }
    if (usable.empty()) {
        result.message = "No power loss is measured for this material.";
        return result;
    }
    ts = Distinct(ts);
    double t1 = 0, t2 = 0;
    if (!Enclose(ts, t, t1, t2)) {
        result.message = QString("The temperature %1 °C lies outside the measured range %2 … %3 °C.")
                             .arg(Num(t), Num(ts.front()), Num(ts.back()));
        return result;
    }
    const auto rowsAt = [&](double temperature) {
        std::vector<const TPvMeasuredRow*> at;
        for (const TPvMeasuredRow* r : usable)
            if (r->t == temperature)
                at.push_back(r);
        return at;
    };
    const TPvPointResult low = AtTemperature(rowsAt(t1), f, b, t1);
    // A failure at the lower temperature is reported first. Equal temperatures mean t was measured
    // itself, and leaving here also keeps t2 - t1 below from being zero.
    if (!low.found || t1 == t2)
        return low;
    const TPvPointResult high = AtTemperature(rowsAt(t2), f, b, t2);
    if (!high.found)
        return high;
    result.found = true;
    // With 100 at 25 °C and 80 at 100 °C, t = 40 gives 100 + (-20) * 15 / 75 = 96.
    result.pv = low.pv + (high.pv - low.pv) * (t - t1) / (t2 - t1);
    return result;
}
