#include "compute/MagneticFormulas.h"
#include "compute/CvnConstants.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double Mu0 = CvnConstants.Mu0;
// Written-out multiples of π, as the catalogue's reference calculations use them.
constexpr double FourPi = 12.566370614359172;
constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;
constexpr double SqrtPi = 1.7724538509055160273; // √π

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

// The scan's grid r = 0.1, 0.101, … with L(r) and 3L′(r), worked out once: they do not depend on the core or
// the material. Running sum on purpose: it fixes the grid at 9901 points, the last one just below 10.
struct TBiasGrid {
    std::vector<double> r, lg, d;
};

namespace {

// The two sides of the energy balance at normalised field r: the residue is v = bb − currentTerm · c, with
// bb the squared flux-density side and c the factor of the inductance side. c = (1 − 3L′)/(h·µi·3L′) is
// positive for r > 0.
struct TBiasBalance {
    double bb;
    double c;
};

// The first index in [from, to) whose value no longer satisfies `before`, which holds on a leading part of
// the range only (a bisection without branches: the processor cannot guess its steps).
template <typename TValue, typename TBefore>
size_t FirstIndex(const TValue& value, size_t from, size_t to, const TBefore& before)
{
    if (from >= to)
        return from;
    size_t base = from;
    for (size_t length = to - from; length > 1;) {
        const size_t half = length / 2;
        base = before(value(base + half)) ? base + half : base;
        length -= half;
    }
    return base + (before(value(base)) ? 1 : 0);
}

const TBiasGrid& BiasGrid()
{
    static const TBiasGrid grid = [] {
        TBiasGrid g;
        for (double r = 0.1; r <= 10.0; r += 0.001) {
            g.r.push_back(r);
            g.lg.push_back(Langevin(r));
            g.d.push_back(LangevinDerivative(r));
        }
        return g;
    }();
    return grid;
}

TBiasBalance BiasBalance(double lg, double d, double h, double bsT, double mua0, double mui)
{
    const double t = (1.0 - h - d) / (h * mui * d);
    const double b = bsT * lg / Mu0 * (1.0 / mua0 + t);
    return {b * b, 1.0 / (mui * d) + t};
}

double BiasCurrentTerm(double l, double ve, double idc, double h)
{
    const double lH = l * 0.001;
    const double veM = ve * 1e-9;
    return lH * (1.0 - h) * idc * idc / (Mu0 * veM);
}

// Keeps the operating point while the residue is walked along the grid: of the points next to a sign change
// of v (and points where v is 0) the one of smallest |v|. Near r = 0.1 both sides are small, so |v| there can
// undercut the grid points beside a steep root further up; the operating point is the root. Strictly smaller
// replaces, so of equal residues the smaller r stays; a NaN never displaces a number. Points are grid indices.
class TBiasRootKeeper
{
public:
    void Add(size_t i, double v)
    {
        const bool signChange = FHavePrevious && ((FPreviousV < 0.0 && v > 0.0) || (FPreviousV > 0.0 && v < 0.0));
        if (signChange)
            Keep(FPrevious, std::fabs(FPreviousV));
        if (signChange || v == 0.0)
            Keep(i, std::fabs(v));
        FHavePrevious = true;
        FPrevious = i;
        FPreviousV = v;
    }
    // The next point does not neighbour the last one.
    void Break() { FHavePrevious = false; }
    std::optional<size_t> Root() const { return FHaveRoot ? std::optional<size_t>(FRoot) : std::nullopt; }

private:
    void Keep(size_t i, double residue)
    {
        if (!FHaveRoot || residue < FRootResidue || (std::isnan(FRootResidue) && !std::isnan(residue))) {
            FRoot = i;
            FRootResidue = residue;
            FHaveRoot = true;
        }
    }
    bool FHavePrevious = false;
    size_t FPrevious = 0;
    double FPreviousV = 0.0;
    bool FHaveRoot = false;
    size_t FRoot = 0;
    double FRootResidue = 0.0;
};

} // namespace

std::optional<double> SolveBiasOperatingPoint(double bs, double mua0, double l, double mui, double ve, double idc,
                                              double dmurev)
{
    const double h = dmurev * 0.01;
    const double bsT = bs / 1000.0;
    const double currentTerm = BiasCurrentTerm(l, ve, idc, h);
    TBiasRootKeeper keeper;
    const TBiasGrid& grid = BiasGrid();
    for (size_t i = 0; i < grid.r.size(); ++i) {
        const TBiasBalance side = BiasBalance(grid.lg[i], grid.d[i], h, bsT, mua0, mui);
        keeper.Add(i, side.bb - currentTerm * side.c);
    }
    const std::optional<size_t> root = keeper.Root();
    return root ? std::optional<double>(grid.r[*root]) : std::nullopt;
}

