#pragma once
// TfrmCore: the core calculations page. A strip at the top holds the selection every calculation reads (core
// with its low-profile / with-hole variant, material, temperature, number of turns); below it the tab control
// pgMain carries nine calculation tabs.
//
// Adding or finishing a calculation tab
// -------------------------------------
// Each tab has its own source file, core/ts<Tab>.cpp, holding everything that belongs to that tab only. The form
// creates the tab's empty page (ts<Tab>, a QWidget already named and captioned in pgMain) and then calls, in
// this order:
//   1. Create<Tab>Tab()  while the form is built (in the main window: the first tab at once, the others right
//      after the window's first frame or before one of them is shown): put the tab's controls, actions and
//      charts on the page.
//      Give every control, action and chart its objectName. A "Calculate" action gets the property
//      "category" = "Calculate" (CalculateCategory) and the form as parent: the form then enables and disables
//      it with the others when the calculation row has or lacks Ae and le.
//   2. Init<Tab>Tab()    once the lists are open (FormCreate, or right after a later Create<Tab>Tab): fill the
//      tab's lists from the catalogue and set the start values that need the database.
// A tab built later gets what the form's start gave the others: chart and group-box fonts, and the shown values
// of the chosen core and material (the three lists announce their current rows again).
// The calculation entry points that the form itself calls (RecalculateActivePage, CoreChanged,
// SetControlsVisibility, the temperature and turns handlers) are declared below in the tab's section with an
// empty definition in the tab's file: replace that definition, keep the name. Add the tab's own controls and
// helper methods to its section of this class. The chart of a tab is found by its objectName
// (ActiveChart: "UeTChart", "BiasChart", "WireChart", "SinPvChart", "SinDutyCycleChart", "chtZ"), so naming
// the chart is all the main window's chart commands need.
//
// Reading the selection: CalcCore() (calculation row: the chosen core's name and variant), HeadCore() (the core
// as listed), Material(), typed catalogue rows (nullptr when none is chosen), or the named helpers CoreAe(),
// CoreLe(), ... . A missing value reads as 0; a calculation that finds a core value it needs at 0 calls
// ShowInvalidCoreDataWarning() and stops.
#include "data/CatalogueLists.h"
#include "design/CatalogueRecords.h"
#include "forms/CatalogueListModel.h"
#include "forms/uInjectedCvnForm.h"
#include <QString>
#include <QStringList>
#include <array>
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
class TUserCoreModel;
class TUserCoreGrid;
struct TDCBiasDesign;

class TfrmCore : public TInjectedCvnForm
{
    Q_OBJECT
public:
    // Tabs of pgMain.
    enum TCoreTab {
        ctDataOverview = 0,
        ctAlValue = 1,
        ctUeT = 2,
        ctPtrans = 3,
        ctDCBias = 4,
        ctHarmDist = 5,
        ctWireCalc = 6,
        ctNonsinus = 7,
        ctImpedance = 8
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
    static int HelpContextOfTab(int index);

    // Shared selection state --------------------------------------------------------------------------------
    // fdqryCoreHeadList: the cores offered (current row = the chosen core, "default data"); fdqryCoreList: the
    // calculation rows of the chosen name and variant (current row = the calculation row); fdqryMaterialList:
    // the materials offered (current row = the chosen material). Lists over the catalogue's rows read once,
    // filtered in memory for the active tab.
    TCoreListModel* fdqryCoreHeadList = nullptr;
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
    // Diameter [mm] of the wire chosen by the last wire selection; 0 before any.
    double FWireLength = 0.0;

    // The calculation row, the head row (the core as listed) and the material row; nullptr when none.
    const TCoreData* CalcCore() const { return fdqryCoreList->Current(); }
    const TCoreData* HeadCore() const { return fdqryCoreHeadList->Current(); }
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

