#pragma once
// DC-bias design of a gapped inductor on the Langevin model of the ferrite: operating point, effective
// permeability, air gap, AL value, number of turns, the thickest wire whose turns fit the winding window, and the
// bias curve of the gapped core. Plain functions of their inputs: no widgets, no database (the measured µa(B)
// comes in as a function).
#include "compute/MagneticFormulas.h"
#include "design/CoreLossModels.h"
#include "design/CoreLossTable.h"
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

// Number of points of a bias curve: Langevin arguments x = 0.1, 0.2, … 10.0.
constexpr int DCBiasCurvePointCount = 100;

// Quantities of the curve's axes, as the items of the two axis choices.
enum TBiasXQuantity { bxHdc = 0, bxIdc = 1 };
enum TBiasYQuantity { byMurev = 0, byLrev = 1, byEnergy = 2, byRollOff = 3 };

struct TDCBiasInputs {
    double l = 0;      // required inductance [mH]
    double idc = 0;    // DC current [A]
    double dmurev = 0; // admissible drop of the reversible permeability [%]
    double ae = 0;     // effective cross-section [mm²]
    double le = 0;     // effective magnetic path length [mm]
    double mui = 0;    // initial permeability of the material
    double bs = 0;     // saturation flux density at the chosen temperature [mT]
    double mua0 = 0;   // amplitude permeability at B = 0
};

// Why no design can be made, in the order checked: Ae or le is 0 (the core's data are incomplete), no µa is
// measured at B = 0 (without it the energy balance has no finite term to meet), no inductance is asked for
// (L ≤ 0), the permitted drop of the reversible permeability is not above 0 % (no gap can keep µrev at 100 %
// of µe), or (found by the design itself) no operating point balances the energy over the material's range:
// more energy than the core can take.
enum class TDCBiasRefusal { None, InvalidCore, NoAmplitudePermeability, NoInductance, NoDrop, NoOperatingPoint };
TDCBiasRefusal DCBiasRefusal(const TDCBiasInputs& in);
// What the page and the calculator say for a refusal ("" for None).
QString DCBiasRefusalText(TDCBiasRefusal refusal);

struct TDCBiasDesign {
    // False when no design is made: the refusal says why (NoOperatingPoint), or the operating point gives no
    // usable slope (h · µi · 3L′(r) = 0, e.g. µi = 0). There is nothing to show.
    bool valid = false;
    TDCBiasRefusal refusal = TDCBiasRefusal::None;
    double r = 0;   // Langevin argument of the operating point
    double mue = 0; // effective permeability of the gapped core
    double s = 0;   // air gap [mm]; negative when the material cannot reach the drop with any gap
    double al = 0;  // AL value [nH]
    double n = 0;   // number of turns for the required inductance
};

// Operating point by SolveBiasOperatingPoint, then the design at that point.
TDCBiasDesign DesignDCBias(const TDCBiasInputs& in);
// The same design with the operating point from a solver tabulated for in's bs, mua0, mui and dmurev (the
// same grid point the scan finds, at a fraction of its cost: for many designs on one material).
TDCBiasDesign DesignDCBias(const TDCBiasInputs& in, const TBiasOperatingPointSolver& solver);

// The design at a given operating point r: with h = dµrev/100 and u = 3L′(r), the gapped core whose reversible
// permeability at r is (1 − h)·µe has 1/µe = 1/µi + (1 − h − u)/(h·µi·u); s = le·(1/µe − 1/µi),
// AL = µ0·µe·Ae/le and N = √(L/|AL|).
TDCBiasDesign DCBiasDesignAt(double r, double dmurev, double mui, double ae, double le, double l);
// The same with u = 3L′(r) already known (a point of the operating-point grid carries it).
TDCBiasDesign DCBiasDesignAtSlope(double r, double u, double dmurev, double mui, double ae, double le, double l);

