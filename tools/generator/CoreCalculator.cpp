#include "tools/generator/CoreCalculator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {
constexpr double Pi = std::numbers::pi;
} // namespace

TEffectiveParameters TCoreCalculator::Effective(const TCoreShape& shape) { return IecEffectiveParameters(shape); }

TWindingWindow TCoreCalculator::Window(const TCoreShape& s)
{
    TWindingWindow w;
    switch (s.Bobbin) {
    case TBobbinKind::bkNone:
        return w;
    case TBobbinKind::bkToroid: {
        // The winding fills the hole but for a central channel of half its diameter (room for the shuttle);
        // a turn runs round the section at half the winding's build.
        const double d = s.InnerDiameter;
        w.Height = d / 4;
        w.An = 0.75 * Pi * d * d / 4;
        // The turns of a layer lie side by side round the hole: along the winding's mean circumference (radius
        // 3d/8, halfway between the hole's wall and the channel), which times the build is the annulus An.
        w.Width = 0.75 * Pi * d;
        w.Ln = 2 * s.RingHeight + (s.OuterDiameter - d) + Pi * w.Height;
        return w;
    }
    case TBobbinKind::bkPlanar: {
        // Printed windings: the whole window less a clearance of 0.2 mm on each side.
        const double windowHeight = s.Family == TCoreFamily::cfEPlate ? s.D : 2 * s.D;
        w.Height = (s.E - s.F) / 2 - 0.4;
        w.Width = windowHeight - 0.4;
        w.An = w.Height * w.Width;
        const bool round = s.Family == TCoreFamily::cfRoundLeg || s.Family == TCoreFamily::cfPq;
        w.Ln = round ? Pi * (s.F + w.Height) : 2 * s.F + 2 * s.C + Pi * w.Height;
        return w;
    }
    case TBobbinKind::bkCoilFormer:
        break;
    }
    switch (s.Family) {
    case TCoreFamily::cfE:
    case TCoreFamily::cfEPlate:
    case TCoreFamily::cfEfd: {
        // Rectangular tube round the centre leg; the winding builds up to the clearance before the outer
        // legs and spans the window height less the two flanges.
        const double depth = s.Family == TCoreFamily::cfEfd ? s.CentreDepth : s.C;
        const double windowHeight = s.Family == TCoreFamily::cfEPlate ? s.D : 2 * s.D;
        w.Height = (s.E - s.F) / 2 - s.Wall - s.Clearance;
        w.Width = windowHeight - 2 * s.Flange;
        w.An = w.Height * w.Width;
        w.Ln = 2 * (s.F + 2 * s.Wall) + 2 * (depth + 2 * s.Wall) + Pi * w.Height;
        return w;
    }
    default: {
        // Round tube: An = h2·(d1 − d2)/2, ln = π(d1 + d2)/2, build (d1 − d2)/2 and winding width h2, with the
        // winding's outer and inner diameters d1, d2.
        double post = s.F, window = s.E, height = 2 * s.D;
        if (s.Family == TCoreFamily::cfRm || s.Family == TCoreFamily::cfPot) {
            post = s.PostDiameter;
            window = s.WindowDiameter;
            height = s.WindowHeight;
        }
        const double d2 = post + 2 * s.Wall, d1 = window - 2 * s.Clearance, h2 = height - 2 * s.Flange;
        w.Height = (d1 - d2) / 2;
        w.Width = h2;
        w.An = h2 * w.Height;
        w.Ln = Pi * (d1 + d2) / 2;
        return w;
    }
    }
}

bool TCoreCalculator::HasGapFactors(const TCoreShape& s)
{
    return s.Family != TCoreFamily::cfPot && s.Family != TCoreFamily::cfRing;
}

namespace {
// The gapped leg's face and the window height beside it (McLyman's G), mm² and mm; 0 for shapes without a
// centre-leg gap.
void GapGeometry(const TCoreShape& s, double* face, double* windowHeight)
{
    *face = 0, *windowHeight = 0;
    switch (s.Family) {
    case TCoreFamily::cfE:
    case TCoreFamily::cfEPlate:
        *face = s.F * s.C - (4 - Pi) * s.Radius * s.Radius;
        *windowHeight = s.Family == TCoreFamily::cfEPlate ? s.D : 2 * s.D;
        break;
    case TCoreFamily::cfEfd:
        *face = s.F * s.CentreDepth;
        *windowHeight = 2 * s.D;
        break;
    case TCoreFamily::cfRoundLeg:
    case TCoreFamily::cfPq:
        *face = Pi * s.F * s.F / 4;
        *windowHeight = 2 * s.D;
        break;
    case TCoreFamily::cfRm:
        *face = Pi * (s.PostDiameter * s.PostDiameter - s.HoleDiameter * s.HoleDiameter) / 4;
        *windowHeight = s.WindowHeight;
        break;
    default:
        break;
    }
}

// The largest deviation of ln(K1·s^K2) from ln AL over the samples, with K1 centring the deviations: the
// Chebyshev (minimax) intercept for the slope K2.
double CentredDeviation(const std::vector<double>& x, const std::vector<double>& y, double k2, double* lnK1)
{
    double lo = 1e300, hi = -1e300;
    for (size_t i = 0; i < x.size(); ++i) {
        const double r = y[i] - k2 * x[i];
        lo = std::min(lo, r), hi = std::max(hi, r);
    }
    *lnK1 = (lo + hi) / 2;
    return (hi - lo) / 2;
}
} // namespace

