#pragma once
// What the program and the spreadsheet writers' module "cvn-spreadsheet" agree on: the entry point
// CvnWriteSpreadsheet(format, path, table, error) returns one of the results below; on failure `error` holds
// the message the writer would have raised.
#include "export/DataTable.h"
#include <QString>

enum class TSpreadsheetFormat { sfXlsx = 0, sfOds = 1, sfXls = 2 };

inline constexpr int SpreadsheetWriteFailed = -1;
inline constexpr int SpreadsheetNotWritten = 0; // a table without columns: no file written
inline constexpr int SpreadsheetWritten = 1;

inline constexpr const char* SpreadsheetModuleName = "cvn-spreadsheet";
inline constexpr const char* SpreadsheetWriteEntry = "CvnWriteSpreadsheet";
using TSpreadsheetWriteEntry = int (*)(int format, const QString& path, const TDataTable& table, QString& error);
