#include "design/AlValueDesign.h"
#include "compute/CvnConstants.h"
#include "compute/MagneticFormulas.h"
#include "compute/NumberText.h"
#include <cmath>

const QStringList KFactorMaterials = {QStringLiteral("QA1"), QStringLiteral("QA2")};

namespace {
TAlValueResult WithStatus(TAlValueStatus status)
{
    TAlValueResult result;
    result.status = status;
    return result;
}

// The result of a group: output rounded as the tab shows it, since µe may follow from it.
TAlValueResult WithOutput(double output, int decimals)
{
    TAlValueResult result;
    result.status = TAlValueStatus::Done;
    result.outputDecimals = decimals;
    result.output = RoundHalfEven(output, decimals);
    return result;
}
} // namespace

TAlValueResult AlAirGapDesign(const TAlAirGapInput& in)
{
    if (in.ae == 0 || in.le == 0)
        return WithStatus(TAlValueStatus::InvalidCore);
    switch (in.item) {
    case agAl: { // the gap, and µe from the gap as shown (0.01 mm)
        TAlValueResult result = WithOutput(AirGapFromAl(in.le, in.ae, in.value, in.mui), AirGapShownDecimals);
        result.mue = EffectivePermeability(in.mui, result.output, in.le);
        return result;
    }
    case agAirGap: {
        TAlValueResult result = WithOutput(AlFromAirGap(in.le, in.ae, in.value, in.mui), AlShownDecimals);
        result.mue = EffectivePermeability(in.mui, in.value, in.le);
        return result;
    }
    default:
        return WithStatus(TAlValueStatus::NoInput);
    }
}

double AlFromInductance(double l, double n) { return l / (n * n) * 1e6; }

TAlValueResult AlInductanceDesign(const TAlInductanceInput& in)
{
    // Without turns there is no inductance to relate; the group is skipped without a word.
    if (!(in.n > 0))
        return WithStatus(TAlValueStatus::NoInput);
    if (in.ae == 0 || in.le == 0)
        return WithStatus(TAlValueStatus::InvalidCore);
    switch (in.item) {
    case aiAl: {
        TAlValueResult result = WithOutput(InductanceFromAl(in.value, in.n), InductanceShownDecimals);
        result.mue = PermeabilityFromAl(in.value, in.le, in.ae);
        return result;
    }
    case aiInductance: { // µe from the AL as shown (0.1 nH)
        TAlValueResult result = WithOutput(AlFromInductance(in.value, in.n), AlShownDecimals);
        result.mue = PermeabilityFromAl(result.output, in.le, in.ae);
        return result;
    }
    default:
        return WithStatus(TAlValueStatus::NoInput);
    }
}

TAlValueResult AlFringeFluxDesign(const TAlFringeFluxInput& in)
{
    if (!(in.value > 0) || (in.item != agAl && in.item != agAirGap))
        return WithStatus(TAlValueStatus::NoInput);
    if (in.k1 == 0 || in.k2 == 0)
        return WithStatus(TAlValueStatus::NoKFactors);
    if (!KFactorMaterials.contains(in.materialName, Qt::CaseSensitive))
        return WithStatus(TAlValueStatus::NotKFactorMaterial);
    TAlValueResult result;
    double alNanoHenry = 0;
    if (in.item == agAl) {
        // The power law holds only over the gaps it is fitted to, but a gap found from AL is shown unchecked.
        result = WithOutput(AirGapFromKFactors(in.value, in.k1, in.k2), AirGapShownDecimals);
        alNanoHenry = in.value;
    } else {
        if (!in.gaps.Contains(in.value))
            return WithStatus(TAlValueStatus::GapOutOfRange);
        result = WithOutput(AlFromKFactors(in.value, in.k1, in.k2), AlShownDecimals);
        alNanoHenry = result.output;
    }
    if (result.output == 0) {
        result.status = TAlValueStatus::ZeroOutput;
        return result;
    }
    const double leMetre = in.le / 1000.0;
    const double aeSquareMetre = in.ae / 1e6;
    if (leMetre == 0 || aeSquareMetre == 0) {
        result.status = TAlValueStatus::InvalidCore;
        return result;
    }
    // µe = AL·le/(µ0·Ae) in SI units.
    bool ok = false;
    const double mue = SafeDivide(alNanoHenry / 1e9 * leMetre, aeSquareMetre * CvnConstants.Mu0, ok);
    result.mue = ok ? mue : 0.0;
    return result;
}

TKFactorGapRange KFactorGapRangeOf(const TCoreData* core)
{
    if (!core || !core->kGapMin || !core->kGapMax)
        return {};
    const double lo = *core->kGapMin, hi = *core->kGapMax;
    // No ferrite core has a centre-leg gap of 100 mm: a larger end is no fitted range but a damaged row.
    if (!(lo > 0 && hi > lo && hi <= 100))
        return {};
    return {lo, hi};
}

bool KFactorsApply(TAlValueStatus status)
{
    return status != TAlValueStatus::NoKFactors && status != TAlValueStatus::NotKFactorMaterial;
}
