// corvana-calc dc-bias: the gapped inductor with DC current, its checks at Idc, the ripple's core loss
// and the bias curve.
#include "cli/DCBiasCommand.h"
#include "cli/CalcSession.h"
#include "cli/CommandHelpers.h"
#include "compute/CurveLookup.h"
#include "compute/NumberText.h"
#include "design/AlValueDesign.h"
#include "design/DCBiasDesign.h"

namespace {

using namespace CommandHelpers;
using K = TQuantityKind;

// Core and material are chosen first, then the design, the wire, the checks at Idc, the ripple and
// last the curve, because each step reads numbers of the one before. Rows go into r in the order
// they are printed. Unreadable input leaves as ECalcUsage and a refused value as ECalcRefusal;
// only a refusal found during the design itself comes back inside the result.
TCalcResult RunDCBias(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    // At most 16 rows are added below, so the vector does not grow during a run.
    r.values.reserve(18);
    const auto core = session.ChooseCore(in, TCoreListKind::clValid);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithAmplitudePermeability);
    SelectCore(r, core);
    SelectMaterial(r, material);
    // Choice gives the item's index, 0 for "25" and 1 for "100"; a typed "100C" also lands on item
    // 1.
    const int temperature = in.Choice("T") == 0 ? 25 : 100;
    // DesignOfRun reads the temperature back from this text as the number before the first space,
    // so keep that form. The literal is split before the C because C is a hex digit and would
    // otherwise join the \xB0 escape.
    r.selection.push_back({"T", std::to_string(temperature) + " \xC2\xB0" "C"});
    TDm& dm = session.Dm();
    const TCurve& muaB = session.MuaBCurve(material.id, temperature);
    const double bs = Value(temperature == 25 ? material.bs25 : material.bs100);

    TDCBiasInputs d;
    // Number throws ECalcUsage for text it cannot parse and ECalcRefusal for a value outside the
    // page's range, so the fields below hold accepted values.
    d.l = in.Number("L");
    d.idc = in.Number("Idc");
    d.dmurev = in.Number("dmurev");
    // RowValue gives 0 when the core has no calculation row, so Ae and Le can be 0 when
    // DCBiasRefusal looks at them.
    d.ae = RowValue(core.calc, &TCoreData::ae);
    d.le = RowValue(core.calc, &TCoreData::le);
    d.mui = Value(material.mui);
    d.bs = bs;
    // The amplitude permeability at zero flux density, taken from the material's curve at the
    // chosen temperature.
    d.mua0 = InterpolateSortedCurve(muaB, 0.0);
    if (const TDCBiasRefusal refusal = DCBiasRefusal(d); refusal != TDCBiasRefusal::None)
        throw ECalcRefusal(Std(DCBiasRefusalText(refusal)));
    // In a batch the tabulated solver, which finds the grid point the page's scan finds
    // (TBiasOperatingPointSolver); one design takes the scan itself, cheaper than tabulating.
    const TDCBiasDesign design =
        session.InBatch() ? DesignDCBias(d, session.BiasSolver(d.bs, d.mua0, d.mui, d.dmurev)) : DesignDCBias(d);
    // This refusal travels in the result instead of being thrown, so the core, material and
    // temperature lines gathered above stay with it.
    if (design.refusal != TDCBiasRefusal::None) {
        r.refusal = Std(DCBiasRefusalText(design.refusal));
        return r;
    }
    if (!design.valid)
        throw ECalcRefusal("no operating point: the reversible permeability has no slope there");
    // Add keeps the full value beside the rounded one: a gap of 0.4567 mm is shown as 0.46, while
    // the checks below still take the unrounded design.
    Add(r, "s", "mm", design.s, 2);
    Add(r, "AL", "nH", design.al, 0);
    Add(r, "N", "", design.n, 0);
    Add(r, "mue", "", design.mue, 0);

