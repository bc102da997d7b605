#include "compute/MagneticFormulas.h"
#include "compute/CvnConstants.h"
#include <cmath>

namespace {

constexpr double Mu0 = CvnConstants.Mu0;
// Written-out multiples of π, as the catalogue's reference calculations use them.
constexpr double FourPi = 12.566370614359172;
constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;

// Beyond this |x| the Langevin functions have reached their limits to double precision, and e^x would
// approach the overflow range.
constexpr double LangevinSaturation = 304.0;
// Below this |x|, coth(x) − 1/x and 1/x² − 1/sinh²(x) lose their digits to cancellation; the Taylor series
// is exact to double precision there. The bias scan starts at exactly this value and uses the closed form.
constexpr double LangevinSeriesLimit = 0.1;

// L(x) = x/3 − x³/45 + 2x⁵/945 − x⁷/4725 + 2x⁹/93555 − 1382x¹¹/638512875 + …
double LangevinSeries(double x)
{
    const double x2 = x * x;
    return x * (1.0 / 3.0 +
                x2 * (-1.0 / 45.0 +
                      x2 * (2.0 / 945.0 +
                            x2 * (-1.0 / 4725.0 + x2 * (2.0 / 93555.0 + x2 * (-1382.0 / 638512875.0))))));
}

// 3·L′(x) = 1 − x²/5 + 2x⁴/63 − x⁶/225 + 2x⁸/3465 − 1382x¹⁰/19348875 + 4x¹²/467775 − …
double LangevinDerivativeSeries(double x)
{
    const double x2 = x * x;
    return 1.0 +
           x2 * (-1.0 / 5.0 +
                 x2 * (2.0 / 63.0 +
                       x2 * (-1.0 / 225.0 +
                             x2 * (2.0 / 3465.0 + x2 * (-1382.0 / 19348875.0 + x2 * (4.0 / 467775.0))))));
}

// sinh(a) − sin(a) = 2 · (a³/3! + a⁷/7! + a¹¹/11! + …), free of cancellation for 0 ≤ a < 1.
double SinhMinusSinSeries(double a)
{
    const double a4 = a * a * a * a;
    double term = a * a * a / 6.0;
    double sum = term;
    for (int k = 1; k <= 4; ++k) {
        term *= a4 / ((4.0 * k) * (4.0 * k + 1.0) * (4.0 * k + 2.0) * (4.0 * k + 3.0));
        sum += term;
    }
    return 2.0 * sum;
}

} // namespace

double SafeDivide(double a, double b, bool& ok)
{
    if (b == 0.0) {
        ok = false;
        return 0.0;
    }
    ok = true;
    return a / b;
}

double AirGapFromAl(double le, double ae, double al, double mui)
{
    const double leM = le / 1000.0;
    const double aeM = ae / 1e6;
    const double alH = al / 1e9;
    bool ok = false;
    // µe of the gapped core from its AL value
    const double mue = SafeDivide(alH * leM, aeM * Mu0, ok);
    if (!ok)
        return 0.0;
    // s/le = (µi − µe) / ((µi − 1) · µe)
    const double ratio = SafeDivide(mui - mue, (mui - 1.0) * mue, ok);
    if (!ok)
        return 0.0;
    return leM * 1000.0 * ratio;
}

double AlFromAirGap(double le, double ae, double s, double mui)
{
    if (mui == 0.0 || le == 0.0 || ae == 0.0)
        return 0.0;
    const double leM = le / 1000.0;
    const double aeM = ae / 1e6;
    const double sM = s / 1000.0;
    bool ok = false;
    const double mue = SafeDivide(1.0, (sM / leM) * (1.0 - 1.0 / mui) + 1.0 / mui, ok);
    if (!ok)
        return 0.0;
    return Mu0 * mue * aeM / leM * 1e9;
}

double EffectivePermeability(double mui, double s, double le)
{
    if (le == 0.0 || s == 0.0)
        return mui;
    if (mui == 0.0)
        return 0.0;
    const double ratio = s / le;
    return 1.0 / ((1.0 - ratio) / mui + ratio);
}

