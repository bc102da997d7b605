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

// y on the straight line through (x1, y1) and (x2, y2) at x. Two points of equal abscissa give no line: 0,
// the lookups' "no value".
double InterpolateLine(double x1, double y1, double x2, double y2, double x);

// y at x on a curve sorted by ascending x: the first neighbouring pair with x1 ≤ x ≤ x2 gives the value on
// their line. 0 when no pair brackets x (x outside the curve, fewer than two points, no extrapolation) or when
// the bracketing pair has equal abscissae.
double InterpolateSortedCurve(const TCurve& curve, double x);

// y at x by the nearest measured abscissae on either side, whatever the points' order: the first point with
// the largest x ≤ x and the first point with the smallest x ≥ x. A point exactly at x gives its own y; 0 when
// one side has no point (no extrapolation).
double InterpolateNearestBracket(const TCurve& curve, double x);
