#include "compute/ComputingUnit.h"
#include <cmath>
#include <limits>

int ScaleFactorPercent(int pixelsPerInch)
{
    return pixelsPerInch * 100 / CvnConstants.DesignPixelsPerInch;
}

namespace {

// 10^exponent for a decade exponent; beyond the double range the bound is the largest double (upper) or 0.
double Decade(double exponent)
{
    if (exponent > std::numeric_limits<double>::max_exponent10)
        return std::numeric_limits<double>::max();
    return std::pow(10.0, exponent);
}

} // namespace

double AxisMaxDecade(double x)
{
    if (x <= 0.0)
        return 0.0;
    // trunc rounds toward zero: 0.99 lifts every value above a whole decade to the next one.
    const double p = Decade(std::trunc(std::log10(x) + 0.99));
    if (p == std::numeric_limits<double>::max())
        return p;
    return p + 0.05 * p;
}

double AxisMinDecade(double x)
{
    if (x <= 0.0)
        return 0.0;
    const double p = Decade(std::trunc(std::log10(x) - 0.99));
    return p - 0.05 * p;
}

int SeriesPaletteIndex(int seriesCount)
{
    const int cycle = CvnConstants.SeriesPaletteCycle;
    return (seriesCount % cycle + cycle) % cycle;
}

const TPaletteColor& SeriesPaletteColor(int seriesCount)
{
    return CvnConstants.SeriesPalette[static_cast<size_t>(SeriesPaletteIndex(seriesCount))];
}
