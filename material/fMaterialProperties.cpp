#include "material/fMaterialProperties.h"
#include "controls/BusyCursor.h"
#include "data/uDataModule.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include "material/MaterialTab.h"
#include "material/tsAmplitudePermeability.h"
#include "material/tsComplexPermeability.h"
#include "material/tsHysteresis.h"
#include "material/tsInitialPermeability.h"
#include "material/tsPowerLoss.h"
#include "material/tsSpecification.h"
#include "material/tsWaveformLoss.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int FormHelpContext = 4;

const char* const Qb1Warning =
    "Material QB1 is not suitable for applications with strong magnetic fields above 80 A/m. \n"
    "With respect to power loss characteristics, customer should assure that there is no overheating in an "
    "application.\n"
    "For magnetised power losses please refer to datasheet for particular core shape.";
} // namespace

TfrmMaterialProp::TfrmMaterialProp(QWidget* owner, TTabBuild tabs) : TInjectedCvnForm(owner)
{
    setObjectName("frmMaterialProp");
    setWindowTitle("Material properties");
    setProperty("helpContext", FormHelpContext);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    CreateSelectionStrip();
    layout->addWidget(grpMaterialSelection);

    pgMain = new QTabWidget(this);
    pgMain->setObjectName("pgMain");
    layout->addWidget(pgMain, 1);
    // In tab order, matching TMaterialTabIndex.
    AddTab(new TSpecificationTab(this));
    AddTab(new THysteresisTab(this));
    AddTab(new TInitialPermeabilityTab(this));
    AddTab(new TPowerLossTab(this));
    AddTab(new TAmplitudePermeabilityTab(this));
    AddTab(new TComplexPermeabilityTab(this));
    AddTab(new TWaveformLossTab(this));
    // The tab set's own topic is the first tab's.
    pgMain->setProperty("helpContext", FTabs.front()->HelpTopic());
    if (tabs == TTabBuild::tbAll)
        BuildRest();
}

void TfrmMaterialProp::BuildNextTab()
{
    // The tabs' controls and charts, a few tenths of a millisecond each (2.8 ms for all seven).
    if (FBuilt)
        return;
    if (FTabsBuilt < FTabs.size()) {
        FTabs[FTabsBuilt++]->Build();
        return;
    }
    pgMain->setCurrentIndex(mtSpecification);
    connect(pgMain, &QTabWidget::currentChanged, this, &TfrmMaterialProp::pgMainCurrentChanged);
    FormCreate();
    FBuilt = true;
}

void TfrmMaterialProp::BuildRest()
{
    while (!FBuilt)
        BuildNextTab();
}

TfrmMaterialProp::~TfrmMaterialProp() = default;

TfrmMaterialProp* TfrmMaterialProp::CreateAsSubform(QWidget* owner, QWidget* panel)
{
    return CreateSubform<TfrmMaterialProp>(owner, panel);
}

void TfrmMaterialProp::AddTab(TMaterialTab* tab) { FTabs.append(tab); }

template <class TTab> TTab* TfrmMaterialProp::FindTab() const
{
    for (TMaterialTab* tab : FTabs) {
        if (auto* found = qobject_cast<TTab*>(tab))
            return found;
    }
    return nullptr;
}

TSpecificationTab* TfrmMaterialProp::Specification() const
{
    return FindTab<TSpecificationTab>();
}
THysteresisTab* TfrmMaterialProp::Hysteresis() const
{
    return FindTab<THysteresisTab>();
}
TInitialPermeabilityTab* TfrmMaterialProp::InitialPermeability() const
{
    return FindTab<TInitialPermeabilityTab>();
}
TPowerLossTab* TfrmMaterialProp::PowerLoss() const
{
    return FindTab<TPowerLossTab>();
}
TAmplitudePermeabilityTab* TfrmMaterialProp::AmplitudePermeability() const
{
    return FindTab<TAmplitudePermeabilityTab>();
}
TComplexPermeabilityTab* TfrmMaterialProp::ComplexPermeability() const
{
    return FindTab<TComplexPermeabilityTab>();
}

