#include "export/XmlText.h"

QString XmlSafe(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
        } else if (!c.isSurrogate() && u != 0xFFFE && u != 0xFFFF && (u >= 0x20 || u == '\t' || u == '\n' || u == '\r')) {
            result += c;
        }
    }
    return result;
}
