#include "data/SchemaObjects.h"
#include "compute/CvnError.h"
#include "data/CatalogueSchema.h"
#include "data/CvnStatement.h"
#include <QSet>

void CheckSchemaObjects(TCvnConnection& connection)
{
    QSet<QString> tables;
    for (const TCatalogueTable& table : TCatalogueSchema::Tables())
        tables.insert(table.Name.toUpper());
    QSet<QString> indexes;
    for (const TCatalogueIndex& index : TCatalogueSchema::Indexes())
        indexes.insert(index.Name.toUpper());

    TCvnStatement statement(connection, QStringLiteral("SELECT type, name FROM sqlite_master"));
    while (statement.Next()) {
        const QString type = statement.Text(0).toLower();
        const QString name = statement.Text(1).toUpper();
        const bool engineOwn = name.startsWith(QLatin1String("SQLITE_"));
        if (type == QLatin1String("table") && (tables.remove(name) || engineOwn))
            continue;
        if (type == QLatin1String("index") && (indexes.remove(name) || engineOwn))
            continue;
        throw ECvnError(QStringLiteral("the catalogue holds the unexpected %1 %2").arg(type, statement.Text(1)));
    }
    if (!tables.isEmpty())
        throw ECvnError(QStringLiteral("the catalogue has no table %1").arg(*tables.begin()));
    if (!indexes.isEmpty())
        throw ECvnError(QStringLiteral("the catalogue has no index %1").arg(*indexes.begin()));
}
