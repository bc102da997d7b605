#pragma once
// Number text: reading numbers stored as text in the catalogue, writing numbers into SQL text and rounding
// shown values. Locale-independent: the decimal separator here is always a point, whatever the C locale or
// QLocale say.
#include <QString>
#include <string>

// Trims blanks, turns the first ',' into '.', and parses a decimal number with optional exponent.
// Empty text or any character left over gives 0 (a missing catalogue value reads as 0). A magnitude outside
// the double range gives 0 as well, except the text FloatToDotStr writes for the largest finite doubles (up to
// 1.79769313486232E308), which reads back as the largest finite double.
double ParseDecimal(const QString& text);

// The same conversion under the name the form helpers use.
inline double ParseDecimalText(const QString& text)
{
    return ParseDecimal(text);
}

// Shortest general form with up to 15 significant digits, always with '.' as decimal separator; exponent form
// ("1E15", "1E-20") when the decimal exponent is below -4 or at least 15.
QString FloatToDotStr(double value);
// The same text appended to out, without a QString (for output written at many numbers per microsecond).
void AppendFloatToDotStr(std::string& out, double value);
// The same text through std::to_chars' general form with precision 15 (AppendFloatToDotStr's way for any value;
// it takes the shortest digits where they are at most 15).
void AppendFloatToDotStrByPrecision(std::string& out, double value);

// value rounded to the nearest multiple of 10^-decimals; a true tie (in the exact binary value) goes to the
// even neighbour. Negative decimals round to tens, hundreds, …; non-finite values pass through unchanged; a zero
// result is +0.
double RoundHalfEven(double value, int decimals);
// The same rounding through the correctly rounded decimal text of value (std::to_chars in fixed notation,
// read back): RoundHalfEven's way for any value and decimals. RoundHalfEven itself takes exact binary
// arithmetic where it reaches (0..22 decimals, |value|·10^decimals below 2^52) and this elsewhere.
double RoundHalfEvenByText(double value, int decimals);

// Decimals that show value with `significant` significant digits, but never fewer than 0 (the whole-number
// digits all stay): 3410.4 → 0, 0.335294 → 4 at 4 digits; 12.5 → 1, 0.00123 → 5 at 3 digits. Decimals
// also count when rounding carries into a new digit (0.099996 at 4 digits: 0.1000, 4). 0 and non-finite
// values give 0.
int SignificantDecimals(double value, int significant);
// The same through the correctly rounded scientific text of value; SignificantDecimals' way for any value.
int SignificantDecimalsByText(double value, int significant);
