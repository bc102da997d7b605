#include "export/DesignReport.h"
#include <QRegularExpression>

TReportRow SplitCaption(const QString& caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    text = text.trimmed();
    TReportRow row;
    // The unit is the caption's part in square brackets: "L(Idc) [mH]", "d1 [mm] (AWG)" (round brackets are
    // part of the name: "µe (T)").
    static const QRegularExpression bracketed(QStringLiteral("\\s*\\[([^\\[\\]]+)\\]"));
    const QRegularExpressionMatch m = bracketed.match(text);
    if (m.hasMatch()) {
        row.unit = m.captured(1).trimmed();
        row.label = (text.left(m.capturedStart()) + QLatin1Char(' ') + text.mid(m.capturedEnd())).simplified();
    } else {
        row.label = text;
    }
    return row;
}