    // Selection logic ------------------------------------------------------------------------------------------
    // Enables and pre-checks the variant boxes for the chosen core's name.
    void UpdateCoreVariantOptions();
    // Moves the calculation row to the chosen core's name and variant.
    void ApplyCoreVariantFilter();
    // The drop-down lists show the current rows of their lists.
    void RestoreSelection();
    // Runs the calculation of the active tab after a selection change.
    void RecalculateActivePage();
    // After a core choice: variants, calculation row, recalculation.
    void CoreChanged();
    // Which cores and materials the two filtered lists offer.
    void SetCoreHeadFilter(TCoreListKind kind);
    void SetMaterialFilter(TMaterialListKind kind);
    TCoreListKind CoreHeadFilter() const { return FCoreHeadKind; }
    TMaterialListKind MaterialFilter() const { return FMaterialKind; }
    // Makes a core / material the chosen one as a user's choice in the drop-down list does (false when the
    // list does not offer it).
    bool ChooseCore(qint64 coreId);
    bool ChooseMaterial(qint64 materialId);

    // Helpers for building a tab: an action of the form (objectName, text, tool tip, "category" property), a
    // push button that runs an action and follows its text, hint and enabled state, and the tab's default
    // action, run by Enter in any field of the page that does not use Enter itself.
    QAction* NewAction(const char* name, const QString& text, const QString& category,
                       const QString& hint = QString());
    QPushButton* NewActionButton(QAction* action, QWidget* parent, const char* name);
    void SetTabDefaultAction(QWidget* page, QAction* action, QPushButton* button = nullptr);

    // Event handlers of the strip.
    void dblkcbbCoreClick();
    void dblkcbbMaterialClick();
    void cbLowProfileClick();
    void cbWithHoleClick();
    void dsCoreHeadListDataChange();
    void dsMaterialListDataChange();
    void dsCoreListDataChange();
    void rgTemperatureClick();
    void nmbrbxTurnsChange();

    // Tab 0 "Input data used for calculations": core parameters and user cores (tsDataOverview.cpp) ---------
    QWidget* tsDataOverview = nullptr;
    QLineEdit* dbedtCoreAe = nullptr;
    QLineEdit* dbedtCoreAn = nullptr;
    QLineEdit* dbedtCoreLe = nullptr;
    QLineEdit* dbedtCoreLn = nullptr;
    QLineEdit* dbedtCoreVe = nullptr;
    QLineEdit* dbedtCoreAmin = nullptr;
    QSpinBox* seCoreCnt = nullptr;
    QPlainTextEdit* mmoAssemblingNote = nullptr;
    QAction* acCopyCoreData = nullptr;
    QAction* acRefreshUserData = nullptr;
    QAction* acExportUserCoreData = nullptr;
    TCvnQuery* fdqryUserData = nullptr;
    TUserCoreModel* FUserCoreModel = nullptr;
    TUserCoreGrid* grdUserData = nullptr;
    QToolBar* navUserData = nullptr;
    QAction* acNavFirst = nullptr;
    QAction* acNavLast = nullptr;
    QAction* acNavInsert = nullptr;
    QAction* acNavDelete = nullptr;
    QAction* acNavPost = nullptr;
    QAction* acNavCancel = nullptr;
    void CreateDataOverviewTab();
    void ShowCoreDefaultData();
    void acCopyCoreDataExecute();
    void acRefreshUserDataExecute();
    void acExportUserCoreDataExecute();
    bool CheckCoreCount();
    // Navigator of the user-core grid.
    void UserDataFirst();
    void UserDataLast();
    void UserDataInsert();
    void UserDataDelete();
    void UserDataPost();
    void UserDataCancel();
    void fdqryUserDataAfterPost();
    void fdqryUserDataAfterDelete();
    void UpdateUserDataNavigator();

    // Tab 1 "Al value" (tsAlValue.cpp) -----------------------------------------------------------------------
    QWidget* tsAlValue = nullptr;
    TRadioGroup* rgAlInput1 = nullptr;
    QLabel* lblAlInput1 = nullptr;
    TQelNumEdit* neAl1 = nullptr;
    QLabel* lblsAl1 = nullptr;
    TQelNumEdit* nesAl1 = nullptr;
    TQelNumEdit* nemueAl = nullptr;
    TRadioGroup* rgAlInput3 = nullptr;
    QLabel* lblAlL = nullptr;
    TQelNumEdit* neAlL = nullptr;
    TQelNumEdit* neLN = nullptr;
    QLabel* lblLL = nullptr;
    TQelNumEdit* neLL = nullptr;
    TQelNumEdit* nemueL = nullptr;
    TRadioGroup* rgAlInput2 = nullptr;
    QLabel* lblAlNoAl = nullptr;
    TQelNumEdit* neAlFringeFlux = nullptr;
    QLabel* lblAlNoS = nullptr;
    TQelNumEdit* nesFringeFlux = nullptr;
    TQelNumEdit* neMueFringeFlux = nullptr;
    QPlainTextEdit* mmoNote = nullptr;
    QAction* acCalculateAl = nullptr;
    QPushButton* btnCalculateAl = nullptr;
    void CreateAlValueTab();
    void acCalculateAlExecute();
    void CalculateAirGap();
    void CalculateInductance();
    void CalculateFringeFluxAirGap();
    void rgAlInput1Click();
    void rgAlInput2Click();
    void rgAlInput3Click();
    // Whether the fringe-flux note is painted as a warning (red).
    bool FringeFluxNoteWarning() const;

