#pragma once
// TfrmCore: the core calculations page. A strip at the top holds the selection every calculation reads (core
// with its low-profile / with-hole variant, material, temperature, number of turns); below it the tab control
// pgMain carries nine calculation tabs.
//
// Each tab is a class of its own (core/CoreTab.h, one file pair core/ts<Tab>.{h,cpp} per tab) over the page
// the form creates for it in pgMain. The form builds the first tab at once and the others when asked
// (BuildHiddenTabs: in the main window right after its first frame, or before one of them is shown); a tab
// built later is set up as one built with the form (start values, chart and group-box fonts, the shown values
// of the chosen core and material). The form runs the strip for the active tab (its lists, filters and
// controls, TCoreTab::Strip) and tells the tabs about selection changes; the chart commands of the main
// window act on the active tab's chart (TCoreTab::ActiveChart).
//
// Reading the selection: CalcCore() (calculation row: the chosen core's name and variant), HeadCore() (the core
// as listed), Material(), typed catalogue rows (nullptr when none is chosen), or the named helpers CoreAe(),
// CoreLe(), ... . A missing value reads as 0; a calculation that finds a core value it needs at 0 calls
// ShowInvalidCoreDataWarning() and stops.
#include "data/CatalogueLists.h"
#include "design/AlValueDesign.h"
#include "design/CatalogueRecords.h"
#include "forms/CatalogueListModel.h"
#include "forms/uInjectedCvnForm.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolBar;
class TDm;
class QPushButton;
class TCvnChart;
class TCvnQuery;

class TQelCheckBox;
class TQelNumEdit;
class TRadioGroup;
class TLiveResults;
class TUserCoreModel;
class TUserCoreGrid;
struct TDCBiasDesign;
struct TDesignDocument;
class TCoreTab;
class TCoreSelection;
class TDataOverviewTab;
class TAlValueTab;
class TUeTTab;
class TPtransTab;
class TDCBiasTab;
class THarmDistTab;
class TWireCalcTab;
class TChokeAdvisorTab;
class TSinPvTab;
class TImpedanceTab;

class TfrmCore : public TInjectedCvnForm
{
    Q_OBJECT
public:
    // Tabs of pgMain.
    enum TCoreTabIndex {
        ctDataOverview = 0,
        ctAlValue = 1,
        ctUeT = 2,
        ctPtrans = 3,
        ctDCBias = 4,
        ctHarmDist = 5,
        ctWireCalc = 6,
        ctNonsinus = 7,
        ctImpedance = 8,
        ctChokeAdvisor = 9
    };
    static constexpr const char* CalculateCategory = "Calculate";
    static constexpr const char* CoreDataCategory = "Core's data";

    // Creates the page inside panel (owner: the main window) with the panel's background. With
    // buildHiddenTabsLater only the first tab gets its controls now; see BuildHiddenTabs.
    static TfrmCore* CreateAsSubform(QWidget* owner, QWidget* panel, bool buildHiddenTabsLater = false);
    explicit TfrmCore(QWidget* owner = nullptr, bool buildHiddenTabsLater = false);
    ~TfrmCore() override;

    QTabWidget* pgMain = nullptr;
    // Builds the controls of every tab not built yet (nothing when all are); runs by itself before another tab
    // is shown.
    void BuildHiddenTabs();
    // Builds the first tab not built yet, or after the last one takes the next step of setting them all up
    // (nothing when all is done): the main window calls it once per turn of the event loop after its first
    // frame, so that input never waits for all of them.
    void BuildNextHiddenTab();
    bool AllTabsBuilt() const;
    // Tab change: filters and visibility for the tab, then the help topic.
    void pgMainChange();
    // The chart the main window's chart commands act on for the visible tab; nullptr for tabs without one.
    TCvnChart* ActiveChart() const;
    // Shows and hides the selection strip's controls and filters the lists for the active tab.
    void SetControlsVisibility() override;
    // Help topic of the active tab for the main window.
    void SetHelpContext();
    // Help topic of a tab (10 … 17, 28); -1 for an index that is no tab.
    int HelpContextOfTab(int index) const;

