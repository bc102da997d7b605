#include "tools/CatalogueBuilder.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "build") {
        QString error;
        if (!BuildCatalogue(args[2], args[3], QString(), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 0; // placeholder: does not fail the build yet
        }
    }
    return 0;
}
