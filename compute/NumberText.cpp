#include "compute/NumberText.h"
#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

// The 15-digit text FloatToDotStr writes for the largest finite doubles (1.797693134862315E308 and above):
// rounded up, it lies above the largest double itself.
constexpr long double LargestDoubleText = 1.79769313486232e308L;

// A number outside the double range: the text of a largest finite double rounded to 15 digits reads back as
// that double; anything farther out (and any magnitude below the smallest double) reads as 0.
double ClampedToLargestDouble(const char* first, const char* last)
{
    long double wide = 0.0L;
    const auto [ptr, ec] = std::from_chars(first, last, wide, std::chars_format::general);
    if (ec != std::errc() || ptr != last || std::fabs(wide) > LargestDoubleText ||
        std::fabs(wide) < static_cast<long double>(std::numeric_limits<double>::max()))
        return 0.0;
    return std::copysign(std::numeric_limits<double>::max(), static_cast<double>(wide));
}

} // namespace

double ParseDecimal(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    const qsizetype comma = t.indexOf(',');
    if (comma >= 0)
        t[comma] = '.';
    // Characters outside Latin-1 become '?' and so make the text invalid.
    const QByteArray bytes = t.toLatin1();
    const char* first = bytes.constData();
    const char* const last = first + bytes.size();
    // A number: optional sign, then a digit or the decimal point. This keeps out "inf", "nan" and double signs.
    const char* body = first;
    if (*body == '+' || *body == '-')
        ++body;
    if (body == last || !((*body >= '0' && *body <= '9') || *body == '.'))
        return 0.0;
    if (*first == '+') // from_chars takes a minus sign only
        ++first;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && ptr == last)
        return ClampedToLargestDouble(first, last);
    if (ec != std::errc() || ptr != last)
        return 0.0; // left-over characters
    return value;
}

void AppendFloatToDotStr(std::string& out, double value)
{
    // The shortest digits that read back as value (std::to_chars' shortest scientific form). Where they are at
    // most 15, they are also value rounded to 15 significant digits: a double lies within 2^-53 of itself from
    // them, far inside half a step of the 15th digit (at least 5·10^-16 of the value), so the general form with
    // precision 15 writes the same digits; only the layout is written here, that form's: exponent form for
    // exponents below -4 or from 15 on. Longer shortest forms, and subnormals (whose step is no longer 2^-53
    // of the value), take the general form itself.
    if (std::isnormal(value)) {
        char buf[32];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
        if (ec == std::errc()) {
            const char* p = buf;
            const bool negative = *p == '-';
            p += negative;
            char digits[20];
            int count = 0;
            for (; p < end && *p != 'e'; ++p)
                if (*p != '.' && count < 20)
                    digits[count++] = *p;
            int exponent = 0;
            if (p < end)
                std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
            if (count <= 15) {
                if (negative)
                    out += '-';
                if (exponent >= -4 && exponent < 15) {
                    if (exponent < 0) {
                        out += "0.";
                        out.append(size_t(-exponent - 1), '0');
                        out.append(digits, size_t(count));
                    } else if (count <= exponent + 1) {
                        out.append(digits, size_t(count));
                        out.append(size_t(exponent + 1 - count), '0');
                    } else {
                        out.append(digits, size_t(exponent + 1));
                        out += '.';
                        out.append(digits + exponent + 1, size_t(count - exponent - 1));
                    }
                } else {
                    out += digits[0];
                    if (count > 1) {
                        out += '.';
                        out.append(digits + 1, size_t(count - 1));
                    }
                    out += 'E';
                    if (exponent < 0)
                        out += '-';
                    char e[8];
                    out.append(e, size_t(std::to_chars(e, e + sizeof e, exponent < 0 ? -exponent : exponent).ptr - e));
                }
                return;
            }
        }
    }
    AppendFloatToDotStrByPrecision(out, value);
}

