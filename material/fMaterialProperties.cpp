#include "material/fMaterialProperties.h"
#include "controls/CvnChart.h"
#include "data/uDataModule.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Help topics of the tabs, in tab order, and of the power-loss tab's Steinmetz view.
constexpr int TabHelpContexts[] = {26, 27, 1, 2, 6, 9};
constexpr int SteinmetzHelpContext = 7;
constexpr int FormHelpContext = 4;

const char* const Qb1Warning =
    "Material QB1 is not suitable for applications with strong magnetic fields above 80 A/m. \n"
    "With respect to power loss characteristics, customer should assure that there is no overheating in an "
    "application.\n"
    "For magnetised power losses please refer to datasheet for particular core shape.";
} // namespace

TfrmMaterialProp::TfrmMaterialProp(QWidget* owner) : TInjectedCvnForm(owner)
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
    pgMain->setProperty("helpContext", TabHelpContexts[mtSpecification]);
    layout->addWidget(pgMain, 1);
    CreateSpecificationTab();
    CreateHysteresisTab();
    CreateInitialPermeabilityTab();
    CreatePowerLossTab();
    CreateAmplitudePermeabilityTab();
    CreateComplexPermeabilityTab();
    pgMain->setCurrentIndex(mtSpecification);
    connect(pgMain, &QTabWidget::currentChanged, this, &TfrmMaterialProp::pgMainCurrentChanged);

    FormCreate();
}

TfrmMaterialProp::~TfrmMaterialProp() = default;

TfrmMaterialProp* TfrmMaterialProp::CreateAsSubform(QWidget* owner, QWidget* panel)
{
    return CreateSubform<TfrmMaterialProp>(owner, panel);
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
    cbMaterial->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Only the user's choice runs the handler; the list's own refills call it explicitly.
    connect(cbMaterial, &QComboBox::activated, this, [this](int) { cbMaterialChange(); });
    strip->addWidget(cbMaterial, 0, Qt::AlignTop);

    rgTemperature = new TRadioGroup("Temperature", grpMaterialSelection);
    rgTemperature->setObjectName("rgTemperature");
    rgTemperature->SetColumns(2);
    connect(rgTemperature, &TRadioGroup::Clicked, this, [this] {
        // A click on the item already chosen changes nothing and must not draw a curve twice.
        if (rgTemperature->ItemIndex() == FLastTemperatureIndex)
            return;
        FLastTemperatureIndex = rgTemperature->ItemIndex();
        rgTemperatureClick();
    });
    strip->addWidget(rgTemperature, 0, Qt::AlignTop);

    rgParam = new TRadioGroup("Parameter", grpMaterialSelection);
    rgParam->setObjectName("rgParam");
    rgParam->SetColumns(3);
    for (const char* item : {"µs' [-]", "µs'' [-]", "tan δ/µi*10^6", "µp' [-]", "µp'' [-]", "Z_N[Ω/mm]", "gp[ps]"})
        rgParam->AddItem(QString::fromUtf8(item));
    rgParam->SetItemIndex(0);
    connect(rgParam, &TRadioGroup::Clicked, this, [this] {
        if (rgParam->ItemIndex() == FLastParamIndex)
            return;
        FLastParamIndex = rgParam->ItemIndex();
        rgParamClick();
    });
    strip->addWidget(rgParam, 0, Qt::AlignTop);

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
    FPvTypX = 1;
    FPvTypY = 2;
    FillTemperatureRadioGroup(rgTemperature);
    FLastTemperatureIndex = rgTemperature->ItemIndex();
}

int TfrmMaterialProp::SelectedMaterialId() const { return GetSelectedItemId(cbMaterial); }

QString TfrmMaterialProp::SelectedMaterialName() const
{
    return cbMaterial->currentIndex() >= 0 ? cbMaterial->currentText() : QString();
}

