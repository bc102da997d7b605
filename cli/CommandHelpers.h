#pragma once
// What the calculation subcommands share: the page's messages, the options of their inputs, their results as the
// page's fields show them and the selection lines of the output's heading.
#include "cli/CalcSession.h"
#include "cli/Commands.h"
#include <QString>
#include <string>
#include <vector>

namespace CommandHelpers {

// The page's messages.
const char* const InvalidCoreMessage = "Invalid core input data!";
const char* const NoDataMessage = "No data for this selection!";

// ---- Inputs ------------------------------------------------------------------------------------------------

TOptionInfo Quantity(std::string name, TQuantityKind kind, std::string defaultText, std::string help);
// choices in the order of the page's items (the index is the item); the default is the page's chosen item.
TOptionInfo Choice(std::string name, std::vector<std::string> choices, std::string help, int defaultItem = 0);
TOptionInfo Flag(std::string name, std::string help);
TOptionInfo MaterialOption();
std::vector<TOptionInfo> Join(std::vector<TOptionInfo> a, const std::vector<TOptionInfo>& b);

// ---- Results -----------------------------------------------------------------------------------------------

void Add(TCalcResult& r, std::string name, std::string unit, double value, int decimals);
// A value whose field shows four significant digits; storedDecimals >= 0: the field keeps the value rounded to
// these decimals and shows that.
void AddSignificant(TCalcResult& r, std::string name, std::string unit, double value, int storedDecimals = -1);
void AddText(TCalcResult& r, std::string name, std::string unit, double value, std::string text);
std::string Std(const QString& s);

// Selection lines for the output's heading.
void SelectCore(TCalcResult& r, const TCalcSession::TCoreChoice& core);
void SelectMaterial(TCalcResult& r, const TMaterialData& material);
double RowValue(const TCoreData* row, TCatalogueValue TCoreData::*field);

// A measured material curve as a result curve.
TResultCurve CurveOf(const std::string& title, const char* x, const char* xu, const char* y, const char* yu,
                     const TCurve& points);

} // namespace CommandHelpers
