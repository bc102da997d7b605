// Number text: ParseDecimal and ParseDecimalText agree on any text and give a finite number; FloatToDotStr of
// any finite double reads back as that double rounded to the 15 significant digits the text keeps (the double
// itself when it has 15 or fewer), clamped to the largest finite double, and writing that again gives the
// same text. Input: the first 8 bytes are a double, the whole input is a text (UTF-8).
#include "FuzzSupport.h"
#include "compute/NumberText.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {
// x rounded to 15 significant digits by the C library (round-half-even on the exact binary value), read back
// by strtod in the "C" locale; beyond the double range the largest finite double.
double RoundedTo15Digits(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", x);
    const double back = std::strtod(text, nullptr);
    if (std::isinf(back))
        return std::copysign(std::numeric_limits<double>::max(), x);
    return back;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const double parsed = ParseDecimal(text);
    FuzzCheck(std::isfinite(parsed), "ParseDecimal gives a finite number", text);
    const double parsedText = ParseDecimalText(text);
    FuzzCheck(std::memcmp(&parsed, &parsedText, sizeof parsed) == 0, "ParseDecimalText agrees with ParseDecimal",
              text);

    if (size < sizeof(double))
        return 0;
    double x = 0.0;
    std::memcpy(&x, data, sizeof x);
    const QString written = FloatToDotStr(x);
    if (!std::isfinite(x)) {
        FuzzCheck(written == (std::isnan(x) ? "NAN" : x > 0 ? "INF" : "-INF"), "non-finite words", written);
        FuzzCheck(ParseDecimal(written) == 0.0, "a non-finite word reads as 0", written);
        return 0;
    }
    const double back = ParseDecimal(written);
    const double expected = RoundedTo15Digits(x);
    FuzzCheck(back == expected, "parse(format(x)) is x rounded to 15 digits",
              QStringLiteral("%1 -> %2").arg(written).arg(back, 0, 'g', 17));
    FuzzCheck(FloatToDotStr(back) == written, "formatting the value read back gives the same text", written);
    // The text with a comma as decimal separator and blanks around it reads the same.
    QString comma = written;
    comma.replace('.', ',');
    FuzzCheck(ParseDecimal(QStringLiteral(" %1\t").arg(comma)) == back, "comma and blanks", comma);
    return 0;
}