void TfrmMaterialProp::FillMaterialCombo()
{
    TDm* dm = Dm();
    if (!dm)
        return;
    switch (pgMain->currentIndex()) {
    case mtPowerLoss:
        FillComboFromQuery(cbMaterial, dm->fdqryPvMat, "MAT_NAME", "MAT_ID");
        break;
    case mtAmplitude:
        ClearSeries(UaBChart);
        FillComboFromQuery(cbMaterial, dm->fdqryUaMat, "MAT_NAME", "MAT_ID");
        break;
    case mtComplex:
        FillComboFromQuery(cbMaterial, dm->fdqryMaterial, "MAT_NAME", "MAT_ID");
        ClearSeries(CmplChart);
        // The next curve sets the range afresh, whatever the curves before it needed.
        CmplChart->SetAxisAutomatic(TChartAxis::caLeft, true);
        FCmplAxisFresh = true;
        break;
    default:
        FillComboFromQuery(cbMaterial, dm->fdqryMaterial, "MAT_NAME", "MAT_ID");
        break;
    }
    if (!FLastMaterial.isEmpty())
        SelectComboText(cbMaterial, FLastMaterial);
    cbMaterialChange();
}

void TfrmMaterialProp::cbMaterialChange() { RefreshActivePage(); }

void TfrmMaterialProp::rgTemperatureClick() { RefreshActivePage(); }

void TfrmMaterialProp::RefreshActivePage()
{
    if (SelectedMaterialId() < 0)
        return;
    TBusyCursor busy;
    switch (pgMain->currentIndex()) {
    case mtSpecification:
        ShowMaterialSpecifications();
        break;
    case mtHysteresis:
        DrawHysteresis();
        break;
    case mtInitialPermeability:
        DrawInitialPermeability();
        break;
    case mtPowerLoss:
        FillPvFirstList();
        break;
    case mtAmplitude:
        DrawAmplitudePermeability();
        break;
    case mtComplex:
        DrawComplexPermeability(true);
        break;
    default:
        break;
    }
}

void TfrmMaterialProp::ShowNoDataWarning()
{
    ShowMessageDialog(this, "No data for this selection!", "Warning", MB_ICONWARNING);
}

void TfrmMaterialProp::pgMainCurrentChanged(int index)
{
    // The tab's show handler runs first, then the tab change.
    switch (index) {
    case mtHysteresis:
        tsHysteresisShow();
        break;
    case mtInitialPermeability:
        tsuiTShow();
        break;
    case mtPowerLoss:
        tsPvvsFBTShow();
        break;
    case mtComplex:
        tsCmplPermShow();
        break;
    default:
        break;
    }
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
    FLastMaterial = SelectedMaterialName();
    FillMaterialCombo();
    SetControlsVisibility();
}

void TfrmMaterialProp::SetControlsVisibility()
{
    const int index = pgMain->currentIndex();
    rgTemperature->setVisible(index == mtHysteresis || index == mtAmplitude);
    rgParam->setVisible(index == mtComplex);
    if (index >= 0 && index < int(std::size(TabHelpContexts)))
        SetOwnerHelpContext(TabHelpContexts[index]);
}

void TfrmMaterialProp::pgcPvChange()
{
    SetOwnerHelpContext(pgcPv->currentIndex() == 0 ? TabHelpContexts[mtPowerLoss] : SteinmetzHelpContext);
}

TCvnChart* TfrmMaterialProp::ActiveChart() const
{
    QWidget* page = pgMain->currentWidget();
    if (!page)
        return nullptr;
    if (page->objectName() == QLatin1String("tsPvvsFBT"))
        return pgcPv->currentIndex() == 0 ? PvChart : nullptr;
    return page->findChild<TCvnChart*>(QString(), Qt::FindDirectChildrenOnly);
}

void TfrmMaterialProp::tsHysteresisShow()
{
    if (SelectedMaterialId() >= 0)
        DrawHysteresis();
}

// The µi and complex tabs start with an empty chart. Their lists offer every valid material, so the tab
// change that follows keeps the selection and draws it; drawing here as well would only repeat the
// no-data warning of a material without curves.
void TfrmMaterialProp::tsuiTShow()
{
    if (SelectedMaterialId() < 0)
        return;
    ClearSeries(UiTChart);
}

void TfrmMaterialProp::tsCmplPermShow()
{
    if (SelectedMaterialId() < 0)
        return;
    ClearSeries(CmplChart);
}