    // Tab 2 "µe vs. T" (tsUeT.cpp) ----------------------------------------------------------------------------
    QWidget* tsUeT = nullptr;
    TQelNumEdit* neUes = nullptr;
    TQelNumEdit* neMue25 = nullptr;
    QRadioButton* rbUeT = nullptr;
    QRadioButton* rbUeTT = nullptr;
    TQelNumEdit* neUeTemp = nullptr;
    QLineEdit* lbledtueT = nullptr;
    QLineEdit* lbledtueue = nullptr;
    QLabel* lblUeReaderY = nullptr;
    QAction* acUevsT = nullptr;
    QPushButton* btnUevsT = nullptr;
    TCvnChart* UeTChart = nullptr;
    void CreateUeTTab();
    void acUevsTExecute();
    void PlotMueVsTemperature();
    void CalculateMue25();
    void rbUeTClick();
    void rbUeTTClick();
    void UeTChartMouseMove(const QPoint& position);
    // Legend text of the next µe(T) curve.
    QString UeTSeriesTitle() const;

    // Tab 3 "Ptrans" (tsPtrans.cpp) ---------------------------------------------------------------------------
    QWidget* tsPTrans = nullptr;
    TQelNumEdit* nePRth = nullptr;
    TQelNumEdit* nePFreq = nullptr;
    TRadioGroup* rgPConverterType = nullptr;
    TQelNumEdit* nePTfCu = nullptr;
    TQelNumEdit* neRacRdc = nullptr;
    QPushButton* btnRacRdc = nullptr;
    QLineEdit* dbedtTmax = nullptr;
    TQelNumEdit* nePTCu = nullptr;
    TQelNumEdit* nePTFe = nullptr;
    QGroupBox* gbPtransResult = nullptr;
    TQelNumEdit* nePdB = nullptr;
    TQelNumEdit* nePS = nullptr;
    TQelNumEdit* nePTrans = nullptr;
    QAction* acPtrans = nullptr;
    QPushButton* btnPtrans = nullptr;
    void CreatePtransTab();
    void InitPtransTab();
    void CalculatePtrans();
    void acPtransExecute();
    // The three results become 0 (any input changed).
    void ClearPtransResults();
    void btnRacRdcClick();
    bool PtransInputsValid();
    void tsPTransShow();

    // Tab 4 "DC-BIAS" (tsDCBias.cpp) -------------------------------------------------------------------------
    QWidget* tsBias = nullptr;
    TQelNumEdit* neBiasL = nullptr;
    TQelNumEdit* neBiasIdc = nullptr;
    TQelNumEdit* neBiasDmurev = nullptr;
    TQelNumEdit* neBiasS = nullptr;
    TQelNumEdit* neBiasAl = nullptr;
    TQelNumEdit* neBiasN = nullptr;
    TQelNumEdit* neBiasMue = nullptr;
    QLineEdit* edtBiasD = nullptr;
    TQelNumEdit* neBiasPlotAl = nullptr;
    TQelNumEdit* neBiasPlotN = nullptr;
    TQelNumEdit* neBiasPlotL = nullptr;
    TRadioGroup* rgBiasXAxis = nullptr;
    TRadioGroup* rgBiasYAxis = nullptr;
    QAction* acDCBias = nullptr;
    QAction* acPlotDCBias = nullptr;
    QPushButton* btnDCBias = nullptr;
    QPushButton* btnPlotDCBias = nullptr;
    TCvnChart* BiasChart = nullptr;
    QLabel* lblBiasReaderX = nullptr;
    QLabel* lblBiasReaderY = nullptr;
    void CreateDCBiasTab();
    void InitDCBiasTab();
    void CalculateDCBias(bool copyToPlotData);
    void acDCBiasExecute();
    void acPlotDCBiasExecute();
    void PlotDCBias();
    // Writes the design into the output fields (and the plot fields when asked).
    void ShowDCBiasDesign(const TDCBiasDesign& design, bool copyToPlotData);
    // The thickest catalogue wire whose turns (plot field N) fit the winding cross-section.
    void FindDCBiasWire();
    void rgBiasXAxisClick();
    void rgBiasYAxisClick();
    void BiasChartMouseMove(const QPoint& position);
    // Runs handler when the user's click picks another item of the group; a click on the item already chosen
    // changes nothing, as with the radio groups of the other tabs.
    void ConnectItemChoice(TRadioGroup* group, void (TfrmCore::*handler)());

