#include "compute/CurveLookup.h"
#include <cstddef>

double InterpolateLine(double x1, double y1, double x2, double y2, double x)
{
    if (x1 == x2)
        return 0.0;
    return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

double InterpolateSortedCurve(const TCurve& curve, double x)
{
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const TCurvePoint& lower = curve[i - 1];
        const TCurvePoint& upper = curve[i];
        if (x >= lower.x && upper.x >= x)
            return InterpolateLine(lower.x, lower.y, upper.x, upper.y, x);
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
    return InterpolateLine(lower->x, lower->y, upper->x, upper->y, x);
}
