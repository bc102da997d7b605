#pragma once
// Tab "Choke advisor" of the core page: for a DC-bias choke's requirements, every core and material of the
// catalogue designed, checked against the limits and ranked by the objective (design/ChokeAdvisor.h), as a sortable table and a chart of total
// loss over core volume with the Pareto front. The run goes off the GUI thread on its own read-only connection;
// a double click opens a design in the DC-bias and wire tabs.
#include "core/CoreTab.h"
#include "design/ChokeAdvisor.h"
#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <thread>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class TChokeAdviceModel;
class TCvnChart;
class TQelNumEdit;
class TResultFreshness;
struct TDesignedChoke;
struct TDataTable;

class TChokeAdvisorTab : public TCoreTab
{
    Q_OBJECT
public:
    TChokeAdvisorTab(TfrmCore& form, QWidget* page);
    ~TChokeAdvisorTab() override;
    void Build() override;
    void Init() override;
    int HelpTopic() const override { return 19; }
    TStripSetup Strip() const override
    {
        TStripSetup strip;
        strip.coreSelector = false;
        strip.materialSelector = false;
        strip.cores.reset();
        strip.materials.reset();
        return strip;
    }
    TCvnChart* ActiveChart() const override { return AdvisorChart; }

    TQelNumEdit* neAdvL = nullptr;
    TQelNumEdit* neAdvIdc = nullptr;
    TQelNumEdit* neAdvRipple = nullptr;
    TQelNumEdit* neAdvF = nullptr;
    TQelNumEdit* neAdvTamb = nullptr;
    TQelNumEdit* neAdvDT = nullptr;
    TQelNumEdit* neAdvDmurev = nullptr;
    TQelNumEdit* neAdvVmax = nullptr;
    TQelNumEdit* neAdvLayers = nullptr;
    TQelNumEdit* neAdvDuty = nullptr;
    TQelNumEdit* neAdvMargin = nullptr;
    TQelNumEdit* neAdvFill = nullptr;
    TQelNumEdit* neAdvJ = nullptr;
    TQelNumEdit* neAdvStrands = nullptr;
    TQelNumEdit* neAdvWVolume = nullptr;
    TQelNumEdit* neAdvWLoss = nullptr;
    TQelNumEdit* neAdvWRise = nullptr;
    QComboBox* cbAdvObjective = nullptr; // TChokeObjective's order
    QCheckBox* chkAdvRound = nullptr;
    QCheckBox* chkAdvLitz = nullptr;
    QCheckBox* chkAdvFoil = nullptr;
    QCheckBox* chkAdvGappedRings = nullptr;
    QLineEdit* edtAdvShapes = nullptr;
    QListWidget* lstAdvMaterials = nullptr;
    QAction* acAdvise = nullptr;
    QAction* acAdvisorSpice = nullptr; // the selected row's design as a SPICE model
    QAction* acAdvisorMas = nullptr;   // the selected row's design as a MAS document
    QPushButton* btnAdvise = nullptr;
    QPushButton* btnAdvCancel = nullptr;
    QProgressBar* pbAdvise = nullptr;
    QLabel* lblAdvSummary = nullptr;
    QTableView* tvAdvice = nullptr;
    TChokeAdviceModel* AdviceModel = nullptr;
    TCvnChart* AdvisorChart = nullptr;

    // The requirements as the fields give them; a refused input raises ECvnError with the message.
    TChokeRequirements Requirements() const;
    // Starts a run (nothing while one runs).
    void acAdviseExecute();
    void Cancel();
    bool Running() const { return FWorker.joinable(); }
    // Waits for a run to finish and shows it (for tests and the page's closing).
    void WaitForAdvice();
    // Opens the design of a table row in the DC-bias and wire tabs.
    void OpenDesign(int row);
    // The selected row's design written as corvana-calc spice and mas export write it (through the save-file
    // seam); nothing without a selected row that has losses.
    void acAdvisorSpiceExecute();
    void acAdvisorMasExecute();
    // The table as the exports write it.
    TDataTable AdviceTable() const;
    // Ctrl+C on the table: the selected rows with the header line, tab-separated, to the clipboard.
    void CopySelectedRows();
    // The catalogue the last run read, kept for the next run; nullptr when none is kept.
    const TChokeCatalogue* KeptCatalogue() const { return FCatalogue.get(); }

signals:
    void AdviceShown();

private:
    struct TRun;
    // The design of the current row for export, with the advice's requirements; false with a message when
    // there is none.
    bool SelectedChoke(TDesignedChoke& choke);
    void Finish();
    void ShowAdvice();
    void PollProgress();
    void DrawChart();
    std::thread FWorker;
    std::shared_ptr<TRun> FRun;
    TChokeRequirements FShownRequirements; // the requirements of the advice on view (the fields may have changed since)
    QTimer* FProgressTimer = nullptr;
    TResultFreshness* FAdviceResults = nullptr; // the table and its summary against the requirement fields
    QElapsedTimer FClock;
    // The catalogue rows read by a run, kept for the next one with what they were read from: the data module,
    // the catalogue file and the core rows it held (a change of the user cores makes it read new ones).
    std::shared_ptr<const TChokeCatalogue> FCatalogue;
    const void* FCatalogueDm = nullptr;
    QString FCataloguePath;
    std::shared_ptr<const void> FCatalogueCores;
};