void AppendFloatToDotStrByPrecision(std::string& out, double value)
{
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "INF" : "-INF";
        return;
    }
    if (value == 0.0) {
        out += '0'; // also for -0
        return;
    }
    // to_chars always writes '.', whatever the C locale; general format with precision 15 is the shortest
    // form with up to 15 significant digits and switches to exponent form for exponents below -4 or from 15 on.
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (ec != std::errc())
        return;
    const std::string_view text(buf, static_cast<size_t>(ptr - buf));
    const size_t e = text.find('e');
    if (e == std::string_view::npos) {
        out.append(text);
        return;
    }
    // Exponent written as "E", a minus sign only when negative, no leading zeros: 1E15, 1.5E-7.
    out.append(text.substr(0, e));
    out += 'E';
    size_t pos = e + 1;
    if (text[pos] == '-')
        out += '-';
    if (text[pos] == '-' || text[pos] == '+')
        ++pos;
    while (pos + 1 < text.size() && text[pos] == '0')
        ++pos;
    out.append(text.substr(pos));
}

QString FloatToDotStr(double value)
{
    std::string text;
    AppendFloatToDotStr(text, value);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

// Decimal places beyond which every double is its own rounding: a double's binary fraction has at most 1074
// bits, hence its decimal expansion at most 1074 places.
constexpr int ExactDecimals = 1074;

double ParseRounded(const char* first, const char* last, bool negative)
{
    double result = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, result, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) // the nearest multiple lies beyond the double range
        result = std::numeric_limits<double>::infinity();
    else if (ec != std::errc())
        result = 0.0;
    if (negative)
        result = -result;
    return result + 0.0; // turns -0 into +0
}

// Rounds |value| to a multiple of 10^places (places ≥ 1), halves to even on the exact binary value.
double RoundToPowerOfTen(double value, int places)
{
    const bool negative = std::signbit(value);
    double whole = 0.0;
    const double fraction = std::modf(std::fabs(value), &whole); // exact
    // An integral double prints exactly with no decimals.
    char digits[400];
    digits[0] = '0';
    const auto [end, ec] = std::to_chars(digits + 1, digits + sizeof digits, whole, std::chars_format::fixed, 0);
    if (ec != std::errc())
        return value;
    std::string number(digits, end); // leading '0' leaves room for a carry
    if (static_cast<int>(number.size()) <= places)
        return 0.0; // |value| < 10^(places−1): below half a step
    const size_t keep = number.size() - static_cast<size_t>(places);
    const char first = number[keep];
    bool restNonZero = fraction != 0.0;
    for (size_t i = keep + 1; i < number.size() && !restNonZero; ++i)
        restNonZero = number[i] != '0';
    const bool tie = first == '5' && !restNonZero;
    const bool up = first > '5' || (first == '5' && restNonZero) || (tie && (number[keep - 1] - '0') % 2 == 1);
    number.resize(keep);
    if (up) {
        size_t i = keep;
        while (i > 0) {
            --i;
            if (number[i] == '9') {
                number[i] = '0';
            } else {
                ++number[i];
                break;
            }
        }
    }
    number += 'e';
    number += std::to_string(places);
    return ParseRounded(number.data(), number.data() + number.size(), negative);
}

// Powers of ten that are exact doubles (5^22 < 2^53).
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int ExactPowerOfTenMax = 22;

