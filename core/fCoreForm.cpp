#include "core/fCoreForm.h"
#include "forms/LiveResults.h"
#include "compute/CvnError.h"
#include "compute/NumberText.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "core/CoreSelection.h"
#include "core/UserCoreModel.h"
#include "core/tsAlValue.h"
#include "core/tsDCBias.h"
#include "core/tsDataOverview.h"
#include "core/tsHarmDist.h"
#include "core/tsImpedance.h"
#include "core/tsPtrans.h"
#include "core/tsSinPv.h"
#include "core/tsUeT.h"
#include "core/tsWireCalc.h"
#include "core/tsChokeAdvisor.h"
#include "data/UserCores.h"
#include "core/CoreDesignOpening.h"
#include "data/uDataModule.h"
#include "design/WireDesign.h"
#include "forms/EnterKey.h"
#include "forms/FormUtils.h"
#include "forms/MessageDialogs.h"
#include "forms/NameSearch.h"
#include "forms/RadioGroup.h"
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QListView>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr int WarningFlags = 0x30;
const QString WarningCaption = QStringLiteral("Warning");

TDm& DataModule()
{
    TDm* dm = Dm();
    if (!dm)
        throw ECvnError(QStringLiteral("No material data available!"));
    return *dm;
}

// A value of a catalogue row as a number; 0 without a row or a value.
template <typename TRow> double RowValue(const TRow* row, TCatalogueValue TRow::*field)
{
    return row ? Value(row->*field) : 0.0;
}

} // namespace

TfrmCore* TfrmCore::CreateAsSubform(QWidget* owner, QWidget* panel, bool buildHiddenTabsLater)
{
    return CreateSubform<TfrmCore>(owner, panel, buildHiddenTabsLater);
}

TfrmCore::TfrmCore(QWidget* owner, bool buildHiddenTabsLater) : TInjectedCvnForm(owner)
{
    setObjectName(QStringLiteral("frmCore"));
    setWindowTitle(QStringLiteral("Core and material selection"));
    FDm = &DataModule();

    FSelection = new TCoreSelection(*FDm, this);
    FResults = new TLiveResults(this);
    fdqryCoreHeadList = FSelection->HeadList();
    fdqryCoreList = FSelection->CalcList();
    fdqryMaterialList = FSelection->MaterialList();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("pnlSelection"));
    strip->setFrameShape(QFrame::StyledPanel);
    CreateSelectionStrip(strip);
    layout->addWidget(strip);
    pgMain = new QTabWidget(this);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    layout->addWidget(pgMain, 1);
    CreatePages();
    if (!buildHiddenTabsLater)
        for (int tab = 0; tab < pgMain->count(); ++tab)
            BuildTab(tab);

    connect(dblkcbbCore, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && FSelection->ChooseCore(dblkcbbCore->itemData(index).toLongLong(), ThermalRows()))
            dblkcbbCoreClick();
    });
    connect(dblkcbbMaterial, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && FSelection->ChooseMaterial(dblkcbbMaterial->itemData(index).toLongLong()))
            dblkcbbMaterialClick();
    });
    // A box changed by the user (mouse or keyboard) narrows the calculation row; the boxes set by the program
    // (signals blocked) only show the variant in force.
    connect(cbLowProfile, &TQelCheckBox::OnCheckChange, this, &TfrmCore::cbLowProfileClick);
    connect(cbWithHole, &TQelCheckBox::OnCheckChange, this, &TfrmCore::cbWithHoleClick);
    // A click on the temperature already chosen changes nothing.
    connect(rgTemperature, &TRadioGroup::ItemChosen, this, &TfrmCore::rgTemperatureClick);
    connect(nmbrbxTurns, &QSpinBox::valueChanged, this, &TfrmCore::nmbrbxTurnsChange);
    connect(fdqryCoreHeadList, &TCatalogueListModel::DataChange, this, &TfrmCore::dsCoreHeadListDataChange);
    connect(fdqryMaterialList, &TCatalogueListModel::DataChange, this, &TfrmCore::dsMaterialListDataChange);
    connect(fdqryCoreList, &TCatalogueListModel::DataChange, this, &TfrmCore::dsCoreListDataChange);
    connect(pgMain, &QTabWidget::currentChanged, this, &TfrmCore::TabChangeRequested);
}

TfrmCore::~TfrmCore() = default;

