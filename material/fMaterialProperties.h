#pragma once
// The material properties page: one ferrite material's measured characteristics on six tabs (catalogue
// values, hysteresis loop, µi over temperature, power loss, amplitude and complex permeability). The
// selection strip above the tabs holds the material list, whose contents depend on the tab, and the
// temperature and complex-parameter choices. Each tab is a class of its own (TMaterialTab) holding its
// controls; the page keeps the strip, the tab set and the list of tabs, and asks the active tab.
#include "data/CatalogueLists.h"
#include "forms/CatalogueListModel.h"
#include "forms/uInjectedCvnForm.h"
#include <QString>
#include <QVector>

class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class TCvnChart;
class TMaterialTab;
class TRadioGroup;
class TSpecificationTab;
class THysteresisTab;
class TInitialPermeabilityTab;
class TPowerLossTab;
class TAmplitudePermeabilityTab;
class TComplexPermeabilityTab;
class TWaveformLossTab;

class TfrmMaterialProp : public TInjectedCvnForm
{
    Q_OBJECT
public:
    // How the constructor builds the tabs: all of them, or none (the start-up's warm-up builds them one turn of
    // the event loop at a time through BuildNextTab).
    enum class TTabBuild { tbAll, tbLater };
    explicit TfrmMaterialProp(QWidget* owner = nullptr, TTabBuild tabs = TTabBuild::tbAll);
    ~TfrmMaterialProp() override;

    static TfrmMaterialProp* CreateAsSubform(QWidget* owner, QWidget* panel);
    // Of a form constructed with TTabBuild::tbLater: builds the next tab, after the last one fills the lists;
    // the form is then as the constructor with every tab leaves it (Built()). BuildRest builds what is left.
    void BuildNextTab();
    void BuildRest();
    bool Built() const { return FBuilt; }

    // Tab indexes of pgMain, in the order the tabs are added.
    enum TMaterialTabIndex {
        mtSpecification = 0,
        mtHysteresis,
        mtInitialPermeability,
        mtPowerLoss,
        mtAmplitude,
        mtComplex,
        mtWaveformLoss
    };

    // The tabs in tab order, the one on view (nullptr when none) and each by its class.
    const QVector<TMaterialTab*>& Tabs() const { return FTabs; }
    TMaterialTab* ActiveTab() const;
    TSpecificationTab* Specification() const;
    THysteresisTab* Hysteresis() const;
    TInitialPermeabilityTab* InitialPermeability() const;
    TPowerLossTab* PowerLoss() const;
    TAmplitudePermeabilityTab* AmplitudePermeability() const;
    TComplexPermeabilityTab* ComplexPermeability() const;
    TWaveformLossTab* WaveformLoss() const;

    // Shows the temperature and parameter choices for the active tab and sets the owner's help topic.
    void SetControlsVisibility() override;
    // Tab change: carries the selected material over to the new tab's list and redraws.
    void pgMainChange();
    // The chart of the visible tab, if it has one (none on the specifications and Steinmetz views).
    TCvnChart* ActiveChart() const;

    // Refills the material list for the active tab, reselects the last material where the list has it and
    // redraws.
    void FillMaterialCombo();
    // Draws the active tab for the selected material.
    void RefreshActivePage();
    void ShowNoDataWarning();

    // Selected material: identifier (-1 when none) and name (empty when none).
    int SelectedMaterialId() const;
    QString SelectedMaterialName() const;

    // Selection state.
    QString LastMaterial() const { return FLastMaterial; }

    // Selection strip.
    QGroupBox* grpMaterialSelection = nullptr;
    QComboBox* cbMaterial = nullptr;
    TMaterialListModel* FMaterialList = nullptr;
    // Offers the materials of a kind in cbMaterial (a list model over the catalogue's rows read once); nothing
    // is chosen afterwards.
    void ShowMaterials(TMaterialListKind kind);
    TRadioGroup* rgTemperature = nullptr;
    TRadioGroup* rgParam = nullptr;
    QLabel* lblQb1 = nullptr;
    QTabWidget* pgMain = nullptr;

    // Handlers, public so that the main window's commands and tests can drive them like the controls do.
    void cbMaterialChange();
    void rgTemperatureClick();

private:
    void FormCreate();
    void CreateSelectionStrip();
    void AddTab(TMaterialTab* tab);
    template <class TTab> TTab* FindTab() const;
    void pgMainCurrentChanged(int index);

    QVector<TMaterialTab*> FTabs;
    int FTabsBuilt = 0;
    bool FBuilt = false;
    QString FLastMaterial;
    // The material the tabs' results were last shown for (-1: none yet).
    int FShownMaterialId = -1;
    TMaterialListKind FListedKind = TMaterialListKind::mlValid; // the filter of the rows cbMaterial lists
    // The tab change that the tab set reported has already been handled in this turn of the event loop.
    bool FTabChangeHandled = false;
};
