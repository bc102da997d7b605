// The calculations of corvana-calc. Each gathers its inputs the way its page tab does (the same catalogue rows,
// lookups and defaults), calls the same design functions and rounds each result as the tab's field shows it.
#include "cli/Commands.h"
#include "cli/AdviseCommand.h"
#include "cli/WireCommand.h"
#include "cli/LossCommands.h"
#include "cli/SpiceCommand.h"
#include "cli/MasCommand.h"
#include "cli/CalcSession.h"
#include "cli/InputRules.h"
#include "compute/ComputingUnit.h"
#include "compute/CvnError.h"
#include "compute/MagneticFormulas.h"
#include "data/CatalogueReads.h"
#include "data/PowerLossData.h"
#include "design/InputRange.h"
#include "design/AlValueDesign.h"
#include "design/DCBiasDesign.h"
#include "design/HarmonicDesign.h"
#include "design/InputRange.h"
#include "design/ImpedanceCurve.h"
#include "design/MaterialCurveMath.h"
#include "design/MueTemperatureCurve.h"
#include "design/NonSinusoidalLoss.h"
#include "design/PtransDesign.h"
#include "design/PvPoint.h"
#include "design/ReadoutDesign.h"
#include "design/WireDesign.h"
#include <QLocale>
#include <algorithm>
#include <cmath>

// The page's messages.
namespace {
const char* const InvalidCoreMessage = "Invalid core input data!";
const char* const NoDataMessage = "No data for this selection!";

using K = TQuantityKind;

// ---- Inputs ------------------------------------------------------------------------------------------------

TOptionInfo Quantity(std::string name, K kind, std::string defaultText, std::string help)
{
    return {std::move(name), TOptionType::Quantity, kind, std::move(defaultText), std::move(help), {}};
}
// choices in the order of the page's items (the index is the item); the default is the page's chosen item.
TOptionInfo Choice(std::string name, std::vector<std::string> choices, std::string help, int defaultItem = 0)
{
    const std::string chosen = choices[size_t(defaultItem)];
    return {std::move(name), TOptionType::Choice, K::Number, chosen, std::move(help), std::move(choices)};
}
TOptionInfo Flag(std::string name, std::string help)
{
    return {std::move(name), TOptionType::Flag, K::Number, "", std::move(help), {}};
}
std::vector<TOptionInfo> CoreOptions()
{
    return {{"core", TOptionType::Text, K::Number, "", "core shape by name, e.g. \"E 42/21/15\"", {}},
            Flag("low-profile", "the low-profile variant (off with --low-profile=0); default as the page pre-checks"),
            Flag("with-hole", "the variant with a centre hole (off with --with-hole=0); default as the page pre-checks")};
}
TOptionInfo MaterialOption()
{
    return {"material", TOptionType::Text, K::Number, "", "ferrite material by name, e.g. QA2", {}};
}
std::vector<TOptionInfo> Join(std::vector<TOptionInfo> a, const std::vector<TOptionInfo>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Results -----------------------------------------------------------------------------------------------

void Add(TCalcResult& r, std::string name, std::string unit, double value, int decimals)
{
    r.values.push_back({std::move(name), std::move(unit), value, RoundHalfEven(value, decimals), {}});
}
void AddUnrounded(TCalcResult& r, std::string name, std::string unit, double value)
{
    r.values.push_back({std::move(name), std::move(unit), value, std::nullopt, {}});
}
// A value whose field shows four significant digits (the measured curves carry about four); storedDecimals >= 0:
// the field keeps the value rounded to these decimals and shows that.
void AddSignificant(TCalcResult& r, std::string name, std::string unit, double value, int storedDecimals = -1)
{
    const double stored = storedDecimals >= 0 ? RoundHalfEven(value, storedDecimals) : value;
    r.values.push_back({std::move(name), std::move(unit), value,
                        RoundHalfEven(stored, std::min(SignificantDecimals(stored, 4), 14)), {}});
}
void AddText(TCalcResult& r, std::string name, std::string unit, double value, std::string text)
{
    r.values.push_back({std::move(name), std::move(unit), value, std::nullopt, std::move(text)});
}
std::string Std(const QString& s) { return s.toStdString(); }

// The catalogue's display text of a number: its shortest decimal form.
std::string ShortText(double value) { return Std(ShortestDecimalText(value, QLocale::c())); }

// A stored value as the material page displays it: a number in its shortest form, other text as stored.
std::string DisplayText(const QString& stored)
{
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? ShortText(value == 0.0 ? 0.0 : value) : Std(stored.trimmed());
}

// Selection lines for the output's heading.
void SelectCore(TCalcResult& r, const TCalcSession::TCoreChoice& core)
{
    std::string text = Std(core.head->name);
    if (core.lowProfile)
        text += " (low profile)";
    if (core.withHole)
        text += " (with hole)";
    r.selection.push_back({"core", text});
}
void SelectMaterial(TCalcResult& r, const TMaterialData& material)
{
    r.selection.push_back({"material", Std(material.name)});
}
double RowValue(const TCoreData* row, TCatalogueValue TCoreData::*field) { return row ? Value(row->*field) : 0.0; }

// A list entry typed as a number: the entry's text when the list holds it.
QString ListEntry(const TInputValues& in, const std::string& name, const QStringList& entries)
{
    const QString text = FloatToDotStr(in.Number(name));
    if (!entries.contains(text))
        throw ECalcUsage("--" + name + " must be one of " + Std(entries.join(", ")) + " (not \"" + in.Text(name) + "\")");
    return text;
}

// ---- AL value and air gap ----------------------------------------------------------------------------------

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

// ---- µe(T) -------------------------------------------------------------------------------------------------

TCalcResult RunMueT(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const auto core = session.ChooseCore(in, TCoreListKind::clValid);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectCore(r, core);
    SelectMaterial(r, material);
    TDm& dm = session.Dm();
    const qint64 id = material.id;
    const auto muiAt = [&dm, id](double t) { return dm.GetMuiT(id, t); };
    const double le = RowValue(core.calc, &TCoreData::le);

    const TMueAtTemperature mue25 = MueAt25(le, in.Number("s"), muiAt);
    if (!mue25.validCore)
        throw ECalcRefusal(InvalidCoreMessage);
    Add(r, "mue25", "", mue25.mue, 1);

    TMueTemperatureInput curveIn;
    curveIn.le = le;
    curveIn.s = in.Number("s");
    curveIn.relative = in.Flag("relative");
    curveIn.t1 = in.Number("T1");
    const auto measured = [&dm, id] {
        QVector<QPointF> points;
        for (const TCurvePoint& p : dm.MuiTCurve(id))
            points.append(QPointF(p.x, p.y));
        return points;
    };
    const TMueTemperatureCurve curve = MueTemperatureCurve(curveIn, muiAt, measured);
    if (curve.status == TMueCurveStatus::InvalidCore)
        throw ECalcRefusal(InvalidCoreMessage);
    if (curve.status == TMueCurveStatus::NoData)
        throw ECalcRefusal(NoDataMessage);
    if (curve.status == TMueCurveStatus::NoReferenceValue)
        throw ECalcRefusal(Std(MueReferenceRefusalText(measured(), curveIn.t1, material.name)));
    TResultCurve c{Std(material.name), "T", "\xC2\xB0" "C", curveIn.relative ? "dmue" : "mue",
                   curveIn.relative ? "%" : "", {}};
    for (const QPointF& p : curve.points)
        c.points.push_back({p.x(), p.y()});
    r.curves.push_back(std::move(c));
    return r;
}

// ---- Transmissible power -----------------------------------------------------------------------------------

TCalcResult RunPtrans(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const auto core = session.ChooseCore(in, TCoreListKind::clWithThermalResistance, true);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithTemperatureRise);
    SelectCore(r, core);
    SelectMaterial(r, material);
    TPtransInputs p;
    p.k = ConverterCoefficient(in.Choice("converter"));
    p.ae = RowValue(core.calc, &TCoreData::ae);
    p.le = RowValue(core.calc, &TCoreData::le);
    p.an = RowValue(core.calc, &TCoreData::an);
    p.ln = RowValue(core.calc, &TCoreData::ln);
    if (!PtransCoreDataValid(p))
        throw ECalcRefusal(InvalidCoreMessage);
    p.pv = Value(material.pv);
    if (p.pv == 0)
        throw ECalcRefusal("the material states no power loss density to scale");
    const double halfRise = Value(material.dt) / 2;
    p.fref = Value(material.f);
    p.bref = Value(material.b);
    p.bs = Value(material.bs25);
    p.f = in.Number("f");
    p.rth = in.Given("Rth") ? in.Number("Rth") : Value(core.head->rth);
    p.dtFe = in.Given("dTFe") ? in.Number("dTFe") : halfRise;
    p.dtCu = in.Given("dTCu") ? in.Number("dTCu") : halfRise;
    p.fcu = in.Number("fCu");
    p.racRdc = in.Number("RacRdc");
    // The page marks these fields and stops while one of them is 0.
    if (p.rth == 0 || p.f == 0 || p.fcu == 0)
        throw ECalcRefusal("Rth, f and fCu must not be 0");
    const TPtransResult result = TransmissiblePower(p);
    r.values.push_back({"dB", "mT", result.dB, PtransShownValue(result.dB), {}});
    Add(r, "J", "A/mm\xC2\xB2", result.j, 1);
    r.values.push_back({"P", "W", result.p, PtransShownValue(result.p), {}});
    return r;
}

// ---- DC bias -----------------------------------------------------------------------------------------------

TCalcResult RunDCBias(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    r.values.reserve(18);
    const auto core = session.ChooseCore(in, TCoreListKind::clValid);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithAmplitudePermeability);
    SelectCore(r, core);
    SelectMaterial(r, material);
    const int temperature = in.Choice("T") == 0 ? 25 : 100;
    r.selection.push_back({"T", std::to_string(temperature) + " \xC2\xB0" "C"});
    TDm& dm = session.Dm();
    const TCurve& muaB = session.MuaBCurve(material.id, temperature);
    const double bs = Value(temperature == 25 ? material.bs25 : material.bs100);