    // The plot data take the design's AL and N as shown unless typed; the wire is sized for the plot's turns.
    const double alPlot = in.Given("plot-AL") ? in.Number("plot-AL") : RoundHalfEven(design.al, 0);
    const double nPlot = in.Given("plot-N") ? in.Number("plot-N") : RoundHalfEven(design.n, 0);
    const double an = RowValue(core.calc, &TCoreData::an);
    double wireDiameter = 0;
    // Without a winding area, or when no wire fits (a negative index), there is no d row and
    // wireDiameter stays 0 for the checks.
    if (an != 0) {
        const std::vector<TWireData>& wires = dm.Wires();
        const int wire = FirstWireForTurns(session.WireTurnsPerMm2(), nPlot, an);
        if (wire >= 0) {
            wireDiameter = wires[size_t(wire)].d;
            AddText(r, "d", "mm", wires[size_t(wire)].d, session.WireText(size_t(wire)));
        }
    }
    // A negative gap only adds a warning; the checks, ripple and curve still run on this design.
    if (design.s < 0)
        r.warnings.push_back("Value s is negativ, make another selection!");

    // What the design gives at Idc, as the page's fields show it.
    TDCBiasCheckInputs check;
    check.idc = d.idc;
    check.ae = d.ae;
    check.le = d.le;
    check.mui = d.mui;
    check.bs = bs;
    // The checks count whole turns of the design, 23.6 becoming 24, even when plot-N is typed;
    // only the wire diameter follows plot-N.
    check.turns = RoundHalfEven(design.n, 0);
    check.wireDiameter = wireDiameter;
    check.k1 = RowValue(core.calc, &TCoreData::k1);
    check.k2 = RowValue(core.calc, &TCoreData::k2);
    // The K-factors are tied to the material by its exact name, upper and lower case included.
    check.kFactorsApply = KFactorMaterials.contains(material.name, Qt::CaseSensitive);
    const TKFactorGapRange kGaps = KFactorGapRangeOf(core.calc);
    check.kGapMin = kGaps.lo, check.kGapMax = kGaps.hi;
    const TDCBiasChecks checks = CheckDCBiasDesign(design, check);
    // These rows show three significant digits, unlike the fixed decimals of Add, and keep the
    // full value next to them.
    const auto shown = [&r](const char* name, const char* unit, double value) {
        r.values.push_back({name, unit, value, DCBiasShownValue(value), {}});
    };
    shown("L-Idc", "mH", checks.lAtIdc);
    shown("B-Idc", "mT", checks.bAtIdc);
    shown("Bs", "mT", checks.bs);
    // J and s-fringe are optional: an empty one leaves out its row instead of showing 0.
    if (checks.j)
        shown("J", "A/mm\xC2\xB2", *checks.j);
    if (checks.sFringe)
        shown("s-fringe", "mm", *checks.sFringe);
    // The texts belong to the session, so designs of a batch that show the same numbers reuse one
    // warning text.
    TDCBiasTexts& texts = session.DCBiasTexts();
    AddText(r, "gap", "", 0, texts.GapNote(checks));
    texts.AppendCheckWarnings(checks, r.warnings);

    // The ripple's core loss, as the page's "Checks at Idc" show it; no ripple without --dI.
    TDCBiasRippleInputs rippleIn;
    // dI has no default, and Number would throw "is required" for it, so Given is asked first. The
    // duty cycle and the frequency have defaults and can be read directly.
    rippleIn.ripple = in.Given("dI") ? in.Number("dI") : 0.0;
    rippleIn.duty = in.Number("duty");
    rippleIn.f = in.Number("f");
    rippleIn.t = temperature;
    rippleIn.lAtIdc = checks.lAtIdc;
    rippleIn.turns = check.turns;
    rippleIn.ae = d.ae;
    rippleIn.ve = RowValue(core.calc, &TCoreData::ve);
    rippleIn.bAtIdc = checks.bAtIdc;
    rippleIn.bs = checks.bs;
    // Without a positive ripple this empty table is passed, so the material's measured loss is not
    // fetched.
    static const TCoreLossTable noLoss;
    const TDCBiasRipple ripple =
        DCBiasRippleLoss(rippleIn, rippleIn.ripple > 0 ? session.MeasuredLoss(material.id) : noLoss);
    if (ripple.given) {
        if (ripple.deltaB > 0) {
            shown("dB", "mT", ripple.deltaB);
            shown("B-peak", "mT", ripple.bPeak);
        }
        if (ripple.pv)
            shown("Pv", "kW/m\xC2\xB3", *ripple.pv);
        if (ripple.pCore)
            shown("Pcore", "W", *ripple.pCore);
        // One text row explains the ripple result: the refusal if there is one, otherwise the
        // note. The 0 is only a filler, as the row is shown by its text.
        AddText(r, "ripple", "", 0, Std(ripple.refusal.isEmpty() ? ripple.note : ripple.refusal));
        texts.AppendRippleWarning(ripple, r.warnings);
    }

