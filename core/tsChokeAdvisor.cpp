// Tab "Choke advisor": requirements on the left, the ranked designs and the loss-over-volume chart on the right.
#include "core/tsChokeAdvisor.h"
#include "compute/CvnError.h"
#include "compute/PlatformSeams.h"
#include "controls/CvnChart.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "core/ChokeAdviceModel.h"
#include "core/ChokeExportFiles.h"
#include "core/fCoreForm.h"
#include "core/tsDCBias.h"
#include "core/tsWireCalc.h"
#include "design/DesignDocument.h"
#include "data/CatalogueLists.h"
#include "data/ChokeCatalogue.h"
#include "data/uDataModule.h"
#include "forms/FieldRows.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include "forms/ResultFreshness.h"
#include "forms/RadioGroup.h"
#include <optional>
#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QShortcut>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>
#include <qcustomplot.h>

namespace {

// A run longer than this shows its progress bar.
constexpr int ProgressDelayMs = 500;

// The number fields of the three input groups share this one look, so a change here reaches each
// of them. The name becomes the field's object name.
TQelNumEdit* NewAdvisorEdit(QWidget* parent, const char* name, double value, const QString& hint)
{
    return NewNumEdit(parent, name, value, false, TNumEditLook().Decimals(-1).Width(90, 120).Hint(hint));
}

} // namespace

// One run: its inputs, its progress (read by the GUI thread) and its outcome (written by the worker before
// `finished` is set).
struct TChokeAdvisorTab::TRun {
    // Filled on the GUI thread before the worker starts and not written afterwards, so both
    // threads may read it without a lock. Finish compares the fields with it to see whether they
    // were edited meanwhile.
    TChokeRequirements req;
    QString cataloguePath;
    // Kept as an untyped address because it serves for comparison alone: acAdviseExecute checks
    // whether the kept catalogue came from the same module.
    const void* dm = nullptr;          // the data module the run started on
    // Holding shared ownership keeps the old rows alive, so their address cannot be reused by a
    // new list. That makes comparing the pointers a reliable test for unchanged cores.
    std::shared_ptr<const void> cores; // its core rows then
    // The one part both threads use during the run: the GUI thread sets cancel here, and
    // PollProgress reads done and total from here.
    TChokeProgress progress;
    // Atomic because it publishes the plain fields below. The worker writes them first and sets
    // this last; the GUI thread reads them after it has seen true.
    std::atomic<bool> finished{false};
    std::shared_ptr<const TChokeCatalogue> catalogue; // the kept one, or read by the worker
    // Stays as constructed when the run is cancelled before the design step. Finish moves it into
    // the table's model, so it is not to be read from the run after that.
    TChokeAdvice advice;
    // Empty means that the worker met no exception; otherwise it holds the text Finish shows in a
    // message.
    QString error;
};

TChokeAdvisorTab::TChokeAdvisorTab(TfrmCore& form, QWidget* page) : TCoreTab(form, page) {}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined here.
// Cancel is set first to keep the wait short. The join also comes before the base class is torn
// down, so the tab still exists while the worker posts its last call to it.
TChokeAdvisorTab::~TChokeAdvisorTab()
{
    if (FRun)
        FRun->progress.cancel = true;
    if (FWorker.joinable())
        FWorker.join();
}

