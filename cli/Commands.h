#pragma once
// The subcommands of corvana-calc as a table: each names its inputs (option "--name", batch column "name"), with
// the quantity's kind, the page's default and a help text, and the function that runs it on a catalogue. The
// command line, the batch mode, --help and the man page are all made from this one table.
#include "cli/CalcResult.h"
#include "cli/Quantity.h"
#include <map>
#include <string>
#include <vector>

class TCalcSession;

enum class TOptionType {
    Quantity, // a number with a unit of its kind
    Text,     // a name (core, material)
    Choice,   // one of choices
    Flag      // on ("1") or off ("0")
};

struct TOptionInfo {
    std::string name; // "--name" on the command line, "name" as a batch column
    TOptionType type = TOptionType::Quantity;
    TQuantityKind kind = TQuantityKind::Number;
    std::string defaultText; // as typed; empty: no default (see help)
    std::string help;
    std::vector<std::string> choices; // Choice: the accepted words, in the page's item order
    bool positional = false;          // given without "--name" (a file to read), in the options' order
};

// Raw inputs by option name, as typed (command line or batch cell).
using TRawInputs = std::map<std::string, std::string>;

struct TCommandInfo;

// Typed access to the inputs of one run; a value that cannot be read throws ECalcUsage naming the option.
class TInputValues
{
public:
    // Reads raw in place: raw outlives the values (they are made for one run).
    TInputValues(const TCommandInfo& command, const TRawInputs& raw);
    bool Given(const std::string& name) const;     // typed (not the default)
    double Number(const std::string& name) const;  // the value in the page's unit (the default when not given)
    std::string Text(const std::string& name) const; // as typed, or the default
    int Choice(const std::string& name) const;     // index into the option's choices
    bool Flag(const std::string& name) const;
    const TRawInputs& Raw() const { return FRaw; }

private:
    const TOptionInfo& Option(const std::string& name) const;
    const TCommandInfo& FCommand;
    const TRawInputs& FRaw;
};

struct TCommandInfo {
    std::string name;
    std::string summary;     // one line
    std::string description; // a paragraph for --help and the man page
    std::vector<TOptionInfo> options;
    bool batch = true;   // accepts --batch FILE.csv
    bool curve = false;  // has a curve (--curve, --csv)
    TCalcResult (*run)(TCalcSession& session, const TInputValues& inputs) = nullptr;
};

// Every calculation subcommand, in the order of the pages.
const std::vector<TCommandInfo>& CalculationCommands();
const TCommandInfo* FindCommand(const std::string& name);
