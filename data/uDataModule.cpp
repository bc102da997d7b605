#include "data/uDataModule.h"
#include "BuildSettings.h"
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include "compute/PlatformSeams.h"
#include "data/CatalogueLists.h"
#include "data/CatalogueReads.h"
#include "data/CvnStatement.h"
#include "data/SchemaObjects.h"
#include "data/UserCores.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
TDm* GDm = nullptr;

const QString NoDataMessage = QStringLiteral("No data for this selection!");

QString QuotedStr(const QString& s)
{
    QString doubled = s;
    doubled.replace('\'', "''");
    return '\'' + doubled + '\'';
}
} // namespace

TDm* Dm() { return GDm; }
void SetDm(TDm* dm) { GDm = dm; }

TDm::TDm(const QString& programFolder, QObject* parent) : QObject(parent)
{
    CreateQueries();
    DataModuleCreate(programFolder);
}

TDm::TDm(const TReadOnlyCatalogue& catalogue, QObject* parent) : QObject(parent)
{
    CreateQueries();
    FDbDestination = catalogue.path;
    conCvn.Open(catalogue.path, QStringLiteral(CVN_CATALOGUE_PASSWORD), true, false, &TDm::CheckCommandLineReads,
                QStringLiteral("command-line reads"));
    // A file with content passed in the checking child (now or, unchanged, before); an empty file is opened
    // without one.
    if (QFileInfo(catalogue.path).size() == 0)
        CheckSchemaObjects(conCvn);
    OpenSharedQueries();
}

TDm::TDm(TQueriesOnly) { CreateQueries(); }

void TDm::CheckStartReads(TCvnConnection& connection)
{
    TDm probe{TQueriesOnly{}};
    probe.conCvn.Adopt(connection.Handle(), connection.Path());
    struct TGiveBack {
        TDm& probe;
        ~TGiveBack() { probe.conCvn.Release(); }
    } giveBack{probe};
    // Each named statement is planned and run as the program will run it; without its values it finds no rows
    // or all rows.
    for (const TCvnQuery* named : probe.NamedQueries())
        if (!named->SQLText().trimmed().isEmpty())
            TCvnStatement(probe.conCvn, named->SQL()).Exec();
    TCvnStatement(probe.conCvn, UserCoreListStatement()).Exec();
    const TCoreListRows cores = probe.CoreList();
    if (!cores->empty())
        probe.CoresNamed(cores->front().name.toString());
    probe.Materials();
    probe.Wires();
}

void TDm::CheckCommandLineReads(TCvnConnection& connection)
{
    CheckStartReads(connection);
    // Every core with its numbers: the command line's lists, choices and the choke advisor read them at once.
    ReadCores(connection);
}

QStringList TDm::MuiTemperaturesSql()
{
    // A loose index scan: each step seeks the next higher temperature in (INP_VALID, INP_TEMP), so the cost
    // grows with the number of distinct temperatures, not with the number of curve points.
    return {"WITH RECURSIVE T(INP_TEMP) AS (",
            "SELECT MIN(INP_TEMP) FROM INITIAL_PERMEABILITY WHERE INP_VALID = 1",
            "UNION ALL",
            "SELECT (SELECT MIN(INP_TEMP) FROM INITIAL_PERMEABILITY WHERE INP_VALID = 1 AND INP_TEMP > T.INP_TEMP)",
            "FROM T WHERE T.INP_TEMP IS NOT NULL)",
            "SELECT INP_TEMP FROM T WHERE INP_TEMP IS NOT NULL ORDER BY 1"};
}

QString TDm::FileName() const { return QFileInfo(FDbDestination).fileName(); }

