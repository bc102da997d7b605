#include "compute/NumberText.h"
#include <QByteArray>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

double ParseDecimal(const QString& text)
{
    QString t = text.trimmed();
    const int comma = t.indexOf(',');
    if (comma >= 0)
        t[comma] = '.';
    if (t.isEmpty())
        return 0.0;
    const QByteArray bytes = t.toLatin1();
    double value = 0.0;
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (*first == '+') // from_chars does not accept a leading plus sign
        ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last)
        return 0.0;
    return value;
}

QString FloatToDotStr(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    QString s = QString::fromLatin1(buf).trimmed();
    const int comma = s.indexOf(',');
    if (comma >= 0)
        s[comma] = '.';
    return s;
}

double RoundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // Decide on the exact decimal expansion of the binary value: %.*f rounds correctly (glibc), halves to
    // even only on exact ties, which is the rule we want.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, value);
    return std::strtod(buf, nullptr);
}
