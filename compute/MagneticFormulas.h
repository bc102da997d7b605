#pragma once
#include <cstdint>
#include <optional>
#include <vector>
// Magnetic design formulas. Stateless, no Qt, no allocation. Units are the program's engineering units
// (lengths mm, areas mm², volumes mm³, AL nH, inductance mH, frequency kHz, flux density mT); formulas that
// need SI units convert inside. Degenerate inputs give the documented fallback value (mostly 0) instead of an
// error; the calling tab decides what to show.

// A measured point for straight-line interpolation.
struct InterpolationPoint {
    double x;
    double y;
};

// a / b with ok = true; 0 with ok = false when b is exactly 0.
double SafeDivide(double a, double b, bool& ok);

// Air gap s [mm] of a gapped core without fringe flux, from le [mm], Ae [mm²], AL [nH] and µi.
// 0 when Ae = 0, AL = 0 or µi = 1.
double AirGapFromAl(double le, double ae, double al, double mui);

// AL [nH] of a core with air gap s [mm] (no fringe flux). 0 when µi, le or Ae is 0.
double AlFromAirGap(double le, double ae, double s, double mui);

// Effective permeability of a gapped core; only the ratio s/le enters. µi when s or le is 0; 0 when µi is 0.
double EffectivePermeability(double mui, double s, double le);

// Power law of an E-core's AL value over its air gap including fringe flux: AL = K1 · s^K2 (AL nH, s mm).
// Both give 0 when a factor or the given quantity is 0.
double AirGapFromKFactors(double al, double k1, double k2);
double AlFromKFactors(double s, double k1, double k2);

// µe = AL · le / (µ0 · Ae) for AL [nH], le [mm], Ae [mm²]. 0 when one of them is 0.
double PermeabilityFromAl(double al, double le, double ae);

// y on the straight line through p1 and p2 at x (extrapolates outside); 0 when p1.x = p2.x.
double InterpolateLinear(const InterpolationPoint& p1, const InterpolationPoint& p2, double x);

// Langevin function L(x) = coth(x) − 1/x; 1 above x = 304 (−1 below −304), 0 at x = 0.
double Langevin(double x);
// Normalised slope 3 · L′(x) = 3 · (1/x² − 1/sinh²(x)); tends to 1 at x = 0.
double LangevinDerivative(double x);
// b · L(x) and b · 3 · L′(x).
double ScaledLangevin(double x, double b);
double ScaledLangevinDerivative(double x, double b);

// Normalised field r ∈ [0.1, 10] of the operating point of a gapped core under DC bias on the Langevin model.
// bs: saturation flux density [mT], mua0: amplitude permeability at zero flux density, l: inductance [mH],
// mui: initial permeability, ve: effective volume [mm³], idc: DC current [A], dmurev: admissible drop of the
// reversible permeability [%]. Scans r = 0.1, 0.101, … (9901 points) for the residue of the energy balance and
// returns the point of smallest residue among those next to a sign change of it (a root); of equal residues the
// smaller r wins. No value when the residue does not change sign in the range: no operating point balances the
// energy (more than the core can take), and the boundary of the scan would be no design.
std::optional<double> SolveBiasOperatingPoint(double bs, double mua0, double l, double mui, double ve, double idc,
                                              double dmurev);

// A point of the operating-point grid with the Langevin terms there, L(r) and 3L′(r), as worked out once for
// the whole grid (the same values Langevin and LangevinDerivative give at r).
struct TBiasPoint {
    double r = 0;
    double langevin = 0; // L(r)
    double slope = 0;    // 3L′(r)
};

struct TBiasGrid;

// Where the last search of a TBiasOperatingPointSolver found its crossings (grid indices; SIZE_MAX: none yet).
// Cores taken in order of volume cross at neighbouring grid points, so the next search starts there and widens
// its bracket by doubling steps instead of bisecting the whole grid; the crossing found is the same.
struct TBiasSolveHint {
    size_t rising = SIZE_MAX;
    size_t falling = SIZE_MAX;
};

// The same operating point for many cores of one material: the two sides of the energy balance are tabulated
// once over the scan's grid, and each core's point is found by bisection on their ratio where it rises strictly
// along r (from r = 0.1 for the materials of the catalogue) and, before that, where it falls strictly, with the
// scan's rule on the neighbouring grid points; a stretch that does neither is walked point by point. Gives the
// point SolveBiasOperatingPoint gives.
class TBiasOperatingPointSolver
{
public:
    TBiasOperatingPointSolver(double bs, double mua0, double mui, double dmurev);
    std::optional<double> Solve(double l, double ve, double idc) const;
    // The same point with its Langevin terms, which spares the caller computing them again.
    std::optional<TBiasPoint> SolvePoint(double l, double ve, double idc, TBiasSolveHint* hint = nullptr) const;

private:
    std::optional<TBiasPoint> PointAt(std::optional<size_t> index) const;
    // The two sides of the balance at grid point i, worked out when needed (a few arithmetic operations on the
    // shared grid's L and L′): a table of them per material would take 237 kB, and the advisor holds a solver
    // for every material of the catalogue at once.
    double Bb(size_t i) const;
    double C(size_t i) const;
    double Ratio(size_t i) const;
    // The first index in [from, to) where `before` fails on the ratio (which holds on a leading part only):
    // bisection on every CoarseStep-th ratio, kept, then on the ratios between, worked out.
    template <typename TBefore> size_t FirstRatioIndex(size_t from, size_t to, const TBefore& before) const;
    // The same index, searched outwards from `near` (the last one found); `near` becomes the index found.
    template <typename TBefore>
    size_t FirstRatioIndexNear(size_t from, size_t to, const TBefore& before, size_t& near) const;
    static constexpr size_t CoarseStep = 64;
    std::vector<double> FCoarse; // the ratio at 0, CoarseStep, 2·CoarseStep, …
    double FH;
    double FBsT, FMua0, FMui;
    const TBiasGrid* FGrid; // the grid shared by every table
    size_t FRisingFrom = 0; // the ratio rises strictly from this grid index to the end
    bool FPrefixUsable = false; // before it: every c > 0 and every ratio finite,
    bool FPrefixFalls = false;  // the ratio falls strictly,
    double FPrefixMin = 0;      // and the ratio's bounds
    double FPrefixMax = 0;
};

