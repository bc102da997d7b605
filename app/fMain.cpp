#include "app/fMain.h"
#include "BuildSettings.h"
#include "app/AppIcons.h"
#include "app/ChartOutput.h"
#include "app/HelpViewer.h"
#include "app/NavButton.h"
#include "app/Startup.h"
#include "app/uAbout.h"
#include "app/uLicence.h"
#include "compute/CvnConstants.h"
#include "compute/PlatformSeams.h"
#include "controls/CvnChart.h"
#include "controls/VersionText.h"
#include "core/CoreSelection.h"
#include "core/fCoreForm.h"
#include "data/uDataModule.h"
#include "forms/FieldTips.h"
#include "forms/FormUtils.h"
#include "compute/CvnError.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include "forms/SessionInputs.h"
#include "forms/uApplicationStyle.h"
#include "material/fMaterialProperties.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The title strip's bar of small buttons draws no panel or frame of its own: the strip's colour shows through.
// (A style sheet would do the same at the price of the style-sheet machinery, about 0.4 MB, for one rule.)
class TBareToolBar : public QToolBar
{
public:
    using QToolBar::QToolBar;

protected:
    void paintEvent(QPaintEvent*) override {}
};

struct TActionDef {
    const char* name;
    const char* caption;
    const char* category;
    const char* shortcut;
    TAppIcon icon;
};

// The window's actions; the order is that of the side bar, the chart tool bar and the title strip.
const TActionDef ActionTable[] = {
    {"acMatSpec", "Material specifications", "Material properties", "", TAppIcon::aiSpecification},
    {"acHysteresis", "Hysteresis", "Material properties", "Ctrl+H", TAppIcon::aiHysteresis},
    {"acInitPerm", "µi vs. T", "Material properties", "Ctrl+T", TAppIcon::aiCurve},
    {"avPv", "Pv vs. f,B,T", "Material properties", "Ctrl+W", TAppIcon::aiLoss},
    {"acAmplPerm", "µa vs. B", "Material properties", "Ctrl+B", TAppIcon::aiPeak},
    {"acComplexPerm", "µ' - µ'' vs. f", "Material properties", "Ctrl+F", TAppIcon::aiComplex},
    {"acWaveLoss", "Loss of a wave form", "Material properties", "", TAppIcon::aiSquareWave},
    {"acCoreDataOverview", "Data overview", "Core calculation", "", TAppIcon::aiTable},
    {"acAlValue", "Al value", "Core calculation", "", TAppIcon::aiCore},
    {"acuevsT", "µe vs. T", "Core calculation", "Ctrl+M", TAppIcon::aiGappedCurve},
    {"acPTrans", "P Trans.", "Core calculation", "Ctrl+L", TAppIcon::aiTransformer},
    {"acDCBias", "DC-bias", "Core calculation", "", TAppIcon::aiBias},
    {"acHarmDist", "Harmonic distortion", "Core calculation", "", TAppIcon::aiHarmonic},
    {"acWireCalc", "Wire calculation", "Core calculation", "", TAppIcon::aiWire},
    {"acCoreLossDensity", "Non-sinusoidal core loss density", "Core calculation", "", TAppIcon::aiSquareWave},
    {"acZ", "Impedance Z", "Core calculation", "", TAppIcon::aiImpedance},
    {"acChokeAdvisor", "Choke advisor", "Core calculation", "", TAppIcon::aiAdvisor},
    {"acPrintChart", "Print chart", "Chart", "Ctrl+P", TAppIcon::aiPrint},
    {"acClearChart", "Clear chart", "Chart", "", TAppIcon::aiClear},
    {"acCopyChart", "Copy chart into clipboard", "Chart", "", TAppIcon::aiCopy},
    {"acChartProperties", "Chart settings", "Chart", "", TAppIcon::aiSettings},
    {"acExportToXls", "Export chart's data to Excel (*.xls)", "Chart", "", TAppIcon::aiExport},
    {"acExportToTxt", "Export chart's data to text file", "Chart", "", TAppIcon::aiExport},
    {"acExportToHTML", "Export chart's data to HTML file", "Chart", "", TAppIcon::aiExport},
    {"acExportToXML", "Export chart's data to XML file", "Chart", "", TAppIcon::aiExport},
    {"acExportToXlsx", "Export chart's data to Excel (*.xlsx)", "Chart", "", TAppIcon::aiExport},
    {"acExportToOds", "Export chart's data to ods file", "Chart", "", TAppIcon::aiExport},
    {"acCheckForUpdates", "Check for updates", "Settings", "", TAppIcon::aiUpdate},
    {"acOnlineVersion", "Launch the online version", "Settings", "", TAppIcon::aiGlobe},
    {"acHelp", "Help", "Help", "", TAppIcon::aiHelp},
    {"acDocumentation", "Documentation", "Help", "", TAppIcon::aiBook},
    {"acLicence", "Licence", "Help", "", TAppIcon::aiLicence},
    {"acAbout", "About CVN", "Help", "", TAppIcon::aiAbout},
    // Beyond the data exports: the chart as a picture.
    {"acSaveChartPng", "Save chart as PNG picture", "Chart", "", TAppIcon::aiExport},
    {"acSaveChartPdf", "Save chart as PDF document", "Chart", "", TAppIcon::aiExport},
};