void TDm::CreateQueries()
{
    setObjectName("Dm");
    fdqryMatData = MakeQuery("fdqryMatData",
        {"SELECT MAT_ID, MAT_NAME, MAT_UI_VALUE, MAT_DICHTE_VALUE, MAT_ALFAF,",
         "MAT_BS_100, MAT_BS_25, MAT_DC_RESIST, MAT_DT, MAT_F, MAT_FMIN,",
         "MAT_FMAX, MAT_FTYP, MAT_ETAB, MAT_HC_25, MAT_HC_100, MAT_IS_POWERED,",
         "MAT_UA, MAT_PV, MAT_T, MAT_TANDMUEI, MAT_TC, MAT_B", "FROM MATERIAL", "WHERE MAT_VALID = 1 AND",
         "MAT_ID=:Id"});
    fdqryMaterial = MakeQuery("fdqryMaterial",
        {"SELECT MAT_ID, MAT_NAME", "FROM material", "where MAT_VALID = 1", "order by mat_name"});
    fdqryPvMat = MakeQuery("fdqryPvMat",
        {"SELECT MAT_ID, MAT_NAME", "FROM MATERIAL", "where MAT_VALID = 1 AND", "MAT_PV > 0", "ORDER BY MAT_NAME"});
    fdqryUaMat = MakeQuery("fdqryUaMat",
        {"SELECT MAT_ID, MAT_NAME", "FROM MATERIAL", "where MAT_VALID = 1 AND", "MAT_UA > 0", "ORDER BY MAT_NAME"});
    fdqryPvMaterial = MakeQuery("fdqryPvMaterial",
        {"SELECT MAT_ID, MAT_NAME, MAT_UI_VALUE, MAT_BS_25, MAT_BS_100,",
         "MAT_HC_25, MAT_HC_100, MAT_TC, MAT_DICHTE_VALUE,", "MAT_UA, MAT_PV,MAT_FMIN, MAT_FMAX, MAT_DT,",
         "MAT_F, MAT_B, MAT_T, MAT_TANDMUEI, MAT_ALFAF, MAT_DC_RESIST", "FROM MATERIAL", "WHERE MAT_VALID = 1",
         "ORDER BY MAT_NAME"});
    fdqryHysterese = MakeQuery("fdqryHysterese",
        {"SELECT HST_ID, HST_H_VALUE, HST_B_VALUE", "from HYSTERESIS", "WHERE HST_MAT_ID=:MatId AND",
         "HST_TEMP=:Temp", "order by 1"});
    fdqryMuiT = MakeQuery("fdqryMuiT",
        {"SELECT INP_ID, INP_UI_VALUE, INP_TEMP", "from INITIAL_PERMEABILITY", "WHERE INP_MAT_ID=:MatId",
         "order by 1"});
    // Stored with fixed values; the power-loss tab replaces the statement before use.
    fdqrySteinmetz = MakeQuery("fdqrySteinmetz",
        {"SELECT PVS_T, PVS_PV_SIN, PVS_PV_A, PVS_PV_B", "FROM PV_STEINMETZ", "WHERE PVS_MAT_ID = 1 AND",
         "PVS_F = 100 AND", "PVS_B = 200", "ORDER BY 1"});
    fdqryQuery = MakeQuery("fdqryQuery", {});
    fdqryUaB = MakeQuery("fdqryUaB",
        {"SELECT UAB_UA_VALUE, UAB_B_VALUE", "FROM MUA_B", "WHERE UAB_MAT_ID=:MAT_ID", "AND UAB_TEMP=:TEMP",
         "ORDER BY UAB_B_VALUE"});
    fdqryUaH = MakeQuery("fdqryUaH",
        {"SELECT UAH_UA_VALUE, UAH_H_VALUE", "FROM MUA_H", "WHERE UAH_MAT_ID=:MAT_ID", "AND UAH_TEMP=:TEMP",
         "ORDER BY 2"});
    fdqryCplPerm = MakeQuery("fdqryCplPerm",
        {"SELECT MUC_FREQUENCY, MUC_REAL_PART, MUC_IMAGINARY_PART", "FROM MU_COMPLEX", "where MUC_MAT_ID=:MatId",
         "ORDER BY 1"});
    fdqryFastUaB = MakeQuery("fdqryFastUaB",
        {"SELECT UAB_B_VALUE, UAB_UA_VALUE", "FROM MUA_B", "WHERE UAB_MAT_ID=:MAT_ID AND", "UAB_TEMP=:temp",
         "ORDER BY UAB_B_VALUE"});
    fdqryFastUaH = MakeQuery("fdqryFastUaH",
        {"SELECT UAH_H_VALUE, UAH_UA_VALUE", "FROM MUA_H", "WHERE UAH_MAT_ID=:MAT_ID AND", "UAH_TEMP=:temp",
         "ORDER BY UAH_H_VALUE"});
    // The distinct temperatures of the valid curves, one index seek each (IX_INITIAL_PERMEABILITY_TEMP) instead of
    // a DISTINCT over every row, which on a large catalogue sorts tens of thousands of rows in a temporary B-tree.
    fdqryHDTemp = MakeQuery("fdqryHDTemp", MuiTemperaturesSql());
    fdqryWire = MakeQuery("fdqryWire",
        {"SELECT WIR_N_PRO_MM2||' (AWG='||WIR_AWG||')' AS AWG1, WIR_AWG", "FROM WIRE", "WHERE WIR_VALID = 1",
         "ORDER BY WIR_AWG"});
    fdqryWireAwg = MakeQuery("fdqryWireAwg",
        {"SELECT ' ('||WIR_AWG||')' AS AWG1", "FROM WIRE", "WHERE WIR_VALID = 1 AND",
         "WIR_SIZE = (SELECT MIN(WIR_SIZE) FROM WIRE WHERE WIR_SIZE>:Size)"});
    fdqryWireList = MakeQuery("fdqryWireList",
        {"SELECT WIR_AWG, WIR_SIZE, WIR_N_PRO_MM2", "FROM WIRE", "WHERE WIR_VALID = 1", "ORDER BY WIR_AWG"});
    fdqryWireCalc = MakeQuery("fdqryWireCalc",
        {"SELECT WIR_AWG, WIR_SIZE, WIR_FCU", "FROM WIRE", "WHERE WIR_VALID = 1", "ORDER BY WIR_AWG"});
    fdqryEtabLower = MakeQuery("fdqryEtabLower",
        {"SELECT ETA_TEMPERATURE, ETA_ETAB_VALUE", "FROM ETAB_T", "WHERE ETA_MAT_ID=:MatId1  AND",
         "ETA_TEMPERATURE = (", "SELECT MAX(ETA_TEMPERATURE)", "FROM ETAB_T", "WHERE ETA_MAT_ID=:MatId2 AND ",
         "ETA_TEMPERATURE<=:Temp ", ")"});
    fdqryEtabHigher = MakeQuery("fdqryEtabHigher",
        {"SELECT ETA_TEMPERATURE, ETA_ETAB_VALUE", "FROM ETAB_T", "WHERE ETA_MAT_ID=:MatId1  AND",
         "ETA_TEMPERATURE = (", "SELECT MIN(ETA_TEMPERATURE)", "FROM ETAB_T", "WHERE ETA_MAT_ID=:MatId2 AND ",
         "ETA_TEMPERATURE>=:Temp ", ")"});
    fdqryGetCoreData = MakeQuery("fdqryGetCoreData",
        {"SELECT COR_ID, COR_NAME, COR_LP, COR_LOCH, COR_AN,", "COR_VALID", "FROM CORE", "WHERE COR_NAME=:Cor"});
    fdqryCoreMaxId = MakeQuery("fdqryCoreMaxId", {"SELECT MAX(COR_ID) AS MAX_ID", "FROM CORE"});
    fdqryUserCoreCount = MakeQuery("fdqryUserCoreCount",
        {"SELECT COUNT(COR_ID) + 1 AS USER_COUNT", "FROM CORE", "--only local customers data have COR_VALID = 5",
         "WHERE COR_VALID = 5"});
    fdqryNewCore = MakeQuery("fdqryNewCore", {});
    fdqryPvtData = MakeQuery("fdqryPvtData",
        {"SELECT PVT_F, PVT_PV", "FROM PV_T", "WHERE PVT_MAT_ID=:MatId AND", "PVT_B=:BVal AND", "PVT_T=:Temp"});
    fdqryPvdData = MakeQuery("fdqryPvdData",
        {"SELECT PVD_PV", "FROM PV_D", "WHERE PVD_MAT_ID=:MatId AND", "--B [mT]", "PVD_B=:BVal AND",
         "--tempearture in C", "PVD_T=:Temp"});
    fdqryPvT_BTf = MakeQuery("fdqryPvT_BTf",
        {"SELECT PVT_PV", "FROM PV_T", "WHERE PVT_MAT_ID=:MatId AND", "--B [mT]", "PVT_B=:BVal AND",
         "--t [°C]", "PVT_T=:Temp AND", "--f [kHz]", "PVT_F=:Freq"});
    fdqryMucData = MakeQuery("fdqryMucData",
        {"SELECT MUC_FREQUENCY, MUC_REAL_PART,", "MUC_IMAGINARY_PART", "FROM MU_COMPLEX",
         "WHERE MUC_MAT_ID=:MatId AND", "MUC_FREQUENCY > 0", "ORDER BY MUC_FREQUENCY"});
}