    TDCBiasInputs d;
    d.l = in.Number("L");
    d.idc = in.Number("Idc");
    d.dmurev = in.Number("dmurev");
    d.ae = RowValue(core.calc, &TCoreData::ae);
    d.le = RowValue(core.calc, &TCoreData::le);
    d.mui = Value(material.mui);
    d.bs = bs;
    d.mua0 = InterpolateSortedCurve(muaB, 0.0);
    if (const TDCBiasRefusal refusal = DCBiasRefusal(d); refusal != TDCBiasRefusal::None)
        throw ECalcRefusal(Std(DCBiasRefusalText(refusal)));
    // In a batch the tabulated solver, which finds the grid point the page's scan finds
    // (TBiasOperatingPointSolver); one design takes the scan itself, cheaper than tabulating.
    const TDCBiasDesign design =
        session.InBatch() ? DesignDCBias(d, session.BiasSolver(d.bs, d.mua0, d.mui, d.dmurev)) : DesignDCBias(d);
    if (design.refusal != TDCBiasRefusal::None) {
        r.refusal = Std(DCBiasRefusalText(design.refusal));
        return r;
    }
    if (!design.valid)
        throw ECalcRefusal("no operating point: the reversible permeability has no slope there");
    Add(r, "s", "mm", design.s, 2);
    Add(r, "AL", "nH", design.al, 0);
    Add(r, "N", "", design.n, 0);
    Add(r, "mue", "", design.mue, 0);

    // The plot data take the design's AL and N as shown unless typed; the wire is sized for the plot's turns.
    const double alPlot = in.Given("plot-AL") ? in.Number("plot-AL") : RoundHalfEven(design.al, 0);
    const double nPlot = in.Given("plot-N") ? in.Number("plot-N") : RoundHalfEven(design.n, 0);
    const double an = RowValue(core.calc, &TCoreData::an);
    double wireDiameter = 0;
    if (an != 0) {
        const std::vector<TWireData>& wires = dm.Wires();
        const int wire = FirstWireForTurns(session.WireTurnsPerMm2(), nPlot, an);
        if (wire >= 0) {
            wireDiameter = wires[size_t(wire)].d;
            AddText(r, "d", "mm", wires[size_t(wire)].d, session.WireText(size_t(wire)));
        }
    }
    if (design.s < 0)
        r.warnings.push_back("Value s is negativ, make another selection!");

