// corvana-calc al: the AL value tab (air gap, AL value, L and N, fringe flux by K-factors).
#include "cli/AlCommand.h"
#include "cli/CalcSession.h"
#include "cli/CommandHelpers.h"
#include "design/AlValueDesign.h"
#include "design/InputRange.h"

namespace {

using namespace CommandHelpers;
using K = TQuantityKind;

void AddAlGroup(TCalcResult& r, const std::string& group, const TAlValueResult& result, bool outputIsGap,
                const char* outputUnitIsL = nullptr)
{
    const std::string outputName = outputUnitIsL ? "L" : (outputIsGap ? "s" : "AL");
    const std::string unit = outputUnitIsL ? "mH" : (outputIsGap ? "mm" : "nH");
    // The design rounds its output as shown already.
    r.values.push_back({group + "." + outputName, unit, result.output, result.output, {}});
    if (result.status == TAlValueStatus::Done)
        Add(r, group + ".mue", "", result.mue, MueShownDecimals);
}

TCalcResult RunAl(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const auto core = session.ChooseCore(in, TCoreListKind::clValid);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectCore(r, core);
    SelectMaterial(r, material);
    const double ae = RowValue(core.calc, &TCoreData::ae);
    const double le = RowValue(core.calc, &TCoreData::le);
    // Each group is calculated from the inputs typed for it only (no default stands in for a missing one).
    const bool gapTyped = in.Given("s");
    const bool gapGiven = gapTyped || in.Given("AL");
    if (gapTyped && in.Given("AL") && !in.Given("N"))
        throw ECalcUsage("give either --AL or --s for the air gap");
    if (in.Given("N") && !in.Given("L") && !in.Given("AL"))
        throw ECalcUsage("--N needs --L (for the AL value) or --AL (for the inductance)");
    if (in.Given("L") && !in.Given("N"))
        throw ECalcUsage("--L needs --N: the AL value for L with N turns");
    if (in.Flag("fringe") && !gapGiven)
        throw ECalcUsage("--fringe needs --AL or --s");
    if (!gapGiven && !in.Given("N"))
        throw ECalcUsage("give --AL or --s for the air gap, or --N with --L or --AL for the inductance");

    // A typed AL of 0 is refused as the page refuses it: no core has AL = 0.
    if (!gapTyped && in.Given("AL"))
        if (const QString refusal = InputRangeRefusal(in.Number("AL"), TInputRange::irPositive,
                                                      QStringLiteral("The AL value [nH]"));
            !refusal.isEmpty())
            throw ECalcRefusal(Std(refusal));

    // Air gap without fringe flux.
    TAlAirGapInput gap;
    gap.item = gapTyped ? agAirGap : agAl;
    gap.ae = ae;
    gap.le = le;
    gap.mui = Value(material.mui);
    if (gapGiven) {
        gap.value = gapTyped ? in.Number("s") : in.Number("AL");
        const TAlValueResult gapResult = AlAirGapDesign(gap);
        if (gapResult.status == TAlValueStatus::InvalidCore)
            throw ECalcRefusal(InvalidCoreMessage);
        if (gapResult.status == TAlValueStatus::Done)
            AddAlGroup(r, "gap", gapResult, !gapTyped);
    }

    // L – AL with N turns; with turns a typed L of 0 is refused as on the page.
    if (in.Given("N") && in.Number("N") > 0 && in.Given("L"))
        if (const QString refusal = InputRangeRefusal(in.Number("L"), TInputRange::irPositive,
                                                      QStringLiteral("The inductance L [mH]"));
            !refusal.isEmpty())
            throw ECalcRefusal(Std(refusal));
    if (in.Given("N")) {
        TAlInductanceInput ind;
        ind.item = in.Given("L") ? aiInductance : aiAl;
        ind.value = in.Given("L") ? in.Number("L") : in.Number("AL");
        ind.n = in.Number("N");
        ind.ae = ae;
        ind.le = le;
        const TAlValueResult indResult = AlInductanceDesign(ind);
        if (indResult.status == TAlValueStatus::InvalidCore)
            throw ECalcRefusal(InvalidCoreMessage);
        if (indResult.status == TAlValueStatus::Done)
            AddAlGroup(r, "inductance", indResult, false, ind.item == aiAl ? "mH" : nullptr);
    }

    // Air gap with fringe flux by the core's K-factors.
    if (in.Flag("fringe")) {
        TAlFringeFluxInput fringe;
        fringe.item = gap.item;
        fringe.value = gap.value;
        fringe.k1 = RowValue(core.calc, &TCoreData::k1);
        fringe.k2 = RowValue(core.calc, &TCoreData::k2);
        fringe.materialName = material.name;
        fringe.ae = ae;
        fringe.le = le;
        fringe.gaps = KFactorGapRangeOf(core.calc);
        const TAlValueResult result = AlFringeFluxDesign(fringe);
        switch (result.status) {
        case TAlValueStatus::NoKFactors:
            throw ECalcRefusal("No k-factors available for this core!");
        case TAlValueStatus::NotKFactorMaterial:
            throw ECalcRefusal("K-factor calculation is only valid for materials QA1 and QA2!");
        case TAlValueStatus::GapOutOfRange:
            throw ECalcRefusal(Std(KFactorGapRefusal(core.calc ? core.calc->name : QString(), material.name,
                                                     fringe.gaps.lo, fringe.gaps.hi)));
        case TAlValueStatus::NoInput:
            break;
        default:
            AddAlGroup(r, "fringe", result, !gapTyped);
            if (result.status == TAlValueStatus::InvalidCore)
                r.warnings.push_back(InvalidCoreMessage);
        }
    }
    return r;
}

} // namespace

TCommandInfo AlCommand(const std::vector<TOptionInfo>& coreOptions)
{
    return {"al", "AL value and air gap, L and N, fringe flux by K-factors",
            "AL value tab: the air gap of an AL value (or the AL of an air gap) without fringe flux, with "
            "--N the inductance of N turns (or with --L the AL for L), with --fringe the air gap with the "
            "fringe flux of the core's K-factors (fitted to a fringing model of the shape).",
            Join(coreOptions, {MaterialOption(), Quantity("AL", K::AlValue, "", "AL value"),
                               Quantity("s", K::Length, "", "air gap (instead of --AL)"),
                               Quantity("N", K::Number, "", "number of turns (L - AL group)"),
                               Quantity("L", K::Inductance, "", "inductance, with --N gives the AL"),
                               Flag("fringe", "the air gap with fringe flux (E cores, QA1 and QA2)")}),
            true, false, RunAl};
}