TDm::~TDm()
{
    // DataModuleDestroy: close the connection; queries hold no engine resources between calls.
    conCvn.Close();
    if (GDm == this)
        GDm = nullptr;
}

TCvnQuery* TDm::MakeQuery(const QString& name, const QStringList& sql)
{
    auto* q = new TCvnQuery(&conCvn, name, this);
    q->SetSQL(sql);
    return q;
}

QList<TCvnQuery*> TDm::NamedQueries() const { return findChildren<TCvnQuery*>(Qt::FindDirectChildrenOnly); }

QString TDm::CataloguePath(const QString& programFolder)
{
    QString folder = programFolder;
    if (folder.isEmpty()) {
        // Before the application object exists, the folder of the program file the process runs.
        folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                              : QFileInfo(QFile::symLinkTarget("/proc/self/exe")).canonicalPath();
    }
    folder = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder + "cvn.sdb";
}

void TDm::OpenCatalogueAhead(const QString& programFolder)
{
    TCvnConnection::OpenAhead(CataloguePath(programFolder), QStringLiteral(CVN_CATALOGUE_PASSWORD), false, false,
                              &TDm::CheckStartReads);
}

void TDm::DataModuleCreate(const QString& programFolder)
{
    conCvn.Close();
    FDbDestination = CataloguePath(programFolder);
    try {
        if (!QFileInfo::exists(FDbDestination))
            throw ECvnError(QStringLiteral("I can not find source database file %1!").arg(QuotedStr(FDbDestination))
                            + "\r" + "Application will be terminated!");
        ConnectDatabase();
        OpenSharedQueries();
    } catch (const ECvnError& e) {
        // Reported in the standard error box and swallowed: start-up sees the closed connection and refuses.
        conCvn.Close();
        FInUse = e.Message().startsWith(CatalogueInUseMessage);
        TMessageRequest request;
        request.text = e.Message();
        request.caption = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Corvana")
                                                                        : QCoreApplication::applicationName();
        request.kind = TMessageKind::mkErrorBox;
        request.flags = 0x10;
        PresentMessage(request);
    }
}

