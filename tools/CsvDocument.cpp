#include "tools/CsvDocument.h"
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }
} // namespace

bool TCsvDocument::Parse(const QString& text, QString* error)
{
    Header.clear();
    Records.clear();
    const qsizetype n = text.size();
    qsizetype pos = 0;
    int line = 1;
    if (n > 0 && text[0] == QChar(0xFEFF))
        pos = 1;
    auto fail = [error](int atLine, const QString& what) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(atLine).arg(what);
        return false;
    };
    // Steps over one line end (CRLF, LF or a lone CR) at pos.
    auto skipLineEnd = [&]() {
        if (text[pos] == u'\r' && pos + 1 < n && text[pos + 1] == u'\n')
            ++pos;
        ++pos;
        ++line;
    };

    bool headerDone = false;
    while (pos < n) {
        if (IsLineEnd(text[pos])) { // a blank line carries no record
            skipLineEnd();
            continue;
        }
        const int recordLine = line;
        QStringList fields;
        for (;;) {
            QString field; // stays null for an unquoted empty field
            if (pos < n && text[pos] == u'"') {
                const int fieldLine = line;
                ++pos;
                field = QStringLiteral("");
                bool closed = false;
                qsizetype runStart = pos;
                while (pos < n) {
                    const QChar c = text[pos];
                    if (c == u'"') {
                        field += QStringView(text).mid(runStart, pos - runStart);
                        if (pos + 1 < n && text[pos + 1] == u'"') {
                            field += u'"';
                            pos += 2;
                            runStart = pos;
                            continue;
                        }
                        ++pos;
                        closed = true;
                        break;
                    }
                    if (c == u'\n' || (c == u'\r' && !(pos + 1 < n && text[pos + 1] == u'\n')))
                        ++line;
                    ++pos;
                }
                if (!closed)
                    return fail(fieldLine, QStringLiteral("quoted field is not closed"));
                if (pos < n && text[pos] != u',' && !IsLineEnd(text[pos]))
                    return fail(line, QStringLiteral("text after the closing quote of a field"));
            } else {
                const qsizetype start = pos;
                while (pos < n && text[pos] != u',' && !IsLineEnd(text[pos])) {
                    if (text[pos] == u'"')
                        return fail(line, QStringLiteral("quote inside an unquoted field"));
                    ++pos;
                }
                if (pos > start)
                    field = text.mid(start, pos - start);
            }
            fields << field;
            if (pos < n && text[pos] == u',') {
                ++pos;
                continue;
            }
            if (pos < n)
                skipLineEnd();
            break;
        }
        if (!headerDone) {
            Header = fields;
            headerDone = true;
        } else {
            Records.push_back({recordLine, fields});
        }
    }
    return true;
}

bool TCsvDocument::Load(const QString& path, QString* error)
{
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot read the file (%2)").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("%1: the file is not UTF-8 text").arg(fileName);
        return false;
    }
    QString parseError;
    if (!Parse(text, &parseError)) {
        if (error)
            *error = fileName + ' ' + parseError;
        return false;
    }
    return true;
}

QString TCsvDocument::FormatRecord(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields) {
        if (f.isNull()) {
            out << QString();
        } else if (f.isEmpty()) {
            out << QStringLiteral("\"\"");
        } else if (f.contains(u',') || f.contains(u'"') || f.contains(u'\n') || f.contains(u'\r')) {
            QString q = f;
            q.replace(u'"', QStringLiteral("\"\""));
            out << u'"' + q + u'"';
        } else {
            out << f;
        }
    }
    return out.join(u',');
}

QByteArray TCsvDocument::Format(const QStringList& header, const QVector<QStringList>& rows)
{
    QString text = FormatRecord(header) + u'\n';
    for (const QStringList& row : rows)
        text += FormatRecord(row) + u'\n';
    return text.toUtf8();
}
