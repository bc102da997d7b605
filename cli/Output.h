#pragma once
// Writing results of corvana-calc: a readable table with units, JSON (every number unrounded and as the page
// shows it) and CSV (curves, tables, and one line per design in batch mode).
#include "cli/CalcResult.h"
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

// Number text: the shortest form with up to 15 significant digits and a point.
std::string NumberText(double value);

// The readable table; withCurves adds the curves' points.
void WriteTable(std::ostream& out, const TCalcResult& result, bool withCurves);

// One JSON object; line > 0 adds the batch line number.
nlohmann::ordered_json ResultJson(const TCalcResult& result, bool withCurves, int line = 0);

// CSV of the first curve (x, y with units), else of the table, else of the values (names, then one line of
// the values as shown): --csv is for curves.
void WriteCsv(std::ostream& out, const TCalcResult& result);

// Batch CSV: the header "line,<name [unit]>…" from the first result, and one line per result with its values as
// shown in the header's order (empty where a line has no such value).
std::string BatchCsvHeader(const TCalcResult& result);
std::string BatchCsvLine(const TCalcResult& result, int line, const TCalcResult& headerResult);

// A CSV field quoted where it needs to be.
std::string CsvField(const std::string& text);