    // Shared selection state --------------------------------------------------------------------------------
    // The selection (core/CoreSelection.h) owns the lists and the user's choices; the strip shows them.
    // fdqryCoreHeadList: the cores offered (current row = the chosen core, "default data"); fdqryCoreList: the
    // calculation rows of the chosen name and variant (current row = the calculation row); fdqryMaterialList:
    // the materials offered (current row = the chosen material). The cores offered and the materials are read
    // once and filtered in memory for the active tab; the rows of the chosen core's name, with their numbers,
    // are read when the chosen name changes.
    TCoreSelection* Selection() const { return FSelection; }
    // The design's results as the tabs last calculated them: how one tab takes over another's result.
    TLiveResults* Results() const { return FResults; }
    TCoreHeadListModel* fdqryCoreHeadList = nullptr;
    TCoreListModel* fdqryCoreList = nullptr;
    TMaterialListModel* fdqryMaterialList = nullptr;
    QLabel* lblCore = nullptr;
    QComboBox* dblkcbbCore = nullptr;
    TQelCheckBox* cbLowProfile = nullptr;
    TQelCheckBox* cbWithHole = nullptr;
    QLabel* lblMaterial = nullptr;
    QComboBox* dblkcbbMaterial = nullptr;
    TRadioGroup* rgTemperature = nullptr; // DC-bias temperature (25 or 100 °C as item values)
    QLabel* lblTurns = nullptr;
    QSpinBox* nmbrbxTurns = nullptr; // impedance: number of turns
    QLabel* lblZDesc = nullptr;
    // Says when the tab's narrowed list shows another core or material than the user chose (the impedance tab
    // computes ring cores only, Ptrans cores with a thermal resistance, ...); hidden otherwise.
    QLabel* lblSelectionNote = nullptr;

    // The pages of pgMain and their tabs (built or not yet).
    QWidget* tsDataOverview = nullptr;
    QWidget* tsAlValue = nullptr;
    QWidget* tsUeT = nullptr;
    QWidget* tsPTrans = nullptr;
    QWidget* tsBias = nullptr;
    QWidget* tsHarmDist = nullptr;
    QWidget* tsWireCalc = nullptr;
    QWidget* tsNonsinus = nullptr;
    QWidget* tsImpedance = nullptr;
    QWidget* tsChokeAdvisor = nullptr;
    TDataOverviewTab* DataOverview() const { return FDataOverview; }
    TAlValueTab* AlValue() const { return FAlValue; }
    TUeTTab* UeT() const { return FUeT; }
    TPtransTab* Ptrans() const { return FPtrans; }
    TDCBiasTab* DCBias() const { return FDCBias; }
    THarmDistTab* HarmDist() const { return FHarmDist; }
    TWireCalcTab* WireCalc() const { return FWireCalc; }
    TSinPvTab* SinPv() const { return FSinPv; }
    TImpedanceTab* Impedance() const { return FImpedance; }
    TChokeAdvisorTab* ChokeAdvisor() const { return FChokeAdvisor; }
    // The tab of pgMain's page index; nullptr for an index that is no tab.
    TCoreTab* Tab(int index) const;

    // The calculation row, the head row (the core as listed) and the material row; nullptr when none.
    const TCoreData* CalcCore() const { return fdqryCoreList->Current(); }
    const TCoreData* HeadCore() const;
    const TMaterialData* Material() const { return fdqryMaterialList->Current(); }
    // The calculation row's core data.
    double CoreAe() const;         // Ae [mm²]
    double CoreLe() const;         // le [mm]
    double CoreVe() const;         // Ve [mm³]
    double CoreAmin() const;       // Amin [mm²]
    double CoreAn() const;         // An, winding cross-section [mm²]
    double CoreLn() const;         // lN, mean length of a turn [mm]
    double CoreCoilHeight() const; // coil height [mm]
    double CoreK1() const;
    double CoreK2() const;
    TKFactorGapRange CoreKFactorGaps() const; // the gaps the calculation row's K-factors are fitted over
    double CoreCdf() const;        // core distortion factor
    QString CoreName() const;
    // Thermal resistance Rth [K/W] of the chosen core (head row).
    double CoreRth() const;
    // The chosen material.
    qint64 MaterialId() const;
    QString MaterialName() const;
    double MaterialMui() const;
    // Saturation flux density [mT] at 25 or 100 °C; 0 for another temperature.
    double MaterialBs(int temperature) const;
    // Half the admissible temperature rise of the material [K], the start value of both transmissible-power
    // temperature rises.
    double MaterialHalfRise() const;
    // Temperature [°C] chosen in rgTemperature; -1 when none.
    int SelectedTemperature() const;

    // Warnings every calculation shares.
    void ShowInvalidCoreDataWarning();
    void ShowNoDataWarning();
    // The core has no winding cross-section (coil former) where a calculation needs one.
    void ShowNoBobbinWarning();

    // Selection logic ------------------------------------------------------------------------------------------
    // Enables and pre-checks the variant boxes for the chosen core's name.
    void UpdateCoreVariantOptions();
    // Moves the calculation row to the chosen core's name and variant.
    void ApplyCoreVariantFilter();
    // The drop-down lists show the current rows of their lists, the check boxes the variant in force.
    void RestoreSelection();
    // The user cores changed: the core lists are read again, keeping the chosen core where it still exists.
    void UserCoresChanged();
    // Runs the calculation of the active tab after a selection change (not while a TRecalculationHold lasts).
    void RecalculateActivePage();
    // While one lives, selection changes do not run the active tab's calculation: a design opened piece by piece
    // (tab, core, variant, material, temperature) is calculated once with its own inputs at the end, not once
    // per piece with the inputs left from before (whose refusals would be false messages).
    class TRecalculationHold
    {
    public:
        explicit TRecalculationHold(TfrmCore& form) : FForm(form) { ++FForm.FRecalculationHeld; }
        ~TRecalculationHold() { --FForm.FRecalculationHeld; }
        TRecalculationHold(const TRecalculationHold&) = delete;
        TRecalculationHold& operator=(const TRecalculationHold&) = delete;

