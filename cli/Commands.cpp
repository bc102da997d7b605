// The calculations of corvana-calc as one table, in the order of the pages, and the parts their subcommands
// share. Each calculation gathers its inputs the way its page tab does (the same catalogue rows, lookups and
// defaults), calls the same design functions and rounds each result as the tab's field shows it.
#include "cli/Commands.h"
#include "cli/AdviseCommand.h"
#include "cli/AlCommand.h"
#include "cli/CommandHelpers.h"
#include "cli/DCBiasCommand.h"
#include "cli/HarmonicCommand.h"
#include "cli/ImpedanceCommand.h"
#include "cli/InputRules.h"
#include "cli/LossCommands.h"
#include "cli/MasCommand.h"
#include "cli/MaterialCurveCommands.h"
#include "cli/MueTCommand.h"
#include "cli/NonSinCommand.h"
#include "cli/PowerLossCommands.h"
#include "cli/PtransCommand.h"
#include "cli/SpiceCommand.h"
#include "cli/WireCommand.h"
#include "compute/NumberText.h"
#include <algorithm>
#include <stdexcept>

namespace {
using K = TQuantityKind;
} // namespace

namespace CommandHelpers {

// ---- Inputs ------------------------------------------------------------------------------------------------

TOptionInfo Quantity(std::string name, K kind, std::string defaultText, std::string help)
{
    return {std::move(name), TOptionType::Quantity, kind, std::move(defaultText), std::move(help), {}};
}
// choices in the order of the page's items (the index is the item); the default is the page's chosen item.
TOptionInfo Choice(std::string name, std::vector<std::string> choices, std::string help, int defaultItem)
{
    const std::string chosen = choices[size_t(defaultItem)];
    return {std::move(name), TOptionType::Choice, K::Number, chosen, std::move(help), std::move(choices)};
}
TOptionInfo Flag(std::string name, std::string help)
{
    return {std::move(name), TOptionType::Flag, K::Number, "", std::move(help), {}};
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
// A value whose field shows four significant digits (the measured curves carry about four); storedDecimals >= 0:
// the field keeps the value rounded to these decimals and shows that.
void AddSignificant(TCalcResult& r, std::string name, std::string unit, double value, int storedDecimals)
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

// Selection lines for the output's heading.
void SelectCore(TCalcResult& r, const TCalcSession::TCoreChoice& core)
{
    // core.head is used without a test, so the chosen core must have one. core.calc is different:
    // it is read through RowValue, which accepts a null row.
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
// A missing row reads as 0, the same as an empty dimension would in the tests below. The callers'
// comparisons of ae, le, an or ln with 0 therefore cover both cases, and no separate null test is
// needed.
double RowValue(const TCoreData* row, TCatalogueValue TCoreData::*field) { return row ? Value(row->*field) : 0.0; }

TResultCurve CurveOf(const std::string& title, const char* x, const char* xu, const char* y, const char* yu,
                     const TCurve& points)
{
    // An empty list of points gives an empty curve without complaint. Callers that need data test
    // for it first, while RunHysteresis passes its loop on unchecked.
    TResultCurve c{title, x, xu, y, yu, {}};
    for (const TCurvePoint& p : points)
        c.points.push_back({p.x, p.y});
    return c;
}

} // namespace CommandHelpers

namespace {

using namespace CommandHelpers;

std::vector<TOptionInfo> CoreOptions()
{
    return {{"core", TOptionType::Text, K::Number, "", "core shape by name, e.g. \"E 42/21/15\"", {}},
            Flag("low-profile", "the low-profile variant (off with --low-profile=0); default as the page pre-checks"),
            Flag("with-hole", "the variant with a centre hole (off with --with-hole=0); default as the page pre-checks")};
}

std::vector<TCommandInfo> MakeCommands()
{
    const std::vector<TOptionInfo> core = CoreOptions();
    std::vector<TCommandInfo> c;
    c.push_back(AlCommand(core));
    c.push_back(MueTCommand(core));
    c.push_back(PtransCommand(core));
    c.push_back(DCBiasCommand(core));
    c.push_back(HarmonicCommand(core));
    c.push_back(WireCommand(core));
    c.push_back(NonSinCommand());
    c.push_back(ImpedanceCommand(core));
    c.push_back(HysteresisCommand());
    c.push_back(MuiCommand());
    c.push_back(PvCommand());
    c.push_back(PerfFactorCommand());
    c.push_back(MuaCommand());
    c.push_back(ComplexCommand());
    c.push_back(SteinmetzCommand());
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
    // Built on the first call and kept until the program ends, so references to it and the
    // pointers FindCommand returns stay valid. MakeCommands reads ComplexQuantities, a global of
    // this file, so the first call must not come from the initialisation of a global in another
    // file.
    static const std::vector<TCommandInfo> commands = MakeCommands();
    return commands;
}

const TCommandInfo* FindCommand(const std::string& name)
{
    // Names are compared exactly, including case. An unknown name gives a null pointer, which the
    // caller has to test.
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
    // A logic error and not a usage error: it means that a calculation asked for an option its
    // command does not declare, which no typed input can cause or cure.
    throw std::logic_error("no option " + name + " in " + FCommand.name);
}

bool TInputValues::Given(const std::string& name) const
{
    // A default does not count as given, and neither does an option present with an empty text.
    // The name is not checked against the command's options, so a misspelt one quietly gives false
    // here.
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
