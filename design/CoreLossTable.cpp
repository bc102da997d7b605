#include "design/CoreLossTable.h"
#include "design/CoreLossModels.h"
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// y at x on the polyline (xs, ys), xs ascending, at least two points; the end segments continue outside.
double OnPolyline(const std::vector<double>& xs, const std::vector<double>& ys, double x)
{
    size_t i = size_t(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    i = std::clamp<size_t>(i, 1, xs.size() - 1);
    const double x1 = xs[i - 1], x2 = xs[i];
    return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - x1) / (x2 - x1);
}

// The slope of the polyline's segment used at x.
double SlopeOnPolyline(const std::vector<double>& xs, const std::vector<double>& ys, double x)
{
    size_t i = size_t(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    i = std::clamp<size_t>(i, 1, xs.size() - 1);
    return (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1]);
}

} // namespace

double TriangleIgseRatio(double alpha, double beta, double duty)
{
    const double kiOverK = IgseKi(TSteinmetz{1.0, alpha, beta});
    // The rising and the falling flank; of equal length (D = 0.5) the power is taken once.
    const double rising = std::pow(duty, 1.0 - alpha);
    const double falling = duty == 1.0 - duty ? rising : std::pow(1.0 - duty, 1.0 - alpha);
    return kiOverK * std::pow(2.0, beta) * (rising + falling);
}

TCoreLossTable::TCoreLossTable(const std::vector<TLossPoint>& rows)
{
    // Sorted by T, f and B; of rows with the same (f, B, T) the last one counts.
    std::vector<TLossPoint> sorted;
    sorted.reserve(rows.size());
    for (const TLossPoint& row : rows)
        if (row.f > 0 && row.b > 0 && row.pv > 0 && std::isfinite(row.f) && std::isfinite(row.b) &&
            std::isfinite(row.pv) && std::isfinite(row.t))
            sorted.push_back(row);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TLossPoint& a, const TLossPoint& b) {
        return std::tie(a.t, a.f, a.b) < std::tie(b.t, b.f, b.b);
    });
    const auto sameT = [](const TLossPoint& a, const TLossPoint& b) { return a.t == b.t; };
    const auto sameF = [](const TLossPoint& a, const TLossPoint& b) { return a.t == b.t && a.f == b.f; };
    for (auto tFrom = sorted.begin(); tFrom != sorted.end();) {
        const auto tTo = std::find_if_not(tFrom, sorted.end(), [&](const TLossPoint& x) { return sameT(x, *tFrom); });
        TTemperature temperature;
        temperature.t = tFrom->t;
        for (auto fFrom = tFrom; fFrom != tTo;) {
            const auto fTo = std::find_if_not(fFrom, tTo, [&](const TLossPoint& x) { return sameF(x, *fFrom); });
            TCurveAtF curve;
            curve.lnF = std::log(fFrom->f);
            for (auto p = fFrom; p != fTo; ++p) {
                if (p + 1 != fTo && (p + 1)->b == p->b)
                    continue; // a later row of the same B replaces this one
                curve.lnB.push_back(std::log(p->b));
                curve.lnPv.push_back(std::log(p->pv));
            }
            if (curve.lnB.size() >= 2)
                temperature.curves.push_back(std::move(curve));
            fFrom = fTo;
        }
        if (!temperature.curves.empty())
            FTemperatures.push_back(std::move(temperature));
        tFrom = tTo;
    }
    bool first = true;
    for (const TTemperature& temperature : FTemperatures)
        for (const TCurveAtF& curve : temperature.curves) {
            const double f = std::exp(curve.lnF), b1 = std::exp(curve.lnB.front()), b2 = std::exp(curve.lnB.back());
            if (first)
                FRange = {f, f, b1, b2, temperature.t, temperature.t};
            first = false;
            FRange.fMin = std::min(FRange.fMin, f);
            FRange.fMax = std::max(FRange.fMax, f);
            FRange.bMin = std::min(FRange.bMin, b1);
            FRange.bMax = std::max(FRange.bMax, b2);
            FRange.tMin = std::min(FRange.tMin, temperature.t);
            FRange.tMax = std::max(FRange.tMax, temperature.t);
        }
}

std::optional<TCoreLossTable::TLocal> TCoreLossTable::LocalAt(const TTemperature& temperature, double lnF,
                                                              double lnB)
{
    const std::vector<TCurveAtF>& curves = temperature.curves;
    const auto above = std::lower_bound(curves.begin(), curves.end(), lnF,
                                        [](const TCurveAtF& c, double x) { return c.lnF < x; });
    if (above == curves.end())
        return std::nullopt;
    const auto at = [lnB](const TCurveAtF& c) {
        return std::pair<double, double>(OnPolyline(c.lnB, c.lnPv, lnB), SlopeOnPolyline(c.lnB, c.lnPv, lnB));
    };
    const auto [p2, b2] = at(*above);
    if (above->lnF == lnF) {
        TLocal local{p2, 1.0, b2};
        const auto other = above != curves.begin() ? above - 1 : above + 1;
        if (other != curves.end() && other != above)
            local.alpha = (at(*other).first - p2) / (other->lnF - above->lnF);
        return local;
    }
    if (above == curves.begin())
        return std::nullopt;
    const TCurveAtF& below = *(above - 1);
    const auto [p1, b1] = at(below);
    const double w = (lnF - below.lnF) / (above->lnF - below.lnF);
    return TLocal{p1 + (p2 - p1) * w, (p2 - p1) / (above->lnF - below.lnF), b1 + (b2 - b1) * w};
}

