/*
 * Adds, changes and deletes the CORE rows marked COR_VALID = 5. A stacked core is copied from a
 * source row inside the engine by InsertAssembledCore, which runs a transaction of its own. The
 * other inserts only prepare a list of columns and values and hand it to InsertUserCoreRow, which
 * builds and runs the statement through InWriteTransaction. Both routes read the new identifier
 * inside the transaction that writes the row, and that order must stay. Updates and deletes repeat
 * the COR_VALID = 5 condition in their WHERE clause, so the key of a catalogue row matches
 * nothing.
 */
#include "data/UserCores.h"
#include "design/MasDocument.h"
#include "data/SchemaObjects.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "data/CvnStatement.h"
#include "data/uDataModule.h"
#include "design/UserCoreDesign.h"
#include <algorithm>
#include <utility>

// Call it inside the write transaction that inserts the row; otherwise another program could read
// the same maximum in between. With a largest COR_ID of 812 the result is 1000001, with 1000007 it
// is 1000008. The number follows the current maximum only: once the highest user core 1000003 is
// deleted and 1000002 remains, 1000003 is given out again.
qint64 NewUserCoreId(TDm& dm)
{
    TCvnQuery* q = dm.fdqryCoreMaxId;
    TQueryCloser closer{q};
    q->Close();
    q->Open();
    const qint64 maxId = q->FieldByName(QStringLiteral("MAX_ID")).AsLargeInt();
    return std::max(maxId, UserCoreIdBase) + 1;
}

// The plus one is already in the SQL of fdqryUserCoreCount, so nothing is added here: three user
// cores give USER_COUNT 4 and the name "Core 4".
QString NewUserCoreName(TDm& dm)
{
    TCvnQuery* q = dm.fdqryUserCoreCount;
    TQueryCloser closer{q};
    q->Close();
    q->Open();
    return QStringLiteral("Core ") + QString::number(q->FieldByName(QStringLiteral("USER_COUNT")).AsLargeInt());
}

