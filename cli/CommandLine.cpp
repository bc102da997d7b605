#include "cli/CommandLine.h"
#include "cli/BatchInput.h"
#include "cli/CalcSession.h"
#include "cli/Commands.h"
#include "cli/DesignFileOption.h"
#include "cli/Output.h"
#include "cli/ReportCommand.h"
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include "compute/CoreNameOrder.h"
#include <CLI/CLI.hpp>
#include <map>
#include <memory>
#include <sstream>

namespace {
constexpr int ExitRefused = 1;
constexpr int ExitUsage = 2;

std::string OptionHelp(const TOptionInfo& o)
{
    std::string help = o.help;
    if (o.type == TOptionType::Quantity) {
        const std::string unit = PageUnit(o.kind);
        if (!unit.empty())
            help += " [" + unit + "]";
    }
    if (o.type == TOptionType::Choice) {
        std::string all;
        for (const std::string& c : o.choices)
            all += (all.empty() ? "" : "|") + c;
        help += " (" + all + ")";
    }
    if (!o.defaultText.empty())
        help += " (default " + o.defaultText + ")";
    return help;
}

struct TGlobal {
    std::string catalogue;
    std::string design;     // --design FILE: the inputs from a design file
    std::string saveDesign; // --save-design FILE: the run's inputs and results as a design file
    bool json = false;
    bool csv = false;
    bool curve = false;
    std::string batch;
};

void WriteResult(std::ostream& out, const TCalcResult& result, const TGlobal& g, bool hasCurve)
{
    if (!result.document.empty() && !g.json && !g.csv) {
        out << result.document;
        return;
    }
    if (g.json)
        out << ResultJson(result, g.curve || !hasCurve || result.values.empty()).dump() << "\n";
    else if (g.csv)
        WriteCsv(out, result);
    else
        WriteTable(out, result, g.curve || result.values.empty());
}

// The calculation's result, or its refusal in result.refusal where the calculation gives it back (nothing else
// of the result counts then).
TCalcResult CalculateOrRefusal(const TCommandInfo& command, TCalcSession& session, const TRawInputs& raw)
{
    TCalcResult result = command.run(session, TInputValues(command, raw));
    if (!result.refusal.empty())
        return result;
    result.command = command.name;
    RefuseNonFinite(result);
    return result;
}

TCalcResult Calculate(const TCommandInfo& command, TCalcSession& session, const TRawInputs& raw)
{
    TCalcResult result = CalculateOrRefusal(command, session, raw);
    if (!result.refusal.empty())
        throw ECalcRefusal(result.refusal);
    return result;
}

int RunOne(const TCommandInfo& command, TCalcSession& session, const TRawInputs& raw, const TGlobal& g,
           std::ostream& out, std::ostream& err)
{
    const TCalcResult result = Calculate(command, session, raw);
    WriteResult(out, result, g, command.curve);
    for (const std::string& w : result.warnings)
        WriteMessage(err, w);
    return 0;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string all;
    for (const std::string& n : names)
        all += (all.empty() ? "" : ", ") + n;
    return all;
}

// The batch file's header: the inputs of the columns, each an option of the command, once.
std::vector<std::string> BatchColumns(const TCommandInfo& command, const TBatchLine& first, const std::string& path)
{
    switch (first.status) {
    case TBatchLineStatus::Line:
        break;
    case TBatchLineStatus::End:
        throw ECalcUsage("the batch file " + path + " is empty");
    case TBatchLineStatus::TooLong:
        throw ECalcUsage("the first line of the batch file " + path + " is too long for a header of column names");
    case TBatchLineStatus::NulByte:
        throw ECalcUsage("the batch file " + path + " holds NUL bytes: it is no CSV text");
    case TBatchLineStatus::Utf16:
        throw ECalcUsage("the batch file " + path + " is UTF-16 text: save it as UTF-8");
    case TBatchLineStatus::TooLarge:
    case TBatchLineStatus::ReadFailed:
        throw ECalcUsage("cannot read the batch file " + path);
    }
    std::vector<std::string> columns = CsvRecord(first.text);
    for (size_t i = 0; i < columns.size(); ++i) {
        std::string& c = columns[i];
        if (c.rfind("--", 0) == 0)
            c = c.substr(2);
        bool known = false;
        for (const TOptionInfo& o : command.options)
            known = known || o.name == c;
        if (c.empty())
            throw ECalcUsage("batch column " + std::to_string(i + 1) + " has no name");
        if (!known)
            throw ECalcUsage("batch column \"" + c + "\" is no input of " + command.name);
        for (size_t k = 0; k < i; ++k)
            if (columns[k] == c)
                throw ECalcUsage("batch column \"" + c + "\" is named twice");
    }
    return columns;
}

// One design per line. A line that cannot be read or is refused is reported with its number and the lines after
// it still run (exit code 1 at the end); a batch file that cannot be read as a whole (no header, a read error, too
// large) is a usage error (exit code 2). The CSV header takes its result columns from the first result line; a
// later line with a result the header has no column for is refused with its names (no value is lost unsaid).
int RunBatch(const TCommandInfo& command, TCalcSession& session, const TRawInputs& commandLine, const TGlobal& g,
             std::ostream& out, std::ostream& err, const TBatchLimits& limits)
{
    TByteSource source = FileByteSource(g.batch);
    if (!source)
        throw ECalcUsage("cannot read the batch file " + g.batch);
    TBatchLineReader reader(std::move(source), limits);
    const std::vector<std::string> columns = BatchColumns(command, reader.Next(), g.batch);
    // One read transaction for the whole batch; the curves only where the output has them.
    session.BeginBatch(g.json && g.curve);
    struct TBatchEnd {
        TCalcSession& session;
        ~TBatchEnd()
        {
            try {
                session.EndBatch();
            } catch (const ECvnError&) {
                // the read transaction ends with the connection at the latest
            }
        }
    } batchEnd{session};
    bool anyRefused = false;
    std::optional<TCalcResult> header;
    int headerLine = 0;
    // The lines' output and messages are collected and written in blocks (the error stream is unbuffered: a
    // write per message otherwise), each stream in the lines' order.
    std::string outBlock, errBlock;
    const auto flush = [&] {
        out << outBlock;
        outBlock.clear();
        err << errBlock;
        errBlock.clear();
    };
    constexpr size_t BlockBytes = 64 * 1024;
    // The inputs of a line: the command line's, each column's cell where it has one. Kept from line to line.
    TRawInputs raw = commandLine;
    TBatchInputs inputs;
    std::vector<std::string> cells;
    for (TBatchLine line = reader.Next(); line.status != TBatchLineStatus::End; line = reader.Next()) {
        if (outBlock.size() > BlockBytes || errBlock.size() > BlockBytes)
            flush();
        // "line 3: ", made once per line that has a message
        std::string prefix;
        const auto where = [&line, &prefix]() -> const std::string& {
            if (prefix.empty())
                prefix = "line " + std::to_string(line.number) + ": ";
            return prefix;
        };
        if (line.status == TBatchLineStatus::TooLarge || line.status == TBatchLineStatus::ReadFailed) {
            AppendMessage(errBlock,
                         line.status == TBatchLineStatus::TooLarge
                             ? "the batch file is larger than " + std::to_string(limits.maxInputBytes) +
                                   " bytes: stopped reading here"
                             : "reading the batch file failed: stopped here",
                         where());
            flush();
            out.flush();
            return ExitUsage;
        }
        try {
            if (line.status == TBatchLineStatus::TooLong)
                throw ECalcUsage("the line is longer than " + std::to_string(limits.maxLineBytes) +
                                 " bytes: skipped");
            if (line.status == TBatchLineStatus::NulByte)
                throw ECalcUsage("the line holds a NUL byte: skipped");
            if (line.text.find_first_not_of(" \t,") == std::string::npos)
                continue;
            cells = CsvRecord(line.text);
            if (cells.size() > columns.size())
                throw ECalcUsage(std::to_string(cells.size()) + " cells for " + std::to_string(columns.size()) +
                                 " columns");
            inputs.resize(columns.size());
            for (size_t i = 0; i < columns.size(); ++i) {
                std::string cell = i < cells.size() ? std::move(cells[i]) : std::string();
                if (!cell.empty())
                    raw[columns[i]] = cell;
                else if (const auto typed = commandLine.find(columns[i]); typed != commandLine.end())
                    raw[columns[i]] = typed->second;
                else
                    raw.erase(columns[i]);
                inputs[i] = {columns[i], std::move(cell)};
            }
            const TCalcResult result = CalculateOrRefusal(command, session, raw);
            if (!result.refusal.empty()) {
                AppendMessage(errBlock, result.refusal, where());
                anyRefused = true;
                continue;
            }
            // Each line is written whole, or not at all.
            const size_t lineStart = outBlock.size();
            if (g.json) {
                outBlock += ResultJson(result, g.curve, line.number, &inputs).dump();
                outBlock += '\n';
            } else {
                if (!header) {
                    header = result;
                    headerLine = line.number;
                    outBlock += BatchCsvHeader(inputs, result);
                    outBlock += '\n';
                }
                if (const std::vector<std::string> outside = ValuesOutsideHeader(result, *header); !outside.empty()) {
                    outBlock.resize(lineStart);
                    throw ECalcUsage("its results " + Joined(outside) + " have no column in the header made from line " +
                                     std::to_string(headerLine) + ": run such lines in a batch of their own (or use --json)");
                }
                AppendBatchCsvLine(outBlock, line.number, inputs, result, *header);
                outBlock += '\n';
            }
            for (const std::string& w : result.warnings)
                AppendMessage(errBlock, w, where());
        } catch (const ECalcUsage& e) {
            AppendMessage(errBlock, e.what(), where());
            anyRefused = true;
        } catch (const ECalcRefusal& e) {
            AppendMessage(errBlock, e.what(), where());
            anyRefused = true;
        } catch (const ECvnError& e) {
            AppendMessage(errBlock, e.Message().toStdString(), where());
            anyRefused = true;
        } catch (const std::exception& e) {
            AppendMessage(errBlock, std::string("Invalid operation! (") + e.what() + ")", where());
            anyRefused = true;
        }
    }
    flush();
    out.flush();
    return anyRefused ? ExitRefused : 0;
}

// ---- Catalogue lists -----------------------------------------------------------------------------------------

std::string Cell(const TCatalogueValue& v) { return v ? NumberText(*v) : std::string(); }

const std::map<std::string, TCoreListKind> CoreKinds = {
    {"valid", TCoreListKind::clValid}, {"rth", TCoreListKind::clWithThermalResistance}, {"ring", TCoreListKind::clRing}};
const std::map<std::string, TMaterialListKind> MaterialKinds = {
    {"valid", TMaterialListKind::mlValid},
    {"dt", TMaterialListKind::mlWithTemperatureRise},
    {"mua", TMaterialListKind::mlWithAmplitudePermeability},
    {"nonsin", TMaterialListKind::mlNonSinusoidal},
    {"mua-curves", TMaterialListKind::mlWithAmplitudeCurves},
    {"loss", TMaterialListKind::mlWithLossData}};

std::vector<std::string> CoreCells(const TCoreData& c)
{
    return {c.name.toStdString(), Cell(c.ae), Cell(c.le), Cell(c.ve), Cell(c.amin), Cell(c.an), Cell(c.ln),
            Cell(c.ar), Cell(c.k1), Cell(c.k2), Cell(c.kGapMin), Cell(c.kGapMax), Cell(c.cdf), Cell(c.coilHeight), Cell(c.rth),
            std::to_string(c.lowProfile), std::to_string(c.withHole), std::to_string(c.valid)};
}
const std::vector<std::string> CoreColumns = {"name", "Ae [mm2]", "le [mm]", "Ve [mm3]", "Amin [mm2]", "An [mm2]",
                                              "lN [mm]", "AL [nH]", "K1", "K2", "s min [mm]", "s max [mm]", "CDF",
                                              "hw [mm]", "Rth [K/W]",
                                              "low-profile", "with-hole", "valid"};
std::vector<std::string> MaterialCells(const TMaterialData& m)
{
    return {m.name.toStdString(), Cell(m.mui), Cell(m.bs25), Cell(m.bs100), Cell(m.density), Cell(m.dt),
            Cell(m.pv), Cell(m.f), Cell(m.b), Cell(m.t), std::to_string(m.mua)};
}
const std::vector<std::string> MaterialColumns = {"name", "mui", "Bs25 [mT]", "Bs100 [mT]", "density [kg/m3]",
                                                  "dT [K]", "Pv [kW/m3]", "f [kHz]", "B [mT]", "T [C]", "mua"};

TCalcResult ListResult(TCalcSession& session, const std::string& what, const std::string& kind)
{
    TCalcResult r;
    r.command = "list " + what;
    TResultTable table;
    if (what == "cores") {
        const auto it = CoreKinds.find(kind.empty() ? "valid" : kind);
        if (it == CoreKinds.end())
            throw ECalcUsage("--kind of cores must be valid, rth or ring (not \"" + kind + "\")");
        table.columns = CoreColumns;
        for (const TCoreData* c : FilterRows(session.Cores(), it->second, CoreAdmitted))
            table.rows.push_back(CoreCells(*c));
    } else if (what == "materials") {
        const auto it = MaterialKinds.find(kind.empty() ? "valid" : kind);
        if (it == MaterialKinds.end())
            throw ECalcUsage("--kind of materials must be valid, dt, mua, nonsin, mua-curves or loss (not \"" + kind +
                             "\")");
        table.columns = MaterialColumns;
        for (const TMaterialData* m : FilterRows(session.Materials(), it->second, MaterialAdmitted))
            table.rows.push_back(MaterialCells(*m));
    } else if (what == "wires") {
        if (!kind.empty())
            throw ECalcUsage("wires take no --kind");
        table.columns = {"AWG", "d [mm]", "turns/mm2", "fCu"};
        for (const TWireData& w : session.Dm().Wires())
            table.rows.push_back({w.awg.toStdString(), NumberText(w.d), NumberText(w.turnsPerMm2), NumberText(w.fcu)});
    } else {
        throw ECalcUsage("list cores, materials or wires");
    }
    r.table = std::move(table);
    return r;
}

TCalcResult ShowResult(TCalcSession& session, const std::string& what, const std::string& name)
{
    TCalcResult r;
    r.command = "show " + what;
    TResultTable table;
    const QString qname = QString::fromStdString(name);
    if (what == "core") {
        table.columns = CoreColumns;
        // The name as listed, else every core whose name it is as typed ("E42/21/15").
        for (const TCoreData& c : session.Cores())
            if (c.name == qname)
                table.rows.push_back(CoreCells(c));
        if (table.rows.empty())
            for (const TCoreData& c : session.Cores())
                if (CoreNameIs(c.name, qname))
                    table.rows.push_back(CoreCells(c));
    } else if (what == "material") {
        table.columns = MaterialColumns;
        for (const TMaterialData& m : session.Materials())
            if (m.name == qname)
                table.rows.push_back(MaterialCells(m));
    } else {
        throw ECalcUsage("show core NAME or show material NAME");
    }
    if (table.rows.empty())
        throw ECalcUsage("no " + what + " \"" + name + "\" in the catalogue");
    r.table = std::move(table);
    return r;
}

std::string RoffText(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

// The options every calculation takes, for --help and the man page.
struct TGlobalOptionText {
    const char* option; // as on the command line
    const char* value;  // the value's name in the man page; empty for a flag
    const char* help;
};
constexpr TGlobalOptionText GlobalCatalogue{"--catalogue", "PATH",
                                            "the catalogue file (keyed or plain), opened read-only; default: cvn.sdb "
                                            "beside the program"};
constexpr TGlobalOptionText GlobalJson{"--json", "",
                                       "one JSON object per result: every number unrounded and as the page shows it"};
constexpr TGlobalOptionText GlobalCsv{"--csv", "", "CSV: the curve, else a table, else the values"};
constexpr TGlobalOptionText GlobalCurve{"--curve", "", "add the curve's points to the table or the JSON"};
constexpr TGlobalOptionText GlobalBatch{"--batch", "FILE.csv",
                                        "one design per CSV line, columns named like the options (values given on "
                                        "the command line apply to every line); one result line each, with the "
                                        "line's number and cells; a bad line is reported as \"line N: ...\" and "
                                        "the others still run (exit code 1)"};

constexpr TGlobalOptionText GlobalDesign{"--design", "FILE",
                                         "a design file (saved by the window or by --save-design): the core with "
                                         "its variant, the material, the temperature and the command's tab inputs "
                                         "come from it; options given on the command line override it"};
constexpr TGlobalOptionText GlobalSaveDesign{"--save-design", "FILE",
                                             "write the command's selection, tab inputs and results as a design "
                                             "file, which the window opens to the same design (ptrans, dc-bias, wire, harmonic and mue-t)"};

const char* const ProgramSummary = "corvana-calc: the calculations of Corvana's core and material pages from the command line";
const char* const ProgramFooter =
    "Quantities take SI prefixes and units (1mH, 100kHz, 200mT, 100C, 373.15K, 0.5mm, 2A); a bare number is in the "
    "page's unit. A core or material is found by its name as typed, without blanks or in any case (E42/21/15, "
    "qa2), where that names one only. Every value is checked against the range its page allows. Exit codes: 0 "
    "done, 1 refused (the page's message on stderr; with --batch: a line refused or unreadable), 2 unreadable "
    "input.";

// The batch file and its output, for the man page.
const char* const BatchText[] = {
    "The first line of FILE.csv names the columns, each an option of the command (with or without the leading "
    "--); every further line is one design, its cells the options' values (quoted where they hold a comma). "
    "Values given on the command line apply to every line; an empty cell takes the command line's value or the "
    "default. Lines end with LF, CR LF or CR; a UTF-8 byte-order mark is dropped, UTF-16 text is refused. A line "
    "holds at most 64 KiB and the file at most 64 MiB.",
    "Output: CSV with the header line,--column...,result [unit]... and for each design its line number, its cells "
    "as typed and its results as the page shows them. The result columns are those of the first result line: a "
    "line with fewer results leaves their cells empty, a line with a result outside them is refused naming it "
    "(--json has no header: one object per line with line, inputs and results).",
    "A line that cannot be read or is refused (an unreadable cell, a value out of the page's range, a page's "
    "refusal, a line too long) is reported on stderr as \"line N: message\" and written nowhere else; the other "
    "lines are still written, and the exit code is 1. A header that cannot be read (unknown, doubled or unnamed "
    "columns, no text), a read error or a file beyond its bound ends the run with exit code 2."};
} // namespace

std::string ManPage()
{
    std::ostringstream m;
    m << ".TH CORVANA\\-CALC 1 \"\" \"Corvana\" \"User Commands\"\n";
    m << ".SH NAME\ncorvana\\-calc \\- " << RoffText("the calculations of Corvana's core and material pages") << "\n";
    m << ".SH SYNOPSIS\n.B corvana\\-calc\n.I command\n[\\fIoptions\\fR] [\\-\\-json | \\-\\-csv] [\\-\\-curve] "
         "[\\-\\-batch \\fIFILE.csv\\fR] [\\-\\-catalogue \\fIPATH\\fR]\n";
    m << ".SH DESCRIPTION\n" << RoffText(ProgramFooter) << "\n";
    m << ".SH GLOBAL OPTIONS\n";
    for (const TGlobalOptionText& o :
         {GlobalCatalogue, GlobalJson, GlobalCsv, GlobalCurve, GlobalBatch, GlobalDesign, GlobalSaveDesign})
        m << ".TP\n.B " << RoffText(o.option) << (*o.value ? " \\fI" + RoffText(o.value) + "\\fR" : "") << "\n"
          << RoffText(o.help) << "\n";
    m << ".SH COMMANDS\n";
    for (const TCommandInfo& c : CalculationCommands()) {
        m << ".SS " << RoffText(c.name) << "\n" << RoffText(c.summary) << ". " << RoffText(c.description) << "\n";
        for (const TOptionInfo& o : c.options)
            m << ".TP\n.B " << (o.positional ? "" : "\\-\\-") << RoffText(o.name) << "\n" << RoffText(OptionHelp(o))
              << "\n";
    }
    m << ".SS list cores|materials|wires\nThe catalogue's lists as the pages filter them: "
         "\\-\\-kind valid|rth|ring for cores, valid|dt|mua|nonsin|mua\\-curves|loss for materials.\n";
    m << ".SS show core|material NAME\nEvery catalogue row of a core or material.\n";
    m << ".SS report \\-\\-out FILE.pdf\n" << RoffText(ReportCommandText()) << "\n";
    m << ".SH BATCH FILES\n";
    for (const char* paragraph : BatchText)
        m << ".PP\n" << RoffText(paragraph) << "\n";
    m << ".SH EXIT STATUS\n.TP\n0\ndone (with \\-\\-batch: every line)\n.TP\n1\n"
      << RoffText("refused: the page's message on stderr (a value out of the page's range, a result that is not a "
                  "finite number, the page's own refusal); with --batch: at least one line refused or unreadable, "
                  "each reported as \"line N: message\"")
      << "\n.TP\n2\n"
      << RoffText("usage error: an unreadable command line (an unknown option, core, material, shape or choice, a "
                  "number that is no count) or batch file, with a short hint on stderr")
      << "\n";
    return m.str();
}

namespace {
// The calculation the command line names: its first word that is neither an option nor the value of
// --catalogue (the one global option with a value), when that word is a calculation's name.
const TCommandInfo* NamedCalculation(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == GlobalCatalogue.option) {
            ++i;
            continue;
        }
        if (word.empty() || word.front() == '-')
            continue;
        return FindCommand(std::string(word));
    }
    return nullptr;
}
} // namespace

