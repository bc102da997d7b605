#pragma once
// Writing results of corvana-calc: a readable table with units, JSON (every number unrounded and as the page
// shows it) and CSV (curves, tables, and one line per design in batch mode).
#include "cli/CalcResult.h"
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Number text: the shortest form with up to 15 significant digits and a point; empty for NaN and infinity.
std::string NumberText(double value);

// The readable table; withCurves adds the curves' points.
void WriteTable(std::ostream& out, const TCalcResult& result, bool withCurves);

// A batch line's inputs: the batch file's column names and this line's cells, as typed.
using TBatchInputs = std::vector<std::pair<std::string, std::string>>;

// One JSON object; line > 0 adds the batch line number and, with inputs, the line's cells as "inputs".
nlohmann::ordered_json ResultJson(const TCalcResult& result, bool withCurves, int line = 0,
                                  const TBatchInputs* inputs = nullptr);

// CSV of the first curve (x, y with units), else of the table, else of the values (names, then one line of
// the values as shown): --csv is for curves.
void WriteCsv(std::ostream& out, const TCalcResult& result);

// Batch CSV: the header "line,--<input>…,<name [unit]>…" with the batch file's columns and the results of the
// first result line, and one line per result: its number, its cells as typed, its values as shown in the
// header's order (empty where a line has no such value).
std::string BatchCsvHeader(const TBatchInputs& inputs, const TCalcResult& result);
std::string BatchCsvLine(int line, const TBatchInputs& inputs, const TCalcResult& result,
                         const TCalcResult& headerResult);
// The same line appended to out.
void AppendBatchCsvLine(std::string& out, int line, const TBatchInputs& inputs, const TCalcResult& result,
                        const TCalcResult& headerResult);
// The names of result's values that headerResult has no column for.
std::vector<std::string> ValuesOutsideHeader(const TCalcResult& result, const TCalcResult& headerResult);

// A CSV field quoted where it needs to be.
std::string CsvField(const std::string& text);

// Non-finite numbers are never written as numbers: curve points with one are dropped (a chart cannot draw them
// either), table cells with one are left empty, and a non-finite result value refuses the whole result
// (ECalcRefusal naming the value).
void RefuseNonFinite(TCalcResult& result);

// A message on the error stream, each of its lines after prefix ("line 3: " in batch mode), ending with a newline.
// The catalogue's messages break their lines with a carriage return (on a terminal the second line would
// overwrite the first): they are written as newlines.
void WriteMessage(std::ostream& err, const std::string& text, const std::string& prefix = {});
// The same message appended to out (a batch collects its messages in blocks).
void AppendMessage(std::string& out, std::string_view text, std::string_view prefix);
