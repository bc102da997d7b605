#include "export/SpreadsheetWriter.h"
#include "compute/CvnError.h"
#include "compute/ProgramModules.h"
#include "export/spreadsheet/SpreadsheetModule.h"
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {
// The three formats are written by the module "cvn-spreadsheet", loaded on the first export.
bool WriteThroughModule(TSpreadsheetFormat format, const QString& path, const TDataTable& table)
{
    const auto write = ProgramModuleFunction<TSpreadsheetWriteEntry>(SpreadsheetModuleName, SpreadsheetWriteEntry);
    QString error;
    const int result = write(static_cast<int>(format), path, table, error);
    if (result == SpreadsheetWriteFailed)
        throw ECvnError(error);
    return result == SpreadsheetWritten;
}
} // namespace

bool WriteXlsx(const QString& path, const TDataTable& table)
{
    return WriteThroughModule(TSpreadsheetFormat::sfXlsx, path, table);
}

bool WriteOds(const QString& path, const TDataTable& table)
{
    return WriteThroughModule(TSpreadsheetFormat::sfOds, path, table);
}

bool WriteXls(const QString& path, const TDataTable& table)
{
    return WriteThroughModule(TSpreadsheetFormat::sfXls, path, table);
}

QString SpreadsheetSheetName(const QString& name)
{
    QString result = name;
    for (QChar& c : result)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = '_';
    while (result.startsWith('\''))
        result.remove(0, 1);
    while (result.endsWith('\''))
        result.chop(1);
    result.truncate(31);
    while (result.endsWith('\''))
        result.chop(1);
    return result.trimmed().isEmpty() ? QString("Sheet1") : result;
}

double SpreadsheetSerialDate(const QVariant& dateOrTime)
{
    static const QDate epoch(1899, 12, 30);
    switch (CellKind(dateOrTime)) {
    case TCellKind::ckDate:
        return double(epoch.daysTo(dateOrTime.toDate()));
    case TCellKind::ckTime:
        return dateOrTime.toTime().msecsSinceStartOfDay() / 86400000.0;
    case TCellKind::ckDateTime: {
        const QDateTime dt = dateOrTime.toDateTime();
        return double(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    default:
        return 0.0;
    }
}

