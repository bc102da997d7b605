#include "cli/ChokeInput.h"
#include "cli/CalcSession.h"
#include "data/ChokeCatalogue.h"
#include "export/ReplacingFile.h"
#include <cmath>

namespace {
using K = TQuantityKind;
TOptionInfo Quantity(std::string name, K kind, std::string defaultText, std::string help)
{
    return {std::move(name), TOptionType::Quantity, kind, std::move(defaultText), std::move(help), {}};
}
} // namespace

std::vector<TOptionInfo> ChokeOptions(const std::vector<TOptionInfo>& coreOptions)
{
    std::vector<TOptionInfo> options = coreOptions;
    const std::vector<TOptionInfo> own = {
        {"material", TOptionType::Text, K::Number, "", "ferrite material by name, e.g. QA2", {}},
        Quantity("L", K::Inductance, "", "required inductance (required)"),
        Quantity("Idc", K::Current, "", "DC current (required)"),
        Quantity("dI", K::Current, "0A", "ripple current peak to peak (triangular)"),
        Quantity("f", K::Frequency, "100kHz", "switching frequency"),
        Quantity("Tamb", K::Temperature, "40C", "ambient temperature"),
        Quantity("dT", K::TemperatureRise, "50K", "permitted temperature rise (the design's data temperature)"),
        Quantity("dmurev", K::Percent, "10%", "permitted drop of the reversible permeability at Idc"),
        Quantity("layers", K::Number, "0", "winding layers (0: the number of least copper loss)"),
        Quantity("duty", K::Number, "0.5", "duty cycle of the rising ripple current (0 < D < 1)"),
        {"kind", TOptionType::Choice, K::Number, "round",
         "winding: round (the advisor's catalogue wire), or litz or foil of the design's turns as given",
         {"round", "litz", "foil"}},
        Quantity("strands", K::Number, "100", "litz: number of strands"),
        Quantity("strand-d", K::Length, "0.1mm", "litz: copper diameter of a strand"),
        Quantity("bundle-d", K::Length, "", "litz: outer diameter of the bundle (required for litz)"),
        Quantity("thickness", K::Length, "0.1mm", "foil: thickness"),
        Quantity("width", K::Length, "", "foil: width (default: the coil height)"),
        Quantity("insulation", K::Length, "0.05mm", "foil: insulating film between turns")};
    options.insert(options.end(), own.begin(), own.end());
    return options;
}

TChokeRequirements ChokeRequirementsOf(const TInputValues& in)
{
    TChokeRequirements req;
    req.l = in.Number("L");
    req.idc = in.Number("Idc");
    req.ripple = in.Number("dI");
    req.f = in.Number("f");
    req.tAmbient = in.Number("Tamb");
    req.dTMax = in.Number("dT");
    req.dmurev = in.Number("dmurev");
    const double layers = in.Number("layers");
    if (layers < 0 || layers != std::floor(layers) || layers > 100)
        throw ECalcUsage("--layers must be a whole number from 0 (chosen) to 100");
    req.layers = int(layers);
    return req;
}

TChokeInput ChooseChoke(TCalcSession& session, const TInputValues& in, TCalcResult& r)
{
    TChokeRequirements req = ChokeRequirementsOf(in);
    if (const QString refusal = ChokeRequirementsRefusal(req); !refusal.isEmpty())
        throw ECalcRefusal(refusal.toStdString());
    const double duty = in.Number("duty");
    if (!(duty > 0 && duty < 1))
        throw ECalcUsage("--duty must lie between 0 and 1");
    // The ripple's core loss (iGSE) depends on the duty cycle: the design's, as the advisor computes it.
    req.duty = duty;

    const auto chosen = session.ChooseCore(in, TCoreListKind::clValid);
    if (!chosen.calc)
        throw ECalcRefusal("Invalid core input data!");
    const TMaterialData& material = session.ChooseMaterial(in, TMaterialListKind::mlWithAmplitudePermeability);

    TChokeInput c;
    c.catalogue = std::make_unique<TChokeCatalogue>(ReadChokeCatalogue(session.Dm()));
    const TCoreData* coreRow = nullptr;
    for (const TCoreData& row : c.catalogue->cores)
        if (row.id == chosen.calc->id)
            coreRow = &row;
    if (coreRow) {
        r.selection.push_back({"core", ChokeCoreText(*coreRow).toStdString()});
        r.selection.push_back({"material", material.name.toStdString()});
    }
    QString refusal;
    c.choke = DesignedChokeOfKeys(*c.catalogue, chosen.calc->id, material.id, req, duty, &refusal);
    if (!refusal.isEmpty())
        throw ECalcRefusal(refusal.toStdString());
    const int kind = in.Choice("kind");
    if (kind != 0) {
        const TCoreData& row = *c.choke.core;
        TWindingSpec w;
        w.kind = TWindingKind(kind);
        w.turns = c.choke.design.turns;
        w.layers = req.layers > 0 ? req.layers : 1;
        w.width = Value(row.coilHeight);
        if (w.kind == TWindingKind::wkLitz) {
            w.litz.strands = in.Number("strands");
            w.litz.strandD = in.Number("strand-d");
            w.litz.bundleD = in.Given("bundle-d") ? in.Number("bundle-d") : 0.0;
            if (!(w.litz.strands >= 1) || !(w.litz.strandD > 0) || !(w.litz.bundleD > 0))
                throw ECalcUsage("litz needs --strands of at least 1, --strand-d and --bundle-d above 0");
            if (LitzPacking(w.litz) > MaxLitzPacking)
                throw ECalcRefusal("The bundle is too thin for its strands (more than 90.7 % copper).");
            if (!LitzFitsLayers(w))
                throw ECalcRefusal("The litz wire's turns do not fit the layers over the coil height.");
        } else {
            w.foil.thickness = in.Number("thickness");
            w.foil.width = in.Given("width") ? in.Number("width") : w.width;
            w.foil.insulation = in.Number("insulation");
            if (!(w.foil.thickness > 0) || !(w.foil.width > 0) || w.foil.insulation < 0)
                throw ECalcUsage("foil needs --thickness and --width above 0 and --insulation not below 0");
            if (w.foil.width > w.width)
                throw ECalcRefusal("The foil is wider than the coil height.");
        }
        if (WindingFill(w, Value(row.an)) > 100)
            throw ECalcRefusal("Window fill factor surpassed 100%!");
        c.choke.winding = w;
        r.warnings.push_back("The winding's resistances are those of the given " +
                             std::string(kind == 1 ? "litz wire" : "foil") +
                             "; the advisor's losses and temperature are those of its round wire.");
    }
    if (!c.choke.design.Feasible())
        r.warnings.push_back("The design is refused by the advisor: " +
                             ChokeRefusalText(c.choke.design.refusal).toStdString());
    return c;
}

void WriteDocumentFile(const std::string& path, const std::string& text)
{
    TReplacingFile file(QString::fromStdString(path));
    file.Write(QByteArray::fromStdString(text));
    file.Commit();
}
