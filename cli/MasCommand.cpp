// MAS documents from the command line: the advisor's design of one core and material written as MAS, and a MAS
// document's core shapes (effective parameters by IEC 60205 from their dimensions) and materials read back.
#include "cli/MasCommand.h"
#include "cli/CalcSession.h"
#include "cli/ChokeInput.h"
#include "compute/NumberText.h"
#include "data/ChokeCatalogue.h"
#include "design/MasDocument.h"
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string Text(double v) { return FloatToDotStr(v).toStdString(); }

TCalcResult RunMasExport(TCalcSession& session, const TInputValues& in)
{
    TCalcResult r;
    const TChokeInput choke = ChooseChoke(session, in, r);
    const TMasMaterialFacts facts = MasMaterialFacts(session.Dm(), choke.choke.material->data.id);
    QStringList notes;
    const std::string text = MasChokeText(choke.choke, facts, &notes);
    for (const QString& note : notes)
        r.warnings.push_back(note.toStdString());
    const TChokeDesign& d = choke.choke.design;
    r.values.push_back({"N", "", double(d.turns), std::nullopt, {}});
    r.values.push_back({"Pcore", "W", d.pCore, std::nullopt, {}});
    r.values.push_back({"Pcu", "W", d.pCopper, std::nullopt, {}});
    r.values.push_back({"T", "\xC2\xB0" "C", d.t, std::nullopt, {}});
    if (in.Given("output")) {
        WriteDocumentFile(in.Text("output"), text);
    } else {
        r.document = text;
    }
    return r;
}

TCalcResult RunMasImport(TCalcSession&, const TInputValues& in)
{
    TCalcResult r;
    const std::string path = in.Text("input");
    if (path.empty())
        throw ECalcUsage("--input is required");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ECalcUsage("cannot read " + path);
    // Read at most one byte beyond the limit: a larger file is refused without being held whole.
    std::string text(MasMaxBytes + 1, '\0');
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(file.gcount()));
    const TMasImport imported = ReadMasDocument(text);
    if (!imported.refusal.isEmpty())
        throw ECalcRefusal(imported.refusal.toStdString());
    TResultTable table;
    table.columns = {"name", "family", "Ae [mm2]", "le [mm]", "Ve [mm3]", "Amin [mm2]", "source"};
    for (const TMasCoreImport& c : imported.cores) {
        table.rows.push_back({c.name.toStdString(), c.family.toStdString(), Text(c.effective.ae), Text(c.effective.le),
                              Text(c.effective.ve), Text(c.effective.amin), c.source.toStdString()});
        table.numbers.push_back({std::nullopt, std::nullopt, c.effective.ae, c.effective.le, c.effective.ve,
                                 c.effective.amin, std::nullopt});
    }
    for (const TMasMaterialImport& m : imported.materials) {
        const std::string key = "material." + m.name.toStdString();
        if (m.mui)
            r.values.push_back({key + ".mui", "", *m.mui, std::nullopt, {}});
        for (const auto& [t, bs] : m.saturation)
            r.values.push_back({key + ".Bs@" + Text(t) + "C", "mT", bs, std::nullopt, {}});
        if (m.resistivity)
            r.values.push_back({key + ".resistivity", "Ohm m", *m.resistivity, std::nullopt, {}});
        for (size_t i = 0; i < m.steinmetz.size(); ++i) {
            const auto& s = m.steinmetz[i];
            const std::string range = key + ".steinmetz" + std::to_string(i + 1);
            r.values.push_back({range + ".k", "W/m3", s.k, std::nullopt, {}});
            r.values.push_back({range + ".alpha", "", s.alpha, std::nullopt, {}});
            r.values.push_back({range + ".beta", "", s.beta, std::nullopt, {}});
            r.values.push_back({range + ".fmin", "Hz", s.fMin, std::nullopt, {}});
            r.values.push_back({range + ".fmax", "Hz", s.fMax, std::nullopt, {}});
        }
    }
    r.values.push_back({"cores", "", double(imported.cores.size()), std::nullopt, {}});
    r.values.push_back({"materials", "", double(imported.materials.size()), std::nullopt, {}});
    r.table = std::move(table);
    for (const QString& u : imported.unused)
        r.warnings.push_back("not used: " + u.toStdString());
    return r;
}

} // namespace

TCommandInfo MasExportCommand(const std::vector<TOptionInfo>& coreOptions)
{
    std::vector<TOptionInfo> options = ChokeOptions(coreOptions);
    options.push_back({"output", TOptionType::Text, TQuantityKind::Number, "",
                       "write the document to this file and show the design's figures (default: the document on "
                       "standard output)", {}});
    return {"mas-export", "a designed DC-bias choke as a MAS document (also: mas export)",
            "The advisor's design of the core and material for L at Idc with the ripple dI at f as a MAS (Magnetic "
            "Agnostic Structure) JSON document: the requirements and the operating point with its triangular "
            "current, the core (shape by name and family, material with mui, Bs, resistivity and the local "
            "Steinmetz law at the ripple, the air gap), the coil (turns, parallels, round wire) and the "
            "outputs (inductance, core and winding losses, temperature). What MAS cannot take is said on stderr.",
            options, false, false, RunMasExport};
}

TCommandInfo MasImportCommand()
{
    return {"mas-import", "core shapes and materials of a MAS document (also: mas import)",
            "Reads a MAS document (a whole MAS, a magnetic, a core, a shape, a material, or one per line): each "
            "core shape as user-core data with Ae, le, Ve and Amin by IEC 60205 from its dimensions (E and ring "
            "cores) or from the document's effective parameters, and each material's mui, Bs, resistivity and "
            "Steinmetz ranges. What could not be used is said on stderr; a document larger than 16 MB, nested "
            "deeper than 64 levels or no JSON object is refused.",
            {{"input", TOptionType::Text, TQuantityKind::Number, "", "the MAS document (required)", {}}},
            false, false, RunMasImport};
}
