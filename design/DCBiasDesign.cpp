#include "design/DCBiasDesign.h"
#include "compute/CvnConstants.h"
#include "compute/MagneticFormulas.h"
#include "compute/NumberText.h"
#include "design/AlValueDesign.h"
#include "design/ChokeAdvisor.h"
#include "design/ReadoutDesign.h"
#include <QLocale>
#include <cmath>
#include <numbers>

TDCBiasRefusal DCBiasRefusal(const TDCBiasInputs& in)
{
    if (in.ae == 0 || in.le == 0)
        return TDCBiasRefusal::InvalidCore;
    if (in.mua0 == 0)
        return TDCBiasRefusal::NoAmplitudePermeability;
    if (!(in.l > 0))
        return TDCBiasRefusal::NoInductance;
    if (!(in.dmurev > 0))
        return TDCBiasRefusal::NoDrop;
    return TDCBiasRefusal::None;
}

QString DCBiasRefusalText(TDCBiasRefusal refusal)
{
    switch (refusal) {
    case TDCBiasRefusal::None:
        break;
    case TDCBiasRefusal::InvalidCore:
        return QStringLiteral("Invalid core input data!");
    case TDCBiasRefusal::NoAmplitudePermeability:
        return QStringLiteral("No data for this selection!");
    case TDCBiasRefusal::NoInductance:
        return QStringLiteral("The required inductance L must be above 0 mH.");
    case TDCBiasRefusal::NoDrop:
        return QStringLiteral("The permitted drop of the reversible permeability dµrev must be above 0 %.");
    case TDCBiasRefusal::NoOperatingPoint:
        return QStringLiteral("The core cannot carry this design: no operating point of the material balances the "
                              "energy of L at Idc. Choose a larger core, a smaller L or a smaller current.");
    }
    return QString();
}

TDCBiasDesign DesignDCBias(const TDCBiasInputs& in)
{
    const std::optional<double> r =
        SolveBiasOperatingPoint(in.bs, in.mua0, in.l, in.mui, in.ae * in.le, in.idc, in.dmurev);
    if (!r) {
        TDCBiasDesign none;
        none.refusal = TDCBiasRefusal::NoOperatingPoint;
        return none;
    }
    return DCBiasDesignAt(*r, in.dmurev, in.mui, in.ae, in.le, in.l);
}

TDCBiasDesign DesignDCBias(const TDCBiasInputs& in, const TBiasOperatingPointSolver& solver)
{
    const std::optional<TBiasPoint> point = solver.SolvePoint(in.l, in.ae * in.le, in.idc);
    if (!point) {
        TDCBiasDesign none;
        none.refusal = TDCBiasRefusal::NoOperatingPoint;
        return none;
    }
    return DCBiasDesignAtSlope(point->r, point->slope, in.dmurev, in.mui, in.ae, in.le, in.l);
}

TDCBiasDesign DCBiasDesignAt(double r, double dmurev, double mui, double ae, double le, double l)
{
    return DCBiasDesignAtSlope(r, LangevinDerivative(r), dmurev, mui, ae, le, l);
}

TDCBiasDesign DCBiasDesignAtSlope(double r, double u, double dmurev, double mui, double ae, double le, double l)
{
    TDCBiasDesign design;
    design.r = r;
    const double h = dmurev / 100.0;
    const double d = h * mui * u;
    if (d == 0.0)
        return design;
    design.valid = true;
    design.mue = 1.0 / (1.0 / mui + (1.0 - h - u) / d);
    design.s = le * (1.0 / design.mue - 1.0 / mui);
    design.al = CvnConstants.Mu0 * design.mue * (ae * 1e-6) / (le * 1e-3) / 1e-9;
    design.n = 1000.0 * std::sqrt(l / std::fabs(design.al));
    return design;
}

int FirstWireForTurns(const QVector<double>& turnsPerMm2, double turns, double an)
{
    for (int i = 0; i < turnsPerMm2.size(); ++i) {
        const double n = turnsPerMm2[i];
        if (n == 0.0)
            continue;
        if (turns / n < an)
            return i;
    }
    return -1;
}