TBiasOperatingPointSolver::TBiasOperatingPointSolver(double bs, double mua0, double mui, double dmurev)
    : FH(dmurev * 0.01), FBsT(bs / 1000.0), FMua0(mua0), FMui(mui)
{
    const TBiasGrid& grid = BiasGrid();
    FGrid = &grid;
    // Where c > 0 the residue has the sign of bb/c − currentTerm, and a ratio that rises strictly along the grid
    // crosses any current term at most once. It does so from r = 0.1 when µa(0) = µi; with µa(0) > µi the
    // flux side first falls to 0, and the stretch before the rising one is bisected too where it falls strictly.
    const size_t n = FGrid->r.size();
    FRisingFrom = n;
    double above = 0; // the ratio at FRisingFrom
    for (size_t i = n; i-- > 0;) {
        const double c = C(i);
        const double ratio = Bb(i) / c;
        const bool usable = c > 0.0 && std::isfinite(ratio);
        if (!usable || (i + 1 < n && !(ratio < above)))
            break;
        FRisingFrom = i;
        above = ratio;
    }
    // Over the stretch before, the ratio's range (a current term outside it changes no sign there) and whether
    // it falls strictly.
    FPrefixUsable = true;
    FPrefixFalls = true;
    double previous = 0;
    for (size_t i = 0; i < FRisingFrom && i < n; ++i) {
        const double c = C(i);
        const double ratio = Bb(i) / c;
        if (!(c > 0.0) || !std::isfinite(ratio)) {
            FPrefixUsable = false;
            FPrefixFalls = false;
            break;
        }
        FPrefixFalls = FPrefixFalls && (i == 0 || ratio < previous);
        FPrefixMin = i == 0 ? ratio : std::min(FPrefixMin, ratio);
        FPrefixMax = i == 0 ? ratio : std::max(FPrefixMax, ratio);
        previous = ratio;
    }
    for (size_t i = 0; i < n; i += CoarseStep)
        FCoarse.push_back(Ratio(i));
}

double TBiasOperatingPointSolver::Bb(size_t i) const
{
    return BiasBalance(FGrid->lg[i], FGrid->d[i], FH, FBsT, FMua0, FMui).bb;
}

template <typename TBefore>
size_t TBiasOperatingPointSolver::FirstRatioIndex(size_t from, size_t to, const TBefore& before) const
{
    if (from >= to)
        return from;
    const size_t kFrom = (from + CoarseStep - 1) / CoarseStep, kTo = (to - 1) / CoarseStep + 1;
    if (kFrom >= kTo)
        return FirstIndex([this](size_t i) { return Ratio(i); }, from, to, before);
    const size_t k = FirstIndex([this](size_t j) { return FCoarse[j]; }, kFrom, kTo, before);
    const size_t lo = k == kFrom ? from : (k - 1) * CoarseStep + 1;
    const size_t hi = k == kTo ? to : k * CoarseStep;
    return FirstIndex([this](size_t i) { return Ratio(i); }, lo, hi, before);
}

template <typename TBefore>
size_t TBiasOperatingPointSolver::FirstRatioIndexNear(size_t from, size_t to, const TBefore& before,
                                                     size_t& near) const
{
    if (near < from || near > to) {
        near = FirstRatioIndex(from, to, before);
        return near;
    }
    // `before` holds on [from, k) and fails on [k, to): k lies above near when it holds at near, else at or
    // below it. The bracket doubles away from near until `before` changes, then is bisected.
    const auto ratio = [this](size_t i) { return Ratio(i); };
    size_t lo = from, hi = to;
    if (near < to && before(Ratio(near))) {
        lo = near + 1;
        for (size_t step = 1;; step *= 2) {
            if (to - near <= step)
                break;
            const size_t probe = near + step;
            if (!before(Ratio(probe))) {
                hi = probe;
                break;
            }
            lo = probe + 1;
        }
    } else {
        hi = near;
        for (size_t step = 1;; step *= 2) {
            if (near - from < step)
                break;
            const size_t probe = near - step;
            if (before(Ratio(probe))) {
                lo = probe + 1;
                break;
            }
            hi = probe;
        }
    }
    near = FirstIndex(ratio, lo, hi, before);
    return near;
}

double TBiasOperatingPointSolver::Ratio(size_t i) const
{
    const TBiasBalance side = BiasBalance(FGrid->lg[i], FGrid->d[i], FH, FBsT, FMua0, FMui);
    return side.bb / side.c;
}

double TBiasOperatingPointSolver::C(size_t i) const
{
    return BiasBalance(FGrid->lg[i], FGrid->d[i], FH, FBsT, FMua0, FMui).c;
}

std::optional<double> TBiasOperatingPointSolver::Solve(double l, double ve, double idc) const
{
    const std::optional<TBiasPoint> point = SolvePoint(l, ve, idc);
    return point ? std::optional<double>(point->r) : std::nullopt;
}

