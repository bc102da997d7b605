/*
 * Turns a designed choke into one ordered JSON document, and turns JSON text into core and
 * material records. The export fills inputs, magnetic and outputs in turn, converting units as it
 * writes, and reports what it leaves out through an optional list of notes. The import checks size
 * and nesting before parsing, then picks a reader by the keys it finds. The readers append to one
 * shared result, so a single text may yield several cores and materials plus remarks on what was
 * skipped. Both E and ring geometry pass through the same engine call and the same plausibility
 * check.
 */
#include "design/MasDocument.h"
#include "design/CoreGeometry.h"
#include "compute/CvnConstants.h"
#include "compute/JsonNesting.h"
#include "compute/MagneticFormulas.h"
#include <algorithm>
#include <stdexcept>
#include <cmath>
#include <numbers>

using json = nlohmann::ordered_json;

namespace {

constexpr double Pi = std::numbers::pi;

json Nominal(double v) { return json{{"nominal", v}}; }

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// Takes the slopes of the loss in log-log coordinates as exponents, then solves for k so that the
// law returns exactly the table's loss at (f, b). A missing loss at the point, or no neighbour at
// all along one quantity, leaves no fit.
std::optional<TSteinmetzFit> LocalSteinmetz(const TCoreLossTable& loss, double f, double b, double t)
{
    constexpr double Step = 1.25;
    const auto pv = [&](double ff, double bb) -> std::optional<double> {
        const std::optional<double> p = loss.Pv(ff, bb, t);
        // A zero or negative loss counts as missing, because the exponents below take logarithms
        // of loss ratios.
        return p && *p > 0 ? p : std::nullopt;
    };
    const std::optional<double> p0 = pv(f, b);
    if (!p0)
        return std::nullopt;
    // The exponent of the loss along one quantity: over the step on both sides, else on the one side the data
    // reach (at the end of the measured frequencies).
    const auto exponent = [&](const std::optional<double>& up, const std::optional<double>& down) -> std::optional<double> {
        // The two outer points lie Step² = 1.5625 apart, hence the squared divisor. With losses of
        // 140 above and 70 below, the exponent is ln 2 / ln 1.5625 ≈ 1.55.
        if (up && down)
            return std::log(*up / *down) / std::log(Step * Step);
        // With one neighbour only, the centre loss p0 is the other end, so the distance is a
        // single Step.
        if (up)
            return std::log(*up / *p0) / std::log(Step);
        if (down)
            return std::log(*p0 / *down) / std::log(Step);
        return std::nullopt;
    };
    const std::optional<double> alpha = exponent(pv(f * Step, b), pv(f / Step, b));
    const std::optional<double> beta = exponent(pv(f, b * Step), pv(f, b / Step));
    if (!alpha || !beta)
        return std::nullopt;
    TSteinmetzFit fit;
    fit.alpha = *alpha;
    fit.beta = *beta;
    // SI: Pv [W/m³] = k·(f [Hz])^α·(B [T])^β from kW/m³, kHz, mT.
    const double fHz = f * 1e3, bT = b * 1e-3;
    // Must use the same SI values as the exponents will be applied to. For 300 kW/m³ at 100 kHz
    // and 100 mT with α = 1.5 and β = 2.5, k = 3e5 / (1e5^1.5 · 0.1^2.5) = 3e5 / 1e5 = 3.
    fit.k = *p0 * 1e3 / (std::pow(fHz, fit.alpha) * std::pow(bT, fit.beta));
    // The stated range spans one step to each side of the working frequency: 100 kHz gives 80000
    // to 125000 Hz.
    fit.fMin = fHz / Step;
    fit.fMax = fHz * Step;
    return fit;
}

// Both "R" and "T" become "t"; the other listed shapes are only lower-cased. The lookup is
// case-sensitive and matches the whole shape text. The caller takes an empty result as the sign to
// write the shape by name alone.
QString MasShapeFamily(const QString& coreName)
{
    const QString shape = CoreShapeOf(coreName);
    static const QStringList known = {"U", "UR", "E", "ETD", "P", "RM", "EP", "EPX", "LP", "PM", "EL", "ER", "PQ",
                                      "EFD", "ELP", "EC", "EQ", "UI", "PQI", "UT", "EI", "C"};
    if (shape == u"R" || shape == u"T")
        return QStringLiteral("t");
    return known.contains(shape) ? shape.toLower() : QString();
}

// Builds the parts as separate JSON values and joins them at the end. Where data are missing, a
// part shrinks to a plain name and a note says so; only a design without core, material or winding
// gives an empty object.
json MasChokeDocument(const TDesignedChoke& c, const TMasMaterialFacts& facts, QStringList* notes)
{
    const TChokeDesign& d = c.design;
    const TChokeRequirements& req = c.req;
    // Callers may pass a null list when they do not want the notes.
    const auto note = [notes](const QString& text) {
        if (notes)
            notes->append(text);
    };
    // After this test the core and the material can be dereferenced freely, but either c.wire or
    // c.winding may still be null, so each later use checks its pointer.
    if (!c.core || !c.material || (!c.wire && !c.winding)) {
        note(QStringLiteral("The design has no winding: no MAS document."));
        return json::object();
    }
    const double fHz = req.f * 1e3;

    // Inputs: the inductance asked for and the one operating point of the design.
    json excitation;
    excitation["name"] = "Idc with triangular ripple";
    excitation["frequency"] = fHz;
    // Trough of the current: with idc = 10 and ripple = 4 the waveform runs from 8 to 12.
    const double lo = req.idc - req.ripple / 2;
    // One period in 100 equidistant samples: rising over D·T, falling over the rest.
    // The winding voltage across the small-signal inductance at Idc: +L·ΔI/(D·T), then −L·ΔI/((1 − D)·T).
    const double lInc = LangevinChokeInductance(ChokeLangevinCore(c), req.idc);
    // The two levels balance over a period. If lInc · ripple · fHz is 20 and the duty 0.25, von =
    // 80 and voff ≈ 26.67, and 80 · 0.25 = 26.67 · 0.75 = 20. The duty has to lie strictly between
    // 0 and 1, since both it and its complement are divisors.
    const double von = lInc * req.ripple * fHz / c.duty, voff = lInc * req.ripple * fHz / (1 - c.duty);
    json samples = json::array(), volts = json::array();
    constexpr int Samples = 100;
    // The samples run from u = 0 to 0.99; u = 1 is left out because it is the first sample of the
    // next period.
    for (int k = 0; k < Samples; ++k) {
        const double u = double(k) / Samples;
        // With lo = 8, ripple = 4 and duty 0.25, sample 25 still takes the rising branch and hits
        // the peak of 12 exactly; sample 50 gives 8 + 4 · 0.5 / 0.75 ≈ 10.67.
        samples.push_back(lo + req.ripple * (u <= c.duty ? u / c.duty : (1 - u) / (1 - c.duty)));
        // Here the comparison is strict, so the voltage has already switched at the current peak.
        // At duty 0.25 that makes 25 positive and 75 negative samples, whose sum is zero.
        volts.push_back(u < c.duty ? von : -voff);
    }
    excitation["current"] = {
        {"waveform", {{"data", samples}}},
        {"processed",
         {{"label", "triangular"}, {"peakToPeak", req.ripple}, {"offset", req.idc}, {"dutyCycle", c.duty}}}};
    // The offset is zero because the volt-seconds of both intervals cancel; the peak-to-peak value
    // is the distance between the two levels, 106.67 for 80 and 26.67.
    excitation["voltage"] = {
        {"waveform", {{"data", volts}}},
        {"processed", {{"label", "rectangular"}, {"peakToPeak", von + voff}, {"offset", 0.0}, {"dutyCycle", c.duty}}}};
    json operatingPoint = {{"name", "design point"},
                           {"conditions", {{"ambientTemperature", req.tAmbient}}},
                           {"excitationsPerWinding", json::array({excitation})}};
    // A single winding has no turns ratios, so that list is written empty. The inductance goes out
    // multiplied by 1e-3, in henries.
    json inputs = {{"designRequirements",
                    {{"magnetizingInductance", Nominal(req.l * 1e-3)}, {"turnsRatios", json::array()}}},
                   {"operatingPoints", json::array({operatingPoint})}};

    // Core: shape, material, gap.
    const TCoreData& core = *c.core;
    json shape = {{"type", "custom"}, {"name", core.name.toStdString()}};
    const QString family = MasShapeFamily(core.name);
    // Without a family the assignment replaces the whole object by a plain string. The import
    // accepts a shape in that form only when effective parameters accompany it.
    if (family.isEmpty()) {
        note(QStringLiteral("MAS has no shape family for \"%1\": the shape is written by name only.").arg(core.name));
        shape = core.name.toStdString();
    } else {
        shape["family"] = family.toStdString();
        note(QStringLiteral("The catalogue holds no IEC 62317 dimensions of the core: the shape is written with its "
                            "name and family only."));
    }
    const TMaterialData& m = c.material->data;
    json material;
    // The loss law is fitted at half the flux swing, the amplitude of the ripple, and at the
    // design's own temperature.
    const std::optional<TSteinmetzFit> fit = LocalSteinmetz(c.material->loss, req.f, d.deltaB / 2, d.t);
    // Material data are written as a whole or not at all: a positive resistivity and a loss fit
    // must both be there, else the name stands alone.
    if (facts.resistivity && *facts.resistivity > 0 && fit) {
        material = {{"type", "commercial"},
                    {"material", "ferrite"},
                    {"name", m.name.toStdString()},
                    {"manufacturerInfo", {{"name", "Corvana catalogue"}}},
                    {"permeability", {{"initial", {{"value", Value(m.mui)}}}}}};
        // Points are added only for positive flux densities, so an unknown value leaves no zero
        // entry; the list can stay empty.
        json saturation = json::array();
        if (Value(m.bs25) > 0)
            saturation.push_back({{"magneticFluxDensity", Value(m.bs25) * 1e-3}, {"magneticField", 1200}, {"temperature", 25}});
        if (Value(m.bs100) > 0)
            saturation.push_back({{"magneticFluxDensity", Value(m.bs100) * 1e-3}, {"magneticField", 1200}, {"temperature", 100}});
        material["saturation"] = saturation;
        material["resistivity"] = json::array({{{"value", *facts.resistivity}}});
        // The nesting is the one ReadMaterial walks on import: a key, a list of methods, and in
        // each method a list of ranges.
        material["volumetricLosses"] = {
            {"default",
             json::array({{{"method", "steinmetz"},
                           {"ranges", json::array({{{"minimumFrequency", fit->fMin},
                                                    {"maximumFrequency", fit->fMax},
                                                    {"k", fit->k},
                                                    {"alpha", fit->alpha},
                                                    {"beta", fit->beta}}})}}})}};
        // A value of zero or below means that no temperature is known, and the key is then left
        // out.
        if (c.material->tc > 0)
            material["curieTemperature"] = c.material->tc;
    } else {
        material = m.name.toStdString();
        note(facts.resistivity ? QStringLiteral("The loss data give no Steinmetz law at the ripple: the material is "
                                                "written by name only.")
                               : QStringLiteral("The catalogue holds no resistivity of %1, which MAS requires with a "
                                                "material's data: the material is written by name only.")
                                     .arg(m.name));
    }
    json core_;
    core_["name"] = (core.name + QStringLiteral(" ") + m.name).toStdString();
    // Only family "t" counts as toroidal; every other result, the empty family included, is
    // written as a two-piece set.
    core_["functionalDescription"] = {{"type", family == u"t" ? "toroidal" : "twoPieceSet"},
                                      {"material", material},
                                      {"shape", shape},
                                      {"gapping", json::array({{{"type", "subtractive"}, {"length", d.s * 1e-3}}})},
                                      {"numberStacks", 1}};
    note(QStringLiteral("The core's effective parameters (Ae %1 mm², le %2 mm) are not written: MAS takes them only with "
                        "the core's outer dimensions and columns, which the catalogue does not hold.")
             .arg(Value(core.ae))
             .arg(Value(core.le)));

    // Coil: one winding of round wire.
    json wire;
    if (c.wire) {
        wire = {{"type", "round"},
                {"material", "copper"},
                {"numberConductors", 1},
                {"conductingDiameter", Nominal(c.wire->d * 1e-3)}};
        if (!c.wire->awg.isEmpty())
            wire["standardName"] = (QStringLiteral("AWG ") + c.wire->awg).toStdString();
    }
    // Litz or foil replaces the whole wire object, so it wins over a round wire set above. For any
    // other winding kind the round wire stays as it is.
    if (c.winding && c.winding->kind == TWindingKind::wkLitz)
        wire = {{"type", "litz"},
                {"numberConductors", c.winding->litz.strands},
                {"strand", {{"type", "round"}, {"material", "copper"}, {"numberConductors", 1},
                            {"conductingDiameter", Nominal(c.winding->litz.strandD * 1e-3)}}},
                {"outerDiameter", Nominal(c.winding->litz.bundleD * 1e-3)}};
    else if (c.winding && c.winding->kind == TWindingKind::wkFoil)
        // MAS's foil: conducting width across the window (the thickness), height along the coil (the width).
        wire = {{"type", "foil"},
                {"material", "copper"},
                {"numberConductors", 1},
                {"conductingWidth", Nominal(c.winding->foil.thickness * 1e-3)},
                {"conductingHeight", Nominal(c.winding->foil.width * 1e-3)}};
    // A strand count below 1 is written as 1, and without a round wire the number of parallels is
    // 1 as well.
    json coil = {{"bobbin", (core.name + QStringLiteral(" coil former")).toStdString()},
                 {"functionalDescription", json::array({{{"name", "Primary"},
                                                         {"numberTurns", d.turns},
                                                         // round wire: the wires wound in parallel
                                                         {"numberParallels", c.wire ? std::max(1, d.strands) : 1},
                                                         {"isolationSide", "primary"},
                                                         {"wire", wire}}})}};

    // Outputs.
    const double n = d.turns;
    // Follows from the turns really wound, so it can differ from the inductance asked for in the
    // inputs.
    const double inductance = InductanceFromAl(d.al, n) * 1e-3; // [H] of the wound turns
    json output;
    output["inductance"] = {
        {"magnetizingInductance",
         {{"origin", "simulation"},
          {"methodUsed", "Corvana DC-bias design (Langevin operating point)"},
          {"magnetizingInductance", Nominal(inductance)},
          {"coreReluctance", n * n / inductance}}}};
    // A loss block appears only for a positive loss; a reader must take its absence as "not
    // given", not as zero. The flux values go out in tesla and the loss density in W/m³.
    if (d.pCore > 0)
        output["coreLosses"] = {{"origin", "simulation"},
                                {"methodUsed", "Corvana: measured Pv(f, dB/2, T) times Ve"},
                                {"coreLosses", d.pCore},
                                {"magneticFluxDensity",
                                 {{"processed", {{"label", "triangular"}, {"peakToPeak", d.deltaB * 1e-3},
                                                 {"offset", d.bdc * 1e-3}}}}},
                                {"volumetricLosses", d.pv * 1e3},
                                {"temperature", d.t}};
    if (d.pCopper > 0)
        output["windingLosses"] = {{"origin", "simulation"},
                                   {"methodUsed", "Corvana: Idc^2 Rdc + (dI/(2 sqrt 3))^2 Rac, Dowell"},
                                   {"windingLosses", d.pCopper},
                                   {"temperature", d.t}};
    // Written in every case, also when both loss blocks are left out.
    output["temperature"] = {
        {"origin", "simulation"}, {"methodUsed", "Corvana: Tamb + Rth (Pcore + Pcu)"}, {"maximumTemperature", d.t}};

    // The ordered JSON type keeps insertion order, so the order of these assignments is the order
    // of the keys in the file.
    json doc;
    doc["masVersion"] = MasVersion;
    doc["inputs"] = inputs;
    doc["magnetic"] = {{"core", core_}, {"coil", coil}};
    doc["outputs"] = json::array({output});
    return doc;
}

// ---- IEC 60205 ---------------------------------------------------------------------------------------------

namespace {

// Dimensions so large or small that the sums leave the range of doubles give no core.
std::optional<TIecEffective> Physical(const TIecEffective& e)
{
    // One bad value rejects the whole set. Zero is refused along with negative values, so a
    // product that underflowed does not pass as a core.
    for (const double v : {e.c1, e.c2, e.le, e.ae, e.ve, e.amin})
        if (!std::isfinite(v) || !(v > 0))
            return std::nullopt;
    return e;
}

// The engine's IEC 60205 parameters in the import's form.
std::optional<TIecEffective> FromShape(const TCoreShape& shape)
{
    TEffectiveParameters p;
    // Only std::invalid_argument is turned into "no core"; any other exception travels on to the
    // caller.
    try {
        p = IecEffectiveParameters(shape);
    } catch (const std::invalid_argument&) {
        return std::nullopt; // a section without material
    }
    TIecEffective e;
    e.c1 = p.C1, e.c2 = p.C2, e.le = p.Le, e.ae = p.Ae, e.ve = p.Ve, e.amin = p.Amin;
    return Physical(e);
}

} // namespace

std::optional<TIecEffective> IecEffectiveECore(double a, double b, double c, double d, double e, double f)
{
    // Written as negated comparisons so that a NaN fails them too. They keep each part of the core
    // thicker than zero: a = 25, b = 12, d = 9, e = 17, f = 7 leaves a yoke of 3, outer legs of 4
    // and a window of 5 on each side.
    if (!(b > d) || !(a > e) || !(f > 0) || !(c > 0) || !(e > f) || !(d > 0))
        return std::nullopt;
    TCoreShape shape;
    shape.Family = TCoreFamily::cfE;
    shape.A = a, shape.B = b, shape.C = c, shape.D = d, shape.E = e, shape.F = f;
    return FromShape(shape);
}

std::optional<TIecEffective> IecEffectiveRing(double outer, double inner, double height)
{
    // The bore must be larger than zero and smaller than the outer diameter, because the ring
    // formulas use 1/d and divide by powers of ln(D/d), which is zero for equal diameters.
    if (!(inner > 0) || !(outer > inner) || !(height > 0))
        return std::nullopt;
    TCoreShape shape;
    shape.Family = TCoreFamily::cfRing;
    shape.OuterDiameter = outer, shape.InnerDiameter = inner, shape.RingHeight = height;
    return FromShape(shape);
}

// ---- Import ------------------------------------------------------------------------------------------------

namespace {

// Gives null both for a value that is no object and for an absent key, so malformed input needs no
// separate handling. The pointer refers into j and holds only while that document lives unchanged.
// A key with a JSON null gives a valid pointer.
const json* Member(const json& j, const char* key)
{
    if (!j.is_object())
        return nullptr;
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Accepts a null pointer, so a result of Member can be passed straight in. Numbers written as
// strings are not converted.
std::optional<double> Number(const json* j)
{
    if (j && j->is_number()) {
        const double v = j->get<double>();
        if (std::isfinite(v))
            return v;
    }
    return std::nullopt;
}

// An empty string stands for a missing value as well as for one of another type; callers cannot
// tell the two apart.
QString Text(const json* j) { return j && j->is_string() ? Q(j->get<std::string>()) : QString(); }

// A MAS dimension: a number, or {nominal} or the mean of {minimum, maximum}, or the one of them given [m].
std::optional<double> Dimension(const json* j)
{
    // The forms are tried in a fixed order, so a nominal value wins over the limits given beside
    // it. A minimum of 0.0248 and a maximum of 0.0256 alone give 0.0252.
    if (const std::optional<double> v = Number(j))
        return v;
    if (!j || !j->is_object())
        return std::nullopt;
    if (const std::optional<double> v = Number(Member(*j, "nominal")))
        return v;
    const std::optional<double> lo = Number(Member(*j, "minimum")), hi = Number(Member(*j, "maximum"));
    if (lo && hi)
        return (*lo + *hi) / 2;
    return lo ? lo : hi;
}

// Each call adds either one core to out.cores or one remark to out.unused. Usable effective
// parameters in the document take precedence over the dimensions.
void ReadShape(const json& shape, const json* effective, TMasImport& out)
{
    TMasCoreImport core;
    core.name = Text(Member(shape, "name"));
    // Case, spaces and underscores are dropped before the comparison, yet the rest must match in
    // full: "Planar E" becomes "planare" and is not treated as an E core.
    QString family = Text(Member(shape, "family")).toLower().remove(u' ').remove(u'_');
    if (family == u"toroidal" || family == u"toroid" || family == u"r")
        family = QStringLiteral("t");
    core.family = family;
    const QString label = core.name.isEmpty() ? QStringLiteral("a shape without a name") : core.name;
    // Effective parameters the document states [m, m², m³].
    if (effective && effective->is_object()) {
        const std::optional<double> ae = Number(Member(*effective, "effectiveArea")),
                                    le = Number(Member(*effective, "effectiveLength")),
                                    ve = Number(Member(*effective, "effectiveVolume")),
                                    amin = Number(Member(*effective, "minimumArea"));
        // Area and length are both required, while volume and smallest area have substitutes. An
        // area of 5.2e-5 m² and a length of 0.046 m become 52 mm² and 46 mm, and a missing volume
        // becomes 52 · 46 = 2392 mm³. On this path c1 and c2 stay 0.
        if (ae && le && *ae > 0 && *le > 0) {
            core.effective.ae = *ae * 1e6;
            core.effective.le = *le * 1e3;
            core.effective.ve = ve && *ve > 0 ? *ve * 1e9 : core.effective.ae * core.effective.le;
            core.effective.amin = amin && *amin > 0 ? *amin * 1e6 : core.effective.ae;
            const TIecEffective& e = core.effective;
            // Tested after the scaling, since a huge but finite number can overflow there. A
            // failure falls through to the dimensions, whose result then overwrites these values.
            if (std::isfinite(e.ae) && std::isfinite(e.le) && std::isfinite(e.ve) && std::isfinite(e.amin)) {
                core.source = QStringLiteral("the document's effective parameters");
                out.cores.push_back(core);
                return;
            }
        }
    }
    const json* dims = Member(shape, "dimensions");
    if (!dims || !dims->is_object()) {
        out.unused.append(QStringLiteral("%1: no dimensions and no effective parameters, nothing to compute Ae and le "
                                         "from.").arg(label));
        return;
    }
    const auto dim = [dims](const char* letter) {
        const std::optional<double> v = Dimension(Member(*dims, letter));
        return v ? std::optional<double>(*v * 1e3) : std::nullopt; // [mm]
    };
    std::optional<TIecEffective> e;
    // All six letters are needed; if one is missing, e stays empty and the remark further down
    // covers it.
    if (family == u"e") {
        const auto a = dim("A"), b = dim("B"), c = dim("C"), d = dim("D"), ee = dim("E"), f = dim("F");
        if (a && b && c && d && ee && f)
            e = IecEffectiveECore(*a, *b, *c, *d, *ee, *f);
    } else if (family == u"t") {
        // For a ring the letters mean outer diameter, inner diameter and height.
        const auto a = dim("A"), b = dim("B"), c = dim("C");
        if (a && b && c)
            e = IecEffectiveRing(*a, *b, *c);
    } else {
        out.unused.append(QStringLiteral("%1: no IEC 60205 formulas here for the shape family \"%2\" (E and ring "
                                         "cores are computed); give its effective parameters.")
                              .arg(label, family.isEmpty() ? QStringLiteral("?") : family));
        return;
    }
    if (!e) {
        out.unused.append(QStringLiteral("%1: the dimensions are incomplete or give no physical core.").arg(label));
        return;
    }
    core.effective = *e;
    core.source = QStringLiteral("IEC 60205 from the dimensions");
    out.cores.push_back(core);
}

// The material is appended whatever was found, with a remark for a missing permeability or missing
// losses. Users of the result must therefore check the optional fields and empty lists.
void ReadMaterial(const json& m, TMasImport& out)
{
    TMasMaterialImport mat;
    mat.name = Text(Member(m, "name"));
    const QString label = mat.name.isEmpty() ? QStringLiteral("a material without a name") : mat.name;
    if (const json* perm = Member(m, "permeability")) {
        const json* initial = Member(*perm, "initial");
        // One point, or a list of points (the value at the first, 25 °C where stated).
        if (initial && initial->is_array() && !initial->empty()) {
            // The first point with a value is taken, and a later one replaces it only if its
            // temperature is exactly 25. Points of 4000 at 100 °C and 2300 at 25 °C give 2300.
            for (const json& p : *initial)
                if (const auto v = Number(Member(p, "value")); v && (!mat.mui || Number(Member(p, "temperature")) == 25.0))
                    mat.mui = v;
        } else if (initial) {
            // Covers an object with a value and, failing that, a bare number. An empty list also
            // arrives here and yields nothing.
            mat.mui = Number(Member(*initial, "value"));
            if (!mat.mui)
                mat.mui = Number(initial);
        }
    }
    if (!mat.mui)
        out.unused.append(QStringLiteral("%1: no initial permeability.").arg(label));
    // Points keep the document's order and are neither sorted nor merged. One without a
    // temperature counts as 25 °C, and the flux density is checked again after its conversion to
    // mT.
    if (const json* sat = Member(m, "saturation"); sat && sat->is_array())
        for (const json& p : *sat) {
            const auto b = Number(Member(p, "magneticFluxDensity"));
            const auto t = Number(Member(p, "temperature"));
            if (b && *b > 0 && std::isfinite(*b * 1e3))
                mat.saturation.push_back({t ? *t : 25.0, *b * 1e3});
        }
    // Only the first entry is read, and a missing resistivity leaves no remark.
    if (const json* res = Member(m, "resistivity"); res && res->is_array() && !res->empty())
        mat.resistivity = Number(Member(res->front(), "value"));
    const json* losses = Member(m, "volumetricLosses");
    bool lossesFound = false;
    // The keys of this object are not evaluated: the ranges under all of them end up in one flat
    // list.
    if (losses && losses->is_object())
        for (const auto& [key, methods] : losses->items()) {
            if (!methods.is_array())
                continue;
            for (const json& method : methods) {
                const QString name = Text(Member(method, "method")).toLower();
                if (!method.is_object()) {
                    continue; // measured points: not used
                }
                // A method with another name is reported, one without a name is passed over
                // silently.
                if (name != u"steinmetz") {
                    if (!name.isEmpty())
                        out.unused.append(QStringLiteral("%1: the loss method \"%2\" is not used (Steinmetz ranges "
                                                         "are).").arg(label, name));
                    continue;
                }
                const json* ranges = Member(method, "ranges");
                if (!ranges || !ranges->is_array())
                    continue;
                for (const json& r : *ranges) {
                    const auto k = Number(Member(r, "k")), alpha = Number(Member(r, "alpha")),
                               beta = Number(Member(r, "beta"));
                    // The range needs all three numbers and a positive k. A bad range is skipped
                    // on its own and the others are still read.
                    if (!k || !alpha || !beta || !(*k > 0)) {
                        out.unused.append(QStringLiteral("%1: a Steinmetz range without k, alpha and beta.").arg(label));
                        continue;
                    }
                    TMasMaterialImport::TRange range;
                    range.k = *k;
                    range.alpha = *alpha;
                    range.beta = *beta;
                    range.fMin = Number(Member(r, "minimumFrequency")).value_or(0);
                    range.fMax = Number(Member(r, "maximumFrequency")).value_or(0);
                    mat.steinmetz.push_back(range);
                    lossesFound = true;
                    // The range has already been stored at this point, so it is used without its
                    // temperature dependence and the remark says so.
                    if (Member(r, "ct0") || Member(r, "ct1") || Member(r, "ct2"))
                        out.unused.append(QStringLiteral("%1: the temperature factors ct0, ct1, ct2 of a Steinmetz "
                                                         "range are not used.").arg(label));
                }
            }
        }
    if (!lossesFound)
        out.unused.append(QStringLiteral("%1: no Steinmetz loss data.").arg(label));
    out.materials.push_back(mat);
}

// Either key is enough. ReadObject asks this before it asks for a material, so an object matching
// both tests is read as a shape.
bool LooksLikeShape(const json& j) { return Member(j, "family") || Member(j, "dimensions"); }
bool LooksLikeMaterial(const json& j)
{
    return Member(j, "volumetricLosses") || Member(j, "permeability") || Text(Member(j, "material")) == u"ferrite";
}

// Shape and material are handled independently, so a shape that cannot be used does not cost the
// material, nor the other way round.
void ReadCore(const json& core, TMasImport& out)
{
    const json* fd = Member(core, "functionalDescription");
    const json* pd = Member(core, "processedDescription");
    // The stated parameters sit in a different branch from the shape and are handed to ReadShape
    // alongside it.
    const json* effective = pd ? Member(*pd, "effectiveParameters") : nullptr;
    if (!fd || !fd->is_object()) {
        out.unused.append(QStringLiteral("A core without its functional description."));
        return;
    }
    if (const json* shape = Member(*fd, "shape")) {
        if (shape->is_object())
            ReadShape(*shape, effective, out);
        else if (shape->is_string() && effective) {
            // The bare name is wrapped in an object so that ReadShape can handle it. With neither
            // family nor dimensions in it, unusable effective parameters end in a remark there.
            json named = {{"name", shape->get<std::string>()}};
            ReadShape(named, effective, out);
        } else
            out.unused.append(QStringLiteral("The core's shape \"%1\" is given by name only: its dimensions are not "
                                             "in the document.").arg(Text(shape)));
    }
    if (const json* material = Member(*fd, "material")) {
        if (material->is_object())
            ReadMaterial(*material, out);
        else
            out.unused.append(QStringLiteral("The core's material \"%1\" is given by name only: its data are not in "
                                             "the document.").arg(Text(material)));
    }
}

// Tests run from the outermost wrapper inwards and the first match decides, so one object is read
// in one role only. An exported choke enters by its "magnetic" key; its shape has no dimensions
// and ends as a remark, while a material written with data is read back.
void ReadObject(const json& j, TMasImport& out)
{
    if (const json* magnetic = Member(j, "magnetic")) {
        if (const json* core = Member(*magnetic, "core"))
            ReadCore(*core, out);
        else
            out.unused.append(QStringLiteral("The magnetic has no core."));
        return;
    }
    if (const json* core = Member(j, "core")) {
        ReadCore(*core, out);
        return;
    }
    if (Member(j, "functionalDescription")) {
        ReadCore(j, out);
        return;
    }
    if (LooksLikeShape(j))
        ReadShape(j, nullptr, out);
    else if (LooksLikeMaterial(j))
        ReadMaterial(j, out);
    else
        out.unused.append(QStringLiteral("A document that is no MAS magnetic, core, shape or material."));
}

} // namespace

// Refusals are reported through out.refusal with no results beside it, whereas parts that could
// not be used only add to out.unused.
TMasImport ReadMasDocument(const std::string& text)
{
    TMasImport out;
    // Exactly 16 MB still passes. Both limits are checked before the parser builds any values from
    // the text.
    if (text.size() > MasMaxBytes) {
        out.refusal = QStringLiteral("The document is larger than %1 MB: refused.").arg(MasMaxBytes / (1024 * 1024));
        return out;
    }
    if (JsonNestingDepth(text, MasMaxDepth) > MasMaxDepth) {
        out.refusal = QStringLiteral("The document is nested deeper than %1 levels: refused.").arg(MasMaxDepth);
        return out;
    }
    // With exceptions switched off, a syntax error gives a discarded value instead of a throw.
    // Several documents on separate lines also fail here, as text follows the first value, and so
    // reach the loop below.
    const json whole = json::parse(text, nullptr, false);
    if (!whole.is_discarded()) {
        if (!whole.is_object()) {
            out.refusal = QStringLiteral("The document is no JSON object: refused.");
            return out;
        }
        ReadObject(whole, out);
        return out;
    }
    // One document per line (MAS's shape and material lists).
    size_t from = 0;
    int lines = 0;
    while (from < text.size()) {
        size_t to = text.find('\n', from);
        // The last line may lack a line break; from then moves past the end of the text and the
        // loop stops.
        if (to == std::string::npos)
            to = text.size();
        const std::string line = text.substr(from, to - from);
        from = to + 1;
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // Blank lines are skipped before this count, so the number in the refusal counts lines
        // with content.
        ++lines;
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            // A failure on the first such line means the text as a whole is no JSON; later ones
            // name the line.
            out.refusal = lines == 1 ? QStringLiteral("The document is not JSON: refused.")
                                     : QStringLiteral("Line %1 is not a JSON object: refused.").arg(lines);
            // Results of the earlier lines are dropped, so a list is taken in full or not at all.
            out.cores.clear();
            out.materials.clear();
            out.unused.clear();
            return out;
        }
        ReadObject(j, out);
    }
    // Reached with a count of zero for an empty text or one of blank lines only.
    if (lines == 0)
        out.refusal = QStringLiteral("The document is empty.");
    return out;
}

// A design without a winding gives "{}" and a line break. The library writes numbers that are not
// finite as null.
std::string MasChokeText(const TDesignedChoke& c, const TMasMaterialFacts& facts, QStringList* notes)
{
    return MasChokeDocument(c, facts, notes).dump(4) + "\n";
}