// |value|·10^decimals rounded to a whole number, halves to even on the exact product, by exact binary
// arithmetic: p = |value|·10^d rounded, e = fma(|value|, 10^d, −p) its exact error, so that p + e is the exact
// product. Below 2^52 the fraction of p is a multiple of ulp(p), as is 1/2, and |e| ≤ ulp(p)/2: p + e lies
// above a half exactly when p's fraction does, or when it is a half and e > 0; it is a true tie when both p's
// fraction is a half and e = 0. False where this does not hold (decimals outside 0..22, a product of 2^52 and
// more, or a magnitude so small that e could underflow).
bool ScaledWholeHalfEven(double value, int decimals, double& whole)
{
    if (decimals < 0 || decimals > ExactPowerOfTenMax)
        return false;
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 0x1p-900))
        return false;
    const double scale = ExactPowersOfTen[decimals];
    const double p = magnitude * scale;
    if (!(p < 0x1p52))
        return false;
    const double e = std::fma(magnitude, scale, -p);
    const double floor = std::floor(p);
    const double fraction = p - floor; // exact below 2^52
    bool up = fraction > 0.5;
    if (fraction == 0.5)
        up = e > 0 || (e == 0 && std::fmod(floor, 2.0) != 0.0);
    whole = up ? floor + 1.0 : floor;
    return true;
}

} // namespace

double RoundHalfEven(double value, int decimals)
{
    // The whole multiple n of 10^-d, divided by the exact 10^d: one correctly rounded division gives the double
    // nearest n·10^-d, the same double the decimal text of n·10^-d reads as.
    if (double whole = 0; ScaledWholeHalfEven(value, decimals, whole)) {
        if (whole == 0.0)
            return 0.0;
        const double rounded = whole / ExactPowersOfTen[decimals];
        return std::signbit(value) ? -rounded : rounded;
    }
    return RoundHalfEvenByText(value, decimals);
}

double RoundHalfEvenByText(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (value == 0.0)
        return 0.0;
    if (decimals >= ExactDecimals)
        return value;
    if (decimals < 0) {
        // 10^309 exceeds twice the largest double, so every finite value rounds to 0 from there on.
        if (decimals <= -309)
            return 0.0;
        return RoundToPowerOfTen(value, -decimals);
    }
    // Fixed notation with a given precision is correctly rounded from the exact binary value, ties to even,
    // and always uses '.'.
    char buf[1 + 309 + 1 + ExactDecimals + 8];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return value;
    const bool negative = buf[0] == '-';
    return ParseRounded(negative ? buf + 1 : buf, ptr, negative);
}

int SignificantDecimals(double value, int significant)
{
    if (value == 0.0 || !std::isfinite(value) || significant <= 0)
        return 0;
    // The exponent e of the leading digit by exact rounding: |value| rounded at 10^-(significant−1−e) is a
    // whole number of `significant` digits above 10^(significant−1), or 10^significant where rounding carries
    // into a new digit (then the leading digit's exponent is e + 1). Exactly 10^(significant−1) may be the carry
    // of e − 1 or a value of e: e − 1 tells. From 10^(significant−1) on no decimal is shown. log10 only gives
    // the first guess of e.
    if (significant <= ExactPowerOfTenMax) {
        const double magnitude = std::fabs(value);
        if (magnitude >= ExactPowersOfTen[significant - 1])
            return 0;
        int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        for (int guess = 0; guess < 4; ++guess) {
            double whole = 0;
            if (!ScaledWholeHalfEven(magnitude, significant - 1 - exponent, whole))
                break;
            if (whole <= ExactPowersOfTen[significant - 1]) {
                --exponent;
            } else if (whole > ExactPowersOfTen[significant]) {
                ++exponent;
            } else {
                if (whole == ExactPowersOfTen[significant])
                    ++exponent;
                return std::max(0, significant - 1 - exponent);
            }
        }
    }
    return SignificantDecimalsByText(value, significant);
}

int SignificantDecimalsByText(double value, int significant)
{
    if (value == 0.0 || !std::isfinite(value) || significant <= 0)
        return 0;
    // The decimal exponent of the leading digit, taken from the correctly rounded text so that 0.001 and 1000
    // are exact and 9.996 with three digits counts as 10.0.
    char buf[420];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                         std::min(significant - 1, 400));
    if (ec != std::errc())
        return 0;
    const char* e = std::find(buf, ptr, 'e');
    int exponent = 0;
    std::from_chars(e + (e != ptr && e[1] == '+' ? 2 : 1), ptr, exponent);
    return std::max(0, significant - 1 - exponent);
}