const char* const MaterialNav[] = {"acMatSpec",  "acHysteresis",  "acInitPerm", "avPv",
                                   "acAmplPerm", "acComplexPerm", "acWaveLoss"};
const char* const CoreNav[] = {"acCoreDataOverview", "acAlValue", "acuevsT", "acPTrans", "acDCBias",
                               "acHarmDist", "acWireCalc", "acCoreLossDensity", "acZ", "acChokeAdvisor"};

constexpr int MainHelpContext = 3;
} // namespace

TfrmMain::TfrmMain(const QString& programFolder, QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmMain");
    setWindowTitle("Voltrane Electronics: Ferrite Corvana");
    setProperty("helpContext", MainHelpContext);
    FDestinationFolderStr = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    FDestinationFolderStr = QDir::cleanPath(FDestinationFolderStr) + QDir::separator();

    CreateActions();
    CreateTitleStrip();
    CreateChartToolBar();
    CreatePages();
    CreateStatusBar();
    FormCreate();

    resize(1264, 808);
    setMinimumSize(1180, 816 - 31); // the system title bar is not part of our client area
}

TfrmMain::~TfrmMain()
{
    if (FAwaitingSessionRestore)
        qApp->removeEventFilter(this);
}

void TfrmMain::FormCreate()
{
    FPathToIniFile = FDestinationFolderStr + "application.ini";
    setWindowTitle(windowTitle() + " ver."
                   + GetProgramVersionText("%d.%d.%d."));
    // Help is compiled Qt Help; without it the Help button stays disabled for the whole session.
    if (!QFileInfo::exists(FDestinationFolderStr + "CVN_EN.qch"))
        Action("acHelp")->setEnabled(false);
    FPathToManualPdfStr = FDestinationFolderStr + "Manual.pdf";
    if (FimgCompanyLogo)
        FimgCompanyLogo->setToolTip("Double click - " + Action("acOnlineVersion")->text());
    FCvnApplicationStyle = std::make_unique<TCvnApplicationStyle>(FPathToIniFile);
    FCvnApplicationStyle->ShowApplicationStylesInComboBox(FcbStyle);
    connect(FcbStyle, &QComboBox::currentIndexChanged, this, &TfrmMain::cbStyleChange);
}

void TfrmMain::FormClose()
{
    SaveSession();
    FCvnApplicationStyle.reset();
}

namespace {
constexpr const char* SessionSection = "SESSION";
constexpr const char* CoreInputsSection = "CORE_INPUTS";
constexpr const char* MaterialInputsSection = "MATERIAL_INPUTS";

QList<QWidget*> TabPages(QTabWidget* tabs)
{
    QList<QWidget*> pages;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        pages << tabs->widget(i);
    return pages;
}
} // namespace

void TfrmMain::SaveSession()
{
    // Only a session whose pages were all built has everything to keep.
    if (!FfrmCore || !FfrmCore->AllTabsBuilt() || !FfrmMaterialProp || FPathToIniFile.isEmpty())
        return;
    QSettings ini(FPathToIniFile, QSettings::IniFormat);
    ini.beginGroup(SessionSection);
    ini.setValue("PAGE", FPages->currentIndex());
    ini.setValue("CORE_TAB", FfrmCore->pgMain->currentIndex());
    ini.setValue("MATERIAL_TAB", FfrmMaterialProp->pgMain->currentIndex());
    const TCoreSelection* selection = FfrmCore->Selection();
    ini.setValue("CORE", selection->ChosenCoreId());
    ini.setValue("LOW_PROFILE", selection->LowProfile());
    ini.setValue("WITH_HOLE", selection->WithHole());
    ini.setValue("CORE_MATERIAL", selection->ChosenMaterialId());
    ini.setValue("TEMPERATURE", selection->Temperature());
    const QString material = FfrmMaterialProp->SelectedMaterialName();
    ini.setValue("MATERIAL", material.isEmpty() ? FfrmMaterialProp->LastMaterial() : material);
    ini.endGroup();
    SaveTypedInputs(ini, CoreInputsSection, TabPages(FfrmCore->pgMain));
    SaveTypedInputs(ini, MaterialInputsSection, TabPages(FfrmMaterialProp->pgMain));
}

