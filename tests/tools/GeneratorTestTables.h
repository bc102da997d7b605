#pragma once
// Reading generated CSV files back for the generator tests: one table with its rows and numbers by column
// name, and a generated catalogue in a temporary folder shared by the tests of one program run.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

struct TGeneratedTable {
    QStringList Header;
    std::vector<QStringList> Rows; // NULL fields are null QStrings

    int Column(const QString& name) const;
    QString Text(size_t row, const QString& column) const;
    double Number(size_t row, const QString& column) const; // NaN for NULL
    bool IsNull(size_t row, const QString& column) const;
    std::vector<size_t> Where(const std::function<bool(size_t)>& keep) const;
};

TGeneratedTable LoadGeneratedTable(const QString& folder, const QString& table);

// The development catalogue generated once per test program into a temporary folder.
QString GeneratedCatalogueFolder();

// The table names of a catalogue.
const QStringList& CatalogueTableNames();