// Creates the widgets, actions, result group and timer that the other methods use without a null
// check, so it has to run before Init or an advice. The inputs go into a scrolling column on the
// left, the table and the chart into a splitter on the right.
void TChokeAdvisorTab::Build()
{
    QWidget* page = Page();
    auto* columns = NewTabColumns(page);

    auto* left = AddScrollingColumn(columns, 8, "sclAdvInputs");
    auto* gbInput = new QGroupBox(QStringLiteral("Requirements"), page);
    gbInput->setObjectName(QStringLiteral("gbAdvInput"));
    auto* grid = new QGridLayout(gbInput);
    neAdvL = NewAdvisorEdit(gbInput, "neAdvL", 1, QStringLiteral("Required inductance L [mH] at zero current"));
    neAdvIdc = NewAdvisorEdit(gbInput, "neAdvIdc", 1, QStringLiteral("DC current Idc [A]"));
    neAdvRipple = NewAdvisorEdit(gbInput, "neAdvRipple", 0.2,
                                 QStringLiteral("Ripple current ΔI [A], peak to peak, triangular"));
    neAdvF = NewAdvisorEdit(gbInput, "neAdvF", 100, QStringLiteral("Switching frequency f [kHz] of the ripple"));
    neAdvTamb = NewAdvisorEdit(gbInput, "neAdvTamb", 40, QStringLiteral("Ambient temperature Tamb [°C]"));
    neAdvDT = NewAdvisorEdit(gbInput, "neAdvDT", 50, QStringLiteral("Permitted temperature rise ΔTmax [K]"));
    neAdvDmurev = NewAdvisorEdit(gbInput, "neAdvDmurev", 10,
                                 QStringLiteral("Permitted drop dµrev [%] of the reversible permeability at Idc"));
    AddFieldRow(grid, 0, QStringLiteral("L [mH]"), neAdvL, true);
    AddFieldRow(grid, 1, QStringLiteral("Idc [A]"), neAdvIdc, true);
    AddFieldRow(grid, 2, QStringLiteral("ΔI [A]"), neAdvRipple, true);
    AddFieldRow(grid, 3, QStringLiteral("f [kHz]"), neAdvF, true);
    AddFieldRow(grid, 4, QStringLiteral("Tamb [°C]"), neAdvTamb, true);
    AddFieldRow(grid, 5, QStringLiteral("ΔTmax [K]"), neAdvDT, true);
    neAdvDuty = NewAdvisorEdit(gbInput, "neAdvDuty", 0.5,
                               QStringLiteral("Duty cycle D: the share of the period the ripple current rises"));
    AddFieldRow(grid, 6, QStringLiteral("dµrev [%]"), neAdvDmurev, true);
    AddFieldRow(grid, 7, QStringLiteral("D"), neAdvDuty, true);
    left->addWidget(gbInput);

    auto* gbLimits = new QGroupBox(QStringLiteral("Limits and objective"), page);
    gbLimits->setObjectName(QStringLiteral("gbAdvLimits"));
    auto* limits = new QGridLayout(gbLimits);
    neAdvMargin = NewAdvisorEdit(gbLimits, "neAdvMargin", 20,
                                 QStringLiteral("Least saturation margin (Bs − Bpeak)/Bs [%] at the reached temperature"));
    neAdvFill = NewAdvisorEdit(gbLimits, "neAdvFill", ChokeDefaultCopperFill,
                               QStringLiteral("Largest copper fill N·A_Cu/An [%]; 40 % is practical for round wire"));
    neAdvJ = NewAdvisorEdit(gbLimits, "neAdvJ", 5, QStringLiteral("Largest RMS current density J [A/mm²]"));
    neAdvStrands = NewAdvisorEdit(gbLimits, "neAdvStrands", 4, QStringLiteral("Round wires in parallel, at most"));
    AddFieldRow(limits, 0, QStringLiteral("Margin [%]"), neAdvMargin, false);
    AddFieldRow(limits, 1, QStringLiteral("Fill [%]"), neAdvFill, false);
    AddFieldRow(limits, 2, QStringLiteral("J [A/mm²]"), neAdvJ, false);
    AddFieldRow(limits, 3, QStringLiteral("Strands"), neAdvStrands, false);
    auto* kinds = new QHBoxLayout;
    chkAdvRound = new QCheckBox(QStringLiteral("Round"), gbLimits);
    chkAdvRound->setObjectName(QStringLiteral("chkAdvRound"));
    chkAdvLitz = new QCheckBox(QStringLiteral("Litz"), gbLimits);
    chkAdvLitz->setObjectName(QStringLiteral("chkAdvLitz"));
    chkAdvFoil = new QCheckBox(QStringLiteral("Foil"), gbLimits);
    chkAdvFoil->setObjectName(QStringLiteral("chkAdvFoil"));
    // The three winding kinds start checked, while the box for gapped rings below is left
    // unchecked, so rings are offered ungapped until the user asks for more.
    for (QCheckBox* box : {chkAdvRound, chkAdvLitz, chkAdvFoil}) {
        box->setChecked(true);
        kinds->addWidget(box);
    }
    limits->addWidget(new QLabel(QStringLiteral("Windings"), gbLimits), 4, 0);
    limits->addLayout(kinds, 4, 1);
    chkAdvGappedRings = new QCheckBox(QStringLiteral("Gapped rings"), gbLimits);
    chkAdvGappedRings->setObjectName(QStringLiteral("chkAdvGappedRings"));
    chkAdvGappedRings->setToolTip(QStringLiteral("Allow ring cores with an air gap (otherwise rings are offered "
                                                 "ungapped only)"));
    limits->addWidget(chkAdvGappedRings, 5, 1);
    cbAdvObjective = new QComboBox(gbLimits);
    cbAdvObjective->setObjectName(QStringLiteral("cbAdvObjective"));
    // The order of these entries is part of the logic: Requirements casts the chosen index to
    // TChokeObjective, and ShowAdvice casts the objective back to an index to name it. An entry
    // inserted or moved here must be matched in the enumeration and in the clamp to 0..3.
    cbAdvObjective->addItems({QStringLiteral("Smallest core"), QStringLiteral("Lowest total loss"),
                              QStringLiteral("Lowest temperature rise"), QStringLiteral("Weighted")});
    cbAdvObjective->setToolTip(QStringLiteral("How the feasible designs are ranked: the smallest core volume that "
                                              "meets every limit, the lowest total loss, the lowest temperature "
                                              "rise, or the lowest weighted sum of volume, loss and rise"));
    chkAdvRound->setToolTip(QStringLiteral("Solid round wire, one or more in parallel"));
    chkAdvLitz->setToolTip(QStringLiteral("The catalogue's litz wires"));
    chkAdvFoil->setToolTip(QStringLiteral("The catalogue's copper foils (not on ring cores)"));
    limits->addWidget(new QLabel(QStringLiteral("Objective"), gbLimits), 6, 0);
    limits->addWidget(cbAdvObjective, 6, 1);
    neAdvWVolume = NewAdvisorEdit(gbLimits, "neAdvWVolume", 1, QStringLiteral("Weight per cm³ of core volume"));
    neAdvWLoss = NewAdvisorEdit(gbLimits, "neAdvWLoss", 1, QStringLiteral("Weight per W of total loss"));
    neAdvWRise = NewAdvisorEdit(gbLimits, "neAdvWRise", 0, QStringLiteral("Weight per K of temperature rise"));
    AddFieldRow(limits, 7, QStringLiteral("w per cm³"), neAdvWVolume, false);
    AddFieldRow(limits, 8, QStringLiteral("w per W"), neAdvWLoss, false);
    AddFieldRow(limits, 9, QStringLiteral("w per K"), neAdvWRise, false);
    left->addWidget(gbLimits);

    auto* gbOptions = new QGroupBox(QStringLiteral("Options"), page);
    gbOptions->setObjectName(QStringLiteral("gbAdvOptions"));
    auto* options = new QGridLayout(gbOptions);
    neAdvVmax = NewAdvisorEdit(gbOptions, "neAdvVmax", 0,
                               QStringLiteral("Largest effective core volume Ve [cm³]; 0: any size"));
    neAdvLayers = NewAdvisorEdit(gbOptions, "neAdvLayers", 0,
                                 QStringLiteral("Winding layers; 0: the number of least copper loss"));
    edtAdvShapes = new QLineEdit(gbOptions);
    edtAdvShapes->setObjectName(QStringLiteral("edtAdvShapes"));
    edtAdvShapes->setPlaceholderText(QStringLiteral("all shapes"));
    edtAdvShapes->setToolTip(QStringLiteral("Core shapes to include, separated by commas, e.g. \"ETD, PQ, RM\"; "
                                            "empty: all"));
    AddFieldRow(options, 0, QStringLiteral("Ve max [cm³]"), neAdvVmax, false);
    AddFieldRow(options, 1, QStringLiteral("Layers"), neAdvLayers, false);
    AddFieldRow(options, 2, QStringLiteral("Shapes"), edtAdvShapes, false);
    lstAdvMaterials = new QListWidget(gbOptions);
    lstAdvMaterials->setObjectName(QStringLiteral("lstAdvMaterials"));
    lstAdvMaterials->setToolTip(QStringLiteral("Materials to include: those with amplitude permeability and loss "
                                               "data; uncheck to leave one out"));
    lstAdvMaterials->setMaximumHeight(130);
    options->addWidget(new QLabel(QStringLiteral("Materials"), gbOptions), 3, 0, Qt::AlignTop);
    options->addWidget(lstAdvMaterials, 3, 1);
    left->addWidget(gbOptions);

    // Not of the calculating category, which the page disables for a chosen core without dimensions: the
    // advisor does not use the chosen core.
    acAdvise = NewAction("acAdvise", QStringLiteral("Advise"), QStringLiteral("Advise"),
                         QStringLiteral("Design every core and material of the catalogue and rank them"));
    connect(acAdvise, &QAction::triggered, this, &TChokeAdvisorTab::acAdviseExecute);
    btnAdvise = NewActionButton(acAdvise, page, "btnAdvise");
    SetTabDefaultAction(page, acAdvise, btnAdvise);
    left->addWidget(btnAdvise);
    // Starts hidden; PollProgress shows it once a run has lasted longer than ProgressDelayMs, so a
    // quick run does not make it flash up.
    pbAdvise = new QProgressBar(page);
    pbAdvise->setObjectName(QStringLiteral("pbAdvise"));
    pbAdvise->setVisible(false);
    left->addWidget(pbAdvise);
    btnAdvCancel = new QPushButton(QStringLiteral("Cancel"), page);
    btnAdvCancel->setObjectName(QStringLiteral("btnAdvCancel"));
    btnAdvCancel->setVisible(false);
    connect(btnAdvCancel, &QPushButton::clicked, this, &TChokeAdvisorTab::Cancel);
    left->addWidget(btnAdvCancel);
    left->addStretch(1);

    auto* right = new QSplitter(Qt::Vertical, page);
    right->setObjectName(QStringLiteral("splAdvice"));
    auto* tablePane = new QWidget(right);
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    lblAdvSummary = new QLabel(tablePane);
    lblAdvSummary->setObjectName(QStringLiteral("lblAdvSummary"));
    lblAdvSummary->setText(QStringLiteral("Enter the requirements and press Advise."));
    lblAdvSummary->setWordWrap(true); // the counts of the refusal reasons run longer than the table is wide
    tableLayout->addWidget(lblAdvSummary);
    AdviceModel = new TChokeAdviceModel(this);
    tvAdvice = new QTableView(tablePane);
    tvAdvice->setObjectName(QStringLiteral("tvAdvice"));
    tvAdvice->setModel(AdviceModel);
    // CopySelectedRows asks the selection model for selectedRows, which reports a row when its
    // full width is selected. Selecting by rows makes a click on a single cell count as well.
    tvAdvice->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvAdvice->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SetUpAdviceTable(tvAdvice);
    // The widget context limits the shortcut to the time the table has the focus, so Ctrl+C in the
    // input fields still copies their own text.
    auto* copy = new QShortcut(QKeySequence::Copy, tvAdvice, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, &TChokeAdvisorTab::CopySelectedRows);
    tvAdvice->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvAdvice->verticalHeader()->setVisible(false);
    // Set before sorting is switched on, because setSortingEnabled sorts at once by whatever
    // column the header's indicator names at that moment.
    tvAdvice->horizontalHeader()->setSortIndicator(TChokeAdviceModel::colRank, Qt::AscendingOrder);
    tvAdvice->setSortingEnabled(true);
    tvAdvice->setToolTip(QStringLiteral("Double click a design to open it in the DC-bias and wire tabs"));
    tableLayout->addWidget(tvAdvice, 1);
    acAdvisorSpice = NewAction("acAdvisorSpice", QStringLiteral("Export SPICE model…"), QStringLiteral("Export"),
                               QStringLiteral("The selected design as a SPICE subcircuit (ngspice, LTspice)"));
    acAdvisorMas = NewAction("acAdvisorMas", QStringLiteral("Export MAS document…"), QStringLiteral("Export"),
                             QStringLiteral("The selected design as a MAS (Magnetic Agnostic Structure) document"));
    connect(acAdvisorSpice, &QAction::triggered, this, &TChokeAdvisorTab::acAdvisorSpiceExecute);
    connect(acAdvisorMas, &QAction::triggered, this, &TChokeAdvisorTab::acAdvisorMasExecute);
    // With this policy the table builds its context menu from the actions added to it. The export
    // buttons below use the same two actions, so both ways lead to the same slots.
    tvAdvice->setContextMenuPolicy(Qt::ActionsContextMenu);
    tvAdvice->addActions({acAdvisorSpice, acAdvisorMas});
    auto* exportRow = new QHBoxLayout;
    exportRow->addStretch(1);
    exportRow->addWidget(NewActionButton(acAdvisorSpice, tablePane, "btnAdvisorSpice"));
    exportRow->addWidget(NewActionButton(acAdvisorMas, tablePane, "btnAdvisorMas"));
    tableLayout->addLayout(exportRow);
    // The table shows AdviceModel without a proxy in between, so the view's row is the model's row
    // and can go to DesignAt as it is, also after sorting.
    connect(tvAdvice, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { OpenDesign(index.row()); });

    AdvisorChart = new TCvnChart(right);
    AdvisorChart->setObjectName(QStringLiteral("AdvisorChart"));
    AdvisorChart->SetTitle(QStringLiteral("Total loss over core volume"));
    AdvisorChart->SetAxisTitle(TChartAxis::caBottom, QStringLiteral("Ve [cm³]"));
    AdvisorChart->SetAxisTitle(TChartAxis::caLeft, QStringLiteral("Ptotal [W]"));
    AdvisorChart->SetLogarithmic(TChartAxis::caBottom, true);
    AdvisorChart->SetLegendVisible(true);
    AdvisorChart->setMinimumSize(420, 240);
    // Export and print take their data from the same model but with different columns: the export
    // uses the model's default set, the print the one from PrintedColumns. Both are called when
    // needed, so they give the advice shown at that time.
    AdvisorChart->SetExportTable([this] { return AdviceTable(); });
    AdvisorChart->SetPrintTable([this] { return AdviceModel->DataTable(TChokeAdviceModel::PrintedColumns()); });
    right->addWidget(tablePane);
    right->addWidget(AdvisorChart);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    columns->addWidget(right, 1);

    // The advice shown belongs to the requirements it was made with: an edit greys it until the next advice
    // (a double click still opens the design with the advice's own requirements).
    FAdviceResults = NewResultGroup({tvAdvice, lblAdvSummary}, {neAdvL, neAdvIdc, neAdvRipple, neAdvF, neAdvTamb,
                                                                 neAdvDT, neAdvDmurev, neAdvVmax, neAdvLayers,
                                                                 edtAdvShapes, neAdvDuty, neAdvMargin, neAdvFill,
                                                                 neAdvJ, neAdvStrands, neAdvWVolume, neAdvWLoss,
                                                                 neAdvWRise});
    // The result group above is given the edit fields; the material list, the check boxes and the
    // objective are connected here by hand. A new input that is not an edit field needs such a
    // connection too, or old results would still look current after a change.
    const auto outOfDate = [this] { FAdviceResults->MarkOutOfDate(TResultFreshness::InputChangedReason()); };
    connect(lstAdvMaterials, &QListWidget::itemChanged, this, outOfDate);
    for (QCheckBox* box : {chkAdvRound, chkAdvLitz, chkAdvFoil, chkAdvGappedRings})
        connect(box, &QCheckBox::toggled, this, outOfDate);
    connect(cbAdvObjective, &QComboBox::currentIndexChanged, this, outOfDate);

    FProgressTimer = new QTimer(this);
    // Ten looks a second at the counters. The end of a run does not depend on this timer, since
    // the worker posts the call to Finish itself.
    FProgressTimer->setInterval(100);
    connect(FProgressTimer, &QTimer::timeout, this, &TChokeAdvisorTab::PollProgress);
}