void TfrmCore::CreateSelectionStrip(QWidget* strip)
{
    auto* grid = new QGridLayout(strip);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);

    lblCore = new QLabel(QStringLiteral("Core"), strip);
    lblCore->setObjectName(QStringLiteral("lblCore"));
    dblkcbbCore = new QComboBox(strip);
    dblkcbbCore->setObjectName(QStringLiteral("dblkcbbCore"));
    dblkcbbCore->setMinimumWidth(180);
    dblkcbbCore->setMaxVisibleItems(25);
    dblkcbbCore->setModel(fdqryCoreHeadList);
    // Sized for the longest name the catalogue allows, not by measuring thousands of items.
    dblkcbbCore->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dblkcbbCore->setMinimumContentsLength(CoreNameLength);
    if (auto* view = qobject_cast<QListView*>(dblkcbbCore->view()))
        view->setUniformItemSizes(true);
    // Typing finds a core: "E42" drops down E 42/21/15 and its kin; choosing one is a choice of the list.
    AttachNameSearch(dblkcbbCore, [this](int row) { ChooseCore(fdqryCoreHeadList->RowId(row)); });
    lblCore->setBuddy(dblkcbbCore);
    cbLowProfile = new TQelCheckBox(strip);
    cbLowProfile->setObjectName(QStringLiteral("cbLowProfile"));
    cbLowProfile->SetCaption(QStringLiteral("Low profile"));
    cbLowProfile->setMinimumWidth(110);
    cbWithHole = new TQelCheckBox(strip);
    cbWithHole->setObjectName(QStringLiteral("cbWithHole"));
    cbWithHole->SetCaption(QStringLiteral("With hole"));
    cbWithHole->setMinimumWidth(110);
    lblMaterial = new QLabel(QStringLiteral("Material"), strip);
    lblMaterial->setObjectName(QStringLiteral("lblMaterial"));
    dblkcbbMaterial = new QComboBox(strip);
    dblkcbbMaterial->setObjectName(QStringLiteral("dblkcbbMaterial"));
    dblkcbbMaterial->setMinimumWidth(140);
    dblkcbbMaterial->setMaxVisibleItems(25);
    dblkcbbMaterial->setModel(fdqryMaterialList);
    dblkcbbMaterial->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dblkcbbMaterial->setMinimumContentsLength(12);
    lblMaterial->setBuddy(dblkcbbMaterial);

    grid->addWidget(lblCore, 0, 0);
    grid->addWidget(dblkcbbCore, 1, 0);
    grid->addWidget(cbLowProfile, 0, 1);
    grid->addWidget(cbWithHole, 1, 1);
    grid->addWidget(lblMaterial, 0, 2);
    grid->addWidget(dblkcbbMaterial, 1, 2);

    // The temperature group and, on the impedance tab, the turns box with its note share one place; it is laid
    // out by hand: the turns box at the group's left edge, the note 10 pixels right of the box.
    FOptionPanel = new QWidget(strip);
    FOptionPanel->setObjectName(QStringLiteral("pnlOptions"));
    rgTemperature = new TRadioGroup(QString(), FOptionPanel);
    rgTemperature->setObjectName(QStringLiteral("rgTemperature"));
    rgTemperature->setProperty("tag", 1); // a plain frame, not a captioned section
    rgTemperature->SetColumns(2);
    rgTemperature->AddItem(QStringLiteral("T=25°C"), 25);
    rgTemperature->AddItem(QStringLiteral("T=100°C"), 100);
    rgTemperature->SetItemIndex(0);
    lblTurns = new QLabel(QStringLiteral("N [-]"), FOptionPanel);
    lblTurns->setObjectName(QStringLiteral("lblTurns"));
    nmbrbxTurns = new QSpinBox(FOptionPanel);
    nmbrbxTurns->setObjectName(QStringLiteral("nmbrbxTurns"));
    nmbrbxTurns->setRange(1, 100000);
    nmbrbxTurns->setValue(1);
    // A number typed digit by digit counts once it is complete (Enter or leaving the box), not per digit.
    nmbrbxTurns->setKeyboardTracking(false);
    lblTurns->setBuddy(nmbrbxTurns);
    lblZDesc = new QLabel(QStringLiteral("For number of turns higher than 1, the impedance curve may\n"
                                         "shift to lower frequencies due to the capacitive effect of the turns."),
                          FOptionPanel);
    lblZDesc->setObjectName(QStringLiteral("lblZDesc"));

    const QSize groupSize = rgTemperature->sizeHint().expandedTo(QSize(200, 0));
    rgTemperature->setGeometry(0, 0, groupSize.width(), groupSize.height());
    const int labelHeight = lblTurns->sizeHint().height();
    const int turnsWidth = 90;
    lblTurns->setGeometry(0, 0, turnsWidth, labelHeight);
    nmbrbxTurns->setGeometry(0, labelHeight + 2, turnsWidth, nmbrbxTurns->sizeHint().height());
    const QSize noteSize = lblZDesc->sizeHint();
    const int noteLeft = rgTemperature->x() + nmbrbxTurns->width() + 10;
    lblZDesc->setGeometry(noteLeft, nmbrbxTurns->y() + (nmbrbxTurns->height() - noteSize.height()) / 2,
                          noteSize.width(), noteSize.height());
    const int panelHeight = std::max({groupSize.height(), nmbrbxTurns->geometry().bottom() + 1,
                                      lblZDesc->geometry().bottom() + 1});
    FOptionPanel->setFixedSize(std::max(groupSize.width(), lblZDesc->geometry().right() + 1), panelHeight);
    lblTurns->hide();
    nmbrbxTurns->hide();
    lblZDesc->hide();

    grid->addWidget(FOptionPanel, 0, 3, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnStretch(4, 1);
    // The selectors a tab hides keep their place: the strip is as high on every tab and the controls stay where
    // they are, so a change of tab lays out neither the strip nor the tab pages below it (a page resized
    // redraws every chart on it).
    for (QWidget* selector : std::initializer_list<QWidget*>{lblCore, dblkcbbCore, cbLowProfile, cbWithHole,
                                                             lblMaterial, dblkcbbMaterial}) {
        QSizePolicy policy = selector->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        selector->setSizePolicy(policy);
    }

    lblSelectionNote = new QLabel(strip);
    lblSelectionNote->setObjectName(QStringLiteral("lblSelectionNote"));
    lblSelectionNote->setWordWrap(true);
    QFont italic = lblSelectionNote->font();
    italic.setItalic(true);
    lblSelectionNote->setFont(italic);
    lblSelectionNote->hide();
    grid->addWidget(lblSelectionNote, 2, 0, 1, 5);
}