// Effective permeability of a gapped core (Ae mm², le mm, AL nH) once the ferrite's permeability has moved
// from µi to µ: 1/µgap = 1/µ + 1/µe − 1/µi. µi when le = 0; 0 when µi = 0.
double GappedReversiblePermeability(double mu, double ae, double le, double mui, double al);

// L [mH] of N turns on a core with AL [nH].
double InductanceFromAl(double al, double n);

// Annealed copper after IEC 60028: 1/58 Ω·mm²/m at 20 °C, temperature coefficient 0.00393 /K at 20 °C.
inline constexpr double IecCopperResistivity20 = 1.0 / 58.0 * 1e-6; // [Ω·m]
inline constexpr double IecCopperTemperatureCoefficient = 0.00393;  // [1/K]

// Resistivity [Ω·m] of annealed copper at t [°C]: ρ(t) = ρ20 · (1 + α20 · (t − 20)) (IEC 60028).
double CopperResistivityAt(double t);
// The copper temperature [°C] of the resistivity rho [Ω·m]: the inverse of CopperResistivityAt. The constants
// record's 1.77935·10⁻⁸ Ω·m is copper at 28.15 °C.
double CopperTemperatureOf(double rho);

// Skin depth δ [mm] of copper at f [kHz]; 0 when f is not above 0.
double SkinDepth(double f);
// Skin depth δ = √(ρ/(π·f·µ0)) [mm] of a conductor of resistivity rho [Ω·m] at f [kHz]; 0 when f is not above 0.
double SkinDepth(double f, double rho);

// Dowell's Rac/Rdc of a winding of m layers of copper sheet (foil) d [mm] thick that fills the winding width, at
// f [kHz]; 1 for direct current (f ≤ 0).
double DowellResistanceFactor(double d, double f, double m);
// Its two terms, which depend on Δ = d/δ only: Rac/Rdc = F + (m² − 1)·G/3 (skin effect F, proximity effect G).
struct TDowellTerms {
    double f = 1.0;
    double g = 0.0;
    double Factor(double m) const { return f + (m * m - 1.0) * g / 3.0; }
};
TDowellTerms DowellTerms(double d, double f);
// The same terms for a given Δ (layer thickness over skin depth, porosity included).
TDowellTerms DowellTermsOfDelta(double delta);

// Dowell's model of round wire (P. L. Dowell, "Effects of eddy currents in transformer windings", Proc. IEE
// 113(8), 1966): a round conductor of diameter d is replaced by the square conductor of the same copper area,
// side a = (√π/2)·d, and a layer of Nl such squares over the winding width b by a sheet of thickness a whose
// conductivity is scaled by the layer porosity η = Nl·a/b (the share of the width that holds copper). The
// sheet form then holds with
//   Δ = √η · a/δ,   Rac/Rdc = Δ·[(sinh 2Δ + sin 2Δ)/(cosh 2Δ − cos 2Δ) + 2(m² − 1)/3 · (sinh Δ − sin Δ)/(cosh Δ + cos Δ)]
// and Rdc the DC resistance of the round wire (same copper area).
// The porosity η of Nl turns per layer of diameter d [mm] over the winding width b [mm]; 0 when b ≤ 0.
double RoundWirePorosity(double d, double turnsPerLayer, double width);
// Rac/Rdc of m layers of Nl = turnsPerLayer round wires of diameter d [mm] over the width b [mm] at f [kHz],
// for copper of resistivity rho [Ω·m]; 1 for direct current (f ≤ 0) and for a layer without turns.
double DowellRoundWireFactor(double d, double f, double m, double turnsPerLayer, double width, double rho);
// Its terms (for m layers: Factor(m)).
TDowellTerms DowellRoundWireTerms(double d, double f, double turnsPerLayer, double width, double rho);

// √(a² + b²).
double Hypotenuse(double a, double b);

// 2π · f · µ0 · |µ′ − jµ″|; times N² · Ae / le gives the impedance of a winding.
double ImpedanceFromPermeability(double muReal, double muImag, double f);
