#pragma once
// Comma-separated text after RFC 4180: fields separated by commas, records by CRLF or LF; a field in double
// quotes may hold commas, line breaks and doubled quotes. An unquoted empty field is a NULL (null QString),
// a quoted empty field ("") an empty text. Files are UTF-8; a leading byte order mark is skipped.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

struct TCsvRecord {
    int Line = 0; // line of the file on which the record starts (1-based)
    QStringList Fields;
};

class TCsvDocument
{
public:
    QStringList Header;
    QVector<TCsvRecord> Records;

    // Parses text; the first record is the header. Blank lines are skipped. On a syntax fault returns false
    // with error = "line N: what is wrong".
    bool Parse(const QString& text, QString* error);
    // Reads and parses a file; errors name the file.
    bool Load(const QString& path, QString* error);

    // One record as a line (without line end); fields are quoted where they must be, a NULL stays empty.
    static QString FormatRecord(const QStringList& fields);
    // Header and records, LF line ends, UTF-8.
    static QByteArray Format(const QStringList& header, const QVector<QStringList>& rows);
};