// Refills the material list from the data module, with each admitted material checked again, so
// earlier choices of the user are lost. Without a data module or material rows the list stays
// empty, and Requirements then refuses for want of a checked material.
void TChokeAdvisorTab::Init()
{
    // The materials the advisor can design with: valid, with amplitude permeability and loss data.
    lstAdvMaterials->clear();
    FCatalogue.reset(); // a catalogue opened anew is read anew
    TDm* dm = Dm();
    if (!dm)
        return;
    const TDm::TMaterialRows materials = dm->Materials();
    if (!materials)
        return;
    for (const TMaterialData& m : *materials) {
        // Both lists must admit the material: one with amplitude permeability but no loss data is
        // skipped, and so is the reverse.
        if (!MaterialAdmitted(TMaterialListKind::mlWithAmplitudePermeability, m) ||
            !MaterialAdmitted(TMaterialListKind::mlWithLossData, m))
            continue;
        // Checked before it joins the list: a check of an item in the list tells the list's watchers (the view,
        // the advice's out-of-date mark) each time, 700 times on a large catalogue.
        auto* item = new QListWidgetItem(m.name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        lstAdvMaterials->addItem(item);
    }
    if (lstAdvMaterials->count() > 0) // as a check in the list would have
        FAdviceResults->MarkOutOfDate(TResultFreshness::InputChangedReason());
}

// Turns the fields into one set of requirements, or throws ECvnError with the reason for the user.
// It changes nothing on the page, so Finish can call it again to compare the present fields with
// those of the run.
TChokeRequirements TChokeAdvisorTab::Requirements() const
{
    TChokeRequirements req;
    req.l = neAdvL->Value();
    req.idc = neAdvIdc->Value();
    req.ripple = neAdvRipple->Value();
    req.f = neAdvF->Value();
    req.tAmbient = neAdvTamb->Value();
    req.dTMax = neAdvDT->Value();
    req.dmurev = neAdvDmurev->Value();
    req.maxVolume = neAdvVmax->Value() * 1000.0; // cm³ → mm³
    req.duty = neAdvDuty->Value();
    req.minMargin = neAdvMargin->Value();
    req.maxFill = neAdvFill->Value();
    req.maxJ = neAdvJ->Value();
    const double strands = neAdvStrands->Value();
    // The range is tested before the cast because converting a double that does not fit into an
    // int is undefined. An entry of 4 gives 4, while 2.5, 0 and 17 all give 0 instead of being
    // rounded to a number the user did not enter.
    req.maxStrands = strands >= 1 && strands <= 16 && strands == std::floor(strands) ? int(strands) : 0;
    // Each checked box contributes its own bit, so the kinds can be combined freely; with no box
    // checked the mask is 0.
    req.windingKinds = (chkAdvRound->isChecked() ? ckRound : 0u) | (chkAdvLitz->isChecked() ? ckLitz : 0u) |
                       (chkAdvFoil->isChecked() ? ckFoil : 0u);
    req.gappedRings = chkAdvGappedRings->isChecked();
    // A combo box without a current entry reports index -1, which the clamp turns into the first
    // objective.
    req.objective = TChokeObjective(std::clamp(cbAdvObjective->currentIndex(), 0, 3));
    req.wVolume = neAdvWVolume->Value();
    req.wLoss = neAdvWLoss->Value();
    req.wRise = neAdvWRise->Value();
    const double layers = neAdvLayers->Value();
    if (const QString refusal = ChokeRequirementsRefusal(req); !refusal.isEmpty())
        throw ECvnError(refusal);
    // Comparing with floor refuses fractions such as 2.5, and also a NaN, which is unequal to
    // itself. The upper bound keeps the later cast to int in range.
    if (layers < 0 || layers != std::floor(layers) || layers > 100)
        throw ECvnError(QStringLiteral("The layers must be a whole number from 0 (chosen) to 100."));
    if (req.maxVolume < 0)
        throw ECvnError(QStringLiteral("The largest core volume must not be negative (0: any size)."));
    req.layers = int(layers);
    // SkipEmptyParts drops parts with no characters at all, but a part of blanks gets through,
    // hence the second test on the trimmed text. "ETD, ,PQ" gives ETD and PQ; an empty field
    // leaves the list of shapes empty.
    for (const QString& shape : edtAdvShapes->text().split(u',', Qt::SkipEmptyParts))
        if (!shape.trimmed().isEmpty())
            req.shapes << shape.trimmed();
    // Tells "everything checked" from a real choice, as the two are passed on differently below: a
    // choice by its names, everything by an empty list.
    bool allChecked = true;
    for (int i = 0; i < lstAdvMaterials->count(); ++i) {
        QListWidgetItem* item = lstAdvMaterials->item(i);
        if (item->checkState() == Qt::Checked)
            req.materials << item->text();
        else
            allChecked = false;
    }
    // This test must come before the list is cleared below. From there on an empty list stands for
    // every material, so a user who unchecked them all would otherwise get all of them.
    if (req.materials.isEmpty())
        throw ECvnError(QStringLiteral("Check at least one material."));
    if (allChecked)
        req.materials.clear(); // every material with the data, also one added since the list was filled
    return req;
}

// Starts a run: checks the fields, takes what the worker needs from the data module, sets the page
// to busy and launches the thread. It returns at once; the outcome arrives through Finish. Missing
// data or refused fields throw before anything on the page is set to busy.
void TChokeAdvisorTab::acAdviseExecute()
{
    // One run at a time: assigning a new thread to FWorker while the old one is still joinable
    // would end the program.
    if (Running())
        return;
    TDm* dm = Dm();
    if (!dm)
        throw ECvnError(QStringLiteral("No material data available!"));
    // Shared between the tab and the worker's lambda, so the data lives until both have let go of
    // it.
    auto run = std::make_shared<TRun>();
    try {
        run->req = Requirements();
    } catch (const ECvnError&) {
        // The advice in the table no longer answers what the fields say, so it is marked before
        // the refusal goes on to the caller.
        FAdviceResults->MarkOutOfDate(TResultFreshness::RefusedReason());
        throw;
    }
    run->cataloguePath = dm->DbDestination();
    run->dm = dm;
    // Taken here on the GUI thread, so the worker need not touch the page's data module. The test
    // below compares this pointer, not the rows: a list built anew with equal contents still leads
    // to a fresh read of the catalogue.
    run->cores = dm->CoreList();
    // The rows of the last run serve while they come from the same catalogue with the same user cores.
    if (FCatalogue && FCatalogueDm == dm && FCataloguePath == run->cataloguePath && FCatalogueCores == run->cores)
        run->catalogue = FCatalogue;
    else
        FCatalogue.reset();
    // Set before the thread starts, because PollProgress, Cancel and Finish all find the run
    // through this member and do nothing without it.
    FRun = run;
    acAdvise->setEnabled(false);
    btnAdvCancel->setVisible(true);
    btnAdvCancel->setEnabled(true);
    // A range of 0 to 0 makes the bar show a busy animation until PollProgress knows a total.
    pbAdvise->setRange(0, 0);
    lblAdvSummary->setText(QStringLiteral("Designing …"));
    FClock.start();
    FProgressTimer->start();
    // The worker reads the catalogue on its own read-only connection, so the page's lists stay usable.
    FWorker = std::thread([run, self = QPointer<TChokeAdvisorTab>(this)] {
        // An exception that leaves a thread's function ends the program, so errors are turned into
        // text here and shown later by Finish on the GUI thread.
        try {
            if (!run->catalogue) {
                // The reader and its connection end with this block, while the catalogue goes on
                // to the table and to later runs. What ReadChokeCatalogue returns must therefore
                // not refer back to the reader.
                TDm reader{TDm::TReadOnlyCatalogue{run->cataloguePath}};
                run->catalogue = std::make_shared<const TChokeCatalogue>(ReadChokeCatalogue(reader));
            }
            // A cancel during the reading skips the design step. The advice then carries no
            // cancelled mark of its own, which is why Finish looks at the cancel flag as well.
            if (!run->progress.cancel)
                run->advice = AdviseChokes(*run->catalogue, run->req, &run->progress);
        } catch (const std::exception& e) {
            run->error = QString::fromUtf8(e.what());
        }
        // Must follow the last write to the run and precede the posted call: Finish returns
        // without effect while this is false, and nothing would call it a second time.
        run->finished = true;
        // Widgets belong to the GUI thread, so Finish is queued to its event loop instead of being
        // called from here. The inner check covers the time until the queued call is handled.
        if (self)
            QMetaObject::invokeMethod(self.data(), [self] { if (self) self->Finish(); }, Qt::QueuedConnection);
    });
}

// A request, not the end of the run: the worker stops when it next looks at the flag, and Finish
// then restores the page. The button is greyed to show that the request was taken.
void TChokeAdvisorTab::Cancel()
{
    if (FRun)
        FRun->progress.cancel = true;
    btnAdvCancel->setEnabled(false);
}

// Blocks the calling thread until the worker is done, then finishes without the event loop. The
// call the worker queued arrives later and does no harm: Finish finds no run, or a newer one,
// which it leaves alone until that has finished.
void TChokeAdvisorTab::WaitForAdvice()
{
    if (FWorker.joinable())
        FWorker.join();
    Finish();
}

void TChokeAdvisorTab::PollProgress()
{
    if (!FRun)
        return;
    // isHidden asks for the bar's own state. isVisible would also be false while the whole page is
    // out of sight, and the bar would be shown anew at each tick.
    if (FClock.elapsed() >= ProgressDelayMs && pbAdvise->isHidden())
        pbAdvise->setVisible(true);
    // Read once, so that the test for zero and the division use the same value although the worker
    // may change it in between.
    const long long total = FRun->progress.total;
    if (total > 0) {
        // The counts are scaled to thousandths so that they fit the bar's int range whatever their
        // size: 350 of 1400 gives 250.
        pbAdvise->setRange(0, 1000);
        pbAdvise->setValue(int(1000.0 * double(FRun->progress.done) / double(total)));
    }
}

// Ends a run on the GUI thread: joins the worker, restores the page, keeps the catalogue and then
// shows an error, a cancel notice or the new advice. It can be called more than once, since a call
// without a finished run returns at once.
void TChokeAdvisorTab::Finish()
{
    if (!FRun || !FRun->finished)
        return;
    // The finished flag is set shortly before the thread's function returns, so this waits for
    // little more than the posting of the call. It leaves FWorker free for the next run.
    if (FWorker.joinable())
        FWorker.join();
    // Moving empties FRun, which marks the run as over before the error message opens. A modal
    // dialog handles events, and a queued Finish arriving meanwhile must not process the same run
    // twice.
    const std::shared_ptr<TRun> run = std::move(FRun);
    FProgressTimer->stop();
    pbAdvise->setVisible(false);
    btnAdvCancel->setVisible(false);
    acAdvise->setEnabled(true);
    // Also reached by a cancelled run: if its catalogue was read to the end, the next run is
    // spared the reading. After an error nothing is kept.
    if (run->catalogue && run->error.isEmpty()) {
        FCatalogue = run->catalogue;
        FCatalogueDm = run->dm;
        FCataloguePath = run->cataloguePath;
        FCatalogueCores = run->cores;
    }
    // The table and the chart still hold the earlier advice here; just the summary is emptied, as
    // its "Designing …" no longer holds.
    if (!run->error.isEmpty()) {
        lblAdvSummary->setText(QString());
        ShowMessageDialog(Owner(), run->error, QStringLiteral("Error"), MB_ICONERROR);
        return;
    }
    // Cancelled by the user, whether or not the worker still saw it (it may have been reading the catalogue,
    // or already done): an advice the user called off is not shown as if it were the answer.
    if (run->advice.cancelled || run->progress.cancel) {
        lblAdvSummary->setText(QStringLiteral("Cancelled; the table shows the last complete advice."));
        return;
    }
    // Set before ShowAdvice, which names the objective from it. OpenDesign and SelectedChoke use
    // it later too, so it must change together with the model's advice and not on a failed or
    // cancelled run.
    FShownRequirements = run->req;
    // Catalogue and advice go in together because a design names its core, material and wire by
    // index into that very catalogue. With another catalogue the same indices would point to other
    // rows.
    AdviceModel->SetAdvice(run->catalogue, std::move(run->advice));
    // Puts the header's arrow back to ascending rank, so that it does not keep naming the column
    // the previous advice was sorted by.
    tvAdvice->horizontalHeader()->setSortIndicator(TChokeAdviceModel::colRank, Qt::AscendingOrder);
    ShowAdvice();
    // Fields edited while the advice was being made leave it out of date.
    bool current = false;
    // Fields that no longer form valid requirements make this throw. The exception is swallowed,
    // current stays false and the advice is marked as out of date. An edit that was undone during
    // the run compares equal and counts as current.
    try {
        current = Requirements() == run->req;
    } catch (const ECvnError&) {
    }
    if (current)
        FAdviceResults->MarkCurrent();
    else
        FAdviceResults->MarkOutOfDate(TResultFreshness::InputChangedReason());
}

// Builds the summary from the counts of the model's advice, then sizes the columns and draws the
// chart. It needs the model and FShownRequirements to be set already.
void TChokeAdvisorTab::ShowAdvice()
{
    const TChokeAdvice& advice = AdviceModel->Advice();
    const long long all = advice.feasibleCount + advice.refusedCount;
    QString summary;
    // With 120 feasible and 880 refused designs the text reads "120 of 1000 designs are feasible".
    // The objective is named from the requirements of the run, not from the combo box, which may
    // have been changed since.
    if (advice.feasibleCount == 0)
        summary = QStringLiteral("No design of the %1 meets the requirements; the reasons are listed.").arg(all);
    else
        summary = QStringLiteral("%1 of %2 designs are feasible, ranked by %3")
                      .arg(advice.feasibleCount)
                      .arg(all)
                      .arg(cbAdvObjective->itemText(int(FShownRequirements.objective)).toLower());
    // The count covers the feasible designs found, the list perhaps just the best of them. The
    // remark appears when the two numbers differ.
    if (size_t(advice.feasibleCount) > advice.feasibleListed)
        summary += QStringLiteral(" (the best %1 listed)").arg(advice.feasibleListed);
    summary += QStringLiteral(". Double click a design to open it.");
    QStringList reasons;
    // Starts at 1, so refusal value 0 is not reported as a reason. Reasons that refused no design
    // are left out to keep the text short.
    for (int i = 1; i < ChokeRefusalCount; ++i)
        if (advice.refusedBy[i] > 0)
            reasons << QStringLiteral("%1: %2").arg(ChokeRefusalText(TChokeRefusal(i))).arg(advice.refusedBy[i]);
    if (!reasons.isEmpty())
        summary += QStringLiteral("\nRefused: ") + reasons.join(QStringLiteral("; "));
    lblAdvSummary->setText(summary);
    SizeAdviceColumns(tvAdvice);
    DrawChart();
    // Sent when summary, table and chart are complete. Finish sets the freshness mark after
    // ShowAdvice returns, so a directly connected slot still sees the old mark.
    emit AdviceShown();
}

void TChokeAdvisorTab::DrawChart()
{
    // Clearing comes before the test for feasible designs, so an advice without any leaves an
    // empty chart and not the points of the previous one.
    AdvisorChart->ClearSeries();
    const TChokeAdvice& advice = AdviceModel->Advice();
    if (advice.feasibleListed == 0)
        return;
    QCPAbstractPlottable* designs = AdvisorChart->AddLineSeries(CSeriesKindLinePoints, QStringLiteral("Feasible designs"), 0);
    // Relies on the feasible designs standing first in the list, with any refused ones behind
    // them. Volumes are in mm³ and the axis in cm³: 12500 is plotted at 12.5.
    for (size_t i = 0; i < advice.feasibleListed; ++i)
        AdvisorChart->AddXY(designs, advice.designs[i].volume / 1000.0, advice.designs[i].pTotal);
    // The series may be either of two QCustomPlot classes, which have separate line styles, so
    // both are handled. The line is removed because the designs do not follow one another along
    // the volume axis; joined up, they would give a tangle. The Pareto front below keeps its line.
    if (auto* curve = qobject_cast<QCPCurve*>(designs)) {
        curve->setLineStyle(QCPCurve::lsNone);
        curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 5));
    } else if (auto* graph = qobject_cast<QCPGraph*>(designs)) {
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 5));
    }
    QCPAbstractPlottable* front = AdvisorChart->AddLineSeries(CSeriesKindLinePoints, QStringLiteral("Pareto front"), 1);
    for (const TChokeDesign& d : advice.pareto)
        AdvisorChart->AddXY(front, d.volume / 1000.0, d.pTotal);
    // Drawn by the replot the new points queued, once the advice's table is shown: a second replot here
    // held the window for another 6 ms on a large advice.
}

