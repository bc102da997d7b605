#pragma once
#include <QString>

// Writes every table of a catalogue file as "<TABLE>.csv" into csvFolder (created when missing): a header
// with the schema's column names, then the rows ordered by key, or by all columns for tables without one.
// Numbers are written in their shortest exact form, so building the folder again gives the same values;
// NULL is an empty field, an empty text "". key empty = unencrypted file.
bool ExportCatalogue(const QString& sdbPath, const QString& csvFolder, const QString& key, QString* error);