// Index of the first wire (in the given order, thick to thin) of which `turns` turns fill less than the winding
// cross-section an [mm²]; turnsPerMm2 holds each wire's turns per mm² of winding area (0 = unknown, skipped).
// -1 when none fits.
int FirstWireForTurns(const QVector<double>& turnsPerMm2, double turns, double an);

// What the engineer designs to, beside the design itself: the inductance and the flux density at Idc, the
// current density in the chosen wire, and the air gap with fringe flux where K-factors are known.

// Current density above which a winding cooled by natural convection runs too hot: the upper end of the usual
// 4-5 A/mm² [A/mm²].
constexpr double DCBiasCurrentDensityLimit = 5.0;

// The checks are shown with three significant digits: L, Idc and the catalogue's Bs carry about three.
constexpr int DCBiasShownSignificantDigits = 3;
double DCBiasShownValue(double value);

struct TDCBiasCheckInputs {
    double idc = 0;                     // DC current [A]
    double ae = 0, le = 0, mui = 0;     // as TDCBiasInputs
    double bs = 0;                      // saturation flux density at the chosen temperature [mT]
    double turns = 0;                   // the number of turns as built (the shown N)
    double wireDiameter = 0;            // copper diameter of the chosen wire [mm]; 0: no wire chosen
    double k1 = 0, k2 = 0;              // the core's K-factors (AL = K1·s^K2, nH for s in mm)
    bool kFactorsApply = false;         // the K-factors hold for this core and material (KFactorMaterials)
    double kGapMin = 0.1, kGapMax = 3.5; // the gaps the K-factors are fitted over [mm] (KFactorGapRangeOf)
};

struct TDCBiasChecks {
    double lAtIdc = 0; // reversible inductance at Idc [mH]: AL·N²·µrev(r)/µe
    double bAtIdc = 0; // flux density at Idc [mT]: Bs·L(r) at the operating point
    double bs = 0;     // Bs at the temperature [mT], the limit of bAtIdc
    std::optional<double> j; // current density Idc/(π·d²/4) [A/mm²]; none without a wire
    // With fringe flux: the gap at which the K-factor AL equals the design's AL, the K-factor AL at the ideal
    // (no-fringing) gap, and the flux density a core gapped to the ideal gap would carry at Idc.
    std::optional<double> sFringe;     // [mm]
    std::optional<double> alAtIdealGap; // [nH]
    std::optional<double> bAtIdealGap;  // [mT]
    double kGapMin = 0.1, kGapMax = 3.5; // the K-factors' fitted gaps [mm], for the warning
};

// The checks of a valid design (design.valid). The flux density of a core gapped to the ideal gap follows
// from the larger, fringing AL with the gap in charge of the magnetic path: B = AL·N·Idc/Ae.
TDCBiasChecks CheckDCBiasDesign(const TDCBiasDesign& design, const TDCBiasCheckInputs& in);

// The warnings of the checks, in the order: current density above DCBiasCurrentDensityLimit, a core gapped to
// the ideal gap saturating, a gap with fringe flux outside the K-factors' fitted range [kGapMin, kGapMax]. Numbers
// with three significant digits.
QStringList DCBiasCheckWarnings(const TDCBiasChecks& checks);
// The note beside the gap: which gap the design's s is, and whether a gap with fringe flux is given.
QString DCBiasGapNote(const TDCBiasChecks& checks);