TDCBiasChecks CheckDCBiasDesign(const TDCBiasDesign& design, const TDCBiasCheckInputs& in)
{
    TDCBiasChecks checks;
    checks.bs = in.bs;
    // The operating point r is where the ferrite sits at Idc: B = Bs·L(r), and the gapped core's reversible
    // permeability there is gapped(µi·3L′(r)), (1 − h)·µe by the design's choice of µe.
    checks.bAtIdc = ScaledLangevin(design.r, in.bs);
    const double murev =
        GappedReversiblePermeability(ScaledLangevinDerivative(design.r, in.mui), in.ae, in.le, in.mui, design.al);
    checks.lAtIdc = InductanceFromAl(design.al, in.turns) * murev / design.mue;
    if (in.wireDiameter > 0)
        checks.j = in.idc / (std::numbers::pi / 4.0 * in.wireDiameter * in.wireDiameter);
    if (in.kFactorsApply && in.k1 != 0 && in.k2 != 0 && design.al > 0 && design.s > 0) {
        // AL = K1·s^K2 is monotonic in s (K2 < 0): its inverse is the gap, no search needed.
        checks.sFringe = AirGapFromKFactors(design.al, in.k1, in.k2);
        checks.kGapMin = in.kGapMin, checks.kGapMax = in.kGapMax;
        checks.alAtIdealGap = AlFromKFactors(design.s, in.k1, in.k2);
        // nH·A/mm² = 10⁻⁹ V·s/10⁻⁶ m² = mT
        checks.bAtIdealGap = *checks.alAtIdealGap * in.turns * in.idc / in.ae;
    }
    return checks;
}

double DCBiasShownValue(double value)
{
    return RoundHalfEven(value, SignificantDecimals(value, DCBiasShownSignificantDigits));
}

namespace {
QString Figures(double value) { return ShortestDecimalText(DCBiasShownValue(value), QLocale::c()); }
} // namespace

QStringList DCBiasCheckWarnings(const TDCBiasChecks& checks)
{
    QStringList warnings;
    if (checks.j && *checks.j > DCBiasCurrentDensityLimit)
        warnings << QStringLiteral("The current density J = %1 A/mm² in the chosen wire is above %2 A/mm², the "
                                   "usual limit of a winding cooled by natural convection.")
                        .arg(Figures(*checks.j), Figures(DCBiasCurrentDensityLimit));
    if (checks.bAtIdealGap && *checks.bAtIdealGap >= checks.bs)
        warnings << QStringLiteral("Gapped to s without fringe flux, the core has AL = %1 nH with fringe flux and "
                                   "B = %2 mT at Idc, above Bs = %3 mT: it saturates. Cut the gap with fringe "
                                   "flux, %4 mm.")
                        .arg(Figures(*checks.alAtIdealGap), Figures(*checks.bAtIdealGap), Figures(checks.bs),
                             Figures(*checks.sFringe));
    if (checks.sFringe && (*checks.sFringe < checks.kGapMin || *checks.sFringe > checks.kGapMax))
        warnings << QStringLiteral("The gap with fringe flux, %1 mm, lies outside the K-factors' fitted range "
                                   "%2 to %3 mm: the power law is fitted to the shape's fringing model only within it.")
                        .arg(Figures(*checks.sFringe), ShortestDecimalText(checks.kGapMin, QLocale::c()),
                             ShortestDecimalText(checks.kGapMax, QLocale::c()));
    return warnings;
}

QString DCBiasGapNote(const TDCBiasChecks& checks)
{
    if (checks.sFringe)
        return QStringLiteral("s is the ideal gap without fringe flux; sf is the gap with fringe flux (K-factors)");
    return QStringLiteral("s is the gap without fringe flux: no K-factors for this core and material");
}

TDCBiasRipple DCBiasRippleLoss(const TDCBiasRippleInputs& in, const TCoreLossTable& loss)
{
    TDCBiasRipple r;
    r.bs = in.bs;
    r.bPeak = in.bAtIdc;
    if (!(in.ripple > 0))
        return r;
    r.given = true;
    if (!(in.duty > 0 && in.duty < 1)) {
        r.refusal = QStringLiteral("The duty cycle D must lie between 0 and 1.");
        return r;
    }
    if (!(in.f > 0)) {
        r.refusal = QStringLiteral("The switching frequency f must be above 0 kHz.");
        return r;
    }
    if (!(in.turns > 0) || !(in.ae > 0))
        return r; // no ΔB without turns and cross-section; the design's own refusal says why
    // mH·A/(mm²) = 10⁻³ V·s/10⁻⁶ m² = 1000 T; in mT × 1000 again.
    r.deltaB = in.lAtIdc * in.ripple / (in.turns * in.ae) * 1e6;
    r.bPeak = in.bAtIdc + r.deltaB / 2.0;
    const double bHat = r.deltaB / 2.0;
    if (in.biasFactor && in.hdc > 0)
        r.factor = in.biasFactor->At(in.hdc, bHat * 1e-3);
    r.note = in.biasFactor ? QStringLiteral("iGSE of the triangle at D (Venkatachalam et al. 2002) with the local "
                                            "Steinmetz exponents of the measured loss, times the DC-bias factor")
                           : QStringLiteral("iGSE of the triangle at D (Venkatachalam et al. 2002) with the local "
                                            "Steinmetz exponents of the measured loss; no DC-bias factor: the "
                                            "catalogue holds no losses measured under DC bias");
    if (loss.Empty()) {
        r.refusal = QStringLiteral("No loss data for this material");
        return r;
    }
    const unsigned flags = ChokeExtrapolationFlags(bHat, in.t, loss.Range());
    if (flags != 0) {
        r.refusal = ChokeRefusalText(TChokeRefusal::Extrapolated) + QStringLiteral(": ") +
                    ChokeExtrapolationText(flags, bHat, in.t, loss.Range());
        return r;
    }
    const std::optional<double> pv = loss.OverTemperature(in.f, bHat, in.duty).At(in.t);
    if (!pv) {
        r.refusal = ChokeRefusalText(TChokeRefusal::NoLossData);
        return r;
    }
    r.pv = *pv * r.factor;
    r.pCore = *r.pv * in.ve * 1e-6; // kW/m³ · mm³ = 10³ W · 10⁻⁹ = 10⁻⁶ W
    return r;
}

