#include "tools/CatalogueBuilder.h"

bool BuildCatalogue(const QString&, const QString&, const QString&, QString* error)
{
    if (error)
        *error = QStringLiteral("catalogue builder not available yet");
    return false;
}
