/*
 * Turns numbers into display text in a given locale and places them in axis captions and wire
 * names. AxisReadout builds on ReadoutNumber with its fixed decimals, WireSizeText on
 * ShortestDecimalText. Both number functions change a copy of the locale, so the caller's options
 * stay as they are.
 */
#include "design/ReadoutDesign.h"
#include <cmath>

QString ReadoutNumber(double value, int decimals, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : (value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    constexpr int precision = 10;
    if (std::fabs(value) >= 1e10)
        return plain.toString(value, 'E', precision - 1);
    // At most 10 significant digits count; the places beyond them read 0.
    const double significant = QString::number(value, 'g', precision).toDouble();
    return plain.toString(significant, 'f', decimals);
}

QString ShortestDecimalText(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', QLocale::FloatingPointShortest);
}

QString AxisReadout(const QString& caption, double value, int decimals, const QLocale& locale)
{
    const qsizetype bracket = caption.indexOf(QLatin1Char('['));
    if (bracket < 0)
        return QString();
    // mid(bracket) starts at the bracket itself, so the unit keeps its "[".
    return caption.left(bracket) + QLatin1Char('=') + ReadoutNumber(value, decimals, locale) + caption.mid(bracket);
}

QString WireSizeText(double d, const QString& awg, const QLocale& locale)
{
    return ShortestDecimalText(d, locale) + QStringLiteral(" (AWG ") + awg + QStringLiteral(")");
}