    // The value rows are complete here; the curve is worked out only when asked for.
    if (!session.CurvesWanted())
        return r;
    TDCBiasCurveInputs c;
    c.bs = bs;
    c.mui = d.mui;
    c.ae = d.ae;
    c.le = d.le;
    c.alPlot = alPlot;
    c.nPlot = nPlot;
    // Both indexes serve DCBiasCurve and the name and unit arrays below.
    c.xItem = in.Choice("x-axis");
    c.yItem = in.Choice("y-axis");
    const TDCBiasCurve curve = DCBiasCurve(c, [&muaB](double b) { return InterpolateSortedCurve(muaB, b); });
    if (curve.drawn) {
        // These arrays must keep the order of the x-axis and y-axis choices in DCBiasCommand:
        // "energy" is item 2 there and picks "energy" and "mH*A" here.
        static const char* const xNames[] = {"Hdc", "Idc"};
        static const char* const xUnits[] = {"A/m", "A"};
        static const char* const yNames[] = {"murev", "Lrev", "energy", "murev/mue"};
        static const char* const yUnits[] = {"", "mH", "mH*A", ""};
        TResultCurve out{Std(DCBiasSeriesTitle(material.name, FloatToDotStr(alPlot))), xNames[c.xItem],
                         xUnits[c.xItem], yNames[c.yItem], yUnits[c.yItem], {}};
        for (const QPointF& p : curve.points)
            out.points.push_back({p.x(), p.y()});
        r.curves.push_back(std::move(out));
    }
    return r;
}

} // namespace

// The option names must match the strings RunDCBias asks for, since TInputValues throws
// std::logic_error for a name not in this list. The same names and choice words also stand in the
// field tables of cli/DesignFileOption.cpp, so a rename has to be made in both places. dI, plot-AL
// and plot-N have an empty default so that leaving them out can be told from typing a value.
TCommandInfo DCBiasCommand(const std::vector<TOptionInfo>& coreOptions)
{
    // The members are filled by position: after the options come batch and curve, both on, and
    // then the function to run.
    return {"dc-bias", "gapped inductor with DC current (Langevin model)",
            "DC-BIAS tab: operating point, air gap, AL, turns, mue and the thickest wire that fits, for L, "
            "Idc and the admissible drop of the reversible permeability; at Idc the inductance L-Idc, the flux "
            "density B-Idc against Bs, the current density J in the wire and, where the core has K-factors, "
            "the gap with fringe flux s-fringe, with warnings; with a ripple --dI (duty --duty, frequency --f) its "
            "swing dB = L-Idc*dI/(N*Ae), the peak B-peak = B-Idc + dB/2 against Bs, and the core loss Pv and Pcore "
            "by the iGSE of the triangle at D within the measured loss data; the bias curve of the plot data.",
            Join(coreOptions, {MaterialOption(), Quantity("L", K::Inductance, "1mH", "required inductance"),
                               Quantity("Idc", K::Current, "1A", "DC current"),
                               Quantity("dmurev", K::Percent, "10%", "admissible drop of the reversible permeability"),
                               Choice("T", {"25", "100"}, "temperature of Bs and mua in degC: 25 or 100"),
                               Quantity("dI", K::Current, "", "ripple current peak to peak (triangular); none: no ripple loss"),
                               Quantity("duty", K::Number, "0.5", "duty cycle D: share of the period the ripple current rises"),
                               Quantity("f", K::Frequency, "100kHz", "switching frequency of the ripple"),
                               Quantity("plot-AL", K::AlValue, "", "AL of the curve (default: the design's)"),
                               Quantity("plot-N", K::Number, "", "turns of the curve and the wire (default: the design's)"),
                               Choice("x-axis", {"Hdc", "Idc"}, "curve x axis", bxIdc),
                               Choice("y-axis", {"murev", "Lrev", "energy", "murev/mue"}, "curve y axis", byLrev)}),
            true, true, RunDCBias};
}
