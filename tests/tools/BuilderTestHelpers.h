#pragma once
// Helpers shared by the catalogue tool tests: the fixture CSV set, CSV folders in temporary directories,
// and an independent reader of a catalogue's stored values (storage class and exact value per cell).
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// A small, physically consistent catalogue: two materials with every curve, wires and cores.
QString GoodFixtureFolder();

// table name -> CSV text, read from or written to a folder.
QMap<QString, QString> ReadCsvTexts(const QString& folder);
void WriteCsvTexts(const QString& folder, const QMap<QString, QString>& texts);
QByteArray FileBytes(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);

// One stored cell as SQLite keeps it.
struct TStoredValue {
    int Type = 0; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_NULL
    qint64 Integer = 0;
    double Real = 0;
    QString Text;
    bool operator==(const TStoredValue& o) const;
};
using TStoredRows = QVector<QVector<TStoredValue>>;

// Every row of a table ordered by all its columns, read with the SQLite API (no code of the builder).
TStoredRows StoredRows(const QString& sdbPath, const QString& key, const QString& table);
// Runs a query returning one column of text per row.
QStringList QueryColumn(const QString& sdbPath, const QString& key, const QString& sql);
