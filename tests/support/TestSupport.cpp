#include "support/TestSupport.h"
#include "tools/CatalogueBuilder.h"
#include "BuildSettings.h"
#include <QProcess>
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

QString ValidateMasFile(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(CVN_SOURCE_DIR "/tests/cli/mas/validate_mas.py"), path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("validate_mas.py did not run (python3-jsonschema is installed by scripts/install-deps.sh)");
    const QString out = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    return p.exitCode() == 0 ? QString() : out + QStringLiteral("(exit %1)").arg(p.exitCode());
}
