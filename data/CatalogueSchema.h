#pragma once
// The catalogue's schema as data: the fifteen tables with their columns, declared types, required flags,
// string lengths and key columns, the indexes that serve the program's lookups, and the SQL that creates
// them. The builder creates a catalogue from it, the check compares a catalogue against it.
#include <QString>
#include <QStringList>
#include <QVector>

// Kind of a column as the program declares it.
enum class TColumnKind {
    ckInteger,  // 32-bit integer
    ckLargeInt, // 64-bit integer
    ckFloat,    // double
    ckString,   // text of at most Length characters
    ckNumber,   // any number, read only through statements built at run time
    ckDateTime  // date and time, stored as ISO text
};

struct TCatalogueColumn {
    QString Name;
    TColumnKind Kind = TColumnKind::ckNumber;
    bool Required = false; // declared NOT NULL
    bool Key = false;      // primary key of its table
    int Length = 0;        // ckString only: the most characters the program keeps
    bool Later = false;    // added after the first catalogues were shipped: a catalogue written before may lack
                           // it (it then holds the table without every such column, see LegacyCreateStatement)

    // The SQL type written into CREATE TABLE: INTEGER, BIGINT, FLOAT, VARCHAR(n), NUMERIC, DATETIME.
    QString DeclaredType() const;
    bool IsNumeric() const;     // integer, large integer, float or number
    bool IsWholeNumber() const; // integer or large integer
};

struct TCatalogueTable {
    QString Name;
    QVector<TCatalogueColumn> Columns;

    const TCatalogueColumn* Column(const QString& name) const; // any case; nullptr when absent
    int ColumnIndex(const QString& name) const;                  // any case; -1 when absent
    QStringList ColumnNames() const;
    const TCatalogueColumn* KeyColumn() const; // nullptr for tables without a key
    QString CreateStatement() const;
    // The CREATE text of the table as catalogues written before its Later columns were added hold it, or an
    // empty text when the table has no such column.
    QString LegacyCreateStatement() const;
};

struct TCatalogueIndex {
    QString Name;
    QString Table;
    QStringList Columns;
    // Added after catalogues were shipped: an older catalogue without it is sound (its lookups are slower).
    bool Later = false;
    QString CreateStatement() const;
};

class TCatalogueSchema
{
public:
    // The fifteen tables in their fixed order (MATERIAL first, CORE last).
    static const QVector<TCatalogueTable>& Tables();
    static const TCatalogueTable* Table(const QString& name); // any case; nullptr when unknown
    static const QVector<TCatalogueIndex>& Indexes();
    // Every CREATE TABLE statement followed by every CREATE INDEX statement.
    static QStringList CreateStatements();
};
