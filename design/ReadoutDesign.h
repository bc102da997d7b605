#pragma once
// Text of a chart's data point reader: an axis caption such as "Idc[A]" or "f [kHz]" split at its unit, with the
// value read under the mouse put in between: "Idc=0.125[A]", "f =12.34[kHz]".
#include <QLocale>
#include <QString>

// value in fixed-point notation with `decimals` decimals after rounding to 10 significant digits (scientific
// notation from 10¹⁰ on), the locale's decimal separator, no group separators.
QString ReadoutNumber(double value, int decimals, const QLocale& locale);

// A number as its shortest decimal text (the digits that read back to the same double), with the locale's
// decimal separator and no group separators: 0.5, 40, 1.15. This is how a catalogue value is displayed.
QString ShortestDecimalText(double value, const QLocale& locale);

// A catalogue wire as the pages show it: its copper diameter [mm] in the shortest decimal form, then the gauge,
// e.g. "0.8118 (AWG 20)".
QString WireSizeText(double d, const QString& awg, const QLocale& locale);

// The part of caption before its first "[", "=", the number, and the part from "[" on. A caption without "["
// gives an empty text: the reader label then stays as it is.
QString AxisReadout(const QString& caption, double value, int decimals, const QLocale& locale);