TWaveformLossTab* TfrmMaterialProp::WaveformLoss() const
{
    return FindTab<TWaveformLossTab>();
}

TMaterialTab* TfrmMaterialProp::ActiveTab() const
{
    const int index = pgMain ? pgMain->currentIndex() : -1;
    return index >= 0 && index < FTabs.size() ? FTabs[index] : nullptr;
}

void TfrmMaterialProp::CreateSelectionStrip()
{
    grpMaterialSelection = new QGroupBox("Material selection", this);
    grpMaterialSelection->setObjectName("grpMaterialSelection");
    auto* strip = new QHBoxLayout(grpMaterialSelection);

    cbMaterial = new QComboBox(grpMaterialSelection);
    cbMaterial->setObjectName("cbMaterial");
    cbMaterial->setEditable(false);
    cbMaterial->setMinimumWidth(160);
    FMaterialList = new TMaterialListModel(this);
    FMaterialList->setObjectName("fdqryMaterial");
    cbMaterial->setModel(FMaterialList);
    // As wide as its longest name, counted in characters of the widest letter: sizing to the contents drew
    // every name to measure it (the 990 names of a large catalogue: 3 ms at the form's first layout and again
    // after each refill of the list), counting the letters of each takes microseconds.
    cbMaterial->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(FMaterialList, &QAbstractItemModel::modelReset, cbMaterial, [this] {
        qsizetype longest = 0;
        for (const TMaterialData* row : FMaterialList->Rows())
            longest = std::max(longest, row->name.size());
        cbMaterial->setMinimumContentsLength(int(longest));
    });
    // Only the user's choice runs the handler; the list's own refills call it explicitly.
    connect(cbMaterial, &QComboBox::activated, this, [this](int) { cbMaterialChange(); });
    strip->addWidget(cbMaterial, 0, Qt::AlignTop);

    rgTemperature = new TRadioGroup("Temperature", grpMaterialSelection);
    rgTemperature->setObjectName("rgTemperature");
    rgTemperature->SetColumns(2);
    // A click on the item already chosen changes nothing and must not draw a curve twice.
    connect(rgTemperature, &TRadioGroup::ItemChosen, this, &TfrmMaterialProp::rgTemperatureClick);
    strip->addWidget(rgTemperature, 0, Qt::AlignTop);

    // The complex-permeability tab answers the choice of parameter.
    rgParam = new TRadioGroup("Parameter", grpMaterialSelection);
    rgParam->setObjectName("rgParam");
    rgParam->SetColumns(3);
    for (const char* item : {"µs' [-]", "µs'' [-]", "tan δ/µi*10^6", "µp' [-]", "µp'' [-]", "Z_N[Ω/mm]", "gp[ps]"})
        rgParam->AddItem(QString::fromUtf8(item));
    rgParam->SetItemIndex(0);
    strip->addWidget(rgParam, 0, Qt::AlignTop);

    // The groups a tab hides keep their place: the strip is as high on every tab, so a change of tab lays out
    // neither the strip nor the tab pages below it (a page resized redraws every chart on it).
    for (QWidget* group : {static_cast<QWidget*>(rgTemperature), static_cast<QWidget*>(rgParam)}) {
        QSizePolicy policy = group->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        group->setSizePolicy(policy);
    }

    lblQb1 = new QLabel(QString::fromUtf8(Qb1Warning), grpMaterialSelection);
    lblQb1->setObjectName("lblQb1");
    lblQb1->setWordWrap(true);
    lblQb1->setStyleSheet("color: rgb(192, 0, 0);");
    lblQb1->setVisible(false);
    strip->addWidget(lblQb1, 1, Qt::AlignTop);
    strip->addStretch();
}

void TfrmMaterialProp::FormCreate()
{
    FLastMaterial.clear();
    FillMaterialCombo();
    SetControlsVisibility();
    for (TMaterialTab* tab : FTabs)
        tab->Init();
    FillTemperatureRadioGroup(rgTemperature);
}

