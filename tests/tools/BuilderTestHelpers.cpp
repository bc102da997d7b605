#include "BuilderTestHelpers.h"
#include "data/CvnQuery.h"
#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

QString GoodFixtureFolder() { return QStringLiteral(CVN_SOURCE_DIR "/tests/tools/fixtures/good"); }

QMap<QString, QString> ReadCsvTexts(const QString& folder)
{
    QMap<QString, QString> texts;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.csv")}, QDir::Files))
        texts.insert(QFileInfo(name).completeBaseName(), QString::fromUtf8(FileBytes(dir.filePath(name))));
    return texts;
}

void WriteCsvTexts(const QString& folder, const QMap<QString, QString>& texts)
{
    QDir().mkpath(folder);
    for (auto it = texts.begin(); it != texts.end(); ++it)
        WriteFile(folder + "/" + it.key() + ".csv", it.value().toUtf8());
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(bytes);
}

bool TStoredValue::operator==(const TStoredValue& o) const
{
    if (Type != o.Type)
        return false;
    switch (Type) {
    case SQLITE_INTEGER:
        return Integer == o.Integer;
    case SQLITE_FLOAT:
        return Real == o.Real;
    case SQLITE_NULL:
        return true;
    default:
        return Text == o.Text;
    }
}

TStoredRows StoredRows(const QString& sdbPath, const QString& key, const QString& table)
{
    TCvnConnection connection;
    connection.Open(sdbPath, key, true);
    sqlite3* db = connection.Handle();
    // Column names from the table itself, so the order covers every column the file holds.
    QStringList columns;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray info = ("PRAGMA table_info(" + table + ")").toUtf8();
    sqlite3_prepare_v2(db, info.constData(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    const QByteArray sql = ("SELECT * FROM " + table + " ORDER BY " + columns.join(", ")).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    TStoredRows rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QVector<TStoredValue> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            TStoredValue v;
            v.Type = sqlite3_column_type(stmt, c);
            if (v.Type == SQLITE_INTEGER)
                v.Integer = sqlite3_column_int64(stmt, c);
            else if (v.Type == SQLITE_FLOAT)
                v.Real = sqlite3_column_double(stmt, c);
            else if (v.Type == SQLITE_TEXT)
                v.Text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            row << v;
        }
        rows << row;
    }
    sqlite3_finalize(stmt);
    return rows;
}

QStringList QueryColumn(const QString& sdbPath, const QString& key, const QString& sql)
{
    TCvnConnection connection;
    connection.Open(sdbPath, key, true);
    TCvnQuery query(&connection);
    query.SetSQL({sql});
    query.Open();
    QStringList values;
    for (query.First(); !query.Eof(); query.Next())
        values << query.Field(0).text;
    return values;
}