    // Tab 5 "Harm. distortion" (tsHarmDist.cpp) ---------------------------------------------------------------
    QWidget* tsHarmDist = nullptr;
    QGroupBox* gbCircuitConditions = nullptr;
    TQelNumEdit* neccFreq = nullptr;
    TQelNumEdit* neccRs = nullptr;
    TQelNumEdit* neccVolt = nullptr;
    TQelNumEdit* neccRl = nullptr;
    QComboBox* cbccTemp = nullptr;
    TQelNumEdit* neccK3C = nullptr;
    QGroupBox* gbInput1 = nullptr;
    TQelCheckBox* cbInput1 = nullptr;
    TQelNumEdit* neInput1N1 = nullptr;
    TQelNumEdit* neInput1N2 = nullptr;
    TQelNumEdit* neInput1L1 = nullptr;
    TQelNumEdit* neInput1R1 = nullptr;
    TQelNumEdit* neInput1R2 = nullptr;
    TQelNumEdit* neInput1fCu = nullptr;
    QGroupBox* gbInput2 = nullptr;
    TQelCheckBox* cbInput2 = nullptr;
    TQelNumEdit* neInput2Al = nullptr;
    TQelNumEdit* neInput2N1 = nullptr;
    TQelNumEdit* neInput2N2 = nullptr;
    QComboBox* cbInput2D1 = nullptr;
    QComboBox* cbInput2D2 = nullptr;
    QAction* acHarmDist = nullptr;
    QPushButton* btnHarmDist = nullptr;
    void CreateHarmDistTab();
    void InitHarmDistTab();
    void CalculateHarmonicDistortion();
    void acHarmDistExecute();
    void cbInput1Click();
    void cbInput2Click();
    // Mode 1: turns, AL and wires from the winding data, written into the mode-2 fields.
    void DesignFromWindingData();
    // Mode 2: resistances, filling factor, L1 and turn ratio from turns and wires, written into the mode-1 fields.
    void DesignFromTurnsAndWires();
    bool ValidateWireInputs();
    // " (AWG)" of the next thicker catalogue wire than d [mm]; empty when there is none or d ≤ 0.
    QString WireGaugeText(double d);
    void CalculateThirdHarmonic();
    // Hysteresis material constant ηB [10⁻⁶/mT] of the material at T [°C], interpolated between the stored
    // temperatures; 0 outside them.
    double GetHysteresisConstant(qint64 materialId, double temperature);

    // Tab 6 "Wire calculation" (tsWireCalc.cpp) ---------------------------------------------------------------
    QWidget* tsWireCalc = nullptr;
    TQelNumEdit* neLayer = nullptr;
    TQelNumEdit* neNTotal = nullptr;
    TQelNumEdit* neFw = nullptr;
    QLineEdit* edtWireD = nullptr;
    TQelNumEdit* neRdc = nullptr;
    TQelNumEdit* neWireFreq = nullptr;
    TQelNumEdit* neDP = nullptr;
    TQelNumEdit* neRac = nullptr;
    QAction* acWireCalc = nullptr;
    QPushButton* btnWireCalc = nullptr;
    TCvnChart* WireChart = nullptr;
    QLabel* lblRacRdc = nullptr;
    QLabel* lblRacFreq = nullptr;
    void CreateWireCalcTab();
    void InitWireCalcTab();
    void CalculateWire(bool interactive);
    void acWireCalcExecute();
    // Chooses the wire for the turns and layers; true when one was chosen. When its turns overfill the window,
    // an interactive choice raises ECvnError "Window fill factor surpassed 100%!"; on tab entry it returns false.
    bool SelectWindingWire(bool interactive);
    void CalculateRdc();
    void PlotRacRdc();
    void CalculateRac();
    void WireChartMouseMove(const QPoint& position);

