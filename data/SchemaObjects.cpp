#include "data/SchemaObjects.h"
#include "compute/CvnError.h"
#include "data/CatalogueSchema.h"
#include "data/CvnStatement.h"
#include <QHash>
#include <QSet>

namespace {
struct TExpectedObject {
    QString type; // "table" or "index"
    QString name;
    QString sql;
    const TCatalogueTable* table = nullptr;
    const TCatalogueIndex* index = nullptr;
};

// The engine's own table of AUTOINCREMENT counters, as the engine itself creates it; harmless, though our
// builder never makes one.
const QString SequenceTable = QStringLiteral("CREATE TABLE sqlite_sequence(name,seq)");

QString NormalisedType(const QString& type) { return type.simplified().remove(u' ').toUpper(); }

// A text from the file in a message: at most 120 characters, on one line.
QString Shown(const QString& text)
{
    QString shown = text.simplified();
    if (shown.size() > 120)
        shown = shown.left(117) + QStringLiteral("...");
    return shown;
}

// Why a table's CREATE text is not the builder's, column by column; one general finding when the columns
// agree and the difference is elsewhere (a constraint, the column order, WITHOUT ROWID).
QStringList TableDifferences(TCvnConnection& connection, const TCatalogueTable& schema, const QString& sql)
{
    QStringList found;
    // PRAGMA table_info: cid, name, type, notnull, dflt_value, pk. The name is one of our own table names.
    TCvnStatement info(connection, QStringLiteral("PRAGMA table_info(%1)").arg(schema.Name));
    QSet<QString> present;
    while (info.Next()) {
        const QString name = info.Text(1);
        const TCatalogueColumn* column = schema.Column(name);
        if (!column) {
            found << QStringLiteral("%1: column %2: not part of the catalogue schema").arg(schema.Name, Shown(name));
            continue;
        }
        present.insert(column->Name);
        const QString type = info.Text(2);
        if (NormalisedType(type) != NormalisedType(column->DeclaredType()))
            found << QStringLiteral("%1: column %2: declared %3, expected %4")
                         .arg(schema.Name, column->Name, Shown(type), column->DeclaredType());
        if ((info.Int64(3) != 0) != column->Required)
            found << QStringLiteral("%1: column %2: %3")
                         .arg(schema.Name, column->Name,
                              column->Required ? QStringLiteral("should be declared NOT NULL")
                                               : QStringLiteral("is declared NOT NULL but may be empty"));
        if ((info.Int64(5) != 0) != column->Key)
            found << QStringLiteral("%1: column %2: %3")
                         .arg(schema.Name, column->Name,
                              column->Key ? QStringLiteral("should be the primary key")
                                          : QStringLiteral("is a primary key column but should not be"));
        if (!info.IsNull(4))
            found << QStringLiteral("%1: column %2: has the default %3; catalogue columns have none")
                         .arg(schema.Name, column->Name, Shown(info.Text(4)));
    }
    for (const TCatalogueColumn& column : schema.Columns)
        if (!present.contains(column.Name))
            found << QStringLiteral("%1: column %2: missing").arg(schema.Name, column.Name);
    if (found.isEmpty())
        found << QStringLiteral("%1: declared as \"%2\", not as the catalogue's table").arg(schema.Name, Shown(sql));
    return found;
}
} // namespace

QStringList SchemaDifferences(TCvnConnection& connection)
{
    QHash<QString, TExpectedObject> expected; // by upper-case name
    for (const TCatalogueTable& table : TCatalogueSchema::Tables())
        expected.insert(table.Name.toUpper(), {QStringLiteral("table"), table.Name, table.CreateStatement(), &table});
    for (const TCatalogueIndex& index : TCatalogueSchema::Indexes())
        expected.insert(index.Name.toUpper(),
                        {QStringLiteral("index"), index.Name, index.CreateStatement(), nullptr, &index});

    QStringList found;
    QSet<QString> seen;
    QList<QPair<const TCatalogueTable*, QString>> differingTables;
    {
        TCvnStatement objects(connection, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
        while (objects.Next()) {
            const QString type = objects.Text(0);
            const QString name = objects.Text(1);
            const QString sql = objects.Text(3);
            const QString key = name.toUpper();
            if (key.startsWith(QLatin1String("SQLITE_"))) {
                if (type == QLatin1String("table") && name == QLatin1String("sqlite_sequence") && sql == SequenceTable)
                    continue;
                found << QStringLiteral("the catalogue holds the engine's %1 %2, which catalogues never have")
                             .arg(Shown(type), Shown(name));
                continue;
            }
            const auto it = expected.constFind(key);
            if (it == expected.constEnd() || it->type != type) {
                found << QStringLiteral("the catalogue holds the unexpected %1 %2").arg(Shown(type), Shown(name));
                continue;
            }
            if (seen.contains(key)) {
                found << QStringLiteral("the catalogue holds a second %1 %2").arg(Shown(type), Shown(name));
                continue;
            }
            seen.insert(key);
            if (name == it->name && (sql == it->sql || (it->table && sql == it->table->LegacyCreateStatement())))
                continue;
            if (it->table)
                differingTables.push_back({it->table, sql});
            else
                found << QStringLiteral("%1: index %2 is declared as \"%3\", not as the catalogue's index on (%4)")
                             .arg(it->index->Table, it->name, Shown(sql), it->index->Columns.join(QStringLiteral(", ")));
        }
    }
    // The column lists of our own tables only; a statement on sqlite_master above is finished first.
    for (const auto& [table, sql] : differingTables)
        found << TableDifferences(connection, *table, sql);
    for (const TCatalogueTable& table : TCatalogueSchema::Tables())
        if (!seen.contains(table.Name.toUpper()))
            found << QStringLiteral("%1: table missing").arg(table.Name);
    for (const TCatalogueIndex& index : TCatalogueSchema::Indexes())
        if (!index.Later && !seen.contains(index.Name.toUpper()))
            found << QStringLiteral("%1: index %2 on (%3) missing")
                         .arg(index.Table, index.Name, index.Columns.join(QStringLiteral(", ")));
    return found;
}

bool CatalogueHasColumn(TCvnConnection& connection, const QString& table, const QString& column)
{
    const TCatalogueTable* schema = TCatalogueSchema::Table(table);
    if (!schema || !schema->Column(column))
        return false;
    // PRAGMA table_info: cid, name, …; the name is one of our own table names.
    TCvnStatement info(connection, QStringLiteral("PRAGMA table_info(%1)").arg(schema->Name));
    while (info.Next())
        if (info.Text(1).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void CheckSchemaObjects(TCvnConnection& connection)
{
    const QStringList found = SchemaDifferences(connection);
    if (!found.isEmpty())
        throw ECvnError(SchemaRefusal + '\n' + found.join('\n'));
}

void CheckCataloguePages(TCvnConnection& connection)
{
    // At most ten faults: a badly damaged file would otherwise list thousands.
    TCvnStatement check(connection, QStringLiteral("PRAGMA quick_check(10)"));
    QStringList faults;
    while (check.Next()) {
        const QString line = check.Text(0);
        if (line != QLatin1String("ok"))
            faults << Shown(line);
    }
    if (!faults.isEmpty())
        throw ECvnError(QStringLiteral("database disk image is malformed (%1)").arg(faults.join(QStringLiteral("; "))));
}
