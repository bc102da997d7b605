#pragma once
// The catalogue check: schema, required values, value types, units and ranges per column, the shape of
// measured curves where physics fixes it, and the consistency between tables. Every finding is one line,
// "TABLE row N (key ...): column X: what is wrong" for row findings, "TABLE: ..." for table findings.
#include <QString>
#include <QStringList>

class TCatalogueData;

// Findings for a catalogue file (read with key; empty key = unencrypted) or a folder of CSV files. An empty
// list means all is well. A source that cannot be read gives one finding; with keyRequired a file that is not
// keyed cannot be read. summary, when given, receives a one-line account of what was checked.
QStringList CheckCatalogue(const QString& source, const QString& key, QString* summary = nullptr,
                           bool keyRequired = false);

// The checks on rows already read; schema findings of the reading step are not repeated here.
QStringList CheckCatalogueData(const TCatalogueData& data);