void TfrmMain::RestoreSession()
{
    if (FAwaitingSessionRestore) {
        FAwaitingSessionRestore = false;
        qApp->removeEventFilter(this);
    }
    TfrmMaterialProp* materialForm = MaterialForm();
    if (!FfrmCore || !materialForm || FPathToIniFile.isEmpty())
        return;
    QSettings ini(FPathToIniFile, QSettings::IniFormat);
    // The session comes back a moment after the first frame, once the hidden parts are built: a user who has
    // already clicked or typed in the window keeps what that did, and the session kept is not brought back.
    const bool kept = !FUserActedBeforeRestore && ini.childGroups().contains(SessionSection);
    ini.beginGroup(SessionSection);
    // A core or material that is gone leaves the first one listed, without a word.
    if (kept && FfrmCore->ChooseCore(ini.value("CORE").toLongLong())) {
        const bool lowProfile = ini.value("LOW_PROFILE").toBool(), withHole = ini.value("WITH_HOLE").toBool();
        TCoreSelection* selection = FfrmCore->Selection();
        if (lowProfile != selection->LowProfile() || withHole != selection->WithHole()) {
            selection->ChooseVariant(lowProfile, withHole, false);
            FfrmCore->RestoreSelection();
        }
    }
    if (kept)
        FfrmCore->ChooseMaterial(ini.value("CORE_MATERIAL").toLongLong());
    const int temperature = ini.value("TEMPERATURE", -1).toInt();
    for (int i = 0; kept && i < FfrmCore->rgTemperature->Count(); ++i)
        if (FfrmCore->rgTemperature->ItemValue(i).toInt() == temperature) {
            FfrmCore->rgTemperature->SetItemIndex(i);
            FfrmCore->Selection()->ChooseTemperature(temperature);
        }
    // The material page starts with a material: the one kept, else the first of its list.
    if (!(kept && SelectComboText(materialForm->cbMaterial, ini.value("MATERIAL").toString())) &&
        materialForm->cbMaterial->currentIndex() < 0 && materialForm->cbMaterial->count() > 0)
        materialForm->cbMaterial->setCurrentIndex(0);
    if (materialForm->cbMaterial->currentIndex() >= 0)
        materialForm->cbMaterialChange();
    const int page = ini.value("PAGE", 1).toInt();
    const int coreTab = ini.value("CORE_TAB", 0).toInt();
    const int materialTab = ini.value("MATERIAL_TAB", 0).toInt();
    ini.endGroup();
    if (!kept)
        return;
    RestoreTypedInputs(ini, CoreInputsSection, TabPages(FfrmCore->pgMain));
    RestoreTypedInputs(ini, MaterialInputsSection, TabPages(materialForm->pgMain));
    if (page == 0 && materialTab >= 0 && materialTab < materialForm->pgMain->count())
        ShowMaterialTab(materialTab);
    else if (page == 1 && coreTab > 0 && coreTab < FfrmCore->pgMain->count())
        ShowCoreTab(coreTab);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void TfrmMain::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (!FFirstFramePainted) {
        FFirstFramePainted = true;
        // The children paint after the window itself; the signal follows once the whole frame is out.
        QMetaObject::invokeMethod(this, &TfrmMain::FirstFramePainted, Qt::QueuedConnection);
    }
}

