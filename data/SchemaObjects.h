#pragma once
// The catalogue's schema objects as the program knows them: exactly the tables and indexes of
// TCatalogueSchema, each stored with the very CREATE text the builder writes (column definitions, defaults,
// constraints and index columns alike), no views, no triggers and none of the engine's own tables. A view or
// trigger in a downloaded file would run statements the program never wrote whenever it reads or writes the
// catalogue; a column default would be written with every user core; the engine's statistics tables
// (sqlite_stat1 and its kin) steer the query planner of SQLite 3.15, which divides by a crafted size of 0.
#include <QString>
#include <QStringList>

class TCvnConnection;

// Every difference between the catalogue's schema and the builder's, one finding per line in the form
// "TABLE: column X: ...", "TABLE: index N on (A, B) missing", "the catalogue holds the unexpected view V".
// Reads sqlite_master and the column lists of the catalogue's own tables only: no query on a table or index
// is planned, so no statistics table is consulted.
QStringList SchemaDifferences(TCvnConnection& connection);

// Whether the catalogue's table (one of the schema's) holds the column: a column added later (TCatalogueColumn::
// Later) is missing from catalogues written before it.
bool CatalogueHasColumn(TCvnConnection& connection, const QString& table, const QString& column);

// A catalogue's schema is the builder's, or for a table with Later columns the one written before they were
// added (LegacyCreateStatement).
// Throws ECvnError whose message starts with SchemaRefusal and lists every difference, one per line.
void CheckSchemaObjects(TCvnConnection& connection);
inline const QString SchemaRefusal = QStringLiteral("the catalogue's schema is not the one this program writes:");

// The engine's check of every page of the file (PRAGMA quick_check): b-tree structure, free list, record
// formats, row counts of indexes. Throws ECvnError "database disk image is malformed" with the first faults.
void CheckCataloguePages(TCvnConnection& connection);