    // What the design gives at Idc, as the page's fields show it.
    TDCBiasCheckInputs check;
    check.idc = d.idc;
    check.ae = d.ae;
    check.le = d.le;
    check.mui = d.mui;
    check.bs = bs;
    check.turns = RoundHalfEven(design.n, 0);
    check.wireDiameter = wireDiameter;
    check.k1 = RowValue(core.calc, &TCoreData::k1);
    check.k2 = RowValue(core.calc, &TCoreData::k2);
    check.kFactorsApply = KFactorMaterials.contains(material.name, Qt::CaseSensitive);
    const TKFactorGapRange kGaps = KFactorGapRangeOf(core.calc);
    check.kGapMin = kGaps.lo, check.kGapMax = kGaps.hi;
    const TDCBiasChecks checks = CheckDCBiasDesign(design, check);
    const auto shown = [&r](const char* name, const char* unit, double value) {
        r.values.push_back({name, unit, value, DCBiasShownValue(value), {}});
    };
    shown("L-Idc", "mH", checks.lAtIdc);
    shown("B-Idc", "mT", checks.bAtIdc);
    shown("Bs", "mT", checks.bs);
    if (checks.j)
        shown("J", "A/mm\xC2\xB2", *checks.j);
    if (checks.sFringe)
        shown("s-fringe", "mm", *checks.sFringe);
    TDCBiasTexts& texts = session.DCBiasTexts();
    AddText(r, "gap", "", 0, texts.GapNote(checks));
    texts.AppendCheckWarnings(checks, r.warnings);

    // The ripple's core loss, as the page's "Checks at Idc" show it; no ripple without --dI.
    TDCBiasRippleInputs rippleIn;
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
        AddText(r, "ripple", "", 0, Std(ripple.refusal.isEmpty() ? ripple.note : ripple.refusal));
        texts.AppendRippleWarning(ripple, r.warnings);
    }

    if (!session.CurvesWanted())
        return r;
    TDCBiasCurveInputs c;
    c.bs = bs;
    c.mui = d.mui;
    c.ae = d.ae;
    c.le = d.le;
    c.alPlot = alPlot;
    c.nPlot = nPlot;
    c.xItem = in.Choice("x-axis");
    c.yItem = in.Choice("y-axis");
    const TDCBiasCurve curve = DCBiasCurve(c, [&muaB](double b) { return InterpolateSortedCurve(muaB, b); });
    if (curve.drawn) {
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

// ---- Harmonic distortion -----------------------------------------------------------------------------------

TCalcResult RunHarmonic(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const auto core = session.ChooseCore(in, TCoreListKind::clValid);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectCore(r, core);
    SelectMaterial(r, material);
    const double an = RowValue(core.calc, &TCoreData::an);
    const double ln = RowValue(core.calc, &TCoreData::ln);

    // The two input modes of the tab: winding data (N1:N2, L1, R1, R2, fCu) or turns and wires (AL, N1, N2,
    // d1, d2); the attenuation then follows from the fields as each mode leaves them.
    const auto refuse = [](THarmDesignStatus status) {
        switch (status) {
        case THarmDesignStatus::hdsOk:
            return;
        case THarmDesignStatus::hdsNoBobbin:
            throw ECalcRefusal(Std(NoBobbinText()));
        case THarmDesignStatus::hdsFCuOutOfRange:
            throw ECalcRefusal("fCu out of range (0.25 - 0.75). Please check your design!");
        default:
            throw ECalcRefusal("Value must be greater than zero!");
        }
    };
    TThirdHarmonicInputs h;
    if (in.Choice("mode") == 0) {
        THarmWindingInputs w;
        w.n1 = in.Number("n1");
        w.n2 = in.Number("n2");
        w.l1 = in.Number("L1");
        w.r1 = in.Number("R1");
        w.r2 = in.Number("R2");
        w.fCu = in.Number("fCu");
        w.an = an;
        w.ln = ln;
        const THarmWindingDesign design = ComputeWindingDesign(w);
        refuse(design.status);
        AddUnrounded(r, "N1", "", design.n1);
        AddUnrounded(r, "N2", "", design.n2);
        Add(r, "AL", "nH", design.al, 0);
        AddText(r, "d1", "mm", design.d1,
                Std(QLocale::c().toString(design.d1, 'f', 2)) + Std(WireGaugeAbove(session.Dm(), design.d1)));
        AddText(r, "d2", "mm", design.d2,
                Std(QLocale::c().toString(design.d2, 'f', 2)) + Std(WireGaugeAbove(session.Dm(), design.d2)));
        h.r1 = w.r1;
        h.r2 = w.r2;
        h.fCu = w.fCu;
        h.l1 = w.l1;
        h.n1 = design.n1;
        h.n2 = design.n2;
    } else {
        if (an == 0 || ln == 0)
            throw ECalcRefusal(Std(NoBobbinText()));
        THarmTurnsInputs t;
        t.al = in.Number("AL");
        t.n1 = in.Number("N1");
        t.n2 = in.Number("N2");
        t.d1 = in.Number("d1");
        t.d2 = in.Number("d2");
        t.an = an;
        t.ln = ln;
        const THarmTurnsDesign design = ComputeTurnsDesign(t);
        refuse(design.status);
        Add(r, "n1", "", design.ratioN1, 2);
        Add(r, "n2", "", design.ratioN2, 2);
        const auto shown = [&r](const char* name, const char* unit, double value, int above, int below) {
            r.values.push_back({name, unit, value, HarmonicShownValue(value, above, below), {}});
            return HarmonicShownValue(value, above, below);
        };
        // The attenuation reads the fields as shown.
        h.r1 = shown("R1", "\xCE\xA9", design.r1, 1, 3);
        h.r2 = shown("R2", "\xCE\xA9", design.r2, 1, 3);
        h.fCu = shown("fCu", "", design.fCu, 2, 4);
        h.l1 = shown("L1", "mH", design.l1, 1, 4);
        h.n1 = t.n1;
        h.n2 = t.n2;
    }

    h.rs = in.Number("Rs");
    h.rl = in.Number("Rl");
    h.f = in.Number("f");
    h.u = in.Number("U");
    h.ae = RowValue(core.calc, &TCoreData::ae);
    h.le = RowValue(core.calc, &TCoreData::le);
    h.cdf = RowValue(core.calc, &TCoreData::cdf);
    if (h.ae == 0 || h.le == 0)
        throw ECalcRefusal(InvalidCoreMessage);
    if (h.cdf == 0)
        throw ECalcRefusal("No core distortion factor defined for this core shape!");
    const double temperature = in.Number("T");
    TDm& dm = session.Dm();
    h.muT = dm.GetMuiT(material.id, temperature);
    h.mu25 = dm.GetMuiT(material.id, 25);
    h.etaB = HysteresisConstantAt(dm, material.id, temperature);
    const TThirdHarmonicResult result = ComputeThirdHarmonic(h);
    if (result.valid)
        Add(r, "k3c", "dB", result.k3c, 0);
    return r;
}

// ---- Non-sinusoidal core loss ------------------------------------------------------------------------------

const QStringList SinFrequencies = {"50", "100", "200", "300", "500", "700"};
const QStringList SinFluxDensities = {"25", "50", "100", "141", "200", "300"};
const QStringList SinTemperatures = {"25", "40", "60", "80", "100", "120"};

TCalcResult RunNonSin(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlNonSinusoidal);
    SelectMaterial(r, material);
    const int converter = CvnConstants.ConverterTable[size_t(in.Choice("converter"))].id;
    const double delta = in.Number("duty");
    const double extinction = in.Number("extinction");
    const bool extinctionShown = converter == cnvDiscontinuousFlyback;
    const TDutyCycleCheck check = CheckDutyCycle(converter, delta, extinctionShown ? extinction : 0.0, extinctionShown);
    if (check != TDutyCycleCheck::dccOk)
        throw ECalcRefusal(Std(DutyCycleCheckText(check)));
    const QString t = ListEntry(in, "T", SinTemperatures);
    const QString b = ListEntry(in, "B", SinFluxDensities);
    const QString f = ListEntry(in, "f", SinFrequencies);
    bool defined = false;
    const double ratioR = EquivalentFrequencyRatio(converter, delta, extinction, defined);
    if (!defined)
        throw ECalcRefusal("this wave form has no equivalent sine frequency at this duty cycle");
    Add(r, "r", "", ratioR, 2);
    // The loss ratio uses the frequency ratio as its field shows it.
    const double rShown = RoundHalfEven(ratioR, 2);
    TDm& dm = session.Dm();
    const double exponent = LossExponent(dm, material.id, b, t);
    const double ratio = ConverterLossRatio(rShown, exponent);
    Add(r, "loss-ratio", "", ratio, 2);
    const double pvSine = SineLossDensity(dm, material.id, b, f, t);
    Add(r, "Pv", "kW/m\xC2\xB3", ConverterLossDensity(ratio, pvSine), 1);
    Add(r, "Pv-sine", "kW/m\xC2\xB3", pvSine, 2);

    std::vector<TLossSample> samples;
    const int over = in.Choice("over");
    if (over == 0) {
        for (const TCurvePoint& p : SineLossOverFrequency(dm, material.id, b, t))
            samples.push_back({p.x, exponent, p.y});
    } else if (over == 1) {
        for (const QString& bi : SinFluxDensities)
            samples.push_back({ParseDecimal(bi), LossExponent(dm, material.id, bi, t),
                               SineLossDensity(dm, material.id, bi, f, t)});
    } else {
        for (const QString& ti : SinTemperatures)
            samples.push_back({ParseDecimal(ti), LossExponent(dm, material.id, b, ti),
                               SineLossDensity(dm, material.id, b, f, ti)});
    }
    static const char* const xNames[] = {"f", "B", "T"};
    static const char* const xUnits[] = {"kHz", "mT", "\xC2\xB0" "C"};
    TResultCurve c{Std(material.name), xNames[over], xUnits[over], "Pv", "kW/m\xC2\xB3", {}};
    for (const TLossCurvePoint& p : ConverterLossCurve(rShown, samples))
        c.points.push_back({p.x, p.y});
    r.curves.push_back(std::move(c));
    return r;
}

