#include "support/TestSupport.h"
#include "tools/CatalogueBuilder.h"
#include "BuildSettings.h"
#include <QTemporaryDir>
#include <QFile>
#include <QDir>
#include <stdexcept>

TFixtureFolder::TFixtureFolder(const QString& csvFolder, bool encrypted)
    : FDir(std::make_unique<QTemporaryDir>())
{
    QString error;
    const QString key = encrypted ? QStringLiteral(CVN_CATALOGUE_PASSWORD) : QString();
    if (!BuildCatalogue(csvFolder, CataloguePath(), key, &error))
        throw std::runtime_error("fixture catalogue: " + error.toStdString());
}

TFixtureFolder::TFixtureFolder(const QMap<QString, QString>& tables, bool encrypted)
    : FDir(std::make_unique<QTemporaryDir>())
{
    const QString csvDir = FDir->path() + "/csv";
    QDir().mkpath(csvDir);
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QFile f(csvDir + "/" + it.key() + ".csv");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("fixture catalogue: cannot write csv");
        f.write(it.value().toUtf8());
    }
    QString error;
    const QString key = encrypted ? QStringLiteral(CVN_CATALOGUE_PASSWORD) : QString();
    if (!BuildCatalogue(csvDir, CataloguePath(), key, &error))
        throw std::runtime_error("fixture catalogue: " + error.toStdString());
}

TFixtureFolder::~TFixtureFolder() = default;

QString TFixtureFolder::Path() const { return FDir->path(); }
QString TFixtureFolder::CataloguePath() const { return FDir->path() + "/cvn.sdb"; }

QString DevelopmentCatalogueFolder() { return QStringLiteral(CVN_SOURCE_DIR "/catalogue"); }