double TCoreCalculator::FringeFactor(const TCoreShape& s, double gap)
{
    double face = 0, windowHeight = 0;
    GapGeometry(s, &face, &windowHeight);
    if (face <= 0 || gap <= 0)
        return 1;
    return 1 + gap / std::sqrt(face) * std::log(2 * windowHeight / gap);
}

double TCoreCalculator::GappedAl(const TCoreShape& s, const TEffectiveParameters& p, double gap)
{
    if (!HasGapFactors(s) || p.Ae <= 0 || p.Le <= 0)
        return 0;
    // The ideal gapped core (the gap s replaces ferrite of the path le: s·(1 − 1/µ) + le/µ over µ0·Ae), with the
    // gap's permeance raised by the fringe factor F ≥ 1: fringing only adds permeance.
    const double mu = GapGradePermeability;
    const double length = gap * (1 - 1 / mu) / FringeFactor(s, gap) + p.Le / mu; // mm
    return 4e-7 * Pi * p.Ae / length * 1e6; // nH: µ0 [H/m] · mm² / mm = 1e-3 µ0 H, i.e. 1e6 µ0 nH
}

double TCoreCalculator::LargestFittedGap(const TCoreShape& s)
{
    double face = 0, windowHeight = 0;
    GapGeometry(s, &face, &windowHeight);
    return std::min(MaxValidGap, windowHeight);
}

TGapFactors TCoreCalculator::GapFactors(const TCoreShape& s, const TEffectiveParameters& p)
{
    TGapFactors k;
    if (!HasGapFactors(s))
        return k;
    // The power law AL = K1·s^K2 closest to the model in the sense of the largest relative deviation (Chebyshev
    // fit of ln AL over ln s) over the gaps from 0.1 mm to the largest the window allows (at most 3.5 mm).
    // No power law follows the model within FitTolerance over that whole range for every shape: at the
    // smallest gaps the ferrite path takes a large share of the reluctance and the model bends over to the
    // ungapped AL, at the largest the fringe factor's logarithm bends it the other way. The fit then takes the
    // widest range of gaps (by the ratio of its ends) within the valid ones that keeps it within FitTolerance.
    const double top = LargestFittedGap(s);
    TGapFactors best;
    double bestSpan = -1;
    for (double lo = MinValidGap; lo * 2 <= top; lo *= 1.08) {
        // The deviation grows with the range: bisect in ln s for the largest upper end that keeps the fit.
        TGapFactors fit = FitPowerLaw(s, p, lo, top);
        if (fit.Deviation > FitTolerance) {
            double ok = std::log(lo * 2), bad = std::log(top);
            fit = FitPowerLaw(s, p, lo, lo * 2);
            for (int it = 0; it < 12 && fit.Deviation <= FitTolerance; ++it) {
                const double mid = (ok + bad) / 2;
                const TGapFactors trial = FitPowerLaw(s, p, lo, std::exp(mid));
                if (trial.Deviation <= FitTolerance)
                    ok = mid, fit = trial;
                else
                    bad = mid;
            }
        }
        if (fit.Deviation > FitTolerance)
            continue;
        const double span = std::log(fit.FittedTo / fit.FittedFrom);
        if (span > bestSpan + 1e-9)
            best = fit, bestSpan = span;
        if (fit.FittedTo >= top)
            break; // a higher start only narrows the range
    }
    return bestSpan >= 0 ? best : FitPowerLaw(s, p, MinValidGap, top);
}

TGapFactors TCoreCalculator::FitPowerLaw(const TCoreShape& s, const TEffectiveParameters& p, double lo, double hi)
{
    // Chebyshev fit of ln AL = ln K1 + K2·ln s: the largest deviation is convex in K2 (golden-section search),
    // and for a given K2 the best ln K1 centres the deviations.
    const int n = 60;
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        const double gap = lo * std::pow(hi / lo, double(i) / (n - 1));
        x[i] = std::log(gap), y[i] = std::log(GappedAl(s, p, gap));
    }
    double a = -1.5, b = -0.3, lnK1 = 0;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int it = 0; it < 50; ++it) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (CentredDeviation(x, y, c, &lnK1) < CentredDeviation(x, y, d, &lnK1))
            b = d;
        else
            a = c;
    }
    TGapFactors k;
    k.K2 = (a + b) / 2;
    k.Deviation = std::exp(CentredDeviation(x, y, k.K2, &lnK1)) - 1;
    k.K1 = std::exp(lnK1);
    k.FittedFrom = lo, k.FittedTo = hi;
    return k;
}

double TCoreCalculator::ThermalResistance(double ve)
{
    return 65.0 / std::sqrt(ve / 1000.0);
}

double TCoreCalculator::DistortionFactor(const TEffectiveParameters& p, const TWindingWindow& w)
{
    // The third-harmonic attenuation of the harmonic-distortion calculation multiplies ηB·U/f·L1 (∝ N²·Ae/le)
    // by (An/(N²·ln))^1.5 through the winding resistances and by this factor; for the result to be the
    // hysteresis distortion 0.6·ηB·B̂·µe (B̂ ∝ U/(f·N·Ae)) independent of N, the factor scales as
    // le·ln^1.5/(Ae²·An^1.5). No maker publishes the factor's normalisation; 1 puts the calculation at -60 to
    // -100 dB for common small-signal transformers (RM 8 in QC1, 1 kHz, 1 V, 600 Ω: about -80 dB).
    if (w.An <= 0 || w.Ln <= 0 || p.Ae <= 0)
        return 0;
    return p.Le * std::pow(w.Ln, 1.5) / (p.Ae * p.Ae * std::pow(w.An, 1.5));
}

double TCoreCalculator::ThreeFigures(double value)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    const double step = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 2);
    return std::round(value / step) * step;
}
