#include "design/CoreGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {
constexpr double Pi = std::numbers::pi;

// Distance from the window-side edge of a round centre leg to the line that halves the area of the half
// leg (the flux of a round leg turns to both sides), as a share of the radius.
constexpr double RoundLegMedian = 0.5959;

// One half of an E-type magnetic circuit; both halves of a set give the whole path. q depth, h back
// thickness, outerArea both outer legs, centreArea the centre leg. Returns the segments and lowers amin.
void AddEHalf(std::vector<TPathSegment>& segs, double legHeight, double windowWidth, double h, double depth,
              double outerArea, double centreArea, double outerCorner, double centreCorner, double* amin)
{
    const double yoke = 2 * depth * h; // the flux of the centre leg splits into two backs
    if (legHeight > 0) {
        segs.push_back({legHeight, outerArea});
        segs.push_back({legHeight, centreArea});
    }
    segs.push_back({windowWidth, yoke});
    segs.push_back({Pi / 8 * (outerCorner + h), (outerArea + yoke) / 2});
    segs.push_back({Pi / 8 * (centreCorner + h), (yoke + centreArea) / 2});
    *amin = std::min({*amin, outerArea, centreArea, yoke});
}

// Area of one outer leg hollowed by the round window of radius r: the leg spans x from x0 to a/2 and |y|
// up to c/2, without the part inside the circle x² + y² < r².
double HollowLegArea(double a, double c, double r, double x0)
{
    double area = c * (a / 2 - x0);
    if (x0 < r) {
        const double ym = std::min(c / 2, std::sqrt(r * r - x0 * x0));
        area -= 2 * (ym / 2 * std::sqrt(r * r - ym * ym) + r * r / 2 * std::asin(ym / r) - x0 * ym);
    }
    return area;
}

// A radial flux in two plates of thickness h from radius r1 to r2 over the angle theta (sum of both plates).
TPathSegment RadialPlates(double r1, double r2, double h, double theta)
{
    const double c1 = 2 * std::log(r2 / r1) / (theta * h);
    const double c2 = 2 * (1 / r1 - 1 / r2) / (theta * theta * h * h);
    const double area = c1 / c2;
    return {c1 * area, area};
}

// A set of two halves with a round post (hole r1, radius r2) and two outer legs (area legs, centre of area at
// legRadius, seen from the axis under legAngle) joined by back plates of thickness h; windowHeight the window
// height of the set. The back plates carry the flux radially from the post out to the legs' centre of area.
// They surround the post on the whole circumference, while the legs take the flux over their own angle only;
// the plates' reluctance is taken as the mean of these two bounds (full disc and legs' sector), i.e. over the
// harmonic mean of the two angles.
std::vector<TPathSegment> RoundPostShell(double r1, double r2, double legs, double legRadius, double legAngle, double h,
                                         double windowHeight)
{
    const double post = Pi * (r2 * r2 - r1 * r1);
    const double theta = 2 / (1 / legAngle + 1 / (2 * Pi));
    const double s1 = r2 - std::sqrt((r1 * r1 + r2 * r2) / 2); // post: radius halving its area
    return {{windowHeight, post},
            {windowHeight, legs},
            RadialPlates(r2, legRadius, h, theta),
            {2 * Pi / 8 * (2 * s1 + h), (post + theta * r2 * h) / 2},
            {2 * Pi / 8 * h, (legs + theta * legRadius * h) / 2}};
}
} // namespace

TEffectiveParameters IecFromSegments(const std::vector<TPathSegment>& segments, double amin)
{
    TEffectiveParameters p;
    for (const TPathSegment& s : segments) {
        if (s.Length <= 0)
            continue;
        if (s.Area <= 0)
            throw std::invalid_argument("a path segment without cross-section");
        p.C1 += s.Length / s.Area;
        p.C2 += s.Length / (s.Area * s.Area);
    }
    p.Le = p.C1 * p.C1 / p.C2;
    p.Ae = p.C1 / p.C2;
    p.Ve = p.Le * p.Ae;
    p.Amin = amin;
    return p;
}

void IecLegRegion(double x0, double halfWidth, double halfDepth, double chamfer, double windowRadius,
                                double* area, double* meanRadius)
{
    const int n = 4000;
    const double dx = (halfWidth - x0) / n, r3 = windowRadius;
    double sumArea = 0, sumMoment = 0;
    // ∫ √(x² + y²) dy
    auto radial = [](double x, double y) {
        const double r = std::sqrt(x * x + y * y);
        return (y * r + x * x * std::log(y + r)) / 2;
    };
    for (int i = 0; i < n; ++i) {
        const double x = x0 + (i + 0.5) * dx;
        const double yTop = std::min(halfDepth, chamfer - x);
        const double yBottom = x < r3 ? std::sqrt(r3 * r3 - x * x) : 0;
        if (yTop <= yBottom)
            continue;
        sumArea += 2 * (yTop - yBottom) * dx; // both sides of the x axis
        sumMoment += 2 * (radial(x, yTop) - radial(x, yBottom)) * dx;
    }
    *area = 2 * sumArea; // two legs
    *meanRadius = sumArea > 0 ? sumMoment / sumArea : 0;
}

