#include "core/CoreListFilter.h"
#include "data/CvnQuery.h"

namespace CoreListConditions {

TListCondition ValidCores() { return {QStringLiteral("COR_VALID IN (1, 5)"), {}, {}}; }

TListCondition CoresWithThermalResistance() { return {QStringLiteral("COR_RTHANZEIGE = 1"), {}, {}}; }

TListCondition RingCores()
{
    // LIKE as the catalogue engine reads it: case-insensitive for ASCII letters.
    return {"(" + ValidCores().sql + ") and COR_NAME LIKE :RingPattern AND NOT COR_NAME LIKE :RmPattern",
            {{QStringLiteral("RingPattern"), QStringLiteral("R%")}, {QStringLiteral("RmPattern"), QStringLiteral("RM%")}},
            {}};
}

TListCondition ValidMaterials() { return {QStringLiteral("MAT_VALID = 1"), {}, {}}; }

TListCondition MaterialsWithTemperatureRise() { return {QStringLiteral("MAT_VALID = 1 AND MAT_DT > 0"), {}, {}}; }

TListCondition MaterialsWithAmplitudePermeability()
{
    return {QStringLiteral("MAT_VALID = 1 AND MAT_UA = 1"), {}, {}};
}

QStringList NonSinusoidalMaterialNames()
{
    return {QStringLiteral("QA3"), QStringLiteral("QA2"), QStringLiteral("QA4"), QStringLiteral("QA5"),
            QStringLiteral("QA6")};
}

TListCondition NonSinusoidalMaterials()
{
    TListCondition c;
    const QStringList names = NonSinusoidalMaterialNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString param = QStringLiteral("SinMaterial%1").arg(i + 1);
        c.sql += (i == 0 ? QStringLiteral("MAT_NAME = :") : QStringLiteral(" OR MAT_NAME = :")) + param;
        c.params.insert(param, names[i]);
    }
    return c;
}

TListCondition CoreVariant(const QString& coreName, bool lowProfile, bool withHole, bool thermalTab,
                           qint64 headCoreId)
{
    TListCondition c;
    c.sql = QStringLiteral("COR_NAME = :CoreName");
    c.params.insert(QStringLiteral("CoreName"), coreName);
    if (lowProfile || withHole) {
        c.sql += lowProfile ? QStringLiteral(" AND COR_LP = 1") : QStringLiteral(" AND COR_LP = 0");
        c.sql += withHole ? QStringLiteral(" AND COR_LOCH = 1") : QStringLiteral(" AND COR_LOCH = 0");
    } else {
        c.sql += " AND " + (thermalTab ? CoresWithThermalResistance().sql : ValidCores().sql);
    }
    c.tieBreak = QStringLiteral("CASE WHEN COR_ID = :HeadCoreId THEN 0 ELSE 1 END");
    c.params.insert(QStringLiteral("HeadCoreId"), headCoreId);
    return c;
}

} // namespace CoreListConditions

QStringList CoreListSelect()
{
    return {QStringLiteral("SELECT COR_ID, COR_NAME, COR_A1, COR_A2, COR_A3, COR_A4, COR_A5, COR_AE, COR_AMIN,"),
            QStringLiteral("COR_AN, COR_AR, COR_BNR, COR_CDF, COR_HWICKEL, COR_K1, COR_K2, COR_L1, COR_L2, COR_L3,"),
            QStringLiteral("COR_L4, COR_L5, COR_LE, COR_LN, COR_RTH, COR_VE, COR_LOCH, COR_LP, COR_RTHANZEIGE,"),
            QStringLiteral("COR_VALID"), QStringLiteral("FROM CORE")};
}

QStringList MaterialListSelect()
{
    return {QStringLiteral("SELECT MAT_ID, MAT_NAME, MAT_UI_VALUE, MAT_DICHTE_VALUE, MAT_ALFAF, MAT_BS_100,"),
            QStringLiteral("MAT_BS_25, MAT_DC_RESIST, MAT_DT, MAT_F, MAT_FMIN, MAT_FMAX, MAT_FTYP, MAT_ETAB,"),
            QStringLiteral("MAT_HC_25, MAT_HC_100, MAT_IS_POWERED, MAT_UA, MAT_PV, MAT_T, MAT_TANDMUEI, MAT_TC,"),
            QStringLiteral("MAT_B, MAT_VALID, (MAT_DT / 2) AS DT2"), QStringLiteral("FROM MATERIAL")};
}

TFilteredList::TFilteredList(TCvnQuery* query, QStringList selectFrom, QString fixedCondition, QString orderBy)
    : FQuery(query), FSelectFrom(std::move(selectFrom)), FFixedCondition(std::move(fixedCondition)),
      FOrderBy(std::move(orderBy))
{
}

QStringList TFilteredList::Statement() const
{
    QStringList lines = FSelectFrom;
    if (!FFixedCondition.isEmpty() && !FFilter.sql.isEmpty())
        lines << "WHERE " + FFixedCondition << "AND (" + FFilter.sql + ")";
    else if (!FFixedCondition.isEmpty())
        lines << "WHERE " + FFixedCondition;
    else if (!FFilter.sql.isEmpty())
        lines << "WHERE (" + FFilter.sql + ")";
    lines << (FFilter.tieBreak.isEmpty() ? FOrderBy : FOrderBy + ", " + FFilter.tieBreak);
    return lines;
}

void TFilteredList::Open()
{
    FQuery->SetSQL(Statement());
    FQuery->ClearParams();
    for (auto it = FFilter.params.cbegin(); it != FFilter.params.cend(); ++it)
        FQuery->SetParam(it.key(), it.value());
    FQuery->Open();
}

void TFilteredList::SetFilter(const TListCondition& condition)
{
    FFilter = condition;
    Open();
}