template <typename TTab>
TTab* TfrmCore::AddTab(TTab*& tab, QWidget*& page, const char* name, const QString& caption)
{
    page = new QWidget(pgMain);
    page->setObjectName(QString::fromLatin1(name));
    pgMain->addTab(page, caption);
    tab = new TTab(*this, page);
    FTabs << tab;
    FTabBuilt << false;
    return tab;
}

void TfrmCore::CreatePages()
{
    const QSignalBlocker blocker(pgMain);
    AddTab(FDataOverview, tsDataOverview, "tsDataOverview", QStringLiteral("Input data used for calculations"));
    AddTab(FAlValue, tsAlValue, "tsAlValue", QStringLiteral("Al value"));
    AddTab(FUeT, tsUeT, "tsUeT", QStringLiteral("µe vs. T"));
    AddTab(FPtrans, tsPTrans, "tsPTrans", QStringLiteral("Ptrans"));
    AddTab(FDCBias, tsBias, "tsBias", QStringLiteral("DC-BIAS"));
    AddTab(FHarmDist, tsHarmDist, "tsHarmDist", QStringLiteral("Harm. distortion"));
    AddTab(FWireCalc, tsWireCalc, "tsWireCalc", QStringLiteral("Wire calculation"));
    AddTab(FSinPv, tsNonsinus, "tsNonsinus", QStringLiteral("Non-sinusoidal core loss density"));
    AddTab(FImpedance, tsImpedance, "tsImpedance", QStringLiteral("Impedance Z"));
    AddTab(FChokeAdvisor, tsChokeAdvisor, "tsChokeAdvisor", QStringLiteral("Choke advisor"));
    BuildTab(ctDataOverview);
}

TCoreTab* TfrmCore::Tab(int index) const { return index >= 0 && index < FTabs.size() ? FTabs[index] : nullptr; }

QList<TCoreTab*> TfrmCore::BuiltTabs() const
{
    QList<TCoreTab*> built;
    for (int i = 0; i < FTabs.size(); ++i)
        if (FTabBuilt[i])
            built << FTabs[i];
    return built;
}