void TDm::ConnectDatabase()
{
    try {
        // As OpenCatalogueAhead opens it.
        conCvn.Open(FDbDestination, QStringLiteral(CVN_CATALOGUE_PASSWORD), false, false, &TDm::CheckStartReads);
        // The engine keeps 256 KiB of decrypted pages instead of its default 2 MB: the lists are read once, in one
        // pass each, and the lookups after them come back to a few index pages; a larger cache only holds the
        // pages of those passes, in the program's memory, for good.
        conCvn.ExecDirect(QStringLiteral("PRAGMA cache_size = -256"));
        // Already passed in the checking child; here for an empty file, which is opened without one.
        CheckSchemaObjects(conCvn);
    } catch (const ECvnError& e) {
        throw ECvnError(e.Message() + "\r" + QStringLiteral("Problem with connection to %1 file!").arg(FileName()));
    }
}

void TDm::OpenSharedQueries()
{
    try {
        // fdqryPvMaterial, every material with all its columns as text, opens on the first GetMaterialData.
        fdqryMaterial->Open();
    } catch (const ECvnError& e) {
        throw ECvnError(e.Message() + "\r" + QStringLiteral("Problem with connection to %1 file!").arg(FileName()));
    }
}

TCurve TDm::ReadCurve(const TCvnQuery* named, int xColumn, int yColumn,
                     std::initializer_list<std::pair<QString, QVariant>> params)
{
    TCvnStatement statement(conCvn, named->SQL());
    for (const auto& [name, value] : params)
        statement.Bind(name, value);
    TCurve curve;
    while (statement.Next())
        if (!statement.IsNull(xColumn))
            curve.push_back({statement.Double(xColumn), statement.Double(yColumn)});
    return curve;
}

TCurve TDm::MuiTCurve(qint64 AMatId) { return ReadCurve(fdqryMuiT, 2, 1, {{"MatId", AMatId}}); }

TCurve TDm::MuaBCurve(qint64 AMatId, qint64 ATemperature)
{
    return ReadCurve(fdqryFastUaB, 0, 1, {{"MAT_ID", AMatId}, {"TEMP", ATemperature}});
}

TCurve TDm::MuaHCurve(qint64 AMatId, qint64 ATemperature)
{
    return ReadCurve(fdqryFastUaH, 0, 1, {{"MAT_ID", AMatId}, {"TEMP", ATemperature}});
}

