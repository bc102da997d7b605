#pragma once
// One open catalogue for corvana-calc: the data module on the file opened read-only, and the choice of a core
// and a material by name the way the core page's selection strip makes it (the lists the page's tab offers,
// the variant boxes pre-checked as the page does, the calculation row of the chosen variant).
#include "data/CatalogueLists.h"
#include "cli/DCBiasTexts.h"
#include "compute/MagneticFormulas.h"
#include "data/uDataModule.h"
#include "design/CoreLossTable.h"
#include <QVector>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

class TInputValues;

class TCalcSession
{
public:
    // The catalogue (keyed or plain) is opened read-only when a command first needs it (the loss-model
    // commands on files need none); a catalogue that cannot be opened throws ECalcRefusal with the engine's
    // message then.
    explicit TCalcSession(const std::string& cataloguePath);
    ~TCalcSession();

    TDm& Dm();

    struct TCoreChoice {
        const TCoreData* head = nullptr; // the core as listed (Rth)
        const TCoreData* calc = nullptr; // the calculation row of the chosen variant; nullptr: none
        bool lowProfile = false;
        bool withHole = false;
    };
    // The core of --core among the cores the tab offers (kind), its variant from --low-profile / --with-hole or,
    // when neither is given, as the page pre-checks it. thermalTab: the transmissible-power tab's rule for rows
    // without a variant box. An unknown name or a variant the core has not throws ECalcUsage.
    TCoreChoice ChooseCore(const TInputValues& inputs, TCoreListKind kind, bool thermalTab = false);
    // The material of --material among the materials the tab offers; an unknown name throws ECalcUsage.
    const TMaterialData& ChooseMaterial(const TInputValues& inputs, TMaterialListKind kind);

    // The catalogue's rows (read once).
    const std::vector<TCoreData>& Cores();
    const std::vector<TMaterialData>& Materials();
    // The measured µa(B) of a material at a temperature (read once), as TDm::MuaBCurve gives it.
    const TCurve& MuaBCurve(qint64 materialId, int temperature);
    // The material's measured core loss as a table (read once).
    const TCoreLossTable& MeasuredLoss(qint64 materialId);
    // The turns per mm² of each wire in the catalogue's order (read once).
    const QVector<double>& WireTurnsPerMm2();
    // A wire of the catalogue's list as the pages show it, "2.053 (AWG 12)" (WireSizeText; made once).
    const std::string& WireText(size_t index);
    // The DC-bias operating-point solver of one material at one temperature and drop, tabulated once and kept
    // for the session (a batch designs many inductors on a few of them).
    const TBiasOperatingPointSolver& BiasSolver(double bs, double mua0, double mui, double dmurev);
    // The DC-bias tab's warning and note texts, kept for the numbers they show.
    TDCBiasTexts& DCBiasTexts() { return FDCBiasTexts; }

    // A batch: the catalogue is read inside one read transaction from its first read to EndBatch, so that the
    // engine takes the file's shared lock once for all lines (and every line sees the same catalogue), and
    // calculations leave out curves nobody writes.
    void BeginBatch(bool curvesWanted);
    void EndBatch();
    bool CurvesWanted() const { return FCurvesWanted; }
    bool InBatch() const { return FInBatch; }

private:
    const TMaterialData& FindMaterial(const TInputValues& inputs, TMaterialListKind kind);
    std::string FCataloguePath;
    std::unique_ptr<TDm> FDm;
    TDm::TCoreRows FCores;
    TDm::TMaterialRows FMaterials;
    std::map<std::string, TCoreChoice> FCoreChoices;             // by the inputs that choose it
    std::map<std::string, const TMaterialData*> FMaterialChoices; // likewise
    std::map<std::pair<qint64, int>, TCurve> FMuaBCurves;
    std::map<qint64, TCoreLossTable> FLossTables;
    std::optional<QVector<double>> FWireTurns;
    std::map<size_t, std::string> FWireTexts;
    std::map<std::array<double, 4>, std::unique_ptr<TBiasOperatingPointSolver>> FBiasSolvers;
    TDCBiasTexts FDCBiasTexts;
    bool FInBatch = false;
    bool FBatchRead = false; // the batch's read transaction is open
    bool FCurvesWanted = true;
};