QAction* TfrmMain::Action(const QString& name) const
{
    for (QAction* a : FActions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TfrmMain::CreateActions()
{
    for (const TActionDef& def : ActionTable) {
        // Every picture follows the look, the title strip's too: the strip wears the look's field colour, dark in
        // the dark looks, where steel blue lines would vanish.
        auto* a = new QAction(AppIcon(def.icon), QString::fromUtf8(def.caption), this);
        a->setObjectName(def.name);
        a->setProperty("category", QString::fromUtf8(def.category));
        // The hint equals the caption, except for the xlsx export, which has none.
        const QString hint = QString(def.name) == "acExportToXlsx" ? QString() : a->text();
        a->setToolTip(hint);
        a->setStatusTip(hint);
        if (*def.shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
            a->setShortcutContext(Qt::ApplicationShortcut);
        }
        addAction(a);
        FActions << a;
    }
    // The side bar's entries show which tab is on view (UpdateActiveNavigation).
    for (int i = 0; i < int(std::size(MaterialNav)); ++i) {
        Action(MaterialNav[i])->setCheckable(true);
        connect(Action(MaterialNav[i]), &QAction::triggered, this, [this, i] { ShowMaterialTab(i); });
    }
    for (int i = 0; i < int(std::size(CoreNav)); ++i) {
        Action(CoreNav[i])->setCheckable(true);
        connect(Action(CoreNav[i]), &QAction::triggered, this, [this, i] { ShowCoreTab(i); });
    }
    ConnectCommands();
}

void TfrmMain::ConnectCommands()
{
    auto on = [this](const char* name, auto handler) { connect(Action(name), &QAction::triggered, this, handler); };
    on("acPrintChart", [this] { PrintChart(this, GetActiveChart()); });
    on("acClearChart", [this] { ClearChart(GetActiveChart()); });
    on("acCopyChart", [this] { CopyChart(GetActiveChart()); });
    on("acChartProperties", [this] { EditChartSettings(this, GetActiveChart()); });
    const std::pair<const char*, TExportFormat> exports[] = {
        {"acExportToXls", TExportFormat::efXls},   {"acExportToTxt", TExportFormat::efText},
        {"acExportToHTML", TExportFormat::efHtml}, {"acExportToXML", TExportFormat::efXml},
        {"acExportToXlsx", TExportFormat::efXlsx}, {"acExportToOds", TExportFormat::efOds}};
    for (const auto& [name, format] : exports) {
        const TExportFormat f = format;
        on(name, [this, f] { ExportActiveChart(this, GetActiveChart(), f); });
    }
    on("acSaveChartPng", [this] { SaveChartPicture(this, GetActiveChart(), false); });
    on("acSaveChartPdf", [this] { SaveChartPicture(this, GetActiveChart(), true); });
    on("acCheckForUpdates", [] { OpenDownloadPage(); });
    on("acOnlineVersion", [] { OpenUrlOrDocument(QStringLiteral(CVN_ONLINE_URL)); });
    // The Help button opens the page of the tab on view (the overview before any tab was shown).
    on("acHelp", [this] { aplctnvntsAppEventsHelp(HelpContext()); });
    on("acDocumentation", [this] { acDocumentationExecute(); });
    // F1 asks for the topic of the focused control (or its nearest enclosing one that has a topic).
    auto* contextHelp = new QAction("Context help", this);
    contextHelp->setObjectName("acContextHelp");
    contextHelp->setShortcut(QKeySequence(Qt::Key_F1));
    contextHelp->setShortcutContext(Qt::ApplicationShortcut);
    connect(contextHelp, &QAction::triggered, this, [this] { aplctnvntsAppEventsHelp(FocusedHelpContext()); });
    addAction(contextHelp);
    on("acAbout", [this] {
        TAboutBox box(this);
        RunModal(box);
    });
    on("acLicence", [this] {
        TLicenceForm form(this);
        RunModal(form);
    });
}

void TfrmMain::CreateTitleStrip()
{
    auto* strip = new QWidget(this);
    strip->setObjectName("pnlTitleBar");
    strip->setFixedHeight(31);
    // The strip wears the look's field colour: white in the light looks, the dark field colour in the dark ones,
    // so that its pictures never sit in a box of another colour.
    strip->setBackgroundRole(QPalette::Base);
    strip->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(4, 0, 8, 0);
    layout->setSpacing(6);

    auto* bar = new TBareToolBar(strip);
    bar->setObjectName("tlbTitleBar");
    bar->setIconSize(QSize(20, 20));
    for (const char* name : {"acCheckForUpdates", "acOnlineVersion"})
        bar->addAction(Action(name));
    bar->addSeparator();
    for (const char* name : {"acHelp", "acDocumentation", "acLicence", "acAbout"})
        bar->addAction(Action(name));
    bar->addSeparator();
    layout->addWidget(bar);
    layout->addStretch(1);

    auto* label = new QLabel("Choose application theme", strip);
    label->setObjectName("lblChooseTheme");
    layout->addWidget(label);
    FcbStyle = new QComboBox(strip);
    FcbStyle->setObjectName("cbStyle");
    FcbStyle->setEditable(false);
    FcbStyle->setToolTip("Choose application theme");
    FcbStyle->setFixedWidth(172);
    layout->addWidget(FcbStyle);

    // The title strip keeps the native look whatever style the application wears.
    if (QStyle* native = TCvnApplicationStyle::NativeStyle()) {
        for (QWidget* w : strip->findChildren<QWidget*>())
            w->setStyle(native);
    }
    setMenuWidget(strip);
}

void TfrmMain::CreateChartToolBar()
{
    auto* bar = new QToolBar("Chart", this);
    bar->setObjectName("tlbChart");
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(28, 28));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const char* name : {"acPrintChart", "acClearChart", "acCopyChart", "acChartProperties"}) {
        auto* b = new QToolButton(bar);
        b->setDefaultAction(Action(name));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setFixedSize(194, 54);
        bar->addWidget(b);
    }
    auto* exportButton = new QToolButton(bar);
    exportButton->setObjectName("btnExport");
    exportButton->setDefaultAction(Action("acExportToXlsx"));
    exportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    exportButton->setPopupMode(QToolButton::MenuButtonPopup);
    exportButton->setFixedHeight(54);
    exportButton->setMinimumWidth(194 + 60);
    auto* menu = new QMenu(exportButton);
    menu->setObjectName("pmExport");
    for (const char* name : {"acExportToTxt", "acExportToHTML", "acExportToXML", "acExportToXls", "acExportToOds"})
        menu->addAction(Action(name));
    menu->addSeparator();
    menu->addAction(Action("acSaveChartPng"));
    menu->addAction(Action("acSaveChartPdf"));
    exportButton->setMenu(menu);
    bar->addWidget(exportButton);
    addToolBar(Qt::TopToolBarArea, bar);
}

