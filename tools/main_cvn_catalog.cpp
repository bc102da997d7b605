// cvn-catalog: builds the catalogue file from CSV files, exports it back to CSV, and checks a catalogue.
#include "tools/CatalogueBuilder.h"
#include "tools/CatalogueCheck.h"
#include "tools/CatalogueExporter.h"
#include "BuildSettings.h"
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {
const char* const Usage =
    "usage:\n"
    "  cvn-catalog build <csv folder> <out.sdb> [--key K | --plain]\n"
    "  cvn-catalog export <in.sdb> <csv folder> [--key K | --plain]\n"
    "  cvn-catalog check <in.sdb | csv folder> [--key K | --plain]\n"
    "The catalogue is encrypted with the build's catalogue password unless --key gives another key;\n"
    "--plain writes or reads an unencrypted file. check --key refuses a file that is not keyed.\n";

enum { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

void PrintLine(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
}

int UsageError(const QString& message)
{
    PrintLine(stderr, QStringLiteral("cvn-catalog: ") + message);
    std::fputs(Usage, stderr);
    return ExitUsage;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(Usage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? ExitUsage : ExitOk;
    }

    const QString command = args[0];
    QStringList paths;
    QString key = QStringLiteral(CVN_CATALOGUE_PASSWORD);
    bool keyGiven = false, plain = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--plain") {
            plain = true;
        } else if (args[i] == "--key") {
            if (i + 1 >= args.size())
                return UsageError(QStringLiteral("--key needs a value"));
            key = args[++i];
            keyGiven = true;
            if (key.isEmpty())
                return UsageError(QStringLiteral("an empty key; use --plain for an unencrypted catalogue"));
        } else if (args[i].startsWith(QStringLiteral("--"))) {
            return UsageError(QStringLiteral("unknown option %1").arg(args[i]));
        } else {
            paths << args[i];
        }
    }
    if (plain && keyGiven)
        return UsageError(QStringLiteral("--key and --plain exclude each other"));
    if (plain)
        key.clear();

    QString error;
    if (command == "build" || command == "export") {
        if (paths.size() != 2)
            return UsageError(QStringLiteral("%1 needs two paths").arg(command));
        const bool ok = command == "build" ? BuildCatalogue(paths[0], paths[1], key, &error)
                                           : ExportCatalogue(paths[0], paths[1], key, &error);
        if (!ok) {
            PrintLine(stderr, QStringLiteral("cvn-catalog %1 failed:\n%2").arg(command, error));
            return ExitFailed;
        }
        return ExitOk;
    }
    if (command == "check") {
        if (paths.size() != 1)
            return UsageError(QStringLiteral("check needs one catalogue file or CSV folder"));
        QString summary;
        const QStringList findings = CheckCatalogue(paths[0], key, &summary, keyGiven);
        for (const QString& finding : findings)
            PrintLine(stdout, finding);
        PrintLine(stdout, summary);
        return findings.isEmpty() ? ExitOk : ExitFailed;
    }
    return UsageError(QStringLiteral("unknown command %1").arg(command));
}
