#pragma once
// Core constants computed from the dimensions of a shape: the effective parameters by the rules of
// IEC 60205 (C1 = Σ l/A, C2 = Σ l/A², le = C1²/C2, Ae = C1/C2, Ve = le·Ae, mean dimensions, corners as the
// mean circular path between the centres of the adjacent sections with the mean of their areas), the
// winding window of the coil former, the K-factors of the gapped AL value, the thermal resistance and the
// distortion factor.
#include "tools/generator/CoreShape.h"

#include <vector>

struct TPathSegment {
    double Length = 0; // mm
    double Area = 0;   // mm²
};

struct TEffectiveParameters {
    double C1 = 0, C2 = 0; // mm⁻¹, mm⁻³
    double Le = 0, Ae = 0, Ve = 0, Amin = 0;
};

struct TWindingWindow {
    double An = 0;     // winding cross-section, mm²
    double Ln = 0;     // mean length of a turn, mm
    double Height = 0; // radial build of the winding (from the former's tube outwards), mm
    double Width = 0;  // axial winding width of the former, along the centre leg (COR_HWICKEL), mm: the length
                       // over which N/m turns of one layer lie side by side; An = Width · Height
};

struct TGapFactors {
    double K1 = 0, K2 = 0; // AL = K1·s^K2, AL in nH, total gap s in mm
};

class TCoreCalculator
{
public:
    static TEffectiveParameters Effective(const TCoreShape& shape);
    static TEffectiveParameters FromSegments(const std::vector<TPathSegment>& segments, double amin);
    // The area and the mean radius of the two outer legs of an RM core (legs between the window circle,
    // the chamfered outline and the wire slots).
    static void RmLegs(const TCoreShape& shape, double* area, double* meanRadius);

    // Zero window for shapes without coil-former data.
    static TWindingWindow Window(const TCoreShape& shape);

    // Whether the shape is gapped in its centre leg, so that K-factors of the AL value apply.
    static bool HasGapFactors(const TCoreShape& shape);
    // AL(s) of the centre-leg gap with fringing: the gap's reluctance s/(µ0·Ac·F) with the fringe factor
    // F = 1 + s/√Ac·ln(2G/s) (G window height), in series with the ferrite path le/(µ0·µi·Ae); µi is that of
    // the K-factor grades QA1 and QA2, plus a residual gap of 12 µm between the ground faces. K1 and K2 are
    // the power-law fit over the valid gaps 0.1 … 3.5 mm.
    static TGapFactors GapFactors(const TCoreShape& shape, const TEffectiveParameters& p);
    static double GappedAl(const TCoreShape& shape, const TEffectiveParameters& p, double gap);
    static constexpr double GapGradePermeability = 2250;
    static constexpr double ResidualGap = 0.012; // mm

    // Rth = 65 K/W / √(Ve/cm³), the fit of published E-core figures.
    static double ThermalResistance(double ve);
    // Core distortion factor CDF = le·ln^1.5/(Ae²·An^1.5) [mm^-4.5]; no published source, see the source.
    static double DistortionFactor(const TEffectiveParameters& p, const TWindingWindow& w);

    // Rounds to three significant figures, as effective parameters are quoted.
    static double ThreeFigures(double value);
};