void TfrmMain::CreateSideNavigation()
{
    FSideBar = new QWidget(this);
    FSideBar->setObjectName("svNavigation");
    FSideBar->setFixedWidth(200);
    FSideBar->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(FSideBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(FSideBar);
    header->setObjectName("pnlNavHeader");
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(6, 6, 6, 6);
    FimgCompanyLogo = new QLabel(header);
    FimgCompanyLogo->setObjectName("imgCompanyLogo");
    FimgCompanyLogo->setPixmap(AppIcon(TAppIcon::aiLogo).pixmap(36, 36));
    FimgCompanyLogo->installEventFilter(this);
    headerLayout->addWidget(FimgCompanyLogo);
    FSideTitle = new QLabel("CVN", header);
    FSideTitle->setObjectName("lblNavTitle");
    QFont titleFont("Segoe UI", 16, QFont::Bold);
    titleFont.setPixelSize(22);
    FSideTitle->setFont(titleFont);
    headerLayout->addWidget(FSideTitle, 1);
    FCollapseButton = new QToolButton(header);
    FCollapseButton->setObjectName("btnCollapseNavigation");
    FCollapseButton->setText("«");
    FCollapseButton->setToolTip("Collapse or expand the navigation bar");
    FCollapseButton->setAutoRaise(true);
    connect(FCollapseButton, &QToolButton::clicked, this,
            [this] { SetSideBarCollapsed(FSideBar->width() > 100); });
    headerLayout->addWidget(FCollapseButton);
    layout->addWidget(header);

    // The entries scroll when the window is too low for all of them, instead of being squeezed until their
    // captions are cut.
    auto* scroller = new QScrollArea(FSideBar);
    scroller->setObjectName("sbxNavigation");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->viewport()->setAutoFillBackground(false);
    auto* entries = new QWidget(scroller);
    entries->setObjectName("pnlNavEntries");
    entries->setAutoFillBackground(false);
    // Placed in the scroller while still empty: placing it filled lays out every entry at once, and again
    // when the window is shown at its real size.
    scroller->setWidget(entries);
    auto* sideLayout = layout;
    layout = new QVBoxLayout(entries);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QFont navFont("Segoe UI");
    navFont.setPixelSize(16);
    auto addGroup = [&](const QString& caption, const QString& name, const char* const* actions, int count) {
        auto* groupCaption = new QLabel(caption, entries);
        groupCaption->setObjectName(name);
        QFont captionFont = navFont;
        captionFont.setBold(true);
        groupCaption->setFont(captionFont);
        groupCaption->setContentsMargins(8, 6, 4, 2);
        layout->addWidget(groupCaption);
        FNavCaptions << groupCaption;
        for (int i = 0; i < count; ++i) {
            auto* b = new TNavButton(entries);
            b->setObjectName(QString("btn") + QString(actions[i]).mid(2));
            b->setDefaultAction(Action(actions[i]));
            b->setFont(navFont);
            b->setIconSize(QSize(22, 22));
            layout->addWidget(b);
            FNavButtons << b;
        }
    };
    addGroup("Material properties", "lblMaterialGroup", MaterialNav, int(std::size(MaterialNav)));
    addGroup("Core calculations", "lblCoreGroup", CoreNav, int(std::size(CoreNav)));
    layout->addStretch(1);
    sideLayout->addWidget(scroller, 1);
}

void TfrmMain::SetSideBarCollapsed(bool collapsed)
{
    // Collapsed, the bar shrinks to a strip of icons; the buttons keep their actions and tool tips.
    FSideBar->setFixedWidth(collapsed ? 48 : 200);
    FSideTitle->setVisible(!collapsed);
    for (QLabel* l : FNavCaptions)
        l->setVisible(!collapsed);
    for (QToolButton* b : FNavButtons)
        b->setToolButtonStyle(collapsed ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    FimgCompanyLogo->setVisible(!collapsed);
    FCollapseButton->setText(collapsed ? "»" : "«");
}

void TfrmMain::CreatePages()
{
    CreateSideNavigation();
    auto* central = new QWidget(this);
    central->setObjectName("pnlClient");
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FSideBar);

    FPages = new QStackedWidget(central);
    FPages->setObjectName("pgcPages");
    auto makePage = [&](const QString& pageName, const QString& panelName, const QString& title) {
        auto* page = new QWidget(FPages);
        page->setObjectName(pageName);
        page->setWindowTitle(title);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new QWidget(page);
        panel->setObjectName(panelName);
        pageLayout->addWidget(panel);
        FPages->addWidget(page);
        return panel;
    };
    FpnlMaterial = makePage("tsMaterialProperties", "pnlMaterialProperties", "Material properties");
    FpnlCore = makePage("tsCoreCalculations", "pnlCoreCalculations", "Core calculations");
    FPages->setCurrentIndex(1); // the core page is on view at start
    connect(FPages, &QStackedWidget::currentChanged, this, &TfrmMain::UpdateActiveNavigation);
    layout->addWidget(FPages, 1);
    setCentralWidget(central);
}

void TfrmMain::CreateStatusBar()
{
    // The database path keeps the width of its text; the hint panel takes the rest, since a field's hint is
    // often longer than 200 pixels.
    FStatusHint = new QLabel(this);
    FStatusHint->setObjectName("sbHint");
    FStatusHint->setMinimumWidth(200);
    FStatusHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FStatusDatabase = new QLabel(this);
    FStatusDatabase->setObjectName("sbDatabase");
    FStatusDatabase->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->setObjectName("sbMain");
    statusBar()->addWidget(FStatusHint, 1);
    statusBar()->addWidget(FStatusDatabase);
}

bool TfrmMain::event(QEvent* event)
{
    // Panel 0 shows the long hint of the control under the mouse. The status bar's own message would cover
    // both panels, the database path too, so the hint never becomes one.
    if (event->type() == QEvent::StatusTip) {
        FStatusHint->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::ShowInjectedForms()
{
    FFormsInjected = true;
    if (!FAwaitingSessionRestore) {
        FAwaitingSessionRestore = true;
        qApp->installEventFilter(this); // notes input until RestoreSession
    }
    if (!FfrmCore)
        CreateCoreForm();
    if (FFirstFramePainted)
        BuildNextHiddenPart();
    else // in the next turn of the event loop, after whoever else waited for the frame
        connect(this, &TfrmMain::FirstFramePainted, this, &TfrmMain::BuildNextHiddenPart,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    FStatusDatabase->setText(QString("Database: %1").arg(Dm() ? Dm()->DbDestination() : QString()));
}

void TfrmMain::BuildNextHiddenPart()
{
    // One part per turn of the event loop, so that input reaching the window waits for one part at most: the
    // core page's hidden tabs one by one, the material page, then the field tips and the work left at the last
    // close (page, tab, core with its variant, materials, temperature, inputs).
    try {
        if (!FfrmCore->AllTabsBuilt()) {
            FfrmCore->BuildNextHiddenTab();
        } else if (!FfrmMaterialProp) {
            MaterialForm();
        } else {
            ApplyFieldTips(FfrmCore);
            RestoreSession();
            return;
        }
    } catch (const ECvnError& e) {
        // A read of a part's first data failed after all (the checking child ran the same statements, so only a
        // catalogue lost or changed since by another program gets here): the start's refusal, and the end.
        RefuseCatalogueAtStart(e.Message());
        return;
    }
    QTimer::singleShot(0, this, &TfrmMain::BuildNextHiddenPart);
}

void TfrmMain::RefuseCatalogueAtStart(const QString& message)
{
    hide();
    if (Dm())
        Dm()->conCvn.Close();
    TMessageRequest request;
    request.text = message + "\r" + QStringLiteral("Problem with connection to %1 file!").arg("cvn.sdb");
    request.caption = QStringLiteral("Corvana");
    request.kind = TMessageKind::mkErrorBox;
    request.flags = 0x10;
    PresentMessage(request);
    TDm* dm = Dm();
    ShowLinkDialog(nullptr, RefusalText(), "Error", [dm](const QString& link) {
        if (dm)
            dm->TaskDialogHyperLinkClicked(link);
    });
    QCoreApplication::exit(1);
}

TfrmMaterialProp* TfrmMain::MaterialForm()
{
    if (!FfrmMaterialProp && FFormsInjected)
        CreateMaterialForm();
    return FfrmMaterialProp;
}

void TfrmMain::CreateMaterialForm()
{
    FfrmMaterialProp = TfrmMaterialProp::CreateAsSubform(this, FpnlMaterial);
    FfrmMaterialProp->SetPathToIniFile(FPathToIniFile);
    ApplyFieldTips(FfrmMaterialProp); // the material form builds all its tabs at once
    connect(FfrmMaterialProp->pgMain, &QTabWidget::currentChanged, this, &TfrmMain::UpdateActiveNavigation);
    FfrmMaterialProp->show();
    FfrmMaterialProp->update();
}

void TfrmMain::CreateCoreForm()
{
    FfrmCore = TfrmCore::CreateAsSubform(this, FpnlCore, true);
    FfrmCore->SetPathToIniFile(FPathToIniFile);
    ApplyFieldTips(FfrmCore); // the first tab now, the others once they are built
    connect(FfrmCore->pgMain, &QTabWidget::currentChanged, this, &TfrmMain::UpdateActiveNavigation);
    UpdateActiveNavigation();
    FfrmCore->show();
    FfrmCore->update();
}

// The keyboard goes to the work of the page just chosen, not to the side bar or the look's drop-down list, where
// an arrow key would switch the look: the first input of the tab, or else of the selection strip above it.
void TfrmMain::FocusPageInput(QWidget* form, QWidget* tab)
{
    if (!FocusFirstInput(tab))
        FocusFirstInput(form);
}

// The side bar marks the entry of the tab on view, however it came into view (the side bar, a design opened from
// the advisor, the session restored at start); a click on the entry on view leaves it marked.
void TfrmMain::UpdateActiveNavigation()
{
    QString active;
    if (FPages && FPages->currentIndex() == 0 && FfrmMaterialProp) {
        const int tab = FfrmMaterialProp->pgMain->currentIndex();
        if (tab >= 0 && tab < int(std::size(MaterialNav)))
            active = QString::fromLatin1(MaterialNav[tab]);
    } else if (FPages && FPages->currentIndex() == 1 && FfrmCore) {
        const int tab = FfrmCore->pgMain->currentIndex();
        if (tab >= 0 && tab < int(std::size(CoreNav)))
            active = QString::fromLatin1(CoreNav[tab]);
    }
    for (const char* const name : MaterialNav)
        Action(name)->setChecked(active == QLatin1String(name));
    for (const char* const name : CoreNav)
        Action(name)->setChecked(active == QLatin1String(name));
    // A marked entry below the bar's fold scrolls into view.
    if (auto* scroller = FSideBar ? FSideBar->findChild<QScrollArea*>("sbxNavigation") : nullptr)
        for (QToolButton* b : FNavButtons)
            if (b->isChecked())
                scroller->ensureWidgetVisible(b, 0, 0);
}

void TfrmMain::ShowMaterialTab(int index)
{
    FPages->setCurrentIndex(0);
    if (MaterialForm()) {
        FfrmMaterialProp->pgMain->setCurrentIndex(index);
        FfrmMaterialProp->pgMainChange();
        FocusPageInput(FfrmMaterialProp, FfrmMaterialProp->pgMain->currentWidget());
    }
    // What changed repaints itself (the page, the strip's controls shown or hidden, the side bar's entries); a
    // repaint of the whole window would paint the side bar, title strip and tool bar again on every switch.
    UpdateActiveNavigation();
}

void TfrmMain::ShowCoreTab(int index)
{
    FPages->setCurrentIndex(1);
    if (FfrmCore) {
        FfrmCore->pgMain->setCurrentIndex(index);
        FfrmCore->pgMainChange();
        ApplyFieldTips(FfrmCore); // a tab asked for before the first frame is built on demand
        FocusPageInput(FfrmCore, FfrmCore->pgMain->currentWidget());
    }
    UpdateActiveNavigation(); // see ShowMaterialTab: no repaint of the whole window
}

int TfrmMain::HelpContext() const { return property("helpContext").toInt(); }

int TfrmMain::FocusedHelpContext() const
{
    QWidget* focus = QApplication::focusWidget();
    // Inside the pages the tab on view decides: the hosted forms set its topic on every change of tab and
    // inner tab, while the static topics of their containers (the material form's tab set) name one tab only.
    if (focus && FPages && FPages->isAncestorOf(focus))
        return HelpContext();
    for (QWidget* w = focus; w && w != this; w = w->parentWidget()) {
        const int topic = w->property("helpContext").toInt();
        if (topic > 0)
            return topic;
    }
    return HelpContext();
}

namespace {
QString DownloadLink()
{
    const QString url = QStringLiteral(CVN_DOWNLOAD_URL);
    return QString("<A href=\"%1\">%2</A>").arg(url, url);
}
} // namespace

bool TfrmMain::aplctnvntsAppEventsHelp(int topic)
{
    TBusyCursor busy;
    // Only one help window at a time.
    if (FHelpViewer)
        FHelpViewer->close();
    const QString helpFile = FDestinationFolderStr + "CVN_EN.qch";
    if (!QFileInfo::exists(helpFile)) {
        ShowLinkDialog(this, "No help file available! Please download CVN again!\r" + DownloadLink(), "Warning",
                       [](const QString& link) { Dm()->TaskDialogHyperLinkClicked(link); });
        return false;
    }
    try {
        FHelpViewer = new THelpViewer(helpFile, this);
    } catch (const ECvnError& e) {
        ShowErrorBox(e.Message(), this);
        return false;
    }
    FHelpViewer->setWindowFlag(Qt::Window);
    const bool found = FHelpViewer->ShowTopic(topic) || FHelpViewer->ShowTopic(MainHelpContext);
    FHelpViewer->show();
    return found;
}

void TfrmMain::acDocumentationExecute()
{
    TBusyCursor busy;
    if (QFileInfo::exists(FPathToManualPdfStr)) {
        if (!OpenUrlOrDocument(FPathToManualPdfStr))
            OfferToSaveManual();
        return;
    }
    ShowLinkDialog(this,
                   "I can not find file \"" + FPathToManualPdfStr + "\"! Please download CVN again!\r"
                       + DownloadLink(),
                   "Warning", [](const QString& link) { Dm()->TaskDialogHyperLinkClicked(link); });
}

void TfrmMain::OfferToSaveManual()
{
    // No program for PDF documents took the manual: say so, and let the user keep a copy to read elsewhere.
    const int answer = ShowMessageDialog(
        this,
        "No program for PDF documents could open the manual \"" + QDir::toNativeSeparators(FPathToManualPdfStr)
            + "\".\rDo you want to save a copy of the manual?",
        "Documentation", MB_YESNO | MB_ICONQUESTION);
    if (answer != mrYes)
        return;
    TSaveFileRequest request;
    request.owner = this;
    request.caption = "Save the manual";
    request.directory = QDir::homePath();
    request.fileName = QString::fromLatin1(CvnConstants.ManualFileName);
    request.filters = QStringList{"PDF document (*.pdf)"};
    const QString target = AskSaveFileName(request);
    if (target.isEmpty() || QFileInfo(target).absoluteFilePath() == QFileInfo(FPathToManualPdfStr).absoluteFilePath())
        return;
    if (QFileInfo::exists(target))
        QFile::remove(target); // the save dialog has asked about replacing it
    if (!QFile::copy(FPathToManualPdfStr, target))
        ShowMessageDialog(this, "The manual could not be saved as \"" + QDir::toNativeSeparators(target) + "\".",
                          "Warning", MB_ICONWARNING);
}

TCvnChart* TfrmMain::GetActiveChart() const
{
    if (FPages->currentIndex() == 0)
        return FfrmMaterialProp ? FfrmMaterialProp->ActiveChart() : nullptr;
    return FfrmCore ? FfrmCore->ActiveChart() : nullptr;
}

void TfrmMain::cbStyleChange(int)
{
    if (FCvnApplicationStyle)
        FCvnApplicationStyle->ApplyStyleAndSaveIniFile(GetComboItemValue(FcbStyle));
}

void TfrmMain::imgCompanyLogoDblClick() { Action("acOnlineVersion")->trigger(); }

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (FAwaitingSessionRestore && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            FUserActedBeforeRestore = true;
            break;
        default:
            break;
        }
    }
    if (watched == FimgCompanyLogo && event->type() == QEvent::MouseButtonDblClick) {
        imgCompanyLogoDblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
