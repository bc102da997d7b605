#pragma once
// Row filters of the core page's three lists (core head list, calculation row, material list).
//
// A filter is an SQL condition whose values are named parameters. A list shows the rows of its statement that
// pass the condition, in the statement's order: the list query is run again with the condition added to its
// WHERE part whenever the filter changes or the list is refreshed. Values (a core name, name patterns) are
// always bound, never pasted into the statement text.
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TCvnQuery;

struct TListCondition {
    QString sql;        // condition; empty: every row of the statement
    QVariantMap params; // values of the condition's :Name parameters
    // Secondary sort key after the statement's own order; it only decides between rows the statement's order
    // leaves tied (empty: none).
    QString tieBreak;

    bool operator==(const TListCondition& other) const = default;
};

namespace CoreListConditions {
// Catalogue and user cores: "COR_VALID IN (1, 5)".
TListCondition ValidCores();
// Cores with a usable thermal resistance: "COR_RTHANZEIGE = 1".
TListCondition CoresWithThermalResistance();
// Ring cores: names beginning with R but not RM, among the valid cores.
TListCondition RingCores();
// "MAT_VALID = 1".
TListCondition ValidMaterials();
// Materials with an admissible temperature rise: "MAT_VALID = 1 AND MAT_DT > 0".
TListCondition MaterialsWithTemperatureRise();
// Materials with amplitude-permeability data: "MAT_VALID = 1 AND MAT_UA = 1".
TListCondition MaterialsWithAmplitudePermeability();
// The five grades of the non-sinusoidal core-loss calculation: QA3, QA2, QA4, QA5, QA6.
TListCondition NonSinusoidalMaterials();
QStringList NonSinusoidalMaterialNames();

// The calculation row of a chosen core: the rows of its name, narrowed by the variant check boxes. As soon as
// one box is checked both features are fixed (COR_LP and COR_LOCH = 1 or 0 by their boxes); with neither box
// checked the row must be a listed core (COR_RTHANZEIGE = 1 on the transmissible-power tab, otherwise
// COR_VALID 1 or 5). Rows of equal name keep the chosen head row first, so a user core that shares a
// catalogue core's name still computes with its own data.
TListCondition CoreVariant(const QString& coreName, bool lowProfile, bool withHole, bool thermalTab,
                           qint64 headCoreId);
} // namespace CoreListConditions

// One list query built from a SELECT … FROM part, an optional fixed condition of its own and an ORDER BY part,
// with the current filter condition added to the fixed one.
class TFilteredList
{
public:
    TFilteredList(TCvnQuery* query, QStringList selectFrom, QString fixedCondition, QString orderBy);

    TCvnQuery* Query() const { return FQuery; }
    const TListCondition& Filter() const { return FFilter; }
    // The statement for the current filter, line by line.
    QStringList Statement() const;

    // Runs the list with the current filter; the current row is the first row.
    void Open();
    // Sets the filter and runs the list again (the current row is then the first row passing it).
    void SetFilter(const TListCondition& condition);
    // Runs the list again with its filter kept; the current row is the first row.
    void Reopen() { Open(); }

private:
    TCvnQuery* FQuery;
    QStringList FSelectFrom;
    QString FFixedCondition;
    QString FOrderBy;
    TListCondition FFilter;
};

// The three statements of the core page's lists (SELECT and FROM part, fixed condition, ORDER BY).
QStringList CoreListSelect();
QStringList MaterialListSelect();
inline constexpr const char* MaterialListFixedCondition = "MAT_VALID = 1";
inline constexpr const char* CoreListOrder = "ORDER BY COR_NAME";
inline constexpr const char* MaterialListOrder = "ORDER BY MAT_NAME";
