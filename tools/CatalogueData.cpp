#include "tools/CatalogueData.h"
#include "data/SchemaObjects.h"
#include "tools/CsvDocument.h"
#include "data/CvnQuery.h"
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sqlite3.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
// Columns that name a row in messages: the key, or the material and the coordinates of a measured point.
QStringList LabelColumns(const QString& table)
{
    static const QHash<QString, QStringList> labels = {
        {"MATERIAL", {"MAT_ID", "MAT_NAME"}},
        {"INITIAL_PERMEABILITY", {"INP_ID", "INP_MAT_ID", "INP_TEMP"}},
        {"HYSTERESIS", {"HST_ID", "HST_MAT_ID", "HST_TEMP"}},
        {"PV_T", {"PVT_MAT_ID", "PVT_F", "PVT_B", "PVT_T"}},
        {"PV_D", {"PVD_MAT_ID", "PVD_B", "PVD_T"}},
        {"PV_EXPO", {"PVE_MAT_ID", "PVE_F", "PVE_T"}},
        {"PV_STEINMETZ", {"PVS_MAT_ID", "PVS_T", "PVS_F", "PVS_B"}},
        {"MUA_B", {"UAB_MAT_ID", "UAB_TEMP", "UAB_B_VALUE"}},
        {"MUA_H", {"UAH_MAT_ID", "UAH_TEMP", "UAH_H_VALUE"}},
        {"MU_COMPLEX", {"MUC_MAT_ID", "MUC_FREQUENCY"}},
        {"ETAB_T", {"ETA_MAT_ID", "ETA_TEMPERATURE"}},
        {"WIRE", {"WIR_AWG"}},
        {"LITZ", {"LIT_STRANDS", "LIT_STRAND_D"}},
        {"FOIL", {"FOI_THICKNESS"}},
        {"CORE", {"COR_ID", "COR_NAME"}},
    };
    return labels.value(table);
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Optional sign, digits with an optional point (at least one digit), optional exponent; ASCII digits only.
bool IsDecimalLiteral(QStringView t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < n && IsAsciiDigit(t[i]); ++i)
        ++digits;
    if (i < n && t[i] == u'.')
        for (++i; i < n && IsAsciiDigit(t[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        qsizetype exponent = 0;
        for (; i < n && IsAsciiDigit(t[i]); ++i)
            ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == n;
}

bool IsIntegerLiteral(QStringView t)
{
    qsizetype i = (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) ? 1 : 0;
    if (i == t.size())
        return false;
    for (; i < t.size(); ++i)
        if (!IsAsciiDigit(t[i]))
            return false;
    return true;
}

QString ColumnText(sqlite3_stmt* stmt, int c)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, c));
    case SQLITE_FLOAT:
        return FormatCatalogueNumber(sqlite3_column_double(stmt, c));
    default: {
        const auto* txt = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        QString s = QString::fromUtf8(txt ? txt : "", sqlite3_column_bytes(stmt, c));
        return s.isNull() ? QStringLiteral("") : s;
    }
    }
}

// Runs a statement and returns its rows as text; throws ECvnError with the engine's message.
QVector<QStringList> Rows(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        throw ECvnError(QString::fromUtf8(sqlite3_errmsg(db)));
    QVector<QStringList> rows;
    const int n = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << ColumnText(stmt, c);
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw ECvnError(QString::fromUtf8(sqlite3_errmsg(db)));
    return rows;
}

bool IsValidDateTime(const QString& text)
{
    const QString t = text.trimmed();
    if (QDateTime::fromString(t, Qt::ISODateWithMs).isValid())
        return true;
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm"})
        if (QDateTime::fromString(t, QString::fromLatin1(format)).isValid())
            return true;
    return QDate::fromString(t, Qt::ISODate).isValid();
}
} // namespace

bool ParseCatalogueNumber(const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (!IsDecimalLiteral(t))
        return false;
    const double v = ParseDecimal(t);
    if (!std::isfinite(v))
        return false;
    if (v == 0.0) {
        // ParseDecimal reads an out-of-range exponent as 0: only a mantissa of zeros may give 0.
        for (QChar c : t) {
            if (c == u'e' || c == u'E')
                break;
            if (IsAsciiDigit(c) && c != u'0')
                return false;
        }
    }
    if (value)
        *value = v;
    return true;
}

bool ParseCatalogueInteger(const QString& text, qint64* value)
{
    const QString t = text.trimmed();
    if (IsIntegerLiteral(t)) {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (ok && value)
            *value = v;
        return ok;
    }
    double d = 0;
    // 2^63 itself does not fit; every whole double below it converts exactly.
    if (!ParseCatalogueNumber(t, &d) || d != std::floor(d) || std::fabs(d) >= 9223372036854775808.0)
        return false;
    if (value)
        *value = static_cast<qint64>(d);
    return true;
}

