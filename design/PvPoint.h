#pragma once
// The specific power loss at one operating point (f, B, T) from a material's measured rows.
//
// Between measured frequencies and flux densities the loss follows a power law (Pv ≈ k · f^α · B^β) over a
// modest range, so the loss at each of the two measured temperatures nearest around T is blended bilinearly in
// (ln f, ln B) on ln Pv from the four measured points around (f, B); the two values are then joined by a straight
// line in T. A measured point gives its measured value. Nothing is extrapolated: outside the measured range, or
// when a point the blend needs was not measured, there is no value and the message says which.
#include <QString>
#include <vector>

// One measured loss: f [kHz], B [mT], T [°C], Pv [kW/m³].
struct TPvMeasuredRow {
    double f = 0;
    double b = 0;
    double t = 0;
    double pv = 0;
};

struct TPvPointResult {
    bool found = false;
    double pv = 0;   // [kW/m³] when found
    QString message; // why there is no value, when not found
};

// The loss at (f, B, T) from rows (any order; a repeated measurement counts with its first row; rows without a
// positive f, B or Pv are no measurements).
TPvPointResult PvAtPoint(const std::vector<TPvMeasuredRow>& rows, double f, double b, double t);