// ---- Impedance ---------------------------------------------------------------------------------------------

TCalcResult RunImpedance(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const auto core = session.ChooseCore(in, TCoreListKind::clRing);
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectCore(r, core);
    SelectMaterial(r, material);
    if (Value(material.mui) == 0)
        throw ECalcRefusal(NoDataMessage);
    TImpedanceWinding winding;
    winding.ae = RowValue(core.calc, &TCoreData::ae);
    winding.le = RowValue(core.calc, &TCoreData::le);
    if (winding.ae == 0 || winding.le == 0)
        throw ECalcRefusal(InvalidCoreMessage);
    winding.turns = in.Number("N");
    if (winding.turns < 1 || winding.turns > 100000 || winding.turns != std::floor(winding.turns))
        throw ECalcUsage("--N must be a whole number of turns from 1 to 100000");
    const std::vector<TComplexPermeabilityRow> rows = ComplexPermeability(session.Dm(), material.id);
    if (in.Given("f")) {
        double z = 0;
        if (!ImpedanceAt(rows, winding, in.Number("f"), z))
            throw ECalcRefusal("f lies outside the measured frequency range");
        Add(r, "Z", "\xCE\xA9", z, 2);
    }
    const TImpedanceCurve curve = ImpedanceCurve(rows, winding);
    TResultCurve c{Std(material.name + "_" + core.head->name) + "_N=" + std::to_string(int(winding.turns)), "f",
                   "kHz", "Z", "\xCE\xA9", {}};
    for (const TImpedancePoint& p : curve.points)
        c.points.push_back({p.f, p.z});
    r.curves.push_back(std::move(c));
    return r;
}

// ---- Material lookups --------------------------------------------------------------------------------------

TResultCurve CurveOf(const std::string& title, const char* x, const char* xu, const char* y, const char* yu,
                     const TCurve& points)
{
    TResultCurve c{title, x, xu, y, yu, {}};
    for (const TCurvePoint& p : points)
        c.points.push_back({p.x, p.y});
    return c;
}