// Fixed widths, a 24-hour clock and the largest unit first, so the texts sort in order of time.
QString CoreTimestampText(const QDateTime& time) { return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The row is made by INSERT ... SELECT from the source row, so columns that do not change with
// stacking never pass through the program. Only the values computed by StackCores and the
// user-core marks are bound as parameters. The range CoreCountMinimum to CoreCountMaximum is not
// applied here; the caller brings a count within it.
TAssembledCore InsertAssembledCore(TDm& dm, const TCoreAssemblySource& source, int count)
{
    TCvnConnection& connection = dm.conCvn;
    TCvnQuery* q = dm.fdqryNewCore;
    TAssembledCore result;
    // Started unconditionally, unlike in InWriteTransaction, and before the identifier and name
    // are read, so that both still hold when the row is written.
    connection.StartTransaction();
    try {
        result.id = NewUserCoreId(dm);
        result.name = NewUserCoreName(dm);
        // The K-factors' fitted gaps go with the K-factors, where the catalogue stores them.
        const bool gaps = CatalogueHasColumn(connection, QStringLiteral("CORE"), QStringLiteral("COR_SMIN"));
        // The column list and the SELECT list match by position alone: a column added to one must
        // be added at the same place in the other. The two gap columns are appended to both lists
        // or to neither, and bring their own leading comma. A CASE without ELSE yields NULL, which
        // is how K-factors and gaps stay empty for count 2 or more.
        q->SetSQL({QStringLiteral("INSERT INTO CORE (COR_ID, COR_LP, COR_LOCH,"),
                   QStringLiteral("COR_NAME, COR_VALID, COR_AE, COR_LE, COR_VE,"),
                   QStringLiteral("COR_AMIN, COR_AN, COR_LN, COR_AR, COR_HWICKEL,"),
                   QStringLiteral("COR_RTHANZEIGE, COR_RTH, COR_CDF, COR_A1,"),
                   QStringLiteral("COR_A2, COR_A3, COR_A4,"),
                   QStringLiteral("COR_A5, COR_K1, COR_K2, COR_LUP, COR_LUS"),
                   gaps ? QStringLiteral(", COR_SMIN, COR_SMAX)") : QStringLiteral(")"),
                   QStringLiteral("SELECT :NewId,"),
                   QStringLiteral("COR_LP, COR_LOCH,"),
                   QStringLiteral(":NewName,"),
                   QStringLiteral(":UserValid,"),
                   QStringLiteral(":AssembledAe, COR_LE,"),
                   QStringLiteral(":AssembledVe,"),
                   QStringLiteral(":AssembledAmin,"),
                   QStringLiteral("COR_AN, :AssembledLn, COR_AR, COR_HWICKEL,"),
                   QStringLiteral("COR_RTHANZEIGE, :AssembledRth, :AssembledCdf, COR_A1,"),
                   QStringLiteral("COR_A2, COR_A3, COR_A4, COR_A5,"),
                   QStringLiteral("CASE WHEN :SingleCore = 1 THEN COR_K1 END,"),
                   QStringLiteral("CASE WHEN :SingleCore = 1 THEN COR_K2 END,"),
                   QStringLiteral(":Stamp,"),
                   QStringLiteral(":Origin"),
                   gaps ? QStringLiteral(", CASE WHEN :SingleCore = 1 THEN COR_SMIN END,"
                                         " CASE WHEN :SingleCore = 1 THEN COR_SMAX END")
                        : QString(),
                   QStringLiteral("FROM CORE"),
                   QStringLiteral("WHERE COR_ID = :SourceId")});
        // The query object is shared and used again for each assembled core, so values from an
        // earlier insert are dropped before the new ones are set.
        q->ClearParams();
        q->SetParam(QStringLiteral("NewId"), result.id);
        q->SetParam(QStringLiteral("NewName"), result.name);
        q->SetParam(QStringLiteral("UserValid"), UserCoreValid);
        // An is only an input to the stack calculation: COR_AN itself is copied unchanged from the
        // source row by the statement.
        TCoreStackSource one;
        one.ae = source.ae;
        one.amin = source.amin;
        one.le = source.le;
        one.an = source.an;
        one.ln = source.ln;
        one.rth = source.rth;
        one.cdf = source.cdf;
        const TCoreStack stack = StackCores(one, count);
        // An absent value becomes an invalid QVariant and so NULL in the row; writing 0 instead
        // would turn an unknown resistance or length into a stated one.
        const auto orNull = [](TCatalogueValue v) { return v ? QVariant(*v) : QVariant(); };
        q->SetParam(QStringLiteral("AssembledAe"), stack.ae);
        q->SetParam(QStringLiteral("AssembledVe"), stack.ve);
        q->SetParam(QStringLiteral("AssembledAmin"), stack.amin);
        q->SetParam(QStringLiteral("AssembledLn"), orNull(stack.ln));
        q->SetParam(QStringLiteral("AssembledRth"), orNull(stack.rth));
        q->SetParam(QStringLiteral("AssembledCdf"), orNull(stack.cdf));
        // One core is the source itself: its K-factors still hold.
        q->SetParam(QStringLiteral("SingleCore"), count == 1 ? 1 : 0);
        q->SetParam(QStringLiteral("Stamp"), CoreTimestampText(Now()));
        q->SetParam(QStringLiteral("Origin"), QString::fromLatin1(UserCoreOrigin));
        q->SetParam(QStringLiteral("SourceId"), source.id);
        // The SELECT gives one row for an existing source key and none for a vanished one.
        // Throwing inside the try block sends the second case through the same rollback as an
        // engine error.
        if (q->ExecSQL() != 1)
            throw ECvnError(QStringLiteral("No data for this selection!"));
        connection.Commit();
    } catch (...) {
        try {
            connection.Rollback();
        } catch (...) {
            // The original error is the one the user must see.
        }
        // Once the inner handler has ended, the exception being handled is again the first one, so
        // the bare throw passes that on and not a failure of Rollback.
        throw;
    }
    return result;
}

// Each entry must stay a line of its own: the SQL comment runs to the next line break and would
// swallow the WHERE and ORDER BY clauses if the entries were joined with blanks. The literal 5 has
// to agree with UserCoreValid. TDm::CheckStartReads runs this statement too.
QStringList UserCoreListStatement()
{
    return {QStringLiteral("SELECT COR_ID, COR_NAME, COR_A1, COR_A2, COR_A3, COR_A4, COR_A5,"),
            QStringLiteral("COR_AE, COR_AMIN, COR_AN, COR_BNR, COR_CDF, COR_HWICKEL,"),
            QStringLiteral("COR_K1, COR_K2, COR_L1, COR_L2, COR_L3, COR_L4,COR_L5,"),
            QStringLiteral("COR_LE, COR_LN, COR_RTH, COR_VE, COR_LOCH, COR_LP,"),
            QStringLiteral("COR_RTHANZEIGE, COR_VALID, COR_LUP, COR_LUS"),
            QStringLiteral("FROM CORE"),
            QStringLiteral("--only local customers data have COR_VALID = 5"),
            QStringLiteral("WHERE COR_VALID = 5"),
            QStringLiteral("ORDER BY COR_NAME")};
}

namespace {
// Parameter name of a column in the write statements.
QString ParamName(const QString& field) { return QStringLiteral("New_") + field; }

// Runs write inside a write transaction of its own unless the caller already holds one.
template <typename TWrite> auto InWriteTransaction(TCvnConnection& connection, TWrite write)
{
    // Inside a caller's transaction nothing is committed or rolled back here; an exception simply
    // passes to the caller, who decides about the whole. The write function must return a value,
    // because the other path stores its result until the commit is done.
    if (connection.InTransaction())
        return write();
    connection.StartTransaction();
    try {
        auto result = write();
        // The commit lies inside the try block, so a failing commit is rolled back as well.
        connection.Commit();
        return result;
    } catch (...) {
        try {
            connection.Rollback();
        } catch (...) {
            // The original error is the one the user must see.
        }
        throw;
    }
}
} // namespace

// The outer transaction makes each InsertUserCoreRow join it instead of committing on its own.
// Each row also sees the ones before it when it asks for its identifier: three shapes in a
// catalogue without user cores get 1000001, 1000002 and 1000003. An empty list of shapes returns
// an empty list of names.
QStringList InsertMasUserCores(TDm& dm, const std::vector<TMasCoreImport>& cores)
{
    return InWriteTransaction(dm.conCvn, [&] {
        QStringList names;
        for (const TMasCoreImport& c : cores) {
            // The cut name is both stored and returned, so the caller can look the rows up by the
            // names it gets.
            const QString name = c.name.left(CoreNameLength);
            InsertUserCoreRow(dm, {{QStringLiteral("COR_NAME"), name},
                                   {QStringLiteral("COR_AE"), c.effective.ae},
                                   {QStringLiteral("COR_LE"), c.effective.le},
                                   {QStringLiteral("COR_VE"), c.effective.ve},
                                   {QStringLiteral("COR_AMIN"), c.effective.amin}});
            names << name;
        }
        return names;
    });
}

// For COR_NAME and COR_AE the text becomes INSERT INTO CORE (COR_ID, COR_NAME, COR_AE, COR_VALID,
// COR_LUP, COR_LUS) with the placeholders in the same order. Field names go into the SQL text
// itself and must be CORE column names; values are bound. The list must not contain COR_ID,
// COR_VALID, COR_LUP or COR_LUS, which are added here and would then appear twice.
qint64 InsertUserCoreRow(TDm& dm, const TCoreFieldValues& values)
{
    return InWriteTransaction(dm.conCvn, [&] {
        const qint64 id = NewUserCoreId(dm);
        QStringList fields{QStringLiteral("COR_ID")};
        QStringList params{QStringLiteral(":New_COR_ID")};
        for (const auto& [field, value] : values) {
            fields << field;
            params << ":" + ParamName(field);
        }
        fields << QStringLiteral("COR_VALID") << QStringLiteral("COR_LUP") << QStringLiteral("COR_LUS");
        params << QStringLiteral(":UserValid") << QStringLiteral(":Stamp") << QStringLiteral(":Origin");
        TCvnStatement insert(dm.conCvn, QStringList{"INSERT INTO CORE (" + fields.join(QStringLiteral(", ")) + ")",
                                                    "VALUES (" + params.join(QStringLiteral(", ")) + ")"});
        insert.Bind(QStringLiteral("New_COR_ID"), id);
        for (const auto& [field, value] : values)
            insert.Bind(ParamName(field), value);
        insert.Bind(QStringLiteral("UserValid"), UserCoreValid);
        insert.Bind(QStringLiteral("Stamp"), CoreTimestampText(Now()));
        insert.Bind(QStringLiteral("Origin"), QString::fromLatin1(UserCoreOrigin));
        insert.Exec();
        return id;
    });
}

qint64 InsertUserCoreFromData(TDm& dm, const TCoreData& core)
{
    TCoreFieldValues values{{QStringLiteral("COR_NAME"), core.name.left(CoreNameLength)}};
    // Pairs each column with the member that holds its value, so one loop serves all of them; a
    // further optional number needs only another pair.
    const std::pair<const char*, TCatalogueValue TCoreData::*> numbers[] = {
        {"COR_AE", &TCoreData::ae},   {"COR_AMIN", &TCoreData::amin},       {"COR_AN", &TCoreData::an},
        {"COR_AR", &TCoreData::ar},   {"COR_CDF", &TCoreData::cdf},         {"COR_HWICKEL", &TCoreData::coilHeight},
        {"COR_K1", &TCoreData::k1},   {"COR_K2", &TCoreData::k2},           {"COR_LE", &TCoreData::le},
        {"COR_LN", &TCoreData::ln},   {"COR_RTH", &TCoreData::rth},         {"COR_VE", &TCoreData::ve},
    };
    // An absent number leaves its column out of the INSERT, so the column gets the default of the
    // table definition. The variant columns below are instead always named and get an explicit
    // NULL when not stated.
    for (const auto& [field, value] : numbers)
        if ((core.*value).has_value())
            values.append({QString::fromLatin1(field), *(core.*value)});
    // -1: not stated, NULL in the catalogue.
    values.append({QStringLiteral("COR_LP"), core.lowProfile < 0 ? QVariant() : QVariant(core.lowProfile)});
    values.append({QStringLiteral("COR_LOCH"), core.withHole < 0 ? QVariant() : QVariant(core.withHole)});
    values.append({QStringLiteral("COR_RTHANZEIGE"), core.showsRth ? 1 : 0});
    return InsertUserCoreRow(dm, values);
}

// Everything goes into one UPDATE, so the row changes as a whole or not at all. Writing only
// COR_K1 to a catalogue with gap columns gives SET COR_K1 = :New_COR_K1, COR_SMIN = NULL, COR_SMAX
// = NULL.
void UpdateUserCoreRow(TDm& dm, qint64 id, const TCoreFieldValues& values)
{
    if (values.isEmpty())
        return;
    QStringList assignments;
    bool kFactors = false;
    for (const auto& [field, value] : values) {
        assignments << field + " = :" + ParamName(field);
        // SQLite ignores case in column names, so the comparison does too; a field given as cor_k1
        // would otherwise update the K-factor and keep the old gaps.
        kFactors = kFactors || field.compare(QLatin1String("COR_K1"), Qt::CaseInsensitive) == 0 ||
                   field.compare(QLatin1String("COR_K2"), Qt::CaseInsensitive) == 0;
    }
    // Typed K-factors were fitted over gaps nobody knows: the copied range goes, the general one applies.
    if (kFactors && CatalogueHasColumn(dm.conCvn, QStringLiteral("CORE"), QStringLiteral("COR_SMIN")))
        assignments << QStringLiteral("COR_SMIN = NULL") << QStringLiteral("COR_SMAX = NULL");
    TCvnStatement update(dm.conCvn, QStringList{"UPDATE CORE SET " + assignments.join(QStringLiteral(", ")),
                                                QStringLiteral("WHERE COR_ID = :KeyId AND COR_VALID = 5")});
    for (const auto& [field, value] : values)
        update.Bind(ParamName(field), value);
    update.Bind(QStringLiteral("KeyId"), id);
    // SQLite counts a matched row even if its new values equal the old ones, so a count of 0 means
    // that no user core has this key.
    if (update.Exec() != 1)
        throw ECvnError(QStringLiteral("No data for this selection!"));
}

// Unlike UpdateUserCoreRow, the row count is not examined: deleting a key that is already gone is
// no error.
void DeleteUserCoreRow(TDm& dm, qint64 id)
{
    TCvnStatement remove(dm.conCvn,
                         QStringList{QStringLiteral("DELETE FROM CORE"), QStringLiteral("WHERE COR_ID = :KeyId AND COR_VALID = 5")});
    remove.Bind(QStringLiteral("KeyId"), id);
    remove.Exec();
}