double AirGapFromKFactors(double al, double k1, double k2)
{
    if (k1 == 0.0 || k2 == 0.0 || al == 0.0)
        return 0.0;
    // A negative base with a fractional exponent gives NaN, which the caller shows like any result.
    return std::pow(al / k1, 1.0 / k2);
}

double AlFromKFactors(double s, double k1, double k2)
{
    if (k1 == 0.0 || k2 == 0.0 || s == 0.0)
        return 0.0;
    return k1 * std::pow(s, k2);
}

double PermeabilityFromAl(double al, double le, double ae)
{
    if (al == 0.0 || le == 0.0 || ae == 0.0)
        return 0.0;
    // AL·le/(µ0·Ae) with nH, mm and mm² folded into the factor 10 (4π·10⁻⁷ → 4π, 10⁻⁹·10⁻³/10⁻⁶ · 10⁷ = 10).
    return al * le / (ae * FourPi) * 10.0;
}

double InterpolateLinear(const InterpolationPoint& p1, const InterpolationPoint& p2, double x)
{
    if (p1.x == p2.x)
        return 0.0;
    return p1.y + (p2.y - p1.y) / (p2.x - p1.x) * (x - p1.x);
}

double Langevin(double x)
{
    if (x > LangevinSaturation)
        return 1.0;
    if (x < -LangevinSaturation)
        return -1.0;
    if (std::fabs(x) < LangevinSeriesLimit)
        return LangevinSeries(x);
    const double e = std::exp(x);
    return (e + 1.0 / e) / (e - 1.0 / e) - 1.0 / x;
}

double LangevinDerivative(double x)
{
    const double ax = std::fabs(x);
    if (ax > LangevinSaturation)
        return 3.0 / x / x; // 1/sinh²(x) is below 1e-260 here; dividing twice keeps x² from overflowing
    if (ax < LangevinSeriesLimit)
        return LangevinDerivativeSeries(x);
    const double e = std::exp(x);
    const double sh = (e - 1.0 / e) / 2.0; // e⁻ˣ as 1/eˣ: one exponential instead of two
    return 3.0 * (1.0 / (x * x) - 1.0 / (sh * sh));
}

double ScaledLangevin(double x, double b)
{
    return b * Langevin(x);
}

double ScaledLangevinDerivative(double x, double b)
{
    return b * LangevinDerivative(x);
}

std::optional<double> SolveBiasOperatingPoint(double bs, double mua0, double l, double mui, double ve, double idc,
                                              double dmurev)
{
    const double h = dmurev * 0.01;
    const double bsT = bs / 1000.0;
    const double lH = l * 0.001;
    const double veM = ve * 1e-9;
    // Energy balance of the gapped core at normalised field r: the flux-density side A and the inductance
    // side C meet at the operating point, v(r) = A − C = 0.
    const double currentTerm = lH * (1.0 - h) * idc * idc / (Mu0 * veM);

    // Smallest |v| among the points next to a sign change of v. Near r = 0.1 both sides are small, so |v|
    // there can undercut the grid points beside a steep root further up; the operating point is the root.
    bool havePrevious = false;
    double rootR = 0.1;
    double rootResidue = 0.0;
    bool haveRoot = false;
    double previousR = 0.0;
    double previousV = 0.0;
    // Strictly smaller replaces, so of equal residues the smaller r stays; a NaN never displaces a number.
    const auto keep = [](double r, double residue, double& keptR, double& keptResidue, bool& kept) {
        if (!kept || residue < keptResidue || (std::isnan(keptResidue) && !std::isnan(residue))) {
            keptR = r;
            keptResidue = residue;
            kept = true;
        }
    };
    // Running sum on purpose: it fixes the scan at 9901 points, the last one just below 10.
    for (double r = 0.1; r <= 10.0; r += 0.001) {
        const double lg = Langevin(r);
        const double d = LangevinDerivative(r);
        const double t = (1.0 - h - d) / (h * mui * d);
        const double b = bsT * lg / Mu0 * (1.0 / mua0 + t);
        const double v = b * b - currentTerm * (1.0 / (mui * d) + t);
        const double residue = std::fabs(v);
        const bool signChange = havePrevious && ((previousV < 0.0 && v > 0.0) || (previousV > 0.0 && v < 0.0));
        if (signChange)
            keep(previousR, std::fabs(previousV), rootR, rootResidue, haveRoot);
        if (signChange || v == 0.0)
            keep(r, residue, rootR, rootResidue, haveRoot);
        havePrevious = true;
        previousR = r;
        previousV = v;
    }
    if (!haveRoot)
        return std::nullopt;
    return rootR;
}