QString DCBiasRippleWarning(const TDCBiasRipple& ripple)
{
    if (!ripple.given || !(ripple.deltaB > 0) || ripple.bPeak < ripple.bs)
        return QString();
    return QStringLiteral("The peak flux density B(Idc) + ΔB/2 = %1 mT reaches Bs = %2 mT: the core saturates at "
                          "the ripple's peak.")
        .arg(Figures(ripple.bPeak), Figures(ripple.bs));
}

TDCBiasCurve DCBiasCurve(const TDCBiasCurveInputs& in, const std::function<double(double)>& muaAt)
{
    TDCBiasCurve curve;
    const double mueP = PermeabilityFromAl(in.alPlot, in.le, in.ae);
    if (mueP == 0.0)
        return curve;
    curve.drawn = true;
    const double lP = InductanceFromAl(in.alPlot, in.nPlot); // [mH]
    const double mu0 = CvnConstants.Mu0;
    double h = 0.0;
    double y = 0.0;
    for (int i = 1; i <= DCBiasCurvePointCount; ++i) {
        const double x = i / 10.0;
        const double b = ScaledLangevin(x, in.bs); // [mT]
        const double mua = muaAt(b);
        if (mua == 0.0)
            break; // beyond the measured µa(B)
        const double muTotal = GappedReversiblePermeability(mua, in.ae, in.le, in.mui, in.alPlot);
        if (muTotal != 0.0)
            h = b / (muTotal * 1000.0 * mu0); // [A/m]
        const double idc = h * in.le / (in.nPlot * 1000.0); // [A]
        double xValue = 0.0;
        if (in.xItem == bxHdc)
            xValue = h;
        else if (in.xItem == bxIdc)
            xValue = idc;
        const double murev =
            GappedReversiblePermeability(ScaledLangevinDerivative(x, in.mui), in.ae, in.le, in.mui, in.alPlot);
        switch (in.yItem) {
        case byMurev:
            y = murev;
            break;
        case byLrev:
            y = murev / mueP * lP; // [mH]
            break;
        case byEnergy:
            y = murev / mueP * lP * idc * idc / 2.0; // [mJ]
            break;
        case byRollOff:
            y = murev / mueP * 100.0; // [%]
            break;
        default:
            break;
        }
        if (std::isfinite(xValue) && std::isfinite(y))
            curve.points.append(QPointF(xValue, y));
    }
    return curve;
}

QString DCBiasSeriesTitle(const QString& materialName, const QString& alText)
{
    return QStringLiteral("µrev ") + materialName + QStringLiteral(" Al=") + alText + QStringLiteral("[nH]");
}

QString DCBiasCurveTitle(const QString& materialName, const QString& alText, int temperature)
{
    return materialName + QStringLiteral(", AL = ") + alText + QStringLiteral(" nH, ") + QString::number(temperature) +
           QStringLiteral(" °C");
}

QString DCBiasBottomAxisTitle(int xItem)
{
    switch (xItem) {
    case bxHdc:
        return QStringLiteral("Hdc [A/m]");
    case bxIdc:
        return QStringLiteral("Idc [A]");
    default:
        return QString();
    }
}

QString DCBiasLeftAxisTitle(int yItem)
{
    switch (yItem) {
    case byMurev:
        return QStringLiteral("µrev [-]");
    case byLrev:
        return QStringLiteral("Lrev [mH]");
    case byEnergy:
        return QStringLiteral("Lrev·Idc²/2 [mJ]");
    case byRollOff:
        return QStringLiteral("µrev/µe [%]");
    default:
        return QString();
    }
}

QString DCBiasChartTitle(int yItem)
{
    switch (yItem) {
    case byMurev:
        return QStringLiteral("Reversible permeability µrev");
    case byLrev:
        return QStringLiteral("Reversible inductance Lrev");
    case byEnergy:
        return QStringLiteral("Stored energy Lrev·Idc²/2");
    case byRollOff:
        return QStringLiteral("Permeability roll-off µrev/µe");
    default:
        return QString();
    }
}