int RunCommandLine(int argc, const char* const* argv, const std::string& programFolder, std::ostream& out,
                   std::ostream& err)
{
    CLI::App app{ProgramSummary, "corvana-calc"};
    app.footer(ProgramFooter);
    app.fallthrough();
    TGlobal g;
    bool man = false;
    app.add_option(GlobalCatalogue.option, g.catalogue, GlobalCatalogue.help);
    auto* jsonFlag = app.add_flag(GlobalJson.option, g.json, GlobalJson.help);
    app.add_flag(GlobalCsv.option, g.csv, GlobalCsv.help)->excludes(jsonFlag);
    app.add_flag(GlobalCurve.option, g.curve, GlobalCurve.help);
    app.add_flag("--man", man, "write the man page")->group("");
    app.add_option(GlobalDesign.option, g.design, GlobalDesign.help)->check(CLI::ExistingFile);
    app.add_option(GlobalSaveDesign.option, g.saveDesign, GlobalSaveDesign.help);

    // Raw inputs and flag storage per command (map nodes stay put while CLI11 holds references).
    std::map<std::string, TRawInputs> raw;
    std::map<std::string, std::map<std::string, bool>> flags;
    std::map<std::string, std::map<std::string, CLI::Option*>> flagOptions;
    std::map<std::string, CLI::App*> subs;
    // A run of one calculation needs only its own subcommand: the parser of all of them (some 300 options) took
    // longer to build than the calculation. Anything else (the program's --help, --man, list, show, a mistyped
    // command) gets the whole parser.
    const TCommandInfo* only = NamedCalculation(argc, argv);
    for (const TCommandInfo& c : CalculationCommands()) {
        if (only && &c != only)
            continue;
        CLI::App* sub = app.add_subcommand(c.name, c.summary);
        sub->footer(c.description + "\n\nOutput: a table; --json, --csv (curves), --curve; --catalogue PATH. " +
                    ProgramFooter + "\n");
        TRawInputs& inputs = raw[c.name];
        for (const TOptionInfo& o : c.options) {
            if (o.positional) {
                sub->add_option(o.name, inputs[o.name], OptionHelp(o));
            } else if (o.type == TOptionType::Flag) {
                flagOptions[c.name][o.name] = sub->add_flag("--" + o.name, flags[c.name][o.name], OptionHelp(o));
            } else {
                sub->add_option("--" + o.name, inputs[o.name], OptionHelp(o));
            }
        }
        if (c.batch)
            sub->add_option(GlobalBatch.option, g.batch, GlobalBatch.help)
                ->check(CLI::ExistingFile);
        subs[c.name] = sub;
    }
    std::string listWhat, listKind, showWhat, showName;
    CLI::App* list = app.add_subcommand("list", "catalogue lists: cores, materials or wires, filtered as the pages do");
    list->add_option("what", listWhat, "cores, materials or wires")->required()->check(CLI::IsMember({"cores", "materials", "wires"}));
    list->add_option("--kind", listKind, "cores: valid|rth|ring; materials: valid|dt|mua|nonsin|mua-curves|loss");
    CLI::App* show = app.add_subcommand("show", "every catalogue row of a core or a material");
    show->add_option("what", showWhat, "core or material")->required()->check(CLI::IsMember({"core", "material"}));
    show->add_option("name", showName, "the name, e.g. \"E 42/21/15\" or QA2")->required();
    TReportOptions reportOptions;
    AddReportCommand(app, reportOptions);

    // "mas export" and "mas import" are the subcommands mas-export and mas-import.
    std::vector<std::string> words(argv, argv + argc);
    for (size_t i = 1; i + 1 < words.size(); ++i)
        if (words[i] == "mas" && (words[i + 1] == "export" || words[i + 1] == "import")) {
            words[i] += "-" + words[i + 1];
            words.erase(words.begin() + std::ptrdiff_t(i) + 1);
            break;
        }
    std::vector<const char*> args;
    for (const std::string& w : words)
        args.push_back(w.c_str());

    try {
        app.parse(int(args.size()), args.data());
        if (man) {
            out << ManPage();
            return 0;
        }
        if (app.get_subcommands().empty()) {
            err << "corvana-calc: a command is needed\n" << "Run 'corvana-calc --help' for the commands.\n";
            return ExitUsage;
        }
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& e) {
        // --help of a subcommand arrives here too.
        if (e.get_exit_code() == 0) {
            for (CLI::App* sub : app.get_subcommands())
                out << sub->help();
            if (app.get_subcommands().empty())
                out << app.help();
            return 0;
        }
        err << "corvana-calc: " << e.what() << "\n";
        const auto used = app.get_subcommands();
        err << "Run 'corvana-calc " << (used.empty() ? std::string() : used.front()->get_name() + " ") << "--help'.\n";
        return ExitUsage;
    }

    CLI::App* used = app.get_subcommands().front();
    const std::string name = used->get_name();
    try {
        const std::string catalogue = g.catalogue.empty() ? programFolder + "/cvn.sdb" : g.catalogue;
        if (name == "report")
            return RunReport(reportOptions, g.design, catalogue, programFolder, err);
        TCalcSession session(catalogue);
        if (name == "list" || name == "show") {
            const TCalcResult result =
                name == "list" ? ListResult(session, listWhat, listKind) : ShowResult(session, showWhat, showName);
            WriteResult(out, result, g, false);
            return 0;
        }
        const TCommandInfo& command = *FindCommand(name);
        TRawInputs inputs;
        for (const auto& [key, value] : raw[name])
            if (!value.empty())
                inputs[key] = value;
        for (const auto& [key, option] : flagOptions[name])
            if (option->count() > 0)
                inputs[key] = flags[name][key] ? "1" : "0";
        if (!g.design.empty())
            inputs = InputsWithDesign(command, ReadDesignFileText(g.design), inputs, session);
        if (!g.saveDesign.empty()) {
            if (!SavesDesign(name))
                throw ECalcUsage("--save-design writes the designs of ptrans, dc-bias, wire, harmonic and mue-t");
            if (!g.batch.empty())
                throw ECalcUsage("--save-design writes one design, not one per batch line");
            const TCalcResult result = Calculate(command, session, inputs);
            WriteDesignFileText(g.saveDesign, DesignOfRun(command, inputs, result, catalogue));
            WriteResult(out, result, g, command.curve);
            for (const std::string& w : result.warnings)
                WriteMessage(err, w);
            return 0;
        }
        if (!g.batch.empty())
            return RunBatch(command, session, inputs, g, out, err, TBatchLimits{});
        return RunOne(command, session, inputs, g, out, err);
    } catch (const ECalcUsage& e) {
        WriteMessage(err, "corvana-calc " + name + ": " + e.what());
        err << "Run 'corvana-calc " << name << " --help'.\n";
        return ExitUsage;
    } catch (const ECalcRefusal& e) {
        WriteMessage(err, e.what());
        return ExitRefused;
    } catch (const ECvnError& e) {
        WriteMessage(err, e.Message().toStdString());
        return ExitRefused;
    } catch (const std::exception& e) {
        WriteMessage(err, std::string("Invalid operation! (") + e.what() + ")");
        return ExitRefused;
    }
}
