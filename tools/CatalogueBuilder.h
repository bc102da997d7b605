#pragma once
#include <QString>

// Builds a catalogue file from a folder of CSV files (one per table, header = column names). The file is
// written anew with the complete schema; tables without a CSV file stay empty. key empty = unencrypted.
bool BuildCatalogue(const QString& csvFolder, const QString& sdbPath, const QString& key, QString* error);
