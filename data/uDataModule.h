#pragma once
// The data module: the one connection to the catalogue "cvn.sdb" in the program folder, the named queries the
// forms share, and the lookups that interpolate a material's permeability between measured points.
#include "compute/CurveLookup.h"
#include "data/CvnQuery.h"
#include "design/CatalogueRecords.h"
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TDm : public QObject
{
    Q_OBJECT
public:
    // programFolder: folder of the running program (default: the application's folder).
    explicit TDm(const QString& programFolder = QString(), QObject* parent = nullptr);
    // Starts the open of the program folder's catalogue that TDm(programFolder) makes, so that it runs while the
    // program starts (TCvnConnection::OpenAhead); callable before the application object exists.
    static void OpenCatalogueAhead(const QString& programFolder = QString());
    // A catalogue file opened read-only (keyed or plain) in place of the program folder's cvn.sdb, for the
    // programs that only read it (checked as CheckCommandLineReads, and remembered as accepted: the same program
    // opens the same unchanged file again without its checking child); a file that cannot be opened throws
    // ECvnError with the engine's or the check's message.
    struct TReadOnlyCatalogue {
        QString path;
    };
    explicit TDm(const TReadOnlyCatalogue& catalogue, QObject* parent = nullptr);
    ~TDm() override;

    // What the checking child reads on a catalogue before the program opens it (TCvnConnection::TReadCheck):
    // every named statement (parameters unbound), the core, material and wire lists, the rows of the first
    // core's name and the user cores.
    static void CheckStartReads(TCvnConnection& connection);
    // The same, and every core with its numbers (Cores), for the read-only catalogue of the command line.
    static void CheckCommandLineReads(TCvnConnection& connection);

    // The statement of fdqryHDTemp: the temperatures at which valid initial-permeability curves are stored,
    // rising, each once (column INP_TEMP).
    static QStringList MuiTemperaturesSql();

    TCvnConnection conCvn;
    QString DbDestination() const { return FDbDestination; }
    bool Connected() const { return conCvn.Connected(); }
    // The catalogue was refused because another program held it locked (the program does not end up with a
    // damaged file then, so no download is offered).
    bool CatalogueInUse() const { return FInUse; }

    // Named queries on conCvn.
    TCvnQuery* fdqryMatData;
    TCvnQuery* fdqryMaterial;
    TCvnQuery* fdqryPvMat;
    TCvnQuery* fdqryUaMat;
    TCvnQuery* fdqryPvMaterial;
    TCvnQuery* fdqryHysterese;
    TCvnQuery* fdqryMuiT;
    TCvnQuery* fdqrySteinmetz;
    TCvnQuery* fdqryQuery;
    TCvnQuery* fdqryUaB;
    TCvnQuery* fdqryUaH;
    TCvnQuery* fdqryCplPerm;
    TCvnQuery* fdqryFastUaB;
    TCvnQuery* fdqryFastUaH;
    TCvnQuery* fdqryHDTemp;
    TCvnQuery* fdqryWire;
    TCvnQuery* fdqryWireAwg;
    TCvnQuery* fdqryWireList;
    TCvnQuery* fdqryWireCalc;
    TCvnQuery* fdqryEtabLower;
    TCvnQuery* fdqryEtabHigher;
    TCvnQuery* fdqryGetCoreData;
    TCvnQuery* fdqryCoreMaxId;
    TCvnQuery* fdqryUserCoreCount;
    TCvnQuery* fdqryNewCore;
    TCvnQuery* fdqryPvtData;
    TCvnQuery* fdqryPvdData;
    TCvnQuery* fdqryPvT_BTf;
    TCvnQuery* fdqryMucData;

    // µi [-] at ATemperature [°C] by linear interpolation between the bracketing measured temperatures;
    // 0 outside the measured range. A failing query raises "No data for this selection!".
    double GetMuiT(qint64 AMatId, double ATemperature);
    // The column (any case) of the material row as text; empty when the material is not found.
    QString GetMaterialData(qint64 AMatId, const QString& ADataField);
    // µa [-] at AFluxDensity [mT]; pass AOpenDataset = true on the first call for a material and temperature,
    // false on further calls, which rescan the points already fetched. 0 when it cannot be bracketed or when no
    // set is open.
    double FasterGetMuaB(qint64 AMatId, qint64 ATemperature, double AFluxDensity, bool AOpenDataset);
    // The µa(B) set FasterGetMuaB keeps between calls: whether one is open, and releasing it.
    bool MuaBSetOpen() const { return FMuaBSetOpen; }
    void CloseMuaBSet();
    // µa [-] at AHValue [A/m]; 0 when it cannot be bracketed.
    double GetMuaH(qint64 AMatId, qint64 ATemperature, double AHValue);

    // The catalogue's cores and materials, read once with typed columns and shared by every page (empty
    // without a connection). Holders of a list keep it alive; ReloadCores drops the cores read so far after
    // the user cores changed, and the next request reads them again.
    //   CoreList: every core as the selection lists offer it, without its numbers; the core page holds this.
    //   Cores: every core with its numbers, for whoever works through all of them (the command line).
    //   CoresNamed: the rows of one name with their numbers, read anew on each call.
    using TCoreRows = std::shared_ptr<const std::vector<TCoreData>>;
    using TCoreListRows = std::shared_ptr<const std::vector<TCoreListEntry>>;
    using TMaterialRows = std::shared_ptr<const std::vector<TMaterialData>>;
    TCoreListRows CoreList();
    TCoreRows Cores();
    TCoreRows CoresNamed(const QString& name);
    TMaterialRows Materials();
    void ReloadCores();
    // The material of key id among the valid ones; nullptr when there is none.
    const TMaterialData* ValidMaterial(qint64 id);
    // The valid wires by rising gauge, read once.
    const std::vector<TWireData>& Wires();
    // The valid litz wires (by strand diameter, then strands) and foil thicknesses [mm], read once.
    const std::vector<TLitzData>& LitzWires();
    const std::vector<double>& FoilThicknesses();

    // Measured curves of a material as typed point vectors, in the order of their named statements. A failing
    // read throws ECvnError with the engine's message.
    TCurve MuiTCurve(qint64 AMatId);                          // (T [°C], µi), by INP_ID (fdqryMuiT)
    TCurve MuaBCurve(qint64 AMatId, qint64 ATemperature);     // (B [mT], µa), ascending B (fdqryFastUaB)
    TCurve MuaHCurve(qint64 AMatId, qint64 ATemperature);     // (H [A/m], µa), ascending H (fdqryFastUaH)
    TCurve HysteresisLoop(qint64 AMatId, qint64 ATemperature); // (H [A/m], B [mT]), as stored (fdqryHysterese)

    // Link handler of the dialogs that carry the download link: opens the product's download page.
    void TaskDialogHyperLinkClicked(const QString& link);

    // Names of every named query, for tests and tools.
    QList<TCvnQuery*> NamedQueries() const;

private:
    struct TQueriesOnly {};
    explicit TDm(TQueriesOnly);
    void CreateQueries();
    // The catalogue's file name in messages ("cvn.sdb" for the program's own).
    QString FileName() const;
    static QString CataloguePath(const QString& programFolder);
    void DataModuleCreate(const QString& programFolder);
    void ConnectDatabase();
    void OpenSharedQueries();
    TCvnQuery* MakeQuery(const QString& name, const QStringList& sql);

    // The points (x, y) of a named statement's columns with its parameters bound, in the statement's order; rows
    // whose x is NULL are no points of the curve.
    TCurve ReadCurve(const TCvnQuery* named, int xColumn, int yColumn,
                     std::initializer_list<std::pair<QString, QVariant>> params);

    QString FDbDestination;
    bool FInUse = false;
    TCoreListRows FCoreList;
    TCoreRows FCores;
    TMaterialRows FMaterials;
    std::optional<std::vector<TWireData>> FWires;
    std::optional<std::vector<TLitzData>> FLitzWires;
    std::optional<std::vector<double>> FFoilThicknesses;
    TCurve FMuaBSet;
    bool FMuaBSetOpen = false;
};

// Releases the µa(B) set that FasterGetMuaB keeps when the scope is left, also by an exception.
class TMuaBSetCloser
{
public:
    explicit TMuaBSetCloser(TDm& dm) : FDm(dm) {}
    ~TMuaBSetCloser() { FDm.CloseMuaBSet(); }
    TMuaBSetCloser(const TMuaBSetCloser&) = delete;
    TMuaBSetCloser& operator=(const TMuaBSetCloser&) = delete;

private:
    TDm& FDm;
};

// The one data module of the program, created before any window.
TDm* Dm();
void SetDm(TDm* dm);
