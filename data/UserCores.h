#pragma once
// User cores: rows of the catalogue's CORE table that the user adds, marked COR_VALID = 5, with identifiers
// above 1000000 so that they never meet the catalogue's own. The program writes only such rows; catalogue rows
// are read, copied from, and never changed.
#include "design/CatalogueRecords.h"
#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

class TDm;
struct TMasCoreImport;

inline constexpr int UserCoreValid = 5;
inline constexpr qint64 UserCoreIdBase = 1000000;
inline constexpr const char* UserCoreOrigin = "user_data";
inline constexpr int CoreCountMinimum = 1;
inline constexpr int CoreCountMaximum = 10000;
// COR_NAME holds at most this many characters.
inline constexpr int CoreNameLength = 20;

// Identifier for a new user core: the larger of the table's largest COR_ID (0 for an empty table) and
// 1000000, plus one.
qint64 NewUserCoreId(TDm& dm);

// Name of a new assembled core: "Core " followed by the number of user cores plus one. It counts rows and does
// not look for a free number.
QString NewUserCoreName(TDm& dm);

// COR_LUP text of a time stamp (the catalogue's date-time form).
QString CoreTimestampText(const QDateTime& time);

// The core a user core is assembled from: its key and the values of its row the stack's values follow from.
struct TCoreAssemblySource {
    qint64 id = 0;
    double ae = 0;   // Ae [mm²]
    double amin = 0; // Amin [mm²]
    double le = 0;   // le [mm]
    TCatalogueValue an;  // An [mm²]
    TCatalogueValue ln;  // lN [mm]
    TCatalogueValue rth; // Rth [K/W]
    TCatalogueValue cdf; // CDF
};

struct TAssembledCore {
    qint64 id = 0;
    QString name;
};

// Inserts a user core made of `count` cores of the source stacked side by side: Ae, Amin and Ve = Ae·le are
// multiplied by count; lN, Rth and CDF are those of the stack (StackCores, design/UserCoreDesign.h); the
// K-factors are left empty for two or more (a stack's fringing AL is not known); le and every other geometric and thermal value
// is copied from the source row by key (COR_BNR and COR_L1 … COR_L5 are not copied). One transaction: on any failure it is rolled back, the
// catalogue is left as it was, and the error is passed on. A source key that no longer exists inserts nothing
// and raises "No data for this selection!".
TAssembledCore InsertAssembledCore(TDm& dm, const TCoreAssemblySource& source, int count);

// The statement of the user-core grid: every user core, by name.
QStringList UserCoreListStatement();

// A CORE column and the value written to it (an invalid QVariant writes NULL).
using TCoreFieldValues = QVector<QPair<QString, QVariant>>;

// Writes a new user core with the given columns, a fresh identifier (NewUserCoreId), COR_VALID 5 and the
// time stamp; returns the identifier. The identifier is taken and the row written in one write transaction
// (unless the caller already holds one), so two programs on one catalogue never take the same identifier.
qint64 InsertUserCoreRow(TDm& dm, const TCoreFieldValues& values);

// Writes one user core per core shape read from a MAS document, with its name (cut to CoreNameLength
// characters) and its effective parameters Ae, le, Ve and Amin, in one write transaction: all or, on any
// failure, none. Returns the names written, in the shapes' order.
QStringList InsertMasUserCores(TDm& dm, const std::vector<TMasCoreImport>& cores);

// Writes a user core from a user core's data kept elsewhere (a design file): its name (cut to CoreNameLength),
// every number it has (Ae, Amin, An, Ar, CDF, coil height, K1, K2, le, lN, Rth, Ve), its variant and whether
// its Rth is shown, as InsertUserCoreRow writes a core typed into the user-core grid; returns the new
// identifier.
qint64 InsertUserCoreFromData(TDm& dm, const TCoreData& core);

// Writes changed columns of the user core `id`; nothing to write is no error. A row that is no longer there
// (or no user core) raises "No data for this selection!".
// A changed K1 or K2 drops the K-factors' fitted gaps (COR_SMIN, COR_SMAX) copied with the source's K-factors.
void UpdateUserCoreRow(TDm& dm, qint64 id, const TCoreFieldValues& values);

// Deletes the user core `id`; catalogue rows are never touched.
void DeleteUserCoreRow(TDm& dm, qint64 id);
