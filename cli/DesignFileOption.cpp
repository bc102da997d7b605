/*
 * Translates between a saved design document and the raw text inputs of a subcommand, in both
 * directions. On loading, ReadDesignFileText parses the file and InputsWithDesign turns its
 * selection and tab fields into option texts, over which the typed inputs are laid. On saving,
 * DesignOfRun rebuilds such a document from the inputs and result of a run, and
 * WriteDesignFileText stores it. Both directions use the same input table, so a changed row
 * affects reading and writing alike. DesignOfRun needs a command for which SavesDesign is true,
 * because it files the fields under that command's tab.
 */
#include "cli/DesignFileOption.h"
#include "BuildSettings.h"
#include "cli/CalcSession.h"
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include "export/ReplacingFile.h"
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace {
// A choice option's words and the texts of the tab's radio group or list, item by item.
struct TChoiceTexts {
    // The word the command line accepts, spelled as in the option's choices.
    const char* word;
    // The text kept in the design file. It is compared exactly, so "Idc[A]" is recognised but "Idc
    // [A]" is not.
    const char* text;
};

// One option of a command and the field of its tab that holds it.
struct TFieldOption {
    // Compared with TCommandInfo::name. Option names repeat between commands ("f" occurs for four
    // of them), so a row counts only together with its command.
    const char* command;
    const char* option; // input option, or the result's name for a result
    const char* field;  // object name of the tab's field
    // Empty for plain numbers and flags. The order must be that of the option's choices, because
    // DesignOfRun picks the text by index: x-axis "Idc" is item 1 and gives "Idc[A]".
    std::vector<TChoiceTexts> choices = {};
};

// The tabs of the commands, by their page's object name.
struct TCommandTab {
    const char* command;
    const char* tab;
};
// A command listed here can save a design; one that is absent gets no tab fields from a design
// file either.
const TCommandTab CommandTabs[] = {{"ptrans", "tsPTrans"},     {"dc-bias", "tsBias"}, {"wire", "tsWireCalc"},
                                   {"harmonic", "tsHarmDist"}, {"mue-t", "tsUeT"}};

// The inputs of the transmissible-power, DC-bias, wire and harmonic-distortion tabs (core/tsPtrans.cpp,
// core/tsDCBias.cpp, core/tsWireCalc.cpp, core/tsHarmDist.cpp, core/tsUeT.cpp) and their options; a flag is
// the radio item or check box it turns on ("true" or "false"). The harmonic tab's input mode
// is its check box "Input N1:N2, L1, R1, R2" (the other box follows it).
const std::vector<TFieldOption>& InputFields()
{
    // The dc-bias temperature has no row, as it is kept in the document's selection and handled
    // apart.
    static const std::vector<TFieldOption> rows = {
        {"ptrans", "converter", "rgPConverterType",
         {{"push-pull", "Push - Pull"}, {"single-ended", "Single - ended"}, {"flyback", "Flyback"}}},
        {"ptrans", "f", "nePFreq"},
        {"ptrans", "Rth", "nePRth"},
        {"ptrans", "dTCu", "nePTCu"},
        {"ptrans", "dTFe", "nePTFe"},
        {"ptrans", "fCu", "nePTfCu"},
        {"ptrans", "RacRdc", "neRacRdc"},
        {"dc-bias", "L", "neBiasL"},
        {"dc-bias", "Idc", "neBiasIdc"},
        {"dc-bias", "dmurev", "neBiasDmurev"},
        {"dc-bias", "dI", "neBiasRipple"},
        {"dc-bias", "duty", "neBiasDuty"},
        {"dc-bias", "f", "neBiasFreq"},
        {"dc-bias", "plot-AL", "neBiasPlotAl"},
        {"dc-bias", "plot-N", "neBiasPlotN"},
        {"dc-bias", "x-axis", "rgBiasXAxis", {{"Hdc", "Hdc[A/m]"}, {"Idc", "Idc[A]"}}},
        {"dc-bias", "y-axis", "rgBiasYAxis",
         {{"murev", "µrev"}, {"Lrev", "Lrev"}, {"energy", "Lrev * Idc/2"}, {"murev/mue", "µrev/µe"}}},
        {"wire", "kind", "cbWindingKind", {{"round", "Round wire"}, {"litz", "Litz wire"}, {"foil", "Foil"}}},
        {"wire", "N", "neNTotal"},
        {"wire", "layers", "neLayer"},
        {"wire", "strands", "neStrands"},
        {"wire", "strand-d", "neStrandD"},
        {"wire", "bundle-d", "neBundleD"},
        {"wire", "thickness", "neFoilT"},
        {"wire", "width", "neFoilB"},
        {"wire", "insulation", "neFoilIns"},
        {"wire", "f", "neWireFreq"},
        {"wire", "T-winding", "neWindingT"},
        {"wire", "Irms", "neIrms"},
        {"wire", "Idc", "neIdc"},
        {"harmonic", "mode", "cbInput1", {{"winding", "true"}, {"turns", "false"}}},
        {"harmonic", "n1", "neInput1N1"},
        {"harmonic", "n2", "neInput1N2"},
        {"harmonic", "L1", "neInput1L1"},
        {"harmonic", "R1", "neInput1R1"},
        {"harmonic", "R2", "neInput1R2"},
        {"harmonic", "fCu", "neInput1fCu"},
        {"harmonic", "AL", "neInput2Al"},
        {"harmonic", "N1", "neInput2N1"},
        {"harmonic", "N2", "neInput2N2"},
        {"harmonic", "f", "neccFreq"},
        {"harmonic", "U", "neccVolt"},
        {"harmonic", "Rs", "neccRs"},
        {"harmonic", "Rl", "neccRl"},
        {"mue-t", "s", "neUes"},
        {"mue-t", "relative", "rbUeTT"}, // the radio item of the relative change, "true" or "false"
        {"mue-t", "T1", "neUeTemp"},
    };
    return rows;
}

// The results of the commands and the tab's fields that show them.
const std::vector<TFieldOption>& ResultFields()
{
    // The result names must equal those the commands give their rows. A result without a row here,
    // such as the "gap" note of dc-bias, is not saved.
    static const std::vector<TFieldOption> rows = {
        {"ptrans", "dB", "nePdB"},           {"ptrans", "J", "nePS"},             {"ptrans", "P", "nePTrans"},
        {"dc-bias", "s", "neBiasS"},         {"dc-bias", "AL", "neBiasAl"},       {"dc-bias", "N", "neBiasN"},
        {"dc-bias", "mue", "neBiasMue"},     {"dc-bias", "d", "edtBiasD"},        {"dc-bias", "L-Idc", "neBiasLIdc"},
        {"dc-bias", "B-Idc", "neBiasBIdc"},  {"dc-bias", "Bs", "neBiasBs"},       {"dc-bias", "J", "neBiasJ"},
        {"dc-bias", "s-fringe", "neBiasSFringe"}, {"dc-bias", "dB", "neBiasDeltaB"}, {"dc-bias", "B-peak", "neBiasBPeak"},
        {"dc-bias", "Pv", "neBiasPv"},       {"dc-bias", "Pcore", "neBiasPcore"},
        {"wire", "fw", "neFw"},              {"wire", "d", "edtWireD"},           {"wire", "packing", "nePacking"},
        {"wire", "Rdc", "neRdc"},            {"wire", "dp", "neDP"},              {"wire", "Rac", "neRac"},
        {"wire", "P", "nePCu"},              {"wire", "J", "neJ"},                {"harmonic", "k3c", "neccK3C"},
        {"mue-t", "mue25", "neMue25"},
    };
    return rows;
}

// Null means the command has no tab in a design file; SavesDesign and InputsWithDesign both rely
// on that.
const char* TabOf(const std::string& command)
{
    for (const TCommandTab& t : CommandTabs)
        if (command == t.command)
            return t.tab;
    return nullptr;
}

// Lets InputsWithDesign set only core, material and temperature options the command really has.
bool HasOption(const TCommandInfo& command, const std::string& name)
{
    for (const TOptionInfo& o : command.options)
        if (o.name == name)
            return true;
    return false;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Gives the hash as hex text, or an empty string when the file cannot be opened or read to its
// end, so a failure here does not stop the saving.
QString Sha256Of(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}
} // namespace

// Each failure leaves as ECvnError with the path in its message, whether the file cannot be
// opened, is too large or does not parse.
TDesignDocument ReadDesignFileText(const std::string& path)
{
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ECvnError(QStringLiteral("Cannot read the design file \"%1\": %2").arg(Q(path), file.errorString()));
    if (file.size() > DesignMaxBytes)
        throw ECvnError(QStringLiteral("The design file \"%1\" is larger than %2 bytes").arg(Q(path)).arg(DesignMaxBytes));
    try {
        // Reading is capped one byte above the limit, so a file that grew after the size check
        // still cannot fill the memory.
        return ReadDesignDocument(file.read(DesignMaxBytes + 1));
    } catch (const ECvnError& e) {
        // The parser's message does not get the path from here, so it is wrapped with it.
        throw ECvnError(QStringLiteral("The design file \"%1\": %2").arg(Q(path), e.Message()));
    }
}

// Builds the inputs in layers: the file's selection, then its tab fields, then the typed options
// on top. With Idc "2" in the file and "3A" typed, the run gets "3A". What neither names stays out
// of the map, so the option's default applies.
TRawInputs InputsWithDesign(const TCommandInfo& command, const TDesignDocument& design, const TRawInputs& given,
                            TCalcSession& session)
{
    TRawInputs raw;
    const TDesignSelection& s = design.selection;
    // A core the user defined goes before the catalogue name.
    const QString coreName = s.userCore ? s.userCore->name : s.coreName;
    // Both variant flags are written even when off: an explicit "0" counts as given and keeps the
    // page's pre-checked variant from being used.
    if (HasOption(command, "core") && !coreName.isEmpty()) {
        raw["core"] = S(coreName);
        raw["low-profile"] = s.lowProfile ? "1" : "0";
        raw["with-hole"] = s.withHole ? "1" : "0";
    }
    // The core page's material for a core command, the material page's for a material command.
    const QString material = HasOption(command, "core") ? s.coreMaterialName : s.material;
    if (HasOption(command, "material") && !material.isEmpty())
        raw["material"] = S(material);
    // Only dc-bias takes its temperature from the selection; another command with a T option keeps
    // its own default.
    if (HasOption(command, "T") && s.temperature && command.name == "dc-bias")
        raw["T"] = std::to_string(*s.temperature);
    if (const char* tab = TabOf(command.name)) {
        const auto found = design.tabs.find(QString::fromLatin1(tab));
        if (found != design.tabs.end()) {
            for (const TFieldOption& f : InputFields()) {
                if (command.name != f.command)
                    continue;
                const auto value = found->second.inputs.find(QString::fromLatin1(f.field));
                // A missing or blank field is skipped, so the option keeps its default.
                if (value == found->second.inputs.end() || value->second.trimmed().isEmpty())
                    continue;
                std::string text = S(value->second);
                // Turns the tab's text into the option's word, "Idc[A]" into "Idc". A text that
                // matches no row passes unchanged and is judged later, when the command reads the
                // option.
                for (const TChoiceTexts& c : f.choices)
                    if (text == c.text)
                        text = c.word;
                raw[f.option] = text;
            }
        }
    }
    // A core or material of the file the catalogue lacks is the file's fault, not the command line's.
    if (!given.count("core") && raw.count("core")) {
        // The check is made only when the name comes from the file; a typed core is left to the
        // command's own lookup. The name of a user-defined core must be among the session's cores
        // by now as well.
        bool known = false;
        for (const TCoreData& c : session.Cores())
            known = known || c.name == coreName;
        if (!known)
            throw ECalcRefusal("the design's core \"" + S(coreName) + "\" is not in the catalogue");
    }
    if (!given.count("material") && raw.count("material")) {
        bool known = false;
        for (const TMaterialData& m : session.Materials())
            known = known || m.name == material;
        if (!known)
            throw ECalcRefusal("the design's material \"" + S(material) + "\" is not in the catalogue");
    }
    // This comes last so that typed options win. A typed empty value also replaces the file's, and
    // the option then falls back to its default.
    for (const auto& [key, value] : given)
        raw[key] = value;
    return raw;
}

bool SavesDesign(const std::string& command) { return TabOf(command) != nullptr; }

// Takes the selection and the results from the run's result, but the inputs from raw, so raw must
// be the inputs that run was made with.
TDesignDocument DesignOfRun(const TCommandInfo& command, const TRawInputs& raw, const TCalcResult& result,
                            const std::string& cataloguePath)
{
    TDesignDocument d;
    d.programVersion = QStringLiteral(CVN_PROJECT_VERSION);
    // Only the file name is kept, without its folder; the hash ties the design to the catalogue's
    // content.
    d.catalogueFile = QFileInfo(Q(cataloguePath)).fileName();
    d.catalogueSha256 = Sha256Of(Q(cataloguePath));
    const QString tab = QString::fromLatin1(TabOf(command.name));
    TDesignSelection& s = d.selection;
    s.page = QStringLiteral("core");
    s.coreTab = tab;
    // The selection as the command chose it (its result's selection): the catalogue's core name with its variant
    // ("E 20/10/6 (low profile)"), the material, the temperature ("25 °C").
    for (const auto& [key, value] : result.selection) {
        QString text = Q(value);
        if (key == "core") {
            // SelectCore may append both suffixes, so each is tested: "E 20/10/6 (low profile)
            // (with hole)" sets both flags and leaves "E 20/10/6".
            for (const auto& [suffix, flag] : {std::pair{QStringLiteral(" (low profile)"), &s.lowProfile},
                                               std::pair{QStringLiteral(" (with hole)"), &s.withHole}}) {
                if (text.contains(suffix)) {
                    *flag = true;
                    text.remove(suffix);
                }
            }
            s.coreName = text;
        } else if (key == "material") {
            s.coreMaterialName = text;
        } else if (key == "T") {
            // Takes the part before the first space, so "100 °C" gives 100; text that is not a
            // whole number leaves the temperature unset.
            bool ok = false;
            const int t = text.section(QLatin1Char(' '), 0, 0).toInt(&ok);
            if (ok)
                s.temperature = t;
        }
    }
    // Holds references to command and raw and parses the texts again, so reading a value below can
    // throw as it can in a run.
    const TInputValues in(command, raw);

    // Creates the tab's entry even if no field is stored in it.
    TDesignTab& t = d.tabs[tab];
    for (const TFieldOption& f : InputFields()) {
        if (command.name != f.command)
            continue;
        const TOptionInfo* option = nullptr;
        for (const TOptionInfo& o : command.options)
            if (o.name == f.option)
                option = &o;
        // An untyped dI of dc-bias is left out because its default is empty, while an untyped duty
        // is saved as its default 0.5.
        if (!option || (!in.Given(f.option) && option->defaultText.empty()))
            continue; // no value: the field keeps the one the tab starts with
        QString text;
        if (option->type == TOptionType::Flag) {
            text = in.Flag(f.option) ? QStringLiteral("true") : QStringLiteral("false");
        } else if (option->type == TOptionType::Choice) {
            // The index counts the option's choices and is used on the row's texts; an index
            // beyond them gives an empty text, which is not stored.
            const int index = in.Choice(f.option);
            text = index >= 0 && index < int(f.choices.size()) ? QString::fromUtf8(f.choices[size_t(index)].text)
                                                               : QString();
        } else {
            text = FloatToDotStr(in.Number(f.option)); // in the field's unit, as the C locale writes it
        }
        if (!text.isEmpty())
            t.inputs[QString::fromLatin1(f.field)] = text;
    }
    for (const TFieldOption& f : ResultFields()) {
        if (command.name != f.command)
            continue;
        // A result the run did not produce, such as s-fringe for a core without K-factors, leaves
        // its field out.
        if (const TResultValue* v = result.Find(f.option)) {
            // A text goes before the number, as for the wire d. Otherwise the rounded value is
            // stored if there is one, 0.46 for a gap of 0.4567, and a value that is infinite or
            // not a number is left out.
            if (!v->text.empty())
                t.results[QString::fromLatin1(f.field)] = Q(v->text);
            else if (std::isfinite(v->value))
                t.results[QString::fromLatin1(f.field)] = v->shown ? *v->shown : v->value;
        }
    }
    return d;
}

// Commit is the last step and is reached only when the whole text has been written without an
// exception.
void WriteDesignFileText(const std::string& path, const TDesignDocument& design)
{
    TReplacingFile file(Q(path));
    file.Write(DesignDocumentJson(design));
    file.Commit();
}