std::optional<TBiasPoint> TBiasOperatingPointSolver::SolvePoint(double l, double ve, double idc,
                                                                TBiasSolveHint* hint) const
{
    const double currentTerm = BiasCurrentTerm(l, ve, idc, FH);
    TBiasRootKeeper keeper;
    const auto walk = [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i)
        {
            const TBiasBalance side = BiasBalance(FGrid->lg[i], FGrid->d[i], FH, FBsT, FMua0, FMui);
            keeper.Add(i, side.bb - currentTerm * side.c);
        }
    };
    const size_t n = FGrid->r.size();
    const size_t m = FRisingFrom;
    if (m >= n) {
        walk(0, n);
        return PointAt(keeper.Root());
    }
    // The residue changes sign only where the ratio crosses the current term: on the rising stretch once, found
    // by bisection; on a falling stretch before it once, likewise; at the turn between them (m − 1, m); and
    // anywhere on a stretch before that neither rises nor falls, which is walked whole. Around each crossing a
    // few grid points are walked as the scan walks them, so rounding at the crossing picks the same point.
    constexpr size_t Margin = 3;
    const auto around = [&](size_t k, size_t from, size_t to) {
        return std::pair<size_t, size_t>(std::max(from, k > Margin ? k - Margin : 0), std::min(to, k + Margin));
    };
    std::pair<size_t, size_t> windows[3];
    size_t count = 0;
    if (m > 0) {
        // Outside the ratios of the stretch before, the residue keeps one sign there.
        constexpr double Clear = 1e-9;
        const bool quiet = FPrefixUsable &&
                           (currentTerm < FPrefixMin * (1.0 - Clear) || currentTerm > FPrefixMax * (1.0 + Clear));
        const auto aboveTerm = [currentTerm](double x) { return x >= currentTerm; };
        if (!quiet)
            windows[count++] = FPrefixFalls ? around(hint ? FirstRatioIndexNear(0, m, aboveTerm, hint->falling)
                                                          : FirstRatioIndex(0, m, aboveTerm),
                                                     0, m)
                                            : std::pair<size_t, size_t>(0, m);
        windows[count++] = {m - 1, m + 1};
    }
    const auto notAboveTerm = [currentTerm](double x) { return x <= currentTerm; };
    windows[count++] = around(hint ? FirstRatioIndexNear(m, n, notAboveTerm, hint->rising)
                                   : FirstRatioIndex(m, n, notAboveTerm),
                              m, n);
    size_t walked = 0; // the grid is walked up to here
    for (size_t w = 0; w < count; ++w) {
        const size_t from = std::max(windows[w].first, walked);
        if (from >= windows[w].second)
            continue;
        if (from > walked)
            keeper.Break();
        walk(from, windows[w].second);
        walked = windows[w].second;
    }
    return PointAt(keeper.Root());
}

std::optional<TBiasPoint> TBiasOperatingPointSolver::PointAt(std::optional<size_t> index) const
{
    if (!index)
        return std::nullopt;
    return TBiasPoint{FGrid->r[*index], FGrid->lg[*index], FGrid->d[*index]};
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

double CopperResistivityAt(double t)
{
    return IecCopperResistivity20 * (1.0 + IecCopperTemperatureCoefficient * (t - 20.0));
}

double CopperTemperatureOf(double rho)
{
    return 20.0 + (rho / IecCopperResistivity20 - 1.0) / IecCopperTemperatureCoefficient;
}

double SkinDepth(double f, double rho)
{
    if (!(f > 0.0))
        return 0.0;
    return std::sqrt(rho / (Mu0 * Pi * f * 1000.0)) * 1000.0;
}

double DowellResistanceFactor(double d, double f, double m)
{
    return DowellTerms(d, f).Factor(m);
}

TDowellTerms DowellTerms(double d, double f)
{
    if (!(f > 0.0))
        return {1.0, 0.0}; // direct current: the whole cross-section carries it
    return DowellTermsOfDelta(d / SkinDepth(f));
}

double RoundWirePorosity(double d, double turnsPerLayer, double width)
{
    if (!(width > 0.0))
        return 0.0;
    return turnsPerLayer * (SqrtPi / 2.0) * d / width;
}

TDowellTerms DowellRoundWireTerms(double d, double f, double turnsPerLayer, double width, double rho)
{
    if (!(f > 0.0))
        return {1.0, 0.0};
    const double eta = RoundWirePorosity(d, turnsPerLayer, width);
    if (!(eta > 0.0))
        return {1.0, 0.0}; // no turns: no copper to heat
    const double side = SqrtPi / 2.0 * d; // the square of the same copper area
    return DowellTermsOfDelta(std::sqrt(eta) * side / SkinDepth(f, rho));
}

double DowellRoundWireFactor(double d, double f, double m, double turnsPerLayer, double width, double rho)
{
    return DowellRoundWireTerms(d, f, turnsPerLayer, width, rho).Factor(m);
}

TDowellTerms DowellTermsOfDelta(double delta)
{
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
    return {fTerm, gTerm};
}

double Hypotenuse(double a, double b)
{
    return std::hypot(a, b);
}

double ImpedanceFromPermeability(double muReal, double muImag, double f)
{
    return f * TwoPi * Mu0 * Hypotenuse(muReal, muImag);
}