namespace {
// The area and the mean radius of the two outer legs of an RM core (legs between the window circle, the
// chamfered outline and the wire slots).
void RmLegs(const TCoreShape& s, double* area, double* meanRadius)
{
    IecLegRegion(s.Slot / 2, s.Side / 2, s.Side / 2, s.Across / std::sqrt(2.0), s.WindowDiameter / 2, area, meanRadius);
}

} // namespace

TEffectiveParameters IecEffectiveParameters(const TCoreShape& s)
{
    std::vector<TPathSegment> segs;
    double amin = 1e300;
    switch (s.Family) {
    case TCoreFamily::cfE:
    case TCoreFamily::cfEPlate:
    case TCoreFamily::cfEfd: {
        // Legs with rounded edges lose (4 − π)·R² per leg.
        const double cut = (4 - Pi) * s.Radius * s.Radius;
        const double p = (s.A - s.E) / 2;
        const double centreDepth = s.Family == TCoreFamily::cfEfd ? s.CentreDepth : s.C;
        const double outer = 2 * (s.C * p - cut), centre = s.F * centreDepth - cut;
        const double window = (s.E - s.F) / 2;
        AddEHalf(segs, s.D, window, s.B - s.D, s.C, outer, centre, p, s.F / 2, &amin);
        if (s.Family == TCoreFamily::cfEPlate)
            AddEHalf(segs, 0, window, s.Plate, s.C, outer, centre, p, s.F / 2, &amin);
        else
            AddEHalf(segs, s.D, window, s.B - s.D, s.C, outer, centre, p, s.F / 2, &amin);
        break;
    }
    case TCoreFamily::cfRoundLeg:
    case TCoreFamily::cfPq: {
        // The outer legs end in flat faces G apart where the drawing gives G (PQ, EQ, planar ER).
        const double r = s.E / 2, x0 = s.G / 2;
        const double leg = HollowLegArea(s.A, s.C, r, x0);
        const double outer = 2 * leg, centre = Pi * s.F * s.F / 4;
        // IEC takes the leg width at the window's widest point; a leg that ends in flat faces has its mean
        // width (area over depth) instead.
        const double p = s.G > 0 ? leg / s.C : (s.A - s.E) / 2;
        const double window = (s.E - s.F) / 2, h = s.B - s.D;
        for (int half = 0; half < 2; ++half)
            AddEHalf(segs, s.D, window, h, s.C, outer, centre, p, 2 * RoundLegMedian * s.F / 2, &amin);
        break;
    }
    case TCoreFamily::cfRm: {
        double legs = 0, legRadius = 0;
        RmLegs(s, &legs, &legRadius);
        const double h = (s.Height - s.WindowHeight) / 2;
        segs = RoundPostShell(s.HoleDiameter / 2, s.PostDiameter / 2, legs, legRadius,
                              4 * std::acos(s.Slot / s.WindowDiameter), h, s.WindowHeight);
        amin = std::min(Pi * (s.PostDiameter * s.PostDiameter - s.HoleDiameter * s.HoleDiameter) / 4, legs);
        break;
    }
    case TCoreFamily::cfPot: {
        const double r1 = s.HoleDiameter / 2, r2 = s.PostDiameter / 2, r3 = s.WindowDiameter / 2,
                     r4 = s.OuterDiameter / 2;
        const double h = (s.Height - s.WindowHeight) / 2;
        const double post = Pi * (r2 * r2 - r1 * r1);
        const double ring = Pi * (r4 * r4 - r3 * r3) - s.Slots * s.SlotWidth * (r4 - r3);
        const double s1 = r2 - std::sqrt((r1 * r1 + r2 * r2) / 2), s2 = std::sqrt((r3 * r3 + r4 * r4) / 2) - r3;
        segs.push_back({s.WindowHeight, post});
        segs.push_back({s.WindowHeight, ring});
        segs.push_back(RadialPlates(r2, r3, h, 2 * Pi));
        segs.push_back({2 * Pi / 8 * (2 * s1 + h), (post + 2 * Pi * r2 * h) / 2});
        segs.push_back({2 * Pi / 8 * (2 * s2 + h), (ring + 2 * Pi * r3 * h) / 2});
        amin = std::min(post, ring);
        break;
    }
    case TCoreFamily::cfRing: {
        // Exact for a ring of rectangular section: C1 = 2π/(h·ln(D/d)), C2 = 2π(1/r1 − 1/r2)/(h²·ln³(D/d)).
        const double d = s.InnerDiameter, dd = s.OuterDiameter, h = s.RingHeight;
        const double ln = std::log(dd / d);
        TEffectiveParameters p;
        p.Le = Pi * dd * d * ln / (dd - d);
        p.Ae = h * dd * d * ln * ln / (2 * (dd - d));
        p.Ve = p.Le * p.Ae;
        p.C1 = p.Le / p.Ae;
        p.C2 = p.Le / (p.Ae * p.Ae);
        // The flux crowds towards the inner edge, where the ring saturates first; the smallest section
        // that carries the flux evenly is Ae itself (the geometric section h·(D − d)/2 is larger).
        p.Amin = p.Ae;
        return p;
    }
    }
    return IecFromSegments(segs, amin);
}

