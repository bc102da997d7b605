#pragma once
// What a typed quantity may be, and why a value is refused, in the domain's words. The tabs name each field's
// quantity and range; forms/InputChecks.h marks and focuses the first field that fails.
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