TCalcResult RunMui(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectMaterial(r, material);
    const TCurve curve = session.Dm().MuiTCurve(material.id);
    if (curve.empty())
        throw ECalcRefusal(NoDataMessage);
    if (in.Given("T")) {
        const double t = in.Number("T");
        if (const QString notMeasured = MuiNotMeasuredText(curve, t, material.name); !notMeasured.isEmpty())
            throw ECalcRefusal(Std(notMeasured));
        AddSignificant(r, "mui", "", session.Dm().GetMuiT(material.id, t));
    }
    r.curves.push_back(CurveOf(Std(material.name), "T", "\xC2\xB0" "C", "mui", "", curve));
    return r;
}

// A material curve's title as the page's legend shows it: "QA1, 25 °C".
std::string AtTemperatureTitle(const TMaterialData& material, int temperature)
{
    return Std(material.name) + ", " + std::to_string(temperature) + " \xC2\xB0" "C";
}

TCalcResult RunHysteresis(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectMaterial(r, material);
    const int temperature = in.Choice("T") == 0 ? 25 : 100;
    r.selection.push_back({"T", std::to_string(temperature) + " \xC2\xB0" "C"});
    // The loop's points in their stored order (from +H through -H and back), as the page draws them; a material
    // without a loop at this temperature has an empty one, as on the page, which shows no message for it.
    r.curves.push_back(CurveOf(AtTemperatureTitle(material, temperature), "H", "A/m", "B", "mT",
                               session.Dm().HysteresisLoop(material.id, temperature)));
    return r;
}

TCalcResult RunMua(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithAmplitudeCurves);
    SelectMaterial(r, material);
    const int temperature = in.Choice("T") == 0 ? 25 : 100;
    r.selection.push_back({"T", std::to_string(temperature) + " \xC2\xB0" "C"});
    TDm& dm = session.Dm();
    const bool overH = in.Given("H");
    if (overH && in.Given("B"))
        throw ECalcUsage("give either --B or --H");
    // The page checks the typed value's range before it looks anything up.
    const double typed = overH ? in.Number("H") : (in.Given("B") ? in.Number("B") : 0.0);
    const TCurve curve = overH ? dm.MuaHCurve(material.id, temperature) : dm.MuaBCurve(material.id, temperature);
    if (curve.empty())
        throw ECalcRefusal(NoDataMessage);
    if (overH) {
        const double h = typed;
        const double mua = dm.GetMuaH(material.id, temperature, h);
        const double b = FluxFromField(h, mua);
        if (!(b > 0))
            throw ECalcRefusal(Std(AmplitudePointRefusal(true, h, curve, material.name, temperature)));
        AddSignificant(r, "mua", "", mua);
        AddSignificant(r, "B", "mT", b, 1);
    } else if (in.Given("B")) {
        TMuaBSetCloser closer(dm);
        const double b = typed;
        const double mua = dm.FasterGetMuaB(material.id, temperature, b, true);
        bool ok = false;
        const double h = FieldFromFlux(b, mua, ok);
        if (!ok)
            throw ECalcRefusal(Std(AmplitudePointRefusal(false, b, curve, material.name, temperature)));
        AddSignificant(r, "mua", "", mua);
        AddSignificant(r, "H", "A/m", h, 3);
    }
    r.curves.push_back(CurveOf(AtTemperatureTitle(material, temperature), overH ? "H" : "B",
                               overH ? "A/m" : "mT", "mua", "", curve));
    return r;
}

TCalcResult RunPv(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithLossData);
    SelectMaterial(r, material);
    TDm& dm = session.Dm();
    const bool perMass = in.Flag("per-mass");
    const char* const unit = perMass ? "mW/g" : "kW/m\xC2\xB3";
    const int over = in.Choice("over");
    if (in.Given("over")) {
        // The measured curve through the two fixed operating values.
        const TPvCurveAxis axes[] = {TPvCurveAxis::pcaTemperature, TPvCurveAxis::pcaFrequency,
                                     TPvCurveAxis::pcaFluxDensity};
        const double first = over == 1 ? in.Number("B") : in.Number("f");
        const double second = over == 0 ? in.Number("B") : in.Number("T");
        const TCurve measured = PvCurve(dm, material.id, axes[over], first, second);
        if (measured.empty())
            throw ECalcRefusal(NoDataMessage);
        static const char* const xNames[] = {"T", "f", "B"};
        static const char* const xUnits[] = {"\xC2\xB0" "C", "kHz", "mT"};
        // The legend of the page: the material and the two fixed operating values with their units.
        static const char* const firstUnits[] = {" kHz", " mT", " kHz"};
        static const char* const secondUnits[] = {" mT", " \xC2\xB0" "C", " \xC2\xB0" "C"};
        const std::string title = Std(material.name) + ", " + ShortText(first) + firstUnits[over] + ", " +
                                  ShortText(second) + secondUnits[over];
        TResultCurve c{title, xNames[over], xUnits[over], "Pv", unit, {}};
        for (const TCurvePoint& p : measured) {
            const double y = perMass ? LossPerMass(p.y, Value(material.density)) : p.y;
            if (y > 0)
                c.points.push_back({p.x, y});
        }
        r.curves.push_back(std::move(c));
        return r;
    }
    // One operating point; the catalogue holds whole-number operating points.
    const double f = RoundHalfEven(in.Number("f"), 0);
    const double t = RoundHalfEven(in.Number("T"), 0);
    const double b = RoundHalfEven(in.Number("B"), 0);
    // Measured, or between the measured points around (f, B, T), as the page computes it.
    const TPvPointResult point = PvAtPoint(PvMeasuredRows(dm, material.id), f, b, t);
    if (!point.found)
        throw ECalcRefusal(Std(point.message));
    double value = point.pv;
    if (perMass) {
        if (Value(material.density) == 0)
            throw ECalcRefusal(Std(NoDensityRefusal(material.name)));
        value = LossPerMass(value, Value(material.density));
    }
    AddSignificant(r, "Pv", unit, value, 2);
    return r;
}

