#pragma once
// Lookups on measured material curves held as point vectors (x, y): the bracketing rules the catalogue's
// permeability lookups follow, as plain functions with no database and no cursor.
#include <vector>

struct TCurvePoint {
    double x = 0;
    double y = 0;
    bool operator==(const TCurvePoint&) const = default;
};
using TCurve = std::vector<TCurvePoint>;

// y at x on a curve sorted by ascending x: the first neighbouring pair with x1 ≤ x ≤ x2 gives the value on
// their line. 0 when no pair brackets x (x outside the curve, fewer than two points, no extrapolation) or when
// the bracketing pair has equal abscissae (InterpolateLinear).
double InterpolateSortedCurve(const TCurve& curve, double x);

// y at x by the nearest measured abscissae on either side, whatever the points' order: the first point with
// the largest x ≤ x and the first point with the smallest x ≥ x. A point exactly at x gives its own y; 0 when
// one side has no point (no extrapolation).
double InterpolateNearestBracket(const TCurve& curve, double x);