void TfrmCore::BuildTab(int index)
{
    if (FTabBuilt[index])
        return;
    FTabBuilt[index] = true;
    FTabs[index]->Build();
    if (FListsOpen)
        FTabs[index]->Init();
}

bool TfrmCore::AllTabsBuilt() const
{
    return !FTabBuilt.contains(false) && FFinishStepsLeft == 0;
}

void TfrmCore::BuildHiddenTabs()
{
    while (!AllTabsBuilt())
        BuildNextHiddenTab();
}

void TfrmCore::BuildNextHiddenTab()
{
    // After the last tab, one step per call: every tab's edits count as changes, then every tab shows the
    // present core, material and core row (each a few milliseconds on a large catalogue).
    if (FFinishStepsLeft > 0) {
        switch (FFinishStepsLeft--) {
        case 4:
            HookChangeEvents();
            break;
        case 3:
            emit fdqryCoreHeadList->DataChange();
            break;
        case 2:
            emit fdqryMaterialList->DataChange();
            break;
        default:
            emit fdqryCoreList->DataChange();
            break;
        }
        return;
    }
    const int tab = FTabBuilt.indexOf(false);
    if (tab < 0)
        return;
    BuildTab(tab);
    if (!FListsOpen)
        return; // the form's start sets up every tab built by then
    QWidget* page = pgMain->widget(tab);
    PrepareCharts(page);
    ApplyGroupBoxFonts(page);
    if (!FTabBuilt.contains(false))
        FFinishStepsLeft = 4;
}

void TfrmCore::Loaded()
{
    TInjectedCvnForm::Loaded();
    FormCreate();
}

void TfrmCore::FormCreate()
{
    // 1. The lists, from the catalogue's rows read once, with the calculation row of the first core.
    FSelection->FilterCores(FSelection->CoreFilter(), ThermalRows());
    FSelection->FilterMaterials(FSelection->MaterialFilter());
    // 2. First tab, with its filters and help topic.
    {
        const QSignalBlocker blocker(pgMain);
        pgMain->setCurrentIndex(ctDataOverview);
    }
    pgMainChange();
    pgMain->update();
    // 3. - 8. The temperature choice; the µe(T) chart's title, lists and start values of the tabs built.
    FillTemperatureRadioGroup(rgTemperature);
    FSelection->ChooseTemperature(GetRadioGroupItemValue(rgTemperature));
    FListsOpen = true;
    for (TCoreTab* tab : BuiltTabs())
        tab->Init();
    // 9. Variant boxes of the chosen core.
    UpdateCoreVariantOptions();
    // 10. User cores.
    FDataOverview->ReadUserCores(false);
}

void TfrmCore::TabChangeRequested()
{
    BuildHiddenTabs();
    // The handler runs after the event that changed the tab; when the program changed the tab and called
    // pgMainChange itself, it has nothing left to do.
    FTabChangePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FTabChangePending)
                pgMainChange();
        },
        Qt::QueuedConnection);
}

void TfrmCore::pgMainChange()
{
    FTabChangePending = false;
    SetControlsVisibility();
    SetHelpContext();
}

int TfrmCore::HelpContextOfTab(int index) const
{
    const TCoreTab* tab = Tab(index);
    return tab ? tab->HelpTopic() : -1;
}

void TfrmCore::SetHelpContext()
{
    const int topic = HelpContextOfTab(pgMain->currentIndex());
    if (topic >= 0)
        SetOwnerHelpContext(topic);
}

TCvnChart* TfrmCore::ActiveChart() const
{
    const int index = pgMain->currentIndex();
    return index >= 0 && index < FTabs.size() && FTabBuilt[index] ? FTabs[index]->ActiveChart() : nullptr;
}