    // Tab 7 "Non-sinusoidal core loss density" (tsSinPv.cpp) --------------------------------------------------
    QWidget* tsNonsinus = nullptr;
    QComboBox* cbSinConverter = nullptr;
    QComboBox* cbSinFreq = nullptr;
    QComboBox* cbSinFluxDen = nullptr;
    QComboBox* cbSinTemperature = nullptr;
    TQelNumEdit* neSinDelta = nullptr;
    QLabel* lblExtinCycle = nullptr;
    TQelNumEdit* neSinCicle = nullptr;
    TQelNumEdit* neSinEqFreq = nullptr;
    TQelNumEdit* neSinCoreLossConv = nullptr;
    TQelNumEdit* neSinCoreLoss = nullptr;
    TQelNumEdit* neSinCorePv = nullptr;
    QAction* acSinusoidal = nullptr;
    QPushButton* btnSinusoidal = nullptr;
    QTabWidget* pgSinus = nullptr;
    TRadioGroup* rgSinParameter = nullptr;
    TCvnChart* SinPvChart = nullptr;
    TCvnChart* SinDutyCycleChart = nullptr;
    QLabel* lblSinPvX = nullptr;
    QLabel* lblSinPvY = nullptr;
    void CreateSinPvTab();
    void InitSinPvTab();
    void cbSinConverterChange();
    void acSinusoidalExecute();
    void rgSinParameterClick();
    void pgSinusChange();
    bool ValidateDutyCycleInputs();
    void CalculateEquivalentFrequencyRatio();
    // Loss exponent x of Pv ∝ f^x at B [mT] and T [°C] (list texts); 0 when not stored.
    double GetLossExponent(qint64 materialId, const QString& fluxDensity, const QString& temperature);
    // Measured sinusoidal loss density [kW/m³] at B, f, T (list texts); 0 when not stored.
    double GetSineLossDensity(qint64 materialId, const QString& fluxDensity, const QString& frequency,
                              const QString& temperature);
    void CalculateNonSinusoidalLoss();
    void SinPvChartMouseMove(const QPoint& position);
    void SinDutyCycleChartMouseMove(const QPoint& position);

    // Tab 8 "Impedance Z" (tsImpedance.cpp) -------------------------------------------------------------------
    QWidget* tsImpedance = nullptr;
    TCvnChart* chtZ = nullptr;
    TQelNumEdit* edtZFreq = nullptr;
    TQelNumEdit* edtZ = nullptr;
    QAction* acImpedance = nullptr;
    QPushButton* btnImpedance = nullptr;
    void CreateImpedanceTab();
    void InitImpedanceTab();
    void CalculateImpedance(bool plot);
    void acImpedanceExecute();
    void chtZMouseMove(const QPoint& position);

protected:
    void Loaded() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateSelectionStrip(QWidget* strip);
    void CreatePages();
    void FormCreate();
    // The lists' rows again from the catalogue's rows with their filters, keeping the chosen core and material
    // where the filter admits them (otherwise the first row).
    void FilterCoreHeadList();
    void FilterMaterialList();
    void TabChangeRequested();
    QWidget* NewPage(const char* name, const QString& caption);
    // Create<Tab>Tab of one tab (once), followed by its start values when the lists are already open.
    void BuildTab(int index);
    // The start values of one built tab that need the open lists.
    void InitTab(int index);

    TDm* FDm = nullptr;
    TCoreListKind FCoreHeadKind = TCoreListKind::clValid;
    TMaterialListKind FMaterialKind = TMaterialListKind::mlValid;
    QWidget* FOptionPanel = nullptr;
    // A tab change by the user is handled once the event that caused it has finished; a tab change the
    // program makes is handled by its explicit call of pgMainChange().
    bool FTabChangePending = false;
    std::array<bool, 9> FTabBuilt{};
    bool FListsOpen = false;
    bool FFringeFluxNoteWarning = false;
    // The variant boxes are being set by the program, not clicked.
    bool FUpdatingVariants = false;
};