// The performance factor f·B of the power-loss tab: the frequency times the flux density at which the material's
// fitted loss e^C · B^X reaches a loss level, at a point and over frequency. The catalogue holds whole-number
// operating points: f, the level and T are rounded as on the page (halves to even).
TCalcResult RunPerfFactor(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithLossData);
    SelectMaterial(r, material);
    TDm& dm = session.Dm();
    const double level = RoundHalfEven(in.Number("Pv"), 0);
    const double t = RoundHalfEven(in.Number("T"), 0);
    if (in.Given("f")) {
        const std::optional<double> value =
            PerformanceFactorAt(dm, material.id, RoundHalfEven(in.Number("f"), 0), level, t);
        if (!value)
            throw ECalcRefusal(NoDataMessage);
        // A fit whose exponent is 0 gives no flux density; the page then finds no value either.
        if (*value == 0.0)
            throw ECalcRefusal(
                Std(PerformanceFactorRefusal(material.name, RoundHalfEven(in.Number("f"), 0), level, t)));
        AddSignificant(r, "fB", "kHz*mT", *value, 2);
    }
    const std::optional<TCurve> curve = PerformanceFactorOverFrequency(dm, material.id, level, t);
    if (!curve)
        throw ECalcRefusal(NoDataMessage);
    const std::string title = Std(material.name) + ", " + ShortText(level) + " kW/m\xC2\xB3, " + ShortText(t) +
                              " \xC2\xB0" "C";
    r.curves.push_back(CurveOf(title, "f", "kHz", "fB", "kHz*mT", *curve));
    return r;
}

const std::vector<std::string> ComplexQuantities = {"mus'", "mus''", "tand/mui", "mup'", "mup''", "Z", "gp"};
// The page's legend suffixes of the seven quantities.
const char* const ComplexSuffixes[] = {" \xC2\xB5'", " \xC2\xB5''", " tan \xCE\xB4/\xC2\xB5i", " \xC2\xB5p'",
                                       " \xC2\xB5p''", " Z_N", " gp"};

TCalcResult RunComplex(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlValid);
    SelectMaterial(r, material);
    const double mui = Value(material.mui);
    if (mui <= 0)
        throw ECalcRefusal(NoDataMessage);
    const int index = in.Choice("quantity");
    const auto quantity = static_cast<TComplexQuantity>(index);
    const std::vector<TComplexPermeabilityRow> rows = ComplexPermeabilityCurve(session.Dm(), material.id);
    if (rows.empty())
        throw ECalcRefusal(NoDataMessage);
    const auto valueOf = [&](const TComplexPermeabilityRow& row) {
        return ComplexParameterValue(quantity, row.f, row.muReal, row.muImag, mui);
    };
    static const char* const units[] = {"", "", "", "", "", "\xCE\xA9/mm", "ps"};
    if (in.Given("f")) {
        const double x = in.Number("f");
        bool found = false;
        for (size_t i = 1; i < rows.size() && !found; ++i)
            if (rows[i - 1].f <= x && x <= rows[i].f) {
                AddSignificant(r, ComplexQuantities[size_t(index)], units[index],
                             InterpolateLinear({rows[i - 1].f, valueOf(rows[i - 1])}, {rows[i].f, valueOf(rows[i])}, x));
                found = true;
            }
        if (!found)
            throw ECalcRefusal("f lies outside the measured frequency range");
    }
    TResultCurve c{Std(material.name) + ComplexSuffixes[index], "f", "kHz",
                   ComplexQuantities[size_t(index)], units[index], {}};
    for (const TComplexPermeabilityRow& row : rows)
        if (const double v = valueOf(row); v > 0)
            c.points.push_back({row.f, v});
    r.curves.push_back(std::move(c));
    return r;
}

TCalcResult RunSteinmetz(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithLossData);
    SelectMaterial(r, material);
    const int over = in.Choice("over");
    const TPvCurveAxis axes[] = {TPvCurveAxis::pcaTemperature, TPvCurveAxis::pcaFrequency,
                                 TPvCurveAxis::pcaFluxDensity};
    const auto text = [&](const char* name) {
        return in.Given(name) ? FloatToDotStr(in.Number(name)) : QString();
    };
    // Over T the operating point is f and B, over f it is T (and B when given), over B it is f and T.
    const QString f = over == 1 ? QString() : text("f");
    const QString b = over == 2 ? QString() : text("B");
    const QString t = over == 0 ? QString() : text("T");
    TDm& dm = session.Dm();
    TCvnQuery* query = dm.fdqrySteinmetz;
    TQueryCloser closer{query};
    try {
        OpenSteinmetzCoefficients(dm, material.id, axes[over], f, b, t);
    } catch (const ECvnError&) {
        throw ECalcRefusal(NoDataMessage);
    }
    static const char* const firstTitles[] = {"T [\xC2\xB0" "C]", "f [kHz]", "B [mT]"};
    TResultTable table{{firstTitles[over], "Pvsin [kW/m3]", "\xCE\xB1 [-]", "\xCE\xB2 [-]"}, {}};
    for (query->First(); !query->Eof(); query->Next()) {
        std::vector<std::string> row;
        for (int c = 0; c < 4; ++c)
            row.push_back(DisplayText(query->Field(c).AsString()));
        table.rows.push_back(std::move(row));
    }
    if (table.rows.empty())
        throw ECalcRefusal(NoDataMessage);
    r.table = std::move(table);
    return r;
}