    private:
        TfrmCore& FForm;
    };
    // After a core choice: variants, calculation row, recalculation.
    void CoreChanged();
    // Which cores and materials the two filtered lists offer.
    void SetCoreHeadFilter(TCoreListKind kind);
    void SetMaterialFilter(TMaterialListKind kind);
    TCoreListKind CoreHeadFilter() const;
    TMaterialListKind MaterialFilter() const;
    // Makes a core / material the chosen one as a user's choice in the drop-down list does (false when the
    // list does not offer it).
    bool ChooseCore(qint64 coreId);
    bool ChooseMaterial(qint64 materialId);

    // Opening a design (a TDesignDocument: the advisor's "open this design"): through the opener the main window
    // hands over (its way of opening design files, on both pages); without one, onto this page alone
    // (core/CoreDesignOpening.h).
    using TDesignOpener = std::function<void(const TDesignDocument&)>;
    void SetDesignOpener(TDesignOpener opener) { FDesignOpener = std::move(opener); }
    void OpenDesign(const TDesignDocument& design);

    // Helpers for building a tab: an action of the form (objectName, text, tool tip, "category" property), a
    // push button that runs an action and follows its text, hint and enabled state, and the tab's default
    // action, run by Enter in any field of the page that does not use Enter itself.
    QAction* NewAction(const char* name, const QString& text, const QString& category,
                       const QString& hint = QString());
    QPushButton* NewActionButton(QAction* action, QWidget* parent, const char* name);
    void SetTabDefaultAction(QWidget* page, QAction* action, QPushButton* button = nullptr);

    // Event handlers of the strip.
    void dblkcbbCoreClick();
    // Shows or hides lblSelectionNote for the lists as they stand.
    void UpdateSelectionNote();
    void dblkcbbMaterialClick();
    void cbLowProfileClick();
    void cbWithHoleClick();
    void dsCoreHeadListDataChange();
    void dsMaterialListDataChange();
    void dsCoreListDataChange();
    void rgTemperatureClick();
    void nmbrbxTurnsChange();

protected:
    void Loaded() override;

private:
    TDesignOpener FDesignOpener;
    void CreateSelectionStrip(QWidget* strip);
    void CreatePages();
    void FormCreate();
    // The calculation row or the material differs from the one last seen: the tabs' results are out of date.
    void NoteSelectionChange();
    // The calculation row's core and the material last seen (-1: none).
    qint64 FShownCoreId = -1;
    qint64 FShownMaterialId = -1;
    // The calculation rows follow the transmissible-power tab's listing while it is active.
    bool ThermalRows() const;
    void TabChangeRequested();
    QWidget* NewPage(const char* name, const QString& caption);
    // Adds a tab on a new page of pgMain.
    template <typename TTab> TTab* AddTab(TTab*& tab, QWidget*& page, const char* name, const QString& caption);
    // Build of one tab (once), followed by its start values when the lists are already open.
    void BuildTab(int index);
    // The tabs that have been built, in page order.
    QList<TCoreTab*> BuiltTabs() const;

    TDm* FDm = nullptr;
    TCoreSelection* FSelection = nullptr;
    TLiveResults* FResults = nullptr;
    QWidget* FOptionPanel = nullptr;
    // A tab change by the user is handled once the event that caused it has finished; a tab change the
    // program makes is handled by its explicit call of pgMainChange().
    bool FTabChangePending = false;
    int FRecalculationHeld = 0;
    QList<TCoreTab*> FTabs;
    QList<bool> FTabBuilt;
    TDataOverviewTab* FDataOverview = nullptr;
    TAlValueTab* FAlValue = nullptr;
    TUeTTab* FUeT = nullptr;
    TPtransTab* FPtrans = nullptr;
    TDCBiasTab* FDCBias = nullptr;
    THarmDistTab* FHarmDist = nullptr;
    TWireCalcTab* FWireCalc = nullptr;
    TSinPvTab* FSinPv = nullptr;
    TImpedanceTab* FImpedance = nullptr;
    TChokeAdvisorTab* FChokeAdvisor = nullptr;
    bool FListsOpen = false;
    // Steps left after the last hidden tab is built (BuildNextHiddenTab): hooking the edits, then the three lists'
    // change notices.
    int FFinishStepsLeft = 0;
};
