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

QString RefusalNumber(double value) { return QString::number(value, 'g', 6); }

QString OutsideCurveRefusal(const QString& quantity, const QString& symbol, double value, const QString& unit,
                            double lowest, double highest, const QString& curve)
{
    return QStringLiteral("%1 = %2 %3 lies outside %4: %5 must lie between %6 and %7 %3.")
        .arg(quantity, RefusalNumber(value), unit, curve, symbol, RefusalNumber(lowest), RefusalNumber(highest));
}

QString RangeOfModelRefusal(const QString& quantity, double lowest, double highest, const QString& unit,
                            const QString& validFor)
{
    return QStringLiteral("%1 must lie between %2 and %3 %4 for %5.")
        .arg(quantity, RefusalNumber(lowest), RefusalNumber(highest), unit, validFor);
}

QString KFactorGapRefusal(const QString& coreName, const QString& materialName, double lo, double hi)
{
    return RangeOfModelRefusal(QStringLiteral("The air gap s"), lo, hi, QStringLiteral("mm"),
                               QStringLiteral("the K-factors of %1 in %2").arg(coreName, materialName));
}

QString AmplitudePointRefusal(bool overH, double x, const TCurve& curve, const QString& materialName,
                              int temperature)
{
    if (curve.size() < 2)
        return QString::fromUtf8("No µa is measured for %1 at %2 °C.").arg(materialName).arg(temperature);
    const QString quantity = overH ? QStringLiteral("The field strength H") : QStringLiteral("The flux density B");
    const QString symbol = overH ? QStringLiteral("H") : QStringLiteral("B");
    const QString unit = overH ? QStringLiteral("A/m") : QStringLiteral("mT");
    const QString curveName = QString::fromUtf8("the µa curve of %1 at %2 °C").arg(materialName).arg(temperature);
    const double lowest = curve.front().x;
    const double highest = curve.back().x;
    if (x < lowest || x > highest)
        return OutsideCurveRefusal(quantity, symbol, x, unit, lowest, highest, curveName);
    return QString::fromUtf8("%1 = %2 %3 gives µa = 0 on %4: no %5 follows.")
        .arg(quantity, RefusalNumber(x), unit, curveName, overH ? QStringLiteral("B") : QStringLiteral("H"));
}

QString PerformanceFactorRefusal(const QString& materialName, double f, double level, double temperature)
{
    return QString::fromUtf8("No performance factor of %1 is found at f = %2 kHz, a loss level of %3 kW/m³ and "
                             "T = %4 °C.")
        .arg(materialName, RefusalNumber(f), RefusalNumber(level), RefusalNumber(temperature));
}

QString NoDensityRefusal(const QString& materialName)
{
    return QStringLiteral("The loss per mass needs the density of %1, which the catalogue does not give.")
        .arg(materialName);
}
