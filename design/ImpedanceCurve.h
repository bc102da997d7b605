#pragma once
// Impedance |Z| of N turns on a ring core over frequency, from the material's measured complex permeability
// µ = µ′ − jµ″:  |Z| = 2π·f·µ0·|µ|·N²·Ae/le. With f in kHz, Ae in mm² and le in mm the unit factors cancel
// and |Z| comes out in Ω. The winding's own capacitance is not modelled.
//
// No Qt, no database: the impedance tab reads the measured rows and draws.
#include <limits>
#include <vector>

// One measured row of the complex permeability.
struct TComplexPermeabilityRow {
    double f = 0;      // [kHz]
    double muReal = 0; // µ′
    double muImag = 0; // µ″
};

struct TImpedanceWinding {
    double turns = 1; // N
    double ae = 0;    // [mm²]
    double le = 0;    // [mm]
};

// |Z| [Ω] of the winding at frequency f [kHz] with the permeability of row.
double ImpedanceAtRow(const TComplexPermeabilityRow& row, double f, const TImpedanceWinding& winding);

struct TImpedancePoint {
    double f = 0; // [kHz]
    double z = 0; // [Ω]
};

struct TImpedanceCurve {
    std::vector<TImpedancePoint> points; // rows with |Z| > 0, in row order
    // Extremes of |Z| over every row, also those not drawn; −∞ and +∞ without rows.
    double zMax = -std::numeric_limits<double>::infinity();
    double zMin = std::numeric_limits<double>::infinity();
};
TImpedanceCurve ImpedanceCurve(const std::vector<TComplexPermeabilityRow>& rows, const TImpedanceWinding& winding);

// |Z| at frequency fz by linear interpolation between the first pair of neighbouring rows (in row order)
// whose frequencies enclose fz, ends included; false (z untouched) when no pair does: fz outside the measured
// range, or fewer than two rows. A pair with equal frequencies gives 0.
bool ImpedanceAt(const std::vector<TComplexPermeabilityRow>& rows, const TImpedanceWinding& winding, double fz,
                 double& z);
