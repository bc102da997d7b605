#include "tools/generator/Pchip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

TPchip::TPchip(std::vector<double> x, std::vector<double> y) : FX(std::move(x)), FY(std::move(y))
{
    const size_t n = FX.size();
    if (n < 2 || FY.size() != n)
        throw std::invalid_argument("PCHIP needs at least two knots with one value each");
    for (size_t i = 1; i < n; ++i)
        if (!(FX[i] > FX[i - 1]))
            throw std::invalid_argument("PCHIP knots must rise strictly");
    std::vector<double> h(n - 1), delta(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        h[i] = FX[i + 1] - FX[i];
        delta[i] = (FY[i + 1] - FY[i]) / h[i];
    }
    FSlope.assign(n, 0.0);
    if (n == 2) {
        FSlope[0] = FSlope[1] = delta[0];
        return;
    }
    // Interior slopes: weighted harmonic mean of the neighbouring secants, zero at a local extremum.
    for (size_t i = 1; i + 1 < n; ++i) {
        if (delta[i - 1] * delta[i] <= 0)
            continue;
        const double w1 = 2 * h[i] + h[i - 1], w2 = h[i] + 2 * h[i - 1];
        FSlope[i] = (w1 + w2) / (w1 / delta[i - 1] + w2 / delta[i]);
    }
    // End slopes: three-point formula, limited so the end intervals stay monotone.
    auto endSlope = [](double h0, double h1, double d0, double d1) {
        double d = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
        if (d * d0 <= 0)
            d = 0;
        else if (d0 * d1 <= 0 && std::fabs(d) > std::fabs(3 * d0))
            d = 3 * d0;
        return d;
    };
    FSlope[0] = endSlope(h[0], h[1], delta[0], delta[1]);
    FSlope[n - 1] = endSlope(h[n - 2], h[n - 3], delta[n - 2], delta[n - 3]);
}

double TPchip::operator()(double x) const
{
    if (FX.empty())
        return 0;
    if (x <= FX.front())
        return FY.front();
    if (x >= FX.back())
        return FY.back();
    const size_t i = size_t(std::upper_bound(FX.begin(), FX.end(), x) - FX.begin()) - 1;
    const double h = FX[i + 1] - FX[i];
    const double t = (x - FX[i]) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * FY[i] + (t3 - 2 * t2 + t) * h * FSlope[i] + (-2 * t3 + 3 * t2) * FY[i + 1] +
           (t3 - t2) * h * FSlope[i + 1];
}
