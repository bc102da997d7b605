#pragma once
// Monotone piecewise cubic Hermite interpolation (Fritsch–Carlson): passes through the knots, keeps every
// interval between two knots monotone and never overshoots a knot, so a curve drawn through a few
// characteristic points of a measured shape (a maximum, a plateau, a collapse) keeps that shape.
#include <vector>

class TPchip
{
public:
    TPchip() = default;
    // x strictly rising; at least two knots.
    TPchip(std::vector<double> x, std::vector<double> y);
    // Outside the knots the end values are held.
    double operator()(double x) const;

private:
    std::vector<double> FX, FY, FSlope;
};
