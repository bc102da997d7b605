#pragma once
// What a calculation of corvana-calc gives back: named numbers with their unit, each unrounded and as the page
// shows it, texts (a wire as "0.5 (AWG 24)"), curves, and warnings the page shows beside its results. A
// calculation the page refuses throws ECalcRefusal with the page's message; input the program cannot read
// throws ECalcUsage.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct TResultValue {
    std::string name;            // key in JSON and CSV ("s", "AL", "mue")
    std::string unit;            // the page's unit; empty for a plain number
    double value = 0;            // unrounded
    std::optional<double> shown; // as the page's field shows it; none where the field shows the value unrounded
    std::string text;            // a result shown as text (then value is its number, or 0)
};

struct TResultCurve {
    std::string title;
    std::string xName, xUnit, yName, yUnit;
    std::vector<std::pair<double, double>> points;
};

// A table of rows (catalogue lists, Steinmetz coefficients): column titles and cells as text.
struct TResultTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    // The number of each cell where it is one (JSON writes it as a number); empty, or the shape of rows.
    std::vector<std::vector<std::optional<double>>> numbers;
    // JSON writes each number as {"value": unrounded, "shown": the cell's text as a number}, as the results are.
    bool numbersWithShown = false;
};

struct TCalcResult {
    std::string command;
    std::vector<std::pair<std::string, std::string>> selection; // core, material, temperature as chosen
    std::vector<TResultValue> values;
    std::vector<TResultCurve> curves;
    std::optional<TResultTable> table;
    std::vector<std::string> warnings; // shown by the page beside its results (the results stand)
    std::string document; // a file's text the command writes (a SPICE netlist, a MAS document): the plain output
    // The page's refusal where a calculation gives it back instead of throwing ECalcRefusal (the DC-bias
    // design's, frequent in a sweep: a batch writes it without unwinding); empty: none.
    std::string refusal;

    const TResultValue* Find(const std::string& name) const
    {
        for (const TResultValue& v : values)
            if (v.name == name)
                return &v;
        return nullptr;
    }
};

// The page refuses the calculation with this message (exit code 1).
class ECalcRefusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The command line or a batch line cannot be read (exit code 2).
class ECalcUsage : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
