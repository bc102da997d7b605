#pragma once
// What a typed quantity may be, and why a value is refused, in the domain's words. The tabs name each field's
// quantity and range; forms/InputChecks.h marks and focuses the first field that fails.
#include "compute/CurveLookup.h"
#include <QString>

// Absolute zero [°C]: no temperature lies at or below it.
constexpr double AbsoluteZeroCelsius = -273.15;

enum class TInputRange {
    irNotNegative,       // a length, an inductance factor, a current, a number of turns: 0 allowed
    irPositive,          // a quantity the calculation divides by or needs at all: 0 refused
    irAboveAbsoluteZero, // a temperature [°C]
};

// The refusal for value of quantity (e.g. "The air gap s [mm]"); empty when the value lies in range. A value that
// is not a number at all (NaN) is refused by every range.
QString InputRangeRefusal(double value, TInputRange range, const QString& quantity);
// The refusal for a quantity typed as free text (an editable list): text that is no number says so.
QString InputTextRefusal(const QString& text, TInputRange range, const QString& quantity);

// A number as a refusal shows it: up to six significant digits, '.' as decimal point, no grouping (2414, 0.05).
QString RefusalNumber(double value);
// A value a measured curve does not reach: "The field strength H = 2414 A/m lies outside the µa curve of QA2 at
// 25 °C: H must lie between 0 and 1200 A/m." quantity names the value ("The field strength H"), symbol the axis
// ("H"), curve what was measured ("the µa curve of QA2 at 25 °C").
QString OutsideCurveRefusal(const QString& quantity, const QString& symbol, double value, const QString& unit,
                            double lowest, double highest, const QString& curve);
// A typed value outside the range a model is valid for: "The air gap s must lie between 0.1 and 3.5 mm for the
// K-factors of E 42/21/15 in QA2." quantity names the value ("The air gap s"), validFor what sets the range.
QString RangeOfModelRefusal(const QString& quantity, double lowest, double highest, const QString& unit,
                            const QString& validFor);

// The refusals the pages and corvana-calc share, each naming the value and what bounds it.
// The K-factor fit of the fringe-flux AL over the gaps lo to hi [mm]: "The air gap s must lie between 0.1 and
// 2.13 mm for the K-factors of E 42/21/15 in QA2."
QString KFactorGapRefusal(const QString& coreName, const QString& materialName, double lo = 0.1, double hi = 3.5);
// No µa, or no B or H from it, at x on the µa curve over H (overH) or over B (x in A/m or mT).
QString AmplitudePointRefusal(bool overH, double x, const TCurve& curve, const QString& materialName,
                              int temperature);
// No performance factor f·B at f [kHz], a loss level [kW/m³] and T [°C].
QString PerformanceFactorRefusal(const QString& materialName, double f, double level, double temperature);
// A loss per mass asked of a material without a density.
QString NoDensityRefusal(const QString& materialName);