double GappedReversiblePermeability(double mu, double ae, double le, double mui, double al)
{
    if (le == 0.0)
        return mui;
    if (mui == 0.0)
        return 0.0;
    // µ0·Ae·10⁶/(le·AL) is 1/µe of the gapped core for Ae mm², le mm, AL nH.
    return 1.0 / (1.0 / mu + Mu0 * ae * 1e6 / (le * al) - 1.0 / mui);
}

double InductanceFromAl(double al, double n)
{
    return al / 1e6 * (n * n);
}

double SkinDepth(double f)
{
    if (!(f > 0.0))
        return 0.0;
    // δ = √(ρ / (µ0 · π · f)) with f in Hz, result in mm.
    return std::sqrt(CvnConstants.CopperResistivity / (Mu0 * Pi * f * 1000.0)) * 1000.0;
}

double DowellResistanceFactor(double d, double f, double m)
{
    if (!(f > 0.0))
        return 1.0; // direct current: the whole cross-section carries it
    const double delta = d / SkinDepth(f);
    // F and G are even in Δ, so the sign of d does not matter.
    const double a = std::fabs(delta);
    // Dowell: Rac/Rdc = F + (m² − 1)·G/3 with
    //   F = Δ · (sinh 2Δ + sin 2Δ) / (cosh 2Δ − cos 2Δ),   G = 2Δ · (sinh Δ − sin Δ) / (cosh Δ + cos Δ).
    // Each range uses the form that neither cancels nor overflows.
    double fTerm;
    double gTerm;
    if (a < 1e-3) {
        // Thin wire: F = 1 + 4Δ⁴/45 − …, G = Δ⁴/3 − 17Δ⁸/1260 + …
        const double a4 = a * a * a * a;
        fTerm = 1.0 + 4.0 * a4 / 45.0;
        gTerm = a4 / 3.0 - 17.0 * a4 * a4 / 1260.0;
    } else if (a < 1.0) {
        // cosh 2Δ − cos 2Δ = 2 (sinh²Δ + sin²Δ)
        const double sh = std::sinh(a);
        const double sn = std::sin(a);
        fTerm = a * (std::sinh(2.0 * a) + std::sin(2.0 * a)) / (2.0 * (sh * sh + sn * sn));
        gTerm = 2.0 * a * SinhMinusSinSeries(a) / (std::cosh(a) + std::cos(a));
    } else {
        // Numerators and denominators divided by e^{2Δ} (F) and e^{Δ} (G): e^{800} would overflow.
        const double e1 = std::exp(-a);
        const double e2 = e1 * e1;
        const double e4 = e2 * e2;
        fTerm = a * (1.0 - e4 + 2.0 * std::sin(2.0 * a) * e2) / (1.0 + e4 - 2.0 * std::cos(2.0 * a) * e2);
        gTerm = 2.0 * a * (1.0 - e2 - 2.0 * std::sin(a) * e1) / (1.0 + e2 + 2.0 * std::cos(a) * e1);
    }
    return fTerm + (m * m - 1.0) * gTerm / 3.0;
}

double Hypotenuse(double a, double b)
{
    return std::hypot(a, b);
}

double ImpedanceFromPermeability(double muReal, double muImag, double f)
{
    return f * TwoPi * Mu0 * Hypotenuse(muReal, muImag);
}
