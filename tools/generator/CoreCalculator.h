#pragma once
// Core constants computed from the dimensions of a shape: the effective parameters by the rules of
// IEC 60205 (design/CoreGeometry.h, shared with the MAS import), the winding window of the coil former, the
// K-factors of the gapped AL value, the thermal resistance and the distortion factor.
#include "tools/generator/CoreShape.h"

#include <vector>

struct TWindingWindow {
    double An = 0;     // winding cross-section, mm²
    double Ln = 0;     // mean length of a turn, mm
    double Height = 0; // radial build of the winding (from the former's tube outwards), mm
    double Width = 0;  // axial winding width of the former, along the centre leg (COR_HWICKEL), mm: the length
                       // over which N/m turns of one layer lie side by side; An = Width · Height
};

struct TGapFactors {
    double K1 = 0, K2 = 0;  // AL = K1·s^K2, AL in nH, total gap s in mm
    double FittedFrom = 0, FittedTo = 0; // the gaps the fit holds for, mm
    double Deviation = 0;   // the largest relative deviation of the fit from the model over that range
};

class TCoreCalculator
{
public:
    // IecEffectiveParameters (design/CoreGeometry.h).
    static TEffectiveParameters Effective(const TCoreShape& shape);

    // Zero window for shapes without coil-former data.
    static TWindingWindow Window(const TCoreShape& shape);

    // Whether the shape is gapped in its centre leg, so that K-factors of the AL value apply.
    static bool HasGapFactors(const TCoreShape& shape);
    // AL(s) of the centre-leg gap with fringing: the ideal gapped core, gap reluctance s·(1 − 1/µ)/(µ0·Ae)
    // in series with the ferrite le/(µ0·µ·Ae), the gap's permeance multiplied by McLyman's fringing factor
    // F = 1 + s/√Ac·ln(2G/s) (Ac the gapped leg's face, G the window height; C. W. T. McLyman, Transformer
    // and Inductor Design Handbook, 3rd ed., 2004, ch. 8, "Fringing flux"). F ≥ 1 wherever s ≤ G, so the AL
    // is never below that of the ideal formula with the same µ. µ is that of QA1, the higher of the two
    // K-factor grades (QA1 2300, QA2 2200), so the fit also stays above the ideal AL of QA2.
    static double FringeFactor(const TCoreShape& shape, double gap);
    static double GappedAl(const TCoreShape& shape, const TEffectiveParameters& p, double gap);
    // K1 and K2: the power law closest to GappedAl over the widest range of gaps within 0.1 mm to
    // LargestFittedGap that it follows within FitTolerance (FittedFrom, FittedTo).
    static TGapFactors GapFactors(const TCoreShape& shape, const TEffectiveParameters& p);
    // The Chebyshev power-law fit of GappedAl over the gaps lo to hi, with its largest relative deviation.
    static TGapFactors FitPowerLaw(const TCoreShape& shape, const TEffectiveParameters& p, double lo, double hi);
    // The largest gap of the fit: 3.5 mm, or the window height where that is smaller (a centre-leg gap of a
    // set cannot exceed it).
    static double LargestFittedGap(const TCoreShape& shape);
    static constexpr double GapGradePermeability = 2300;
    static constexpr double MinValidGap = 0.1, MaxValidGap = 3.5; // mm, the valid gaps of the K-factors
    static constexpr double FitTolerance = 0.018; // the fit's largest deviation from the model, leaving room
                                                  // for the rounding of K1, K2 to four figures within 2 %

    // Rth = 65 K/W / √(Ve/cm³), the fit of published E-core figures.
    static double ThermalResistance(double ve);
    // Core distortion factor CDF = le·ln^1.5/(Ae²·An^1.5) [mm^-4.5]; no published source, see the source.
    static double DistortionFactor(const TEffectiveParameters& p, const TWindingWindow& w);

    // Rounds to three significant figures, as effective parameters are quoted.
    static double ThreeFigures(double value);
};
