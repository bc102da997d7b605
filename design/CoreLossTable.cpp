#include "design/CoreLossTable.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

// y at x on the polyline (xs, ys), xs ascending, at least two points; the end segments continue outside.
double OnPolyline(const std::vector<double>& xs, const std::vector<double>& ys, double x)
{
    size_t i = size_t(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    i = std::clamp<size_t>(i, 1, xs.size() - 1);
    const double x1 = xs[i - 1], x2 = xs[i];
    return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - x1) / (x2 - x1);
}

} // namespace

TCoreLossTable::TCoreLossTable(const std::vector<TLossPoint>& rows)
{
    // T → f → B → Pv; a repeated (f, B, T) keeps its last row.
    std::map<double, std::map<double, std::map<double, double>>> grid;
    for (const TLossPoint& row : rows)
        if (row.f > 0 && row.b > 0 && row.pv > 0 && std::isfinite(row.f) && std::isfinite(row.b) &&
            std::isfinite(row.pv) && std::isfinite(row.t))
            grid[row.t][row.f][row.b] = row.pv;
    for (const auto& [t, byF] : grid) {
        TTemperature temperature;
        temperature.t = t;
        for (const auto& [f, byB] : byF) {
            if (byB.size() < 2)
                continue;
            TCurveAtF curve;
            curve.lnF = std::log(f);
            for (const auto& [b, pv] : byB) {
                curve.lnB.push_back(std::log(b));
                curve.lnPv.push_back(std::log(pv));
            }
            temperature.curves.push_back(std::move(curve));
        }
        if (!temperature.curves.empty())
            FTemperatures.push_back(std::move(temperature));
    }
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

TCoreLossTable::TOverTemperature TCoreLossTable::OverTemperature(double f, double b) const
{
    TOverTemperature over;
    over.FTable = this;
    over.FUsable = f > 0 && b > 0;
    over.FLnF = over.FUsable ? std::log(f) : 0.0;
    over.FLnB = over.FUsable ? std::log(b) : 0.0;
    over.FPv.assign(FTemperatures.size(), std::numeric_limits<double>::quiet_NaN());
    return over;
}

std::optional<double> TCoreLossTable::TOverTemperature::AtMeasured(size_t index) const
{
    if (std::isnan(FPv[index])) {
        const std::optional<double> lnPv =
            FUsable ? LnPvAt(FTable->FTemperatures[index], FLnF, FLnB) : std::nullopt;
        FPv[index] = lnPv ? std::exp(*lnPv) : -1.0;
    }
    return FPv[index] >= 0 ? std::optional<double>(FPv[index]) : std::nullopt;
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
