#pragma once
// The data module: the one connection to the catalogue "cvn.sdb" in the program folder, the named queries the
// forms share, and the lookups that interpolate a material's permeability between measured points.
#include "data/CvnQuery.h"
#include <QObject>
#include <QString>
#include <memory>

class TDm : public QObject
{
    Q_OBJECT
public:
    // programFolder: folder of the running program (default: the application's folder).
    explicit TDm(const QString& programFolder = QString(), QObject* parent = nullptr);
    ~TDm() override;

    TCvnConnection conCvn;
    QString DbDestination() const { return FDbDestination; }
    bool Connected() const { return conCvn.Connected(); }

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
    // false on further calls, which rescan the points already fetched. 0 when it cannot be bracketed.
    double FasterGetMuaB(qint64 AMatId, qint64 ATemperature, double AFluxDensity, bool AOpenDataset);
    // µa [-] at AHValue [A/m]; 0 when it cannot be bracketed.
    double GetMuaH(qint64 AMatId, qint64 ATemperature, double AHValue);

    // Link handler of the dialogs that carry the download link: opens the product's download page.
    void TaskDialogHyperLinkClicked(const QString& link);

    // Names of every named query, for tests and tools.
    QList<TCvnQuery*> NamedQueries() const;

private:
    void DataModuleCreate(const QString& programFolder);
    void ConnectDatabase();
    void OpenSharedQueries();
    TCvnQuery* MakeQuery(const QString& name, const QStringList& sql);
    double ScanBracket(TCvnQuery* query, const QString& xField, const QString& yField, double x);

    QString FDbDestination;
};

// The one data module of the program, created before any window.
TDm* Dm();
void SetDm(TDm* dm);