QString FormatCatalogueNumber(double value)
{
    char shortest[64];
    char fixed[400];
    const auto r1 = std::to_chars(shortest, shortest + sizeof shortest, value);
    const auto r2 = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed);
    // Plain decimals read better in a CSV file; very large or small magnitudes keep their exponent.
    if (r2.ec == std::errc() && r2.ptr - fixed <= 20)
        return QString::fromLatin1(fixed, r2.ptr - fixed);
    return QString::fromLatin1(shortest, r1.ptr - shortest);
}

QString CatalogueValueProblem(const TCatalogueColumn& column, const QString& value)
{
    if (value.isNull())
        return column.Required ? QStringLiteral("a value is required") : QString();
    if (column.IsNumeric()) {
        if (value.trimmed().isEmpty())
            return QStringLiteral("empty text instead of a number");
        double d = 0;
        if (!ParseCatalogueNumber(value, &d))
            return QStringLiteral("'%1' is not a number").arg(value);
        if (column.IsWholeNumber()) {
            qint64 i = 0;
            if (!ParseCatalogueInteger(value, &i))
                return QStringLiteral("'%1' is not a whole number").arg(value);
            if (column.Kind == TColumnKind::ckInteger
                && (i < std::numeric_limits<qint32>::min() || i > std::numeric_limits<qint32>::max()))
                return QStringLiteral("'%1' does not fit a 32-bit integer").arg(value);
        }
        return QString();
    }
    if (column.Kind == TColumnKind::ckString) {
        const qsizetype length = value.toUcs4().size();
        if (column.Length > 0 && length > column.Length)
            return QStringLiteral("text of %1 characters is longer than the %2 allowed").arg(length).arg(column.Length);
        return QString();
    }
    if (column.Kind == TColumnKind::ckDateTime && !IsValidDateTime(value))
        return QStringLiteral("'%1' is not a date and time (yyyy-MM-dd HH:mm:ss)").arg(value);
    return QString();
}

QStringList ValidateCatalogueValues(const TCatalogueTableData& table)
{
    QStringList problems;
    if (!table.Schema)
        return problems;
    QVector<const TCatalogueColumn*> columns;
    for (const QString& name : table.Columns)
        columns << table.Schema->Column(name);
    const TCatalogueColumn* key = table.Schema->KeyColumn();
    const int keyIndex = key ? table.ColumnIndex(key->Name) : -1;
    QHash<qint64, int> seenKeys;
    for (int r = 0; r < table.Rows.size(); ++r) {
        const QStringList& row = table.Rows[r];
        for (int c = 0; c < columns.size(); ++c) {
            const QString problem = CatalogueValueProblem(*columns[c], row[c]);
            if (!problem.isEmpty())
                problems << QStringLiteral("%1: column %2: %3").arg(table.RowReference(r), columns[c]->Name, problem);
        }
        qint64 id = 0;
        if (keyIndex >= 0 && ParseCatalogueInteger(row[keyIndex], &id)) {
            const auto it = seenKeys.constFind(id);
            if (it != seenKeys.constEnd())
                problems << QStringLiteral("%1: column %2: identifier %3 repeats that of row %4")
                                .arg(table.RowReference(r), key->Name, QString::number(id),
                                     QString::number(it.value() + 1));
            else
                seenKeys.insert(id, r);
        }
    }
    return problems;
}