std::vector<TCommandInfo> MakeCommands()
{
    const std::vector<TOptionInfo> core = CoreOptions();
    std::vector<TCommandInfo> c;
    c.push_back({"al", "AL value and air gap, L and N, fringe flux by K-factors",
                 "AL value tab: the air gap of an AL value (or the AL of an air gap) without fringe flux, with "
                 "--N the inductance of N turns (or with --L the AL for L), with --fringe the air gap with the "
                 "fringe flux of the core's K-factors (fitted to a fringing model of the shape).",
                 Join(core, {MaterialOption(), Quantity("AL", K::AlValue, "", "AL value"),
                             Quantity("s", K::Length, "", "air gap (instead of --AL)"),
                             Quantity("N", K::Number, "", "number of turns (L - AL group)"),
                             Quantity("L", K::Inductance, "", "inductance, with --N gives the AL"),
                             Flag("fringe", "the air gap with fringe flux (E cores, QA1 and QA2)")}),
                 true, false, RunAl});
    c.push_back({"mue-t", "effective permeability of a gapped core over temperature",
                 "mue(T) tab: mue of the gapped core at 25 degC and the curve mue(T) over the material's measured "
                 "initial permeability (or its change against T1 with --relative).",
                 Join(core, {MaterialOption(), Quantity("s", K::Length, "0", "air gap"),
                             Flag("relative", "the relative change against mue(T1) in %"),
                             Quantity("T1", K::Temperature, "25C", "reference temperature of --relative")}),
                 true, true, RunMueT});
    c.push_back({"ptrans", "transmissible power of a converter transformer",
                 "Ptrans tab: flux density sweep, current density and transmissible power for the admissible "
                 "temperature rises of ferrite and winding. Cores with a thermal resistance, materials with a "
                 "temperature rise.",
                 Join(core, {MaterialOption(),
                             Choice("converter", {"push-pull", "single-ended", "flyback"}, "converter type"),
                             Quantity("f", K::Frequency, "25kHz", "operating frequency"),
                             Quantity("Rth", K::ThermalResistance, "", "thermal resistance (default: the core's Rth)"),
                             Quantity("dTCu", K::TemperatureRise, "", "temperature rise of the winding (default: half the material's dT)"),
                             Quantity("dTFe", K::TemperatureRise, "", "temperature rise of the ferrite (default: half the material's dT)"),
                             Quantity("fCu", K::Number, "0.4", "copper space factor"),
                             Quantity("RacRdc", K::Number, "1", "AC-resistance factor of the winding")}),
                 true, false, RunPtrans});
    c.push_back({"dc-bias", "gapped inductor with DC current (Langevin model)",
                 "DC-BIAS tab: operating point, air gap, AL, turns, mue and the thickest wire that fits, for L, "
                 "Idc and the admissible drop of the reversible permeability; at Idc the inductance L-Idc, the flux "
                 "density B-Idc against Bs, the current density J in the wire and, where the core has K-factors, "
                 "the gap with fringe flux s-fringe, with warnings; with a ripple --dI (duty --duty, frequency --f) its "
                 "swing dB = L-Idc*dI/(N*Ae), the peak B-peak = B-Idc + dB/2 against Bs, and the core loss Pv and Pcore "
                 "by the iGSE of the triangle at D within the measured loss data; the bias curve of the plot data.",
                 Join(core, {MaterialOption(), Quantity("L", K::Inductance, "1mH", "required inductance"),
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
                 true, true, RunDCBias});
    c.push_back({"harmonic", "third-harmonic attenuation of a small-signal transformer",
                 "Harmonic distortion tab: from the winding data the turns, AL and wires, or from the turns and wires "
                 "the ratio, resistances, filling factor and L1; then the attenuation k3c of the third harmonic in "
                 "the circuit.",
                 Join(core, {MaterialOption(),
                             Choice("mode", {"winding", "turns"},
                                    "input: winding data (--n1 --n2 --L1 --R1 --R2 --fCu) or turns and wires "
                                    "(--AL --N1 --N2 --d1 --d2)"),
                             Quantity("n1", K::Number, "1", "turn ratio N1:N2, primary side"),
                             Quantity("n2", K::Number, "1", "turn ratio N1:N2, secondary side"),
                             Quantity("L1", K::Inductance, "1mH", "primary inductance at 25 degC"),
                             Quantity("R1", K::Resistance, "1Ohm", "primary resistance"),
                             Quantity("R2", K::Resistance, "1Ohm", "secondary resistance"),
                             Quantity("fCu", K::Number, "0.5", "copper filling factor"),
                             Quantity("AL", K::AlValue, "1nH", "AL value at 25 degC (turns mode)"),
                             Quantity("N1", K::Number, "1", "primary turns (turns mode)"),
                             Quantity("N2", K::Number, "1", "secondary turns (turns mode)"),
                             Quantity("d1", K::Length, "", "primary wire diameter (turns mode)"),
                             Quantity("d2", K::Length, "", "secondary wire diameter (turns mode)"),
                             Quantity("f", K::Frequency, "1kHz", "frequency"),
                             Quantity("U", K::Number, "1", "voltage [V rms]"),
                             Quantity("Rs", K::Resistance, "1Ohm", "source resistance"),
                             Quantity("Rl", K::Resistance, "1Ohm", "load resistance"),
                             Quantity("T", K::Temperature, "25C", "temperature")}),
                 true, false, RunHarmonic});
    c.push_back(WireCommand(core));
    std::vector<std::string> converters;
    for (const char* name : {"sinusoidal", "push-pull", "cont-flyback", "discont-flyback", "zcs", "zvs"})
        converters.push_back(name);
    c.push_back({"nonsin", "core loss density with non-sinusoidal flux",
                 "Non-sinusoidal tab: equivalent sine frequency ratio, loss ratio and loss density of a converter "
                 "wave form at B, f and T of the catalogue's grid (QA2 to QA6).",
                 {MaterialOption(), Choice("converter", converters, "wave form"),
                  Quantity("duty", K::Number, "0.5", "duty cycle"),
                  Quantity("extinction", K::Number, "0.897", "extinction cycle (discont-flyback)"),
                  Quantity("B", K::FluxDensity, "25mT", "flux density: 25, 50, 100, 141, 200 or 300 mT"),
                  Quantity("f", K::Frequency, "50kHz", "frequency: 50, 100, 200, 300, 500 or 700 kHz"),
                  Quantity("T", K::Temperature, "25C", "temperature: 25, 40, 60, 80, 100 or 120 degC"),
                  Choice("over", {"f", "B", "T"}, "curve x axis")},
                 true, true, RunNonSin});
    c.push_back({"impedance", "impedance of N turns on a ring core over frequency",
                 "Impedance tab: |Z| of N turns from the measured complex permeability, at f and as a curve.",
                 Join(core, {MaterialOption(), Quantity("N", K::Number, "1", "number of turns (1 to 100000)"),
                             Quantity("f", K::Frequency, "", "frequency of the point")}),
                 true, true, RunImpedance});
    c.push_back({"hysteresis", "the measured static hysteresis loop B(H)",
                 "Hysteresis tab: the material's measured loop at 25 or 100 degC, point by point in the measured "
                 "order (from +H through -H and back); empty when the catalogue holds no loop there.",
                 {MaterialOption(), Choice("T", {"25", "100"}, "temperature in degC: 25 or 100")}, false, true,
                 RunHysteresis});
    c.push_back({"mui", "initial permeability over temperature",
                 "Initial permeability tab: mui at T between the measured points, and the measured curve.",
                 {MaterialOption(), Quantity("T", K::Temperature, "", "temperature of the point")}, true, true,
                 RunMui});
    c.push_back({"pv", "power loss density: a point or a measured curve",
                 "Power loss tab: Pv at f, B and T (measured, or between the measured points: log-log in f and B, "
                 "linear in T); with --over the "
                 "measured curve over T (at f and B), f (at B and T) or B (at f and T). The performance factor: "
                 "perf-factor.",
                 {MaterialOption(), Quantity("f", K::Frequency, "100kHz", "frequency"),
                  Quantity("B", K::FluxDensity, "200mT", "flux density"),
                  Quantity("T", K::Temperature, "100C", "temperature"),
                  Choice("over", {"T", "f", "B"}, "the curve's x axis (a curve instead of a point)"),
                  Flag("per-mass", "loss per mass [mW/g] instead of per volume")},
                 true, true, RunPv});
    c.push_back({"perf-factor", "performance factor f*B over frequency at a loss level",
                 "Performance factor view of the power loss tab: f*Bmax, the frequency times the flux density at "
                 "which the loss fitted over B reaches the level Pv, at f and as the curve over the fitted "
                 "frequencies at T. f, Pv and T are taken as whole numbers (halves to even), as on the page.",
                 {MaterialOption(), Quantity("Pv", K::LossDensity, "", "loss level (required), e.g. 300kW/m3"),
                  Quantity("T", K::Temperature, "100C", "temperature"),
                  Quantity("f", K::Frequency, "", "frequency of the point")},
                 true, true, RunPerfFactor});
    c.push_back({"mua", "amplitude permeability over B or H",
                 "Amplitude permeability tab: mua and H at B (or mua and B at H), and the measured curve.",
                 {MaterialOption(), Choice("T", {"25", "100"}, "temperature in degC: 25 or 100"),
                  Quantity("B", K::FluxDensity, "", "flux density of the point"),
                  Quantity("H", K::FieldStrength, "", "field strength of the point (curve over H)")},
                 true, true, RunMua});
    c.push_back({"complex", "complex permeability quantities over frequency",
                 "Complex permeability tab: one of mus', mus'', tand/mui, mup', mup'', Z (Ohm/mm), gp (ps) at f "
                 "and over frequency.",
                 {MaterialOption(), Choice("quantity", ComplexQuantities, "the quantity"),
                  Quantity("f", K::Frequency, "", "frequency of the point")},
                 true, true, RunComplex});
    c.push_back({"steinmetz", "Steinmetz coefficients of a material",
                 "Steinmetz view of the power loss tab: Pv_sin, alpha and beta over T (at f and B), over f (at T, "
                 "and B when given) or over B (at f and T).",
                 {MaterialOption(), Choice("over", {"T", "f", "B"}, "the table's first column"),
                  Quantity("f", K::Frequency, "", "frequency"), Quantity("B", K::FluxDensity, "", "flux density"),
                  Quantity("T", K::Temperature, "", "temperature")},
                 true, false, RunSteinmetz});
    // After the pages' calculations: the advisor runs the DC-bias and wire calculations over the catalogue.
    c.push_back(AdviseCommand());
    c.push_back(FitLossCommand());
    c.push_back(LossCommand());
    c.push_back(SpiceCommand(core));
    c.push_back(MasExportCommand(core));
    c.push_back(MasImportCommand());
    return c;
}
} // namespace

const std::vector<TCommandInfo>& CalculationCommands()
{
    static const std::vector<TCommandInfo> commands = MakeCommands();
    return commands;
}

const TCommandInfo* FindCommand(const std::string& name)
{
    for (const TCommandInfo& c : CalculationCommands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// ---- Inputs --------------------------------------------------------------------------------------------------

TInputValues::TInputValues(const TCommandInfo& command, const TRawInputs& raw) : FCommand(command), FRaw(raw) {}

const TOptionInfo& TInputValues::Option(const std::string& name) const
{
    for (const TOptionInfo& o : FCommand.options)
        if (o.name == name)
            return o;
    throw std::logic_error("no option " + name + " in " + FCommand.name);
}

bool TInputValues::Given(const std::string& name) const
{
    const auto it = FRaw.find(name);
    return it != FRaw.end() && !it->second.empty();
}

std::string TInputValues::Text(const std::string& name) const
{
    if (const auto it = FRaw.find(name); it != FRaw.end() && !it->second.empty())
        return it->second;
    return Option(name).defaultText;
}

double TInputValues::Number(const std::string& name) const
{
    const TOptionInfo& option = Option(name);
    const std::string text = Text(name);
    if (text.empty())
        throw ECalcUsage("--" + name + " is required");
    std::string error;
    const std::optional<double> value = ParseQuantity(text, option.kind, &error);
    if (!value)
        throw ECalcUsage("--" + name + ": " + error);
    // The page's range check of the field, as the tab makes it on Calculate.
    if (const std::string refusal = PageInputRefusal(FCommand.name, name, option.kind, *value); !refusal.empty())
        throw ECalcRefusal(refusal);
    return *value;
}

int TInputValues::Choice(const std::string& name) const
{
    const TOptionInfo& option = Option(name);
    const std::string text = Text(name);
    for (size_t i = 0; i < option.choices.size(); ++i)
        if (option.choices[i] == text)
            return int(i);
    // A number typed for a temperature choice ("100C") picks the item of that value.
    if (std::optional<double> v = ParseQuantity(text, TQuantityKind::Temperature))
        for (size_t i = 0; i < option.choices.size(); ++i)
            if (std::optional<double> item = ParseQuantity(option.choices[i], TQuantityKind::Number); item && *item == *v)
                return int(i);
    std::string all;
    for (const std::string& c : option.choices)
        all += (all.empty() ? "" : ", ") + c;
    throw ECalcUsage("--" + name + " must be one of " + all + " (not \"" + text + "\")");
}

bool TInputValues::Flag(const std::string& name) const
{
    const std::string text = Text(name);
    if (text.empty() || text == "0" || text == "false" || text == "no" || text == "off")
        return false;
    if (text == "1" || text == "true" || text == "yes" || text == "on")
        return true;
    throw ECalcUsage("--" + name + " takes 1 or 0 (not \"" + text + "\")");
}
