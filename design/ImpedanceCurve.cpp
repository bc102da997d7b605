#include "design/ImpedanceCurve.h"
#include "compute/MagneticFormulas.h"
#include <algorithm>
#include <cmath>

double ImpedanceAtRow(const TComplexPermeabilityRow& row, double f, const TImpedanceWinding& winding)
{
    return std::abs(ImpedanceFromPermeability(row.muReal, row.muImag, f)) * std::pow(winding.turns, 2) /
           (winding.le / winding.ae);
}

TImpedanceCurve ImpedanceCurve(const std::vector<TComplexPermeabilityRow>& rows, const TImpedanceWinding& winding)
{
    TImpedanceCurve curve;
    curve.points.reserve(rows.size());
    for (const TComplexPermeabilityRow& row : rows) {
        const double z = ImpedanceAtRow(row, row.f, winding);
        if (z > 0)
            curve.points.push_back({row.f, z});
        curve.zMax = std::max(curve.zMax, z);
        curve.zMin = std::min(curve.zMin, z);
    }
    return curve;
}

bool ImpedanceAt(const std::vector<TComplexPermeabilityRow>& rows, const TImpedanceWinding& winding, double fz,
                 double& z)
{
    for (std::size_t b = 1; b < rows.size(); ++b) {
        const TComplexPermeabilityRow& lower = rows[b - 1];
        const TComplexPermeabilityRow& upper = rows[b];
        if (lower.f <= fz && fz <= upper.f) {
            const InterpolationPoint pa{lower.f, ImpedanceAtRow(lower, lower.f, winding)};
            const InterpolationPoint pb{upper.f, ImpedanceAtRow(upper, upper.f, winding)};
            z = InterpolateLinear(pa, pb, fz);
            return true;
        }
    }
    return false;
}