void TfrmCore::SetControlsVisibility()
{
    TBusyCursor busy;
    try {
        const qint64 coreId = fdqryCoreHeadList->CurrentId();
        const int index = pgMain->currentIndex();
        TCoreTab* tab = index >= 0 && index < FTabs.size() && FTabBuilt[index] ? FTabs[index] : nullptr;
        const TStripSetup strip = tab ? tab->Strip() : TStripSetup{};

        lblCore->setVisible(strip.coreSelector);
        dblkcbbCore->setVisible(strip.coreSelector);
        cbLowProfile->setVisible(strip.coreSelector);
        cbWithHole->setVisible(strip.coreSelector);
        lblMaterial->setVisible(strip.materialSelector);
        dblkcbbMaterial->setVisible(strip.materialSelector);
        rgTemperature->setVisible(strip.temperature);
        lblTurns->setVisible(strip.turns);
        nmbrbxTurns->setVisible(strip.turns);
        lblZDesc->setVisible(strip.turns);

        if (tab)
            tab->Entering();
        // The filters show the user's core and material where they admit them, otherwise the first one listed;
        // the calculation row follows the core shown, so that what the drop-down list shows is what is computed.
        if (strip.cores)
            SetCoreHeadFilter(*strip.cores);
        if (strip.materials)
            SetMaterialFilter(*strip.materials);
        if (strip.reapplyVariant && fdqryCoreHeadList->CurrentId() == coreId)
            ApplyCoreVariantFilter();
        if (tab)
            tab->Entered();
        RestoreSelection();
    } catch (const std::exception&) {
        throw ECvnError(QStringLiteral("Invalid operation!"));
    }
}

void TfrmCore::SetCoreHeadFilter(TCoreListKind kind)
{
    FSelection->FilterCores(kind, ThermalRows());
    RestoreSelection();
}

void TfrmCore::SetMaterialFilter(TMaterialListKind kind)
{
    FSelection->FilterMaterials(kind);
    RestoreSelection();
}

TCoreListKind TfrmCore::CoreHeadFilter() const { return FSelection->CoreFilter(); }

TMaterialListKind TfrmCore::MaterialFilter() const { return FSelection->MaterialFilter(); }

bool TfrmCore::ThermalRows() const { return pgMain->currentIndex() == ctPtrans; }

void TfrmCore::RestoreSelection()
{
    {
        const QSignalBlocker blocker(dblkcbbCore);
        dblkcbbCore->setCurrentIndex(fdqryCoreHeadList->CurrentRow());
    }
    {
        const QSignalBlocker blocker(dblkcbbMaterial);
        dblkcbbMaterial->setCurrentIndex(fdqryMaterialList->CurrentRow());
    }
    UpdateCoreVariantOptions();
    UpdateSelectionNote();
}

bool TfrmCore::ChooseCore(qint64 coreId)
{
    const int index = fdqryCoreHeadList->RowOf(coreId);
    if (index < 0)
        return false;
    dblkcbbCore->setCurrentIndex(index);
    emit dblkcbbCore->activated(index);
    return true;
}

bool TfrmCore::ChooseMaterial(qint64 materialId)
{
    const int index = fdqryMaterialList->RowOf(materialId);
    if (index < 0)
        return false;
    dblkcbbMaterial->setCurrentIndex(index);
    emit dblkcbbMaterial->activated(index);
    return true;
}

void TfrmCore::UpdateCoreVariantOptions()
{
    // A box is enabled when some row of the core's name has the feature, and shows the variant in force.
    const TCoreVariantOptions options = FSelection->VariantOptions();
    const QSignalBlocker lowBlocker(cbLowProfile);
    const QSignalBlocker holeBlocker(cbWithHole);
    cbLowProfile->setEnabled(options.lowProfileOffered);
    cbLowProfile->SetChecked(FSelection->LowProfile());
    cbWithHole->setEnabled(options.withHoleOffered);
    cbWithHole->SetChecked(FSelection->WithHole());
}

void TfrmCore::ApplyCoreVariantFilter() { FSelection->ApplyVariant(ThermalRows()); }

void TfrmCore::UserCoresChanged()
{
    // The core lists read again with their filters; a new user core shows at once where the filter admits it,
    // and a chosen core that was renamed or deleted takes the calculation row of the core now shown.
    FSelection->ReloadCores(ThermalRows());
    RestoreSelection();
}

void TfrmCore::RecalculateActivePage()
{
    if (FRecalculationHeld > 0)
        return;
    if (TCoreTab* tab = Tab(pgMain->currentIndex()); tab && FTabBuilt[pgMain->currentIndex()])
        tab->Recalculate();
}

void TfrmCore::CoreChanged()
{
    UpdateCoreVariantOptions();
    RecalculateActivePage();
}

void TfrmCore::dblkcbbCoreClick()
{
    UpdateSelectionNote();
    CoreChanged();
}

void TfrmCore::dblkcbbMaterialClick()
{
    UpdateSelectionNote();
    RecalculateActivePage();
}