// The core loss of the inductor current's triangular ripple ΔI (peak to peak, rising for the share D of the
// period at f). The ripple's flux swing follows from the inductance at the operating point,
//   ΔB = L(Idc)·ΔI/(N·Ae)  (peak to peak),
// and its loss density is the iGSE of the triangle of duty D (Venkatachalam et al., IEEE COMPEL 2002) with the
// local Steinmetz exponents of the material's measured loss at B̂ = ΔB/2, f and T (TCoreLossTable's
// TOverTemperature with a duty, the choke advisor's loss), times the DC-bias factor where the material has one.
// Outside the measured B̂ or T the loss is refused with the advisor's reason, never extrapolated.
struct TDCBiasRippleInputs {
    double ripple = 0;  // ΔI peak to peak [A]; 0: no ripple loss
    double duty = 0.5;  // share of the period the current rises (0 < D < 1)
    double f = 0;       // switching frequency [kHz]
    double t = 25;      // temperature [°C]
    double lAtIdc = 0;  // reversible inductance at Idc [mH] (TDCBiasChecks::lAtIdc)
    double turns = 0;   // the number of turns as built
    double ae = 0;      // [mm²]
    double ve = 0;      // [mm³]
    double bAtIdc = 0;  // [mT]
    double bs = 0;      // Bs at the temperature [mT]
    double hdc = 0;     // DC field in the ferrite [A/m], for the DC-bias factor
    std::optional<TDcBiasFactor> biasFactor; // none: the catalogue's materials have none
};

struct TDCBiasRipple {
    bool given = false;  // ΔI > 0: there is a ripple to work out
    double deltaB = 0;   // ΔB peak to peak [mT]
    double bPeak = 0;    // B(Idc) + ΔB/2 [mT]
    double bs = 0;       // [mT]
    double factor = 1;   // the DC-bias factor applied
    std::optional<double> pv;    // [kW/m³], the DC-bias factor included
    std::optional<double> pCore; // Pv·Ve [W]
    QString refusal;     // why there is no loss (the inputs or the measured data), else empty
    QString note;        // the model used
};

TDCBiasRipple DCBiasRippleLoss(const TDCBiasRippleInputs& in, const TCoreLossTable& loss);
// The warning of a ripple whose peak B(Idc) + ΔB/2 reaches Bs; empty otherwise.
QString DCBiasRippleWarning(const TDCBiasRipple& ripple);

struct TDCBiasCurveInputs {
    double bs = 0;     // saturation flux density [mT]
    double mui = 0;    // initial permeability
    double ae = 0;     // [mm²]
    double le = 0;     // [mm]
    double alPlot = 0; // AL value of the curve [nH]
    double nPlot = 0;  // number of turns of the curve
    int xItem = bxIdc; // TBiasXQuantity; another value plots at x = 0
    int yItem = byLrev; // TBiasYQuantity; another value repeats the previous y
};

struct TDCBiasCurve {
    // False when the plot data give no effective permeability (AL = 0): no curve at all.
    bool drawn = false;
    QVector<QPointF> points;
};

// The bias curve: for x = 0.1 … 10 the flux density B = Bs·L(x), the DC field that the gapped core needs for it
// (from the measured µa at B), the current Idc = H·le/N, and the reversible permeability of the gapped core
// µrev = gapped(µi·3L′(x)). muaAt(B [mT]) returns the measured µa, 0 outside the measured range, which ends the
// curve. Points whose x or y is not a finite number (an N of 0 makes Idc infinite) are left out: a chart cannot
// show them.
TDCBiasCurve DCBiasCurve(const TDCBiasCurveInputs& in, const std::function<double(double)>& muaAt);

// Legend text of a bias curve, e.g. "µrev QA2 Al=250[nH]" (alText: the AL value as the plot field shows it).
QString DCBiasSeriesTitle(const QString& materialName, const QString& alText);
// Legend text of a bias curve on the chart: material, AL of the plot data and temperature, e.g.
// "QA2, AL = 250 nH, 100 °C".
QString DCBiasCurveTitle(const QString& materialName, const QString& alText, int temperature);
// Left-axis title and chart title for a y quantity; empty for an unknown item.
QString DCBiasLeftAxisTitle(int yItem);
// Bottom-axis title for an x quantity ("Idc [A]"); empty for an unknown item.
QString DCBiasBottomAxisTitle(int xItem);
QString DCBiasChartTitle(int yItem);