TDm::TCoreListRows TDm::CoreList()
{
    if (!FCoreList) {
        FCoreList = Connected() ? ReadCoreList(conCvn) : std::make_shared<const std::vector<TCoreListEntry>>();
        conCvn.ReleaseCache();
    }
    return FCoreList;
}

TDm::TCoreRows TDm::Cores()
{
    if (!FCores) {
        FCores = std::make_shared<const std::vector<TCoreData>>(
            Connected() ? ReadCores(conCvn) : std::vector<TCoreData>{});
        conCvn.ReleaseCache();
    }
    return FCores;
}

TDm::TCoreRows TDm::CoresNamed(const QString& name)
{
    return std::make_shared<const std::vector<TCoreData>>(
        Connected() ? ReadCoresNamed(conCvn, name) : std::vector<TCoreData>{});
}

void TDm::ReloadCores()
{
    FCoreList.reset();
    FCores.reset();
}

const std::vector<TWireData>& TDm::Wires()
{
    if (!FWires) {
        try {
            FWires = Connected() ? ReadWires(*this) : std::vector<TWireData>{};
        } catch (const ECvnError&) {
            throw ECvnError(NoDataMessage);
        }
    }
    return *FWires;
}

const std::vector<TLitzData>& TDm::LitzWires()
{
    if (!FLitzWires) {
        try {
            FLitzWires = Connected() ? ReadLitzWires(*this) : std::vector<TLitzData>{};
        } catch (const ECvnError&) {
            throw ECvnError(NoDataMessage);
        }
    }
    return *FLitzWires;
}

const std::vector<double>& TDm::FoilThicknesses()
{
    if (!FFoilThicknesses) {
        try {
            FFoilThicknesses = Connected() ? ReadFoilThicknesses(*this) : std::vector<double>{};
        } catch (const ECvnError&) {
            throw ECvnError(NoDataMessage);
        }
    }
    return *FFoilThicknesses;
}

const TMaterialData* TDm::ValidMaterial(qint64 id)
{
    for (const TMaterialData& m : *Materials())
        if (m.id == id && m.valid == 1)
            return &m;
    return nullptr;
}

TDm::TMaterialRows TDm::Materials()
{
    if (!FMaterials) {
        FMaterials = std::make_shared<const std::vector<TMaterialData>>(
            Connected() ? ReadMaterials(conCvn) : std::vector<TMaterialData>{});
        conCvn.ReleaseCache();
    }
    return FMaterials;
}

TCurve TDm::HysteresisLoop(qint64 AMatId, qint64 ATemperature)
{
    return ReadCurve(fdqryHysterese, 1, 2, {{"MatId", AMatId}, {"Temp", ATemperature}});
}

double TDm::GetMuiT(qint64 AMatId, double ATemperature)
{
    TCurve curve;
    try {
        curve = MuiTCurve(AMatId);
    } catch (const ECvnError&) {
        throw ECvnError(NoDataMessage);
    }
    return InterpolateNearestBracket(curve, ATemperature);
}

QString TDm::GetMaterialData(qint64 AMatId, const QString& ADataField)
{
    const QString field = ADataField.toUpper();
    if (!fdqryPvMaterial->Active())
        fdqryPvMaterial->Open();
    if (!fdqryPvMaterial->Locate("MAT_ID", AMatId))
        return QString("");
    return fdqryPvMaterial->FieldByName(field).AsString();
}

double TDm::FasterGetMuaB(qint64 AMatId, qint64 ATemperature, double AFluxDensity, bool AOpenDataset)
{
    if (AOpenDataset) {
        CloseMuaBSet();
        FMuaBSet = MuaBCurve(AMatId, ATemperature);
        FMuaBSetOpen = true;
    }
    return FMuaBSetOpen ? InterpolateSortedCurve(FMuaBSet, AFluxDensity) : 0.0;
}

void TDm::CloseMuaBSet()
{
    FMuaBSet.clear();
    FMuaBSetOpen = false;
}

double TDm::GetMuaH(qint64 AMatId, qint64 ATemperature, double AHValue)
{
    return InterpolateSortedCurve(MuaHCurve(AMatId, ATemperature), AHValue);
}

void TDm::TaskDialogHyperLinkClicked(const QString&)
{
    OpenUrlOrDocument(QStringLiteral(CVN_DOWNLOAD_URL));
}