std::optional<std::pair<double, double>> TCoreLossTable::Exponents(double f, double b, double t) const
{
    if (FTemperatures.empty() || !(f > 0) || !(b > 0) || !std::isfinite(t))
        return std::nullopt;
    size_t nearest = 0;
    for (size_t i = 1; i < FTemperatures.size(); ++i)
        if (std::fabs(FTemperatures[i].t - t) < std::fabs(FTemperatures[nearest].t - t))
            nearest = i;
    const std::optional<TLocal> local = LocalAt(FTemperatures[nearest], std::log(f), std::log(b));
    return local ? std::optional<std::pair<double, double>>({local->alpha, local->beta}) : std::nullopt;
}

std::optional<double> TCoreLossTable::LnPvAt(const TTemperature& temperature, double lnF, double lnB)
{
    const std::vector<TCurveAtF>& curves = temperature.curves;
    const auto above = std::lower_bound(curves.begin(), curves.end(), lnF,
                                        [](const TCurveAtF& c, double x) { return c.lnF < x; });
    if (above == curves.end())
        return std::nullopt;
    const double p2 = OnPolyline(above->lnB, above->lnPv, lnB);
    if (above->lnF == lnF)
        return p2;
    if (above == curves.begin())
        return std::nullopt;
    const TCurveAtF& below = *(above - 1);
    const double p1 = OnPolyline(below.lnB, below.lnPv, lnB);
    return p1 + (p2 - p1) * (lnF - below.lnF) / (above->lnF - below.lnF);
}

std::optional<double> TCoreLossTable::Pv(double f, double b, double t) const
{
    if (FTemperatures.empty() || !(f > 0) || !(b > 0) || !std::isfinite(t))
        return std::nullopt;
    const double lnF = std::log(f);
    const double lnB = std::log(b);
    const auto above = std::lower_bound(FTemperatures.begin(), FTemperatures.end(), t,
                                        [](const TTemperature& x, double value) { return x.t < value; });
    if (above == FTemperatures.begin() || above == FTemperatures.end()) {
        const TTemperature& end = above == FTemperatures.end() ? FTemperatures.back() : FTemperatures.front();
        const std::optional<double> lnPv = LnPvAt(end, lnF, lnB);
        return lnPv ? std::optional<double>(std::exp(*lnPv)) : std::nullopt;
    }
    const std::optional<double> p2 = LnPvAt(*above, lnF, lnB);
    if (!p2)
        return std::nullopt;
    if (above->t == t)
        return std::exp(*p2);
    const TTemperature& below = *(above - 1);
    const std::optional<double> p1 = LnPvAt(below, lnF, lnB);
    if (!p1)
        return std::nullopt;
    const double w = (t - below.t) / (above->t - below.t);
    return std::exp(*p1) * (1.0 - w) + std::exp(*p2) * w;
}

TCoreLossTable::TOverTemperature TCoreLossTable::OverTemperature(double f, double b, double duty) const
{
    TOverTemperature over;
    over.FDuty = duty > 0 && duty < 1 ? duty : 0.0;
    over.FTable = this;
    over.FUsable = f > 0 && b > 0;
    over.FLnF = over.FUsable ? std::log(f) : 0.0;
    over.FLnB = over.FUsable ? std::log(b) : 0.0;
    return over;
}

std::optional<double> TCoreLossTable::TOverTemperature::AtMeasured(size_t index) const
{
    const size_t known = std::min(FKeptCount, Kept);
    for (size_t i = 0; i < known; ++i)
        if (FKeptIndex[i] == index)
            return FKeptPv[i] >= 0 ? std::optional<double>(FKeptPv[i]) : std::nullopt;
    std::optional<double> pv;
    if (FUsable && FDuty > 0) {
        if (const std::optional<TLocal> local = LocalAt(FTable->FTemperatures[index], FLnF, FLnB))
            pv = std::exp(local->lnPv) * TriangleIgseRatio(local->alpha, local->beta, FDuty);
    } else if (FUsable) {
        if (const std::optional<double> lnPv = LnPvAt(FTable->FTemperatures[index], FLnF, FLnB))
            pv = std::exp(*lnPv);
    }
    const size_t slot = FKeptCount++ % Kept;
    FKeptIndex[slot] = index;
    FKeptPv[slot] = pv ? *pv : -1.0;
    return pv;
}

std::optional<double> TCoreLossTable::TOverTemperature::At(double t) const
{
    const std::vector<TTemperature>& temperatures = FTable->FTemperatures;
    if (temperatures.empty() || !std::isfinite(t))
        return std::nullopt;
    const size_t above = size_t(std::lower_bound(temperatures.begin(), temperatures.end(), t,
                                                 [](const TTemperature& x, double value) { return x.t < value; }) -
                                temperatures.begin());
    if (above == 0 || above == temperatures.size())
        return AtMeasured(above == 0 ? 0 : temperatures.size() - 1);
    const std::optional<double> p2 = AtMeasured(above);
    if (!p2 || temperatures[above].t == t)
        return p2;
    const std::optional<double> p1 = AtMeasured(above - 1);
    if (!p1)
        return std::nullopt;
    const double w = (t - temperatures[above - 1].t) / (temperatures[above].t - temperatures[above - 1].t);
    return *p1 * (1.0 - w) + *p2 * w;
}
