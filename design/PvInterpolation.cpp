/*
 * Interpolates a loss between the entries of two lists. InterpolatePv lets FindPvBracket pick the
 * neighbouring entries, fetches the loss at the four corners through the caller's function and
 * leaves the weighting to BlendPvCorners. No state is kept between calls, and a loss of 0 stands
 * for no value.
 */
#include "design/PvInterpolation.h"
#include <cmath>
#include <limits>

namespace {

// Nearest entries below and above x (inclusive); false when one side has none.
bool Enclose(const QVector<double>& entries, double x, double& lower, double& upper)
{
    if (entries.isEmpty() || x < entries.first() || x > entries.last())
        return false;
    // An entry has to beat these infinities to count, so a side that still holds one after the
    // loop had no entry. A NaN x fails every comparison and ends the same way.
    lower = -std::numeric_limits<double>::infinity();
    upper = std::numeric_limits<double>::infinity();
    for (double e : entries) {
        if (e <= x && e > lower)
            lower = e;
        if (e >= x && e < upper)
            upper = e;
    }
    return std::isfinite(lower) && std::isfinite(upper);
}

// Weight of the upper entry for x between lower and upper, in log scale; 0 on a grid line.
double UpperWeight(double lower, double upper, double x)
{
    // Equal entries would make the quotient below 0/0.
    if (upper == lower)
        return 0.0;
    return (std::log(x) - std::log(lower)) / (std::log(upper) - std::log(lower));
}

} // namespace

bool FindPvBracket(const QVector<double>& frequencies, const QVector<double>& fluxDensities, double f, double b,
                   TPvBracket& bracket)
{
    TPvBracket found;
    if (!Enclose(frequencies, f, found.f1, found.f2) || !Enclose(fluxDensities, b, found.b1, found.b2))
        return false;
    // bracket is written only on success, so the caller's values survive a false.
    bracket = found;
    return true;
}

double BlendPvCorners(const TPvBracket& bracket, double f, double b, double p11, double p12, double p21,
                      double p22)
{
    // Logarithms need positive grid values and arguments.
    if (!(f > 0) || !(b > 0) || !(bracket.f1 > 0) || !(bracket.b1 > 0))
        return 0.0;
    const double u = UpperWeight(bracket.f1, bracket.f2, f);
    const double v = UpperWeight(bracket.b1, bracket.b2, b);
    // With f = 50 between 25 and 100 and b on an entry, u = ln 2 / ln 4 = 0.5 and v = 0, so the
    // weights are 0.5, 0, 0.5, 0. Losses of 10 at f1 and 40 at f2 then blend to exp(0.5 ln 10 +
    // 0.5 ln 40) = 20.
    const double weights[4] = {(1 - u) * (1 - v), (1 - u) * v, u * (1 - v), u * v};
    const double corners[4] = {p11, p12, p21, p22};
    double logSum = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (weights[i] == 0.0)
            continue;
        if (!(corners[i] > 0) || !std::isfinite(corners[i]))
            return 0.0;
        logSum += weights[i] * std::log(corners[i]);
    }
    return std::exp(logSum);
}

double InterpolatePv(double f, double b, const QVector<double>& frequencies, const QVector<double>& fluxDensities,
                     const std::function<double(double f, double b)>& corner)
{
    TPvBracket bracket;
    if (!FindPvBracket(frequencies, fluxDensities, f, b, bracket))
        return 0.0;
    const double p11 = corner(bracket.f1, bracket.b1);
    const double p12 = corner(bracket.f1, bracket.b2);
    const double p21 = corner(bracket.f2, bracket.b1);
    const double p22 = corner(bracket.f2, bracket.b2);
    return BlendPvCorners(bracket, f, b, p11, p12, p21, p22);
}

QStringList PvFrequencyEntriesOverT()
{
    return {"25", "50", "100", "200", "300", "500", "700", "1000", "2000", "3000"};
}
