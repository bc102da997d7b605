#pragma once
// Number text: reading numbers stored as text in the catalogue, writing numbers into SQL text and rounding
// shown values. Locale-independent: the decimal separator here is always a point.
#include <QString>

// Trims blanks, turns the first ',' into '.', and parses a decimal number with optional exponent.
// Empty text or any character left over gives 0.
double ParseDecimal(const QString& text);

// Shortest general form with up to 15 significant digits, always with '.' as decimal separator.
QString FloatToDotStr(double value);

// value rounded to the nearest multiple of 10^-decimals; a true tie (in the exact binary value) goes to the
// even neighbour. Non-finite values pass through unchanged.
double RoundHalfEven(double value, int decimals);