int TfrmMaterialProp::SelectedMaterialId() const { return GetSelectedItemId(cbMaterial); }

QString TfrmMaterialProp::SelectedMaterialName() const
{
    return cbMaterial->currentIndex() >= 0 ? cbMaterial->currentText() : QString();
}

void TfrmMaterialProp::ShowMaterials(TMaterialListKind kind)
{
    const QSignalBlocker blocker(cbMaterial);
    const TDm::TMaterialRows materials = Dm()->Materials();
    // A tab with the filter of the tab before it keeps the list: a refill would lay the drop-down out again
    // (it is as wide as its longest name) and with it the selection strip.
    if (kind != FListedKind || !FMaterialList->Holds(materials)) {
        FListedKind = kind;
        FMaterialList->SetRows(materials, FilterRows(*materials, kind, MaterialAdmitted));
    }
    cbMaterial->setCurrentIndex(-1);
}

void TfrmMaterialProp::FillMaterialCombo()
{
    if (!Dm())
        return;
    if (TMaterialTab* tab = ActiveTab())
        tab->FillMaterialList();
    if (!FLastMaterial.isEmpty())
        SelectComboText(cbMaterial, FLastMaterial);
    cbMaterialChange();
}

void TfrmMaterialProp::cbMaterialChange() { RefreshActivePage(); }

void TfrmMaterialProp::rgTemperatureClick() { RefreshActivePage(); }

void TfrmMaterialProp::RefreshActivePage()
{
    // Results of every tab belong to the material they were computed for.
    if (const int id = SelectedMaterialId(); id != FShownMaterialId) {
        FShownMaterialId = id;
        for (TMaterialTab* tab : FTabs)
            tab->MaterialSwitched();
    }
    if (SelectedMaterialId() < 0) {
        // A page never shows values of a material its box does not show.
        if (TMaterialTab* tab = ActiveTab())
            tab->NoMaterial();
        return;
    }
    TBusyCursor busy;
    if (TMaterialTab* tab = ActiveTab())
        tab->MaterialChanged();
}

void TfrmMaterialProp::ShowNoDataWarning()
{
    ShowMessageDialog(this, "No data for this selection!", "Warning", MB_ICONWARNING);
}

void TfrmMaterialProp::pgMainCurrentChanged(int index)
{
    // The material shown so far goes with the user to the new tab, whatever its entry handler does to the box.
    if (cbMaterial->currentIndex() >= 0)
        FLastMaterial = SelectedMaterialName();
    // The tab's entry handler runs first, then the tab change.
    if (index >= 0 && index < FTabs.size())
        FTabs[index]->Entered();
    FTabChangeHandled = false;
    pgMainChange();
    // The main window calls pgMainChange right after setting the tab itself; that call belongs to the
    // change handled here and must not redraw a second time.
    FTabChangeHandled = true;
    QTimer::singleShot(0, this, [this] { FTabChangeHandled = false; });
}

void TfrmMaterialProp::pgMainChange()
{
    if (FTabChangeHandled) {
        FTabChangeHandled = false;
        return;
    }
    lblQb1->setVisible(false);
    // A tab whose list lacks the material shows none; the next tab that offers it shows it again.
    if (cbMaterial->currentIndex() >= 0)
        FLastMaterial = SelectedMaterialName();
    FillMaterialCombo();
    SetControlsVisibility();
}

void TfrmMaterialProp::SetControlsVisibility()
{
    const TMaterialTab* tab = ActiveTab();
    rgTemperature->setVisible(tab && tab->UsesTemperature());
    rgParam->setVisible(tab && tab->UsesParameter());
    if (tab)
        SetOwnerHelpContext(tab->HelpTopic());
}

TCvnChart* TfrmMaterialProp::ActiveChart() const
{
    const TMaterialTab* tab = ActiveTab();
    return tab ? tab->ActiveChart() : nullptr;
}
