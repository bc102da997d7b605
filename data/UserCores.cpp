#include "core/UserCores.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "data/uDataModule.h"
#include <algorithm>

qint64 NewUserCoreId(TDm& dm)
{
    TCvnQuery* q = dm.fdqryCoreMaxId;
    TQueryCloser closer{q};
    q->Close();
    q->Open();
    const qint64 maxId = q->FieldByName(QStringLiteral("MAX_ID")).AsLargeInt();
    return std::max(maxId, UserCoreIdBase) + 1;
}

QString NewUserCoreName(TDm& dm)
{
    TCvnQuery* q = dm.fdqryUserCoreCount;
    TQueryCloser closer{q};
    q->Close();
    q->Open();
    return QStringLiteral("Core ") + QString::number(q->FieldByName(QStringLiteral("USER_COUNT")).AsLargeInt());
}

QString CoreTimestampText(const QDateTime& time) { return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

TAssembledCore InsertAssembledCore(TDm& dm, const TCoreAssemblySource& source, int count)
{
    TCvnConnection& connection = dm.conCvn;
    TCvnQuery* q = dm.fdqryNewCore;
    TAssembledCore result;
    connection.StartTransaction();
    try {
        result.id = NewUserCoreId(dm);
        result.name = NewUserCoreName(dm);
        const double n = count;
        q->SetSQL({QStringLiteral("INSERT INTO CORE (COR_ID, COR_LP, COR_LOCH,"),
                   QStringLiteral("COR_NAME, COR_VALID, COR_AE, COR_LE, COR_VE,"),
                   QStringLiteral("COR_AMIN, COR_AN, COR_LN, COR_AR, COR_HWICKEL,"),
                   QStringLiteral("COR_RTHANZEIGE, COR_RTH, COR_CDF, COR_A1,"),
                   QStringLiteral("COR_A2, COR_A3, COR_A4,"),
                   QStringLiteral("COR_A5, COR_K1, COR_K2, COR_LUP, COR_LUS)"),
                   QStringLiteral("SELECT :NewId,"),
                   QStringLiteral("COR_LP, COR_LOCH,"),
                   QStringLiteral(":NewName,"),
                   QStringLiteral(":UserValid,"),
                   QStringLiteral(":AssembledAe, COR_LE,"),
                   QStringLiteral(":AssembledVe,"),
                   QStringLiteral(":AssembledAmin,"),
                   QStringLiteral("COR_AN, COR_LN, COR_AR, COR_HWICKEL,"),
                   QStringLiteral("COR_RTHANZEIGE, COR_RTH, COR_CDF, COR_A1,"),
                   QStringLiteral("COR_A2, COR_A3, COR_A4, COR_A5, COR_K1,"),
                   QStringLiteral("COR_K2,"),
                   QStringLiteral(":Stamp,"),
                   QStringLiteral(":Origin"),
                   QStringLiteral("FROM CORE"),
                   QStringLiteral("WHERE COR_ID = :SourceId")});
        q->ClearParams();
        q->SetParam(QStringLiteral("NewId"), result.id);
        q->SetParam(QStringLiteral("NewName"), result.name);
        q->SetParam(QStringLiteral("UserValid"), UserCoreValid);
        q->SetParam(QStringLiteral("AssembledAe"), n * source.ae);
        q->SetParam(QStringLiteral("AssembledVe"), n * source.ae * source.le);
        q->SetParam(QStringLiteral("AssembledAmin"), n * source.amin);
        q->SetParam(QStringLiteral("Stamp"), CoreTimestampText(Now()));
        q->SetParam(QStringLiteral("Origin"), QString::fromLatin1(UserCoreOrigin));
        q->SetParam(QStringLiteral("SourceId"), source.id);
        if (q->ExecSQL() != 1)
            throw ECvnError(QStringLiteral("No data for this selection!"));
        connection.Commit();
    } catch (...) {
        try {
            connection.Rollback();
        } catch (...) {
            // The original error is the one the user must see.
        }
        throw;
    }
    return result;
}
