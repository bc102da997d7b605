#pragma once
#include <QString>

// Builds a catalogue file from a folder of CSV files (one per table, header = column names). The file is
// written anew with the complete schema; tables without a CSV file stay empty. key empty = unencrypted.
// An empty csvFolder gives a catalogue with every table empty. The catalogue is written to a temporary file
// beside sdbPath and renamed over it only when complete, so a failed build leaves sdbPath as it was.
// Errors name the file, line and column; several faults are reported one per line.
bool BuildCatalogue(const QString& csvFolder, const QString& sdbPath, const QString& key, QString* error);
