// The CSV import of "cvn-catalog build" and "cvn-catalog check": the input is one CSV file of a catalogue
// table (the first byte picks the table). The CSV reader's own round trip holds (a document that parses,
// written again, parses to the same header and fields); the check and the build never crash, and a build that
// succeeds gives a catalogue that the check reads back.
#include "FuzzSupport.h"
#include "data/CatalogueSchema.h"
#include "tools/CatalogueBuilder.h"
#include "tools/CatalogueCheck.h"
#include "tools/CsvDocument.h"
#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzStartApplication(false);
    if (size < 1)
        return 0;
    const QVector<TCatalogueTable>& tables = TCatalogueSchema::Tables();
    const TCatalogueTable& table = tables[data[0] % tables.size()];
    const QByteArray csv(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    TCsvDocument doc;
    QString error;
    if (doc.Parse(QString::fromUtf8(csv), &error)) {
        QVector<QStringList> rows;
        for (const TCsvRecord& r : doc.Records)
            rows << r.Fields;
        TCsvDocument again;
        const QByteArray written = TCsvDocument::Format(doc.Header, rows);
        FuzzCheck(again.Parse(QString::fromUtf8(written), &error), "a written document parses", error);
        FuzzCheck(again.Header == doc.Header, "the header survives writing and reading");
        FuzzCheck(again.Records.size() == doc.Records.size(), "every record survives");
        for (int i = 0; i < doc.Records.size(); ++i) {
            FuzzCheck(again.Records[i].Fields == doc.Records[i].Fields, "fields survive writing and reading");
            for (int f = 0; f < doc.Records[i].Fields.size(); ++f)
                FuzzCheck(again.Records[i].Fields[f].isNull() == doc.Records[i].Fields[f].isNull(),
                          "a NULL stays a NULL, an empty text stays empty");
        }
    }

    const QString folder = FuzzScratchFolder() + "/csv";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!FuzzWriteFile(folder + "/" + table.Name + ".csv", data + 1, size - 1))
        return 0;
    CheckCatalogue(folder, QString());
    const QString built = FuzzScratchFolder() + "/built.sdb";
    QFile::remove(built);
    // Unkeyed: the key derivation would only slow the search down; the build path is the same.
    if (BuildCatalogue(folder, built, QString(), &error)) {
        QString summary;
        CheckCatalogue(built, QString(), &summary);
        FuzzCheck(!summary.isEmpty(), "a built catalogue is read back by the check");
    }
    return 0;
}
