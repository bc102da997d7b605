#include "tools/CatalogueExporter.h"
#include "tools/CatalogueData.h"
#include "tools/CsvDocument.h"
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool ExportCatalogue(const QString& sdbPath, const QString& csvFolder, const QString& key, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!QFileInfo(sdbPath).isFile())
        return fail(QStringLiteral("%1: file not found").arg(sdbPath));
    TCatalogueData data;
    QStringList schemaProblems;
    QString openError;
    if (!data.LoadDatabase(sdbPath, key, &schemaProblems, &openError))
        return fail(openError);
    // A table or column missing from the file would come out as a CSV that no longer describes it.
    QStringList missing;
    for (const TCatalogueTable& schema : TCatalogueSchema::Tables()) {
        const TCatalogueTableData* table = data.Table(schema.Name);
        if (!table)
            missing << QStringLiteral("%1: table missing").arg(schema.Name);
        else
            for (const QString& column : schema.ColumnNames())
                if (!table->Columns.contains(column))
                    missing << QStringLiteral("%1: column %2: missing").arg(schema.Name, column);
    }
    if (!missing.isEmpty())
        return fail(QStringLiteral("%1 does not hold the catalogue schema:\n%2").arg(sdbPath, missing.join(u'\n')));

    if (!QDir().mkpath(csvFolder))
        return fail(QStringLiteral("%1: cannot create the folder").arg(csvFolder));
    const QDir dir(csvFolder);
    for (const TCatalogueTableData& table : data.Tables) {
        QSaveFile file(dir.filePath(table.Name() + QStringLiteral(".csv")));
        if (!file.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        QVector<QStringList> rows(table.Rows.begin(), table.Rows.end());
        file.write(TCsvDocument::Format(table.Columns, rows));
        if (!file.commit())
            return fail(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    }
    return true;
}