namespace {
QString CoreKindText(TCoreListKind kind)
{
    switch (kind) {
    case TCoreListKind::clRing: return QStringLiteral("ring cores");
    case TCoreListKind::clWithThermalResistance: return QStringLiteral("cores with a thermal resistance");
    default: return QStringLiteral("these cores");
    }
}

QString MaterialKindText(TMaterialListKind kind)
{
    switch (kind) {
    case TMaterialListKind::mlWithTemperatureRise: return QStringLiteral("materials with a temperature rise");
    case TMaterialListKind::mlWithAmplitudePermeability: return QString::fromUtf8("materials with µa data");
    case TMaterialListKind::mlNonSinusoidal: return QStringLiteral("its five materials");
    default: return QStringLiteral("these materials");
    }
}
} // namespace

void TfrmCore::UpdateSelectionNote()
{
    // A tab whose list lacks the user's choice shows its first entry instead; the strip says so, so that no one
    // takes the stand-in for the core or material chosen. The other tabs keep the choice.
    QStringList notes;
    const QString tab = pgMain->tabText(pgMain->currentIndex());
    const TCoreListEntry* head = fdqryCoreHeadList->Current();
    const qint64 chosenCore = FSelection->ChosenCoreId();
    if (dblkcbbCore->isVisibleTo(this) && head && chosenCore != 0 && head->id != chosenCore) {
        QString chosenName;
        for (const TCoreListEntry& core : *FDm->CoreList())
            if (core.id == chosenCore) {
                chosenName = core.name.toString();
                break;
            }
        if (!chosenName.isEmpty())
            notes << QStringLiteral("%1 computes %2 only: %3 stands in for %4, which the other tabs keep.")
                         .arg(tab, CoreKindText(FSelection->CoreFilter()), head->name.toString(), chosenName);
    }
    const TMaterialData* material = fdqryMaterialList->Current();
    const qint64 chosenMaterial = FSelection->ChosenMaterialId();
    if (dblkcbbMaterial->isVisibleTo(this) && material && chosenMaterial != 0 && material->id != chosenMaterial) {
        QString chosenName;
        for (const TMaterialData& m : *FDm->Materials())
            if (m.id == chosenMaterial) {
                chosenName = m.name;
                break;
            }
        if (!chosenName.isEmpty())
            notes << QStringLiteral("%1 computes %2 only: %3 stands in for %4, which the other tabs keep.")
                         .arg(tab, MaterialKindText(FSelection->MaterialFilter()), material->name, chosenName);
    }
    lblSelectionNote->setText(notes.join(' '));
    lblSelectionNote->setVisible(!notes.isEmpty());
}

void TfrmCore::cbLowProfileClick()
{
    FSelection->ChooseVariant(cbLowProfile->Checked(), cbWithHole->Checked(), ThermalRows());
}

void TfrmCore::cbWithHoleClick() { cbLowProfileClick(); }

void TfrmCore::dsCoreHeadListDataChange()
{
    for (TCoreTab* tab : BuiltTabs())
        tab->CoreHeadChanged();
}

void TfrmCore::dsMaterialListDataChange()
{
    for (TCoreTab* tab : BuiltTabs())
        tab->MaterialChanged();
    NoteSelectionChange();
}

void TfrmCore::NoteSelectionChange()
{
    const TCoreData* core = CalcCore();
    const qint64 coreId = core ? core->id : -1;
    const qint64 materialId = Material() ? MaterialId() : -1;
    if (coreId == FShownCoreId && materialId == FShownMaterialId)
        return;
    FShownCoreId = coreId;
    FShownMaterialId = materialId;
    for (TCoreTab* tab : BuiltTabs())
        tab->SelectionChanged();
}

void TfrmCore::dsCoreListDataChange()
{
    const TCoreData* core = CalcCore();
    const bool haveDimensions = core && core->ae && core->le;
    SetActionCategoryDisabled(findChildren<QAction*>(), QString::fromLatin1(CalculateCategory), !haveDimensions);
    NoteSelectionChange();
}

void TfrmCore::rgTemperatureClick()
{
    FSelection->ChooseTemperature(GetRadioGroupItemValue(rgTemperature));
    if (FRecalculationHeld > 0)
        return; // the design being opened is calculated once at the end
    for (TCoreTab* tab : BuiltTabs())
        tab->TemperatureChanged();
}