TDataTable TChokeAdvisorTab::AdviceTable() const { return AdviceModel->DataTable(); }

// Copies the selected rows in the order the table shows them; with nothing selected the clipboard
// keeps its contents.
void TChokeAdvisorTab::CopySelectedRows()
{
    std::vector<int> rows;
    for (const QModelIndex& index : tvAdvice->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    // The selection model gives no promise about the order of its rows, which may follow the order
    // of the clicks, so they are sorted into table order.
    std::sort(rows.begin(), rows.end());
    // The clipboard is reached through a function that may be unset; in that case the copy does
    // nothing.
    if (const TClipboard& clipboard = Clipboard(); clipboard.setText)
        clipboard.setText(AdviceModel->RowsAsText(rows));
}

// Packs the row into a design document and hands it to the form in one go, with inputs stored as
// text under the object names of their widgets. Renaming a tab or field therefore changes the key
// it is stored under. A row without a bias design has nothing to open and is passed over.
void TChokeAdvisorTab::OpenDesign(int row)
{
    const TChokeDesign* design = AdviceModel->DesignAt(row);
    const TChokeCatalogue* catalogue = AdviceModel->Catalogue();
    if (!design || !catalogue || !design->HasBiasDesign())
        return;
    const TCoreData& core = catalogue->cores[size_t(design->core)];
    const TMaterialData& material = catalogue->materials[size_t(design->material)].data;
    // The design as it was made: with the requirements of the advice on view, not those typed since.
    const TChokeRequirements& req = FShownRequirements;
    // Fifteen significant digits bring a typed decimal back unchanged: 0.1 stays "0.1", where
    // seventeen would give 0.10000000000000001.
    const auto number = [](double v) { return QString::number(v, 'g', 15); };

    // The advice row as a design on the DC-bias tab: the core as listed (a variant row by its variant), the
    // material and the temperature of the design's data; opened as design files are, so that the DC-bias tab
    // calculates once, with the design's inputs, and no refusal of its old inputs is shown on the way.
    TDesignDocument d;
    TDesignSelection& s = d.selection;
    s.page = QStringLiteral("core");
    s.coreTab = Form().tsBias->objectName();
    s.coreId = core.id;
    // Looks for the first entry of the same name whose valid is 1 or 5 and takes its id. When
    // there is none, the id set above stays.
    if (core.valid != 1 && core.valid != 5)
        for (const TCoreListEntry& c : *Dm()->CoreList())
            if (c.name == core.name && (c.valid == 1 || c.valid == 5)) {
                s.coreId = c.id;
                break;
            }
    s.coreName = core.name;
    // A core with this value takes its full data along in the document, in addition to its id and
    // name.
    if (core.valid == 5)
        s.userCore = core;
    s.lowProfile = core.lowProfile == 1;
    s.withHole = core.withHole == 1;
    s.coreMaterialId = material.id;
    s.coreMaterialName = material.name;
    // The selection holds whole degrees; lround goes to the nearest one, so 99.6 becomes 100 where
    // a plain cast would give 99.
    s.temperature = int(std::lround(design->designTemperature));

    TDesignTab& bias = d.tabs[Form().tsBias->objectName()];
    TDCBiasTab* biasTab = Form().DCBias();
    bias.inputs = {{biasTab->neBiasL->objectName(), number(req.l)},
                   {biasTab->neBiasIdc->objectName(), number(req.idc)},
                   {biasTab->neBiasDmurev->objectName(), number(req.dmurev)}};
    // The advisor's own number of turns: the DC-bias tab is calculated on opening and gives its own.
    bias.results = {{biasTab->neBiasN->objectName(), double(design->turns)}};

    // The advisor's winding on the wire tab (not calculated): round wire (its own choice of the thickest wire that
    // fits), litz with the chosen construction, or foil of the chosen thickness over the winding width.
    TWireCalcTab* wire = Form().WireCalc();
    std::map<QString, QString>& w = d.tabs[Form().tsWireCalc->objectName()].inputs;
    // The combo box is stored by the text of its entry, found by using the enumeration value as
    // index. The entries of the box must therefore stand in the order of TWindingKind.
    const auto kind = [&](TWindingKind k) { w[wire->cbWindingKind->objectName()] = wire->cbWindingKind->itemText(int(k)); };
    switch (design->kind) {
    case TChokeWindingKind::Round:
        kind(TWindingKind::wkRound);
        break;
    case TChokeWindingKind::Litz: {
        kind(TWindingKind::wkLitz);
        // The wire index is used against the litz list in this case alone; for the other kinds it
        // must not be looked up there.
        const TLitzData& litz = catalogue->litz[size_t(design->wire)];
        w[wire->neStrandD->objectName()] = number(litz.strandD);
        w[wire->neStrands->objectName()] = number(litz.strands);
        w[wire->neBundleD->objectName()] = number(litz.bundleD);
        break;
    }
    case TChokeWindingKind::Foil:
        kind(TWindingKind::wkFoil);
        w[wire->neFoilT->objectName()] = number(design->conductor);
        // The foil's width is taken from the core's coil height, while its thickness comes from
        // the design itself.
        w[wire->neFoilB->objectName()] = number(Value(core.coilHeight));
        w[wire->neFoilIns->objectName()] = number(ChokeFoilInsulation);
        break;
    }
    // Foil gets no layer entry. For the other kinds a design without a layer count is written as
    // 1, so the field does not receive a 0.
    if (design->kind != TChokeWindingKind::Foil)
        w[wire->neLayer->objectName()] = number(design->layers > 0 ? design->layers : 1);
    w[wire->neNTotal->objectName()] = number(design->turns);
    w[wire->neWireFreq->objectName()] = number(req.f);
    // Comes last, when selection, inputs and results are complete, since the form opens the
    // document as a whole.
    Form().OpenDesign(d);
}

// Designs the choke of the current row anew from the indices of its core and material. It returns
// false after showing the reason, and the caller must not use choke then.
bool TChokeAdvisorTab::SelectedChoke(TDesignedChoke& choke)
{
    // Several rows can be selected, but an export takes one design, so the current row decides.
    // Without a current row, -1 is passed and the user is asked to select a design.
    const int row = tvAdvice->currentIndex().isValid() ? tvAdvice->currentIndex().row() : -1;
    const TChokeDesign* design = AdviceModel->DesignAt(row);
    const TChokeCatalogue* catalogue = AdviceModel->Catalogue();
    QString refusal = QStringLiteral("Select a design in the table.");
    if (design && catalogue) {
        // Cleared before the design step, which writes its own reason here if it fails. An empty
        // text afterwards is the sign of success.
        refusal.clear();
        // The advice's own requirements, as the row was designed.
        choke = DesignedChoke(*catalogue, design->core, design->material, FShownRequirements, FShownRequirements.duty,
                              &refusal);
    }
    if (!refusal.isEmpty()) {
        ShowMessageDialog(Owner(), refusal, QStringLiteral("Warning"), MB_ICONWARNING);
        return false;
    }
    return true;
}

// A refused row with losses is exported as designed; the message says why the advisor refused it.
static QStringList RefusalNotes(const TDesignedChoke& choke)
{
    // A feasible design is exported without a note; otherwise the reason travels with the export
    // as a single line.
    if (choke.design.Feasible())
        return {};
    return {QStringLiteral("The design is refused by the advisor: ") + ChokeRefusalText(choke.design.refusal)};
}

void TChokeAdvisorTab::acAdvisorSpiceExecute()
{
    TDesignedChoke choke;
    if (SelectedChoke(choke))
        ExportChokeSpice(Owner(), choke, RefusalNotes(choke));
}

void TChokeAdvisorTab::acAdvisorMasExecute()
{
    TDesignedChoke choke;
    // This export also needs the data module, so it is skipped when there is none. The selection
    // is tested first, so its message still appears in that case.
    if (SelectedChoke(choke) && Dm())
        ExportChokeMas(Owner(), *Dm(), choke, RefusalNotes(choke));
}