int TCatalogueTableData::ColumnIndex(const QString& name) const
{
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TCatalogueTableData::Value(int row, const QString& column) const
{
    const int c = ColumnIndex(column);
    if (c < 0 || row < 0 || row >= Rows.size())
        return QString();
    return Rows[row][c];
}

QString TCatalogueTableData::RowReference(int row) const
{
    QStringList parts;
    for (const QString& label : LabelColumns(Name())) {
        if (ColumnIndex(label) < 0)
            continue;
        const QString v = Value(row, label);
        parts << label + '=' + (v.isNull() ? QStringLiteral("NULL") : v);
    }
    if (!FileName.isEmpty() && row < Lines.size())
        parts << QStringLiteral("%1 line %2").arg(FileName).arg(Lines[row]);
    return QStringLiteral("%1 row %2 (%3)").arg(Name()).arg(row + 1).arg(parts.join(QStringLiteral(", ")));
}

const TCatalogueTableData* TCatalogueData::Table(const QString& name) const
{
    for (const auto& t : Tables)
        if (t.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

int TCatalogueData::RowCount() const
{
    int n = 0;
    for (const auto& t : Tables)
        n += t.Rows.size();
    return n;
}

bool TCatalogueData::LoadCsvFolder(const QString& folder, QStringList* problems)
{
    Tables.clear();
    FromDatabase = false;
    QStringList found;
    auto report = [&](const QString& p) {
        if (problems)
            *problems << p;
    };
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        report(QStringLiteral("%1: folder not found").arg(folder));
        return false;
    }
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")},
                                                  QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString fileName = file.fileName();
        const TCatalogueTable* schema = TCatalogueSchema::Table(file.completeBaseName());
        if (!schema) {
            report(QStringLiteral("%1: unknown table %2").arg(fileName, file.completeBaseName()));
            continue;
        }
        if (Table(schema->Name)) {
            report(QStringLiteral("%1: table %2 has a second file").arg(fileName, schema->Name));
            continue;
        }
        TCsvDocument doc;
        QString error;
        if (!doc.Load(file.filePath(), &error)) {
            report(error);
            continue;
        }
        TCatalogueTableData table;
        table.Schema = schema;
        table.FileName = fileName;
        bool headerOk = !doc.Header.isEmpty();
        if (!headerOk)
            report(QStringLiteral("%1: the header line with the column names is missing").arg(fileName));
        QVector<bool> numeric;
        for (const QString& raw : doc.Header) {
            const QString name = raw.trimmed();
            const TCatalogueColumn* column = schema->Column(name);
            if (!column) {
                report(QStringLiteral("%1: column %2: unknown column of table %3").arg(fileName, name, schema->Name));
                headerOk = false;
                continue;
            }
            if (table.Columns.contains(column->Name)) {
                report(QStringLiteral("%1: column %2: named twice in the header").arg(fileName, column->Name));
                headerOk = false;
                continue;
            }
            table.Columns << column->Name;
            numeric << column->IsNumeric();
        }
        if (!headerOk)
            continue;
        for (const auto& column : schema->Columns)
            if (column.Required && !table.Columns.contains(column.Name))
                report(QStringLiteral("%1: column %2: required column is missing").arg(fileName, column.Name));
        for (const TCsvRecord& record : doc.Records) {
            if (record.Fields.size() != table.Columns.size()) {
                report(QStringLiteral("%1 line %2: %3 fields, the header has %4")
                           .arg(fileName)
                           .arg(record.Line)
                           .arg(record.Fields.size())
                           .arg(table.Columns.size()));
                continue;
            }
            QStringList row = record.Fields;
            // Numbers may carry blanks; a blank number field is a NULL.
            for (int c = 0; c < row.size(); ++c)
                if (numeric[c] && !row[c].isNull()) {
                    row[c] = row[c].trimmed();
                    if (row[c].isEmpty())
                        row[c] = QString();
                }
            table.Rows.push_back(row);
            table.Lines.push_back(record.Line);
        }
        Tables.push_back(table);
    }
    std::sort(Tables.begin(), Tables.end(), [](const TCatalogueTableData& a, const TCatalogueTableData& b) {
        return a.Schema - TCatalogueSchema::Tables().constData() < b.Schema - TCatalogueSchema::Tables().constData();
    });
    return true;
}

namespace {
// Every table of the schema with all its columns, rows in a fixed order (by key, else by every column).
QVector<TCatalogueTableData> ReadTables(sqlite3* db)
{
    QVector<TCatalogueTableData> tables;
    for (const TCatalogueTable& schema : TCatalogueSchema::Tables()) {
        TCatalogueTableData table;
        table.Schema = &schema;
        // A catalogue written before a table's Later columns were added lacks them: its own columns are read.
        QSet<QString> present;
        for (const QStringList& info : Rows(db, QStringLiteral("PRAGMA table_info(%1)").arg(schema.Name)))
            present.insert(info.value(1).toUpper());
        for (const TCatalogueColumn& column : schema.Columns)
            if (!column.Later || present.contains(column.Name.toUpper()))
                table.Columns << column.Name;
        const TCatalogueColumn* keyColumn = schema.KeyColumn();
        const QString order = keyColumn ? keyColumn->Name : table.Columns.join(", ");
        table.Rows = Rows(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                  .arg(table.Columns.join(QStringLiteral(", ")), schema.Name, order));
        tables.push_back(table);
    }
    return tables;
}
} // namespace

bool TCatalogueData::LoadDatabase(const QString& path, const QString& key, QStringList* problems, QString* error,
                                  bool keyRequired, const TCvnConnection::TReadCheck& programReads)
{
    Tables.clear();
    FromDatabase = true;
    TCvnConnection connection;
    try {
        // The checked open of the programs: the file is read here only when its schema is exactly the
        // builder's, its pages are sound and the reads below ran in the checking child without a fault.
        connection.Open(path, key, true, keyRequired, [&](TCvnConnection& checked) {
            ReadTables(checked.Handle());
            if (programReads)
                programReads(checked);
        });
        // An empty file opens unchecked: it has no schema to read.
        const QStringList differences = SchemaDifferences(connection);
        if (!differences.isEmpty())
            throw ECvnError(SchemaRefusal + '\n' + differences.join('\n'));
        Tables = ReadTables(connection.Handle());
    } catch (const ECvnError& e) {
        Tables.clear();
        const QString message = e.Message();
        if (message.startsWith(SchemaRefusal)) {
            // Each difference is a finding of its own; no row of such a file is read.
            if (problems)
                *problems << message.mid(SchemaRefusal.size() + 1).split('\n', Qt::SkipEmptyParts);
            return true;
        }
        if (error)
            *error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), message);
        return false;
    }
    return true;
}