void TfrmCore::nmbrbxTurnsChange()
{
    if (nmbrbxTurns->value() <= 0)
        return;
    for (TCoreTab* tab : BuiltTabs())
        tab->TurnsChanged();
}

void TfrmCore::ShowNoBobbinWarning()
{
    ShowMessageDialog(this, NoBobbinText(), WarningCaption, WarningFlags);
}

void TfrmCore::ShowInvalidCoreDataWarning()
{
    ShowMessageDialog(this, QStringLiteral("Invalid core input data!"), WarningCaption, WarningFlags);
}

void TfrmCore::ShowNoDataWarning()
{
    ShowMessageDialog(this, QStringLiteral("No data for this selection!"), WarningCaption, WarningFlags);
}

double TfrmCore::CoreAe() const { return RowValue(CalcCore(), &TCoreData::ae); }
double TfrmCore::CoreLe() const { return RowValue(CalcCore(), &TCoreData::le); }
double TfrmCore::CoreVe() const { return RowValue(CalcCore(), &TCoreData::ve); }
double TfrmCore::CoreAmin() const { return RowValue(CalcCore(), &TCoreData::amin); }
double TfrmCore::CoreAn() const { return RowValue(CalcCore(), &TCoreData::an); }
double TfrmCore::CoreLn() const { return RowValue(CalcCore(), &TCoreData::ln); }
double TfrmCore::CoreCoilHeight() const { return RowValue(CalcCore(), &TCoreData::coilHeight); }
double TfrmCore::CoreK1() const { return RowValue(CalcCore(), &TCoreData::k1); }
double TfrmCore::CoreK2() const { return RowValue(CalcCore(), &TCoreData::k2); }
TKFactorGapRange TfrmCore::CoreKFactorGaps() const { return KFactorGapRangeOf(CalcCore()); }
double TfrmCore::CoreCdf() const { return RowValue(CalcCore(), &TCoreData::cdf); }
QString TfrmCore::CoreName() const { return CalcCore() ? CalcCore()->name : QString(); }
const TCoreData* TfrmCore::HeadCore() const { return FSelection->HeadCore(); }
double TfrmCore::CoreRth() const { return RowValue(HeadCore(), &TCoreData::rth); }
qint64 TfrmCore::MaterialId() const { return Material() ? Material()->id : 0; }
QString TfrmCore::MaterialName() const { return Material() ? Material()->name : QString(); }
double TfrmCore::MaterialMui() const { return RowValue(Material(), &TMaterialData::mui); }
double TfrmCore::MaterialHalfRise() const { return RowValue(Material(), &TMaterialData::dt) / 2; }

double TfrmCore::MaterialBs(int temperature) const
{
    if (temperature == 25)
        return RowValue(Material(), &TMaterialData::bs25);
    if (temperature == 100)
        return RowValue(Material(), &TMaterialData::bs100);
    return 0.0;
}

QAction* TfrmCore::NewAction(const char* name, const QString& text, const QString& category, const QString& hint)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", category);
    action->setToolTip(hint.isEmpty() ? text : hint);
    action->setStatusTip(hint.isEmpty() ? text : hint);
    return action;
}

QPushButton* TfrmCore::NewActionButton(QAction* action, QWidget* parent, const char* name)
{
    auto* button = new QPushButton(action->text(), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(action->toolTip());
    button->setEnabled(action->isEnabled());
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button, [button, action] {
        button->setText(action->text());
        button->setToolTip(action->toolTip());
        button->setEnabled(action->isEnabled());
    });
    return button;
}

void TfrmCore::SetTabDefaultAction(QWidget* page, QAction* action, QPushButton* button)
{
    RunOnEnter(page, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    if (button)
        button->setDefault(true);
}

int TfrmCore::SelectedTemperature() const { return FSelection->Temperature(); }

void TfrmCore::OpenDesign(const TDesignDocument& design)
{
    if (FDesignOpener) {
        FDesignOpener(design);
        return;
    }
    if (const QStringList missing = OpenDesignOnCorePage(*this, design); !missing.isEmpty())
        ShowMessageDialog(this,
                          QStringLiteral("Not restored (no longer in the catalogue or the program): %1. The rest of "
                                         "the design is restored.")
                              .arg(missing.join(QStringLiteral("; "))),
                          QStringLiteral("Open design"), MB_OK | MB_ICONWARNING);
}
