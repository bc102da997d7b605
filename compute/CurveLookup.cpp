#include "compute/CurveLookup.h"
#include "compute/MagneticFormulas.h"
#include <cstddef>

namespace {
double Line(const TCurvePoint& p1, const TCurvePoint& p2, double x) { return InterpolateLinear({p1.x, p1.y}, {p2.x, p2.y}, x); }
} // namespace

double InterpolateSortedCurve(const TCurve& curve, double x)
{
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const TCurvePoint& lower = curve[i - 1];
        const TCurvePoint& upper = curve[i];
        if (x >= lower.x && upper.x >= x)
            return Line(lower, upper, x);
    }
    return 0.0;
}

double InterpolateNearestBracket(const TCurve& curve, double x)
{
    const TCurvePoint* lower = nullptr;
    const TCurvePoint* upper = nullptr;
    for (const TCurvePoint& p : curve) {
        if (p.x <= x && (!lower || p.x > lower->x))
            lower = &p;
        if (p.x >= x && (!upper || p.x < upper->x))
            upper = &p;
    }
    if (!lower)
        return 0.0;
    if (lower->x == x)
        return lower->y;
    if (!upper)
        return 0.0;
    return Line(*lower, *upper, x);
}
