#include "design/InputRange.h"
#include <QLocale>
#include <cmath>

QString InputRangeRefusal(double value, TInputRange range, const QString& quantity)
{
    if (std::isnan(value))
        return QStringLiteral("%1 is not a number.").arg(quantity);
    switch (range) {
    case TInputRange::irNotNegative:
        if (value < 0)
            return QStringLiteral("%1 cannot be negative.").arg(quantity);
        break;
    case TInputRange::irPositive:
        if (value <= 0)
            return QStringLiteral("%1 must be greater than zero.").arg(quantity);
        break;
    case TInputRange::irAboveAbsoluteZero:
        if (value <= AbsoluteZeroCelsius)
            return QStringLiteral("%1 lies at or below absolute zero (-273.15 °C): no temperature can.").arg(quantity);
        break;
    }
    return QString();
}

QString InputTextRefusal(const QString& text, TInputRange range, const QString& quantity)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("%1 is empty: type a number.").arg(quantity);
    // The catalogue's and the user's decimal comma read as a point, as ParseDecimal reads them.
    const qsizetype comma = t.indexOf(',');
    if (comma >= 0)
        t[comma] = '.';
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return QStringLiteral("%1 is not a number: \"%2\".").arg(quantity, text.trimmed());
    return InputRangeRefusal(value, range, quantity);
}
