#pragma once
#include <QString>
#include <QStringList>
#include <QMap>
#include <memory>

class QTemporaryDir;

// A program folder in a temporary directory holding a catalogue "cvn.sdb" built by the same builder code as
// cvn-catalog. Tables not given are created empty (the schema is always complete).
class TFixtureFolder
{
public:
    // csvFolder: a folder of CSV files, one per table (header = column names).
    explicit TFixtureFolder(const QString& csvFolder = QString(), bool encrypted = true);
    // tables: table name -> CSV text (header line plus rows).
    explicit TFixtureFolder(const QMap<QString, QString>& tables, bool encrypted = true);
    ~TFixtureFolder();
    QString Path() const;         // program folder, without trailing separator
    QString CataloguePath() const; // Path() + "/cvn.sdb"
private:
    std::unique_ptr<QTemporaryDir> FDir;
};

// Source folder of the development catalogue (catalogue/ in the source tree).
QString DevelopmentCatalogueFolder();

// tests/cli/mas/validate_mas.py (Debian's python3-jsonschema, Draft202012Validator, on the MAS schemas beside it)
// on a file: empty when the document is valid, else the errors (or why the validator did not run).
QString ValidateMasFile(const QString& path);
