#include "app/fMain.h"
#include "BuildSettings.h"
#include "app/AppIcons.h"
#include "app/ChartOutput.h"
#include "app/DesignPages.h"
#include "app/ReportOutput.h"
#include "app/HelpViewer.h"
#include "app/NavButton.h"
#include "app/Startup.h"
#include "app/uAbout.h"
#include "app/uLicence.h"
#include "compute/CvnConstants.h"
#include "compute/PlatformSeams.h"
#include "controls/BusyCursor.h"
#include "controls/CvnChart.h"
#include "core/CoreTab.h"
#include "forms/ResultFreshness.h"
#include "material/MaterialTab.h"
#include "controls/VersionText.h"
#include "core/CoreSelection.h"
#include "core/fCoreForm.h"
#include "data/uDataModule.h"
#include "forms/DesignInputWatch.h"
#include "forms/FieldTips.h"
#include "forms/FormUtils.h"
#include "compute/CvnError.h"
#include "forms/MessageDialogs.h"
#include "forms/RadioGroup.h"
#include "forms/SessionInputs.h"
#include "forms/uApplicationStyle.h"
#include "material/fMaterialProperties.h"
#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QUndoStack>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
#include <QElapsedTimer>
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
    // The design report: every calculated tab with inputs, results and chart.
    {"acSaveReportPdf", "Save Report as PDF…", "Chart", "", TAppIcon::aiExport},
    {"acPrintReport", "Print Report…", "Chart", "", TAppIcon::aiPrint},
};

const char* const MaterialNav[] = {"acMatSpec",  "acHysteresis",  "acInitPerm", "avPv",
                                   "acAmplPerm", "acComplexPerm", "acWaveLoss"};
const char* const CoreNav[] = {"acCoreDataOverview", "acAlValue", "acuevsT", "acPTrans", "acDCBias",
                               "acHarmDist", "acWireCalc", "acCoreLossDensity", "acZ", "acChokeAdvisor"};

constexpr int MainHelpContext = 3;

constexpr const char* DesignFilter = "Corvana designs (*.cvnd)";
constexpr const char* DesignSuffix = ".cvnd";
constexpr const char* RecentDesignsKey = "DESIGNS/RECENT";
constexpr int RecentDesignsKept = 8;

// Ctrl+Z and Ctrl+Shift+Z in an input of the pages are the window's undo and redo, not the field's own text
// undo: the field's typing is committed first and undone as one edit, like any other.
class TUndoKeyFilter : public QObject
{
public:
    TUndoKeyFilter(QWidget* window, QAction* undo, QAction* redo) : QObject(window), FWindow(window), FUndo(undo), FRedo(redo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == FWindow) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(key->keyCombination());
            if (pressed == FUndo->shortcut() || pressed == FRedo->shortcut()) {
                event->ignore(); // the field does not take the key: the window's shortcut runs
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* FWindow;
    QAction* FUndo;
    QAction* FRedo;
};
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
    // The stack says it is clean once more as it goes; the title is gone by then.
    if (FUndoStack)
        FUndoStack->disconnect(this);
    if (FAwaitingSessionRestore)
        qApp->removeEventFilter(this);
}

void TfrmMain::FormCreate()
{
    FPathToIniFile = FDestinationFolderStr + "application.ini";
    setWindowTitle(windowTitle() + " ver."
                   + GetProgramVersionText("%d.%d.%d."));
    FBaseTitle = windowTitle();
    FillRecentMenu();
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
constexpr const char* CurrentDesignKey = "DESIGNS/CURRENT";
constexpr const char* CurrentDesignModifiedKey = "DESIGNS/CURRENT_MODIFIED";

QList<QWidget*> TabPages(QTabWidget* tabs)
{
    QList<QWidget*> pages;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        pages << tabs->widget(i);
    return pages;
}
} // namespace

QString TfrmMain::SessionDesignPath() const
{
    return FPathToIniFile.isEmpty() ? QString() : FDestinationFolderStr + "last-session.cvnd";
}

void TfrmMain::SaveSession()
{
    // Only a session whose pages were all built has everything to keep.
    if (!FfrmCore || !FfrmCore->AllTabsBuilt() || !FfrmMaterialProp || FPathToIniFile.isEmpty())
        return;
    // The session is an ordinary design file beside application.ini; the design file the pages came from and
    // whether they differ from it are kept in application.ini.
    try {
        WriteDesignFile(SessionDesignPath(), CaptureDesign(*this));
    } catch (const ECvnError&) {
        return; // a folder that takes no file keeps no session, as it kept no settings
    }
    QSettings ini(FPathToIniFile, QSettings::IniFormat);
    for (const char* legacy : {SessionSection, CoreInputsSection, MaterialInputsSection})
        ini.remove(legacy); // read once, at the first start after the session became a design file
    ini.setValue(CurrentDesignKey, FDesignPath);
    ini.setValue(CurrentDesignModifiedKey, isWindowModified());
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
    // The start values, for a new design: every tab is built by now, and nothing is calculated yet. The material
    // page's start material is the first of its list.
    FStartDesign = std::make_unique<TDesignDocument>(CaptureDesign(*this));
    for (auto& [name, tab] : FStartDesign->tabs)
        tab.results.clear();
    if (FStartDesign->selection.material.isEmpty() && materialForm->cbMaterial->count() > 0)
        FStartDesign->selection.material = materialForm->cbMaterial->itemText(0);
    // The session comes back a moment after the first frame, once the hidden parts are built: a user who has
    // already clicked or typed in the window keeps what that did, and the session kept is not brought back.
    const bool kept = !FUserActedBeforeRestore;
    if (kept && QFileInfo::exists(SessionDesignPath())) {
        // A core or material that is gone leaves the first one listed, without a word; so does a session file
        // that cannot be read.
        try {
            const TDesignDocument session = ReadDesignFile(SessionDesignPath());
            TDesignInputWatch::THold hold(FInputWatch);
            OpenDesignOnPages(*this, session);
        } catch (const ECvnError&) {
        }
        QSettings ini(FPathToIniFile, QSettings::IniFormat);
        const QString design = ini.value(CurrentDesignKey).toString();
        if (!design.isEmpty() && QFileInfo::exists(design)) {
            FDesignPath = design;
            const bool modified = ini.value(CurrentDesignModifiedKey).toBool();
            if (modified)
                FUndoStack->resetClean(); // the pages differ from the file until it is saved
            UpdateTitle(modified);
        }
    } else if (kept)
        RestoreLegacySession();
    // The material page starts with a material: the one kept, else the first of its list.
    if (materialForm->cbMaterial->currentIndex() < 0 && materialForm->cbMaterial->count() > 0) {
        materialForm->cbMaterial->setCurrentIndex(0);
        materialForm->cbMaterialChange();
    }
}

// The session as application.ini kept it before it became a design file: read once, for a user's first start
// after the change.
void TfrmMain::RestoreLegacySession()
{
    TfrmMaterialProp* materialForm = FfrmMaterialProp;
    QSettings ini(FPathToIniFile, QSettings::IniFormat);
    if (!ini.childGroups().contains(SessionSection))
        return;
    ini.beginGroup(SessionSection);
    // A core or material that is gone leaves the first one listed, without a word.
    if (FfrmCore->ChooseCore(ini.value("CORE").toLongLong())) {
        const bool lowProfile = ini.value("LOW_PROFILE").toBool(), withHole = ini.value("WITH_HOLE").toBool();
        TCoreSelection* selection = FfrmCore->Selection();
        if (lowProfile != selection->LowProfile() || withHole != selection->WithHole()) {
            selection->ChooseVariant(lowProfile, withHole, false);
            FfrmCore->RestoreSelection();
        }
    }
    FfrmCore->ChooseMaterial(ini.value("CORE_MATERIAL").toLongLong());
    const int temperature = ini.value("TEMPERATURE", -1).toInt();
    for (int i = 0; i < FfrmCore->rgTemperature->Count(); ++i)
        if (FfrmCore->rgTemperature->ItemValue(i).toInt() == temperature) {
            FfrmCore->rgTemperature->SetItemIndex(i);
            FfrmCore->Selection()->ChooseTemperature(temperature);
        }
    if (SelectComboText(materialForm->cbMaterial, ini.value("MATERIAL").toString()))
        materialForm->cbMaterialChange();
    const int page = ini.value("PAGE", 1).toInt();
    const int coreTab = ini.value("CORE_TAB", 0).toInt();
    const int materialTab = ini.value("MATERIAL_TAB", 0).toInt();
    ini.endGroup();
    RestoreTypedInputs(ini, CoreInputsSection, TabPages(FfrmCore->pgMain));
    RestoreTypedInputs(ini, MaterialInputsSection, TabPages(materialForm->pgMain));
    if (page == 0 && materialTab >= 0 && materialTab < materialForm->pgMain->count())
        ShowMaterialTab(materialTab);
    else if (page == 1 && coreTab > 0 && coreTab < FfrmCore->pgMain->count())
        ShowCoreTab(coreTab);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Unsaved changes of a design file are asked about; those of a design never saved come back with the
    // session.
    if (!FDesignPath.isEmpty() && !MayLoseUnsavedChanges()) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

void TfrmMain::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    if (!FFirstFramePainted) {
        FFirstFramePainted = true;
        // The children paint after the window itself; the signal follows once the whole frame is out. The core
        // page's tab set asks for a layout while it paints its first frame; it is handled before anything else
        // runs, without the repaint of the whole page that would come with it (nothing on view moves).
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FfrmCore)
                    TakeHiddenTabSizes(FfrmCore->pgMain);
                emit FirstFramePainted();
            },
            Qt::QueuedConnection);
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
    CreateDesignActions();
    ConnectCommands();
}

void TfrmMain::CreateDesignActions()
{
    const struct {
        const char* name;
        const char* caption;
        const char* category;
        QKeySequence shortcut;
    } defs[] = {
        {"acNewDesign", "New design", "File", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"acOpenDesign", "Open design...", "File", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"acSaveDesign", "Save design", "File", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"acSaveDesignAs", "Save design as...", "File", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"acUndo", "Undo", "Edit", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"acRedo", "Redo", "Edit", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
    };
    for (const auto& def : defs) {
        auto* a = new QAction(QString::fromUtf8(def.caption), this);
        a->setObjectName(def.name);
        a->setProperty("category", QString::fromUtf8(def.category));
        a->setToolTip(a->text());
        a->setStatusTip(a->text());
        a->setShortcut(def.shortcut);
        a->setShortcutContext(Qt::ApplicationShortcut);
        addAction(a);
        FActions << a;
    }
    FUndoStack = new QUndoStack(this);
    FUndoStack->setObjectName("undoDesign");
    FInputWatch = new TDesignInputWatch(this);
    connect(FInputWatch, &TDesignInputWatch::Committed, this, [this](QWidget* field, const QString& before, const QString& after) {
        FUndoStack->push(new TInputEditCommand(*FInputWatch, field, before, after));
    });
    // The title's mark of unsaved changes: the pages differ from the file as long as the stack is off its clean
    // state (an undo back to the saved state clears it).
    connect(FUndoStack, &QUndoStack::cleanChanged, this, [this](bool clean) { UpdateTitle(!clean); });
    QAction* undo = Action("acUndo");
    QAction* redo = Action("acRedo");
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(FUndoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(FUndoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(undo, &QAction::triggered, this, [this] {
        FInputWatch->CommitTyping();
        FUndoStack->undo();
    });
    connect(redo, &QAction::triggered, this, [this] {
        FInputWatch->CommitTyping();
        FUndoStack->redo();
    });
    qApp->installEventFilter(new TUndoKeyFilter(this, undo, redo));
    connect(Action("acNewDesign"), &QAction::triggered, this, [this] { NewDesign(); });
    connect(Action("acOpenDesign"), &QAction::triggered, this, [this] { OpenDesign(); });
    connect(Action("acSaveDesign"), &QAction::triggered, this, [this] { SaveDesign(); });
    connect(Action("acSaveDesignAs"), &QAction::triggered, this, [this] { SaveDesignAs(); });
}

void TfrmMain::WatchDesignInputs()
{
    if (!FfrmCore || !FfrmMaterialProp)
        return;
    for (QWidget* scope : {static_cast<QWidget*>(FfrmCore), static_cast<QWidget*>(FfrmMaterialProp)})
        FInputWatch->Watch(scope);
    FInputWatch->Resync();
}

void TfrmMain::UpdateTitle(bool modified)
{
    // "choke.cvnd[*] - <program>": Qt shows the [*] as a mark while the window is modified. The pages before
    // any design was saved or opened keep the program's title until they are changed.
    if (FDesignPath.isEmpty() && !modified)
        setWindowTitle(FBaseTitle);
    else
        setWindowTitle((FDesignPath.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(FDesignPath).fileName()) +
                       QStringLiteral("[*] - ") + FBaseTitle);
    setWindowModified(modified);
}

void TfrmMain::SetDesignSaved(const QString& path)
{
    FDesignPath = path;
    FUndoStack->setClean();
    UpdateTitle(false);
    AddRecentDesign(path);
}

QStringList TfrmMain::RecentDesigns() const
{
    if (FPathToIniFile.isEmpty())
        return {};
    return QSettings(FPathToIniFile, QSettings::IniFormat).value(RecentDesignsKey).toStringList();
}

void TfrmMain::AddRecentDesign(const QString& path)
{
    if (FPathToIniFile.isEmpty())
        return;
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList recent = RecentDesigns();
    recent.removeAll(full);
    recent.prepend(full);
    while (recent.size() > RecentDesignsKept)
        recent.removeLast();
    QSettings(FPathToIniFile, QSettings::IniFormat).setValue(RecentDesignsKey, recent);
    FillRecentMenu();
}

void TfrmMain::RemoveRecentDesign(const QString& path)
{
    if (FPathToIniFile.isEmpty())
        return;
    QStringList recent = RecentDesigns();
    recent.removeAll(QFileInfo(path).absoluteFilePath());
    QSettings(FPathToIniFile, QSettings::IniFormat).setValue(RecentDesignsKey, recent);
    FillRecentMenu();
}

void TfrmMain::FillRecentMenu()
{
    if (!FRecentMenu)
        return;
    FRecentMenu->clear(); // deletes the entries the menu made
    const QStringList recent = RecentDesigns();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        auto* a = FRecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        a->setObjectName(QStringLiteral("acRecentDesign%1").arg(i + 1));
        a->setToolTip(path);
        a->setStatusTip(path);
        connect(a, &QAction::triggered, this, [this, path] {
            if (MayLoseUnsavedChanges())
                OpenDesignFile(path);
        });
    }
    FRecentMenu->setEnabled(!recent.isEmpty());
}

bool TfrmMain::MayLoseUnsavedChanges()
{
    if (!isWindowModified())
        return true;
    const QString text = FDesignPath.isEmpty()
                             ? QStringLiteral("The design on the pages has unsaved changes. Save them first?")
                             : QStringLiteral("The design \"%1\" has unsaved changes. Save them first?")
                                   .arg(QFileInfo(FDesignPath).fileName());
    switch (ShowMessageDialog(this, text, QStringLiteral("Unsaved changes"), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case mrYes:
        return SaveDesign();
    case mrNo:
        return true;
    default: // Cancel, or the box closed: the changes stay
        return false;
    }
}

bool TfrmMain::SaveDesign()
{
    if (FDesignPath.isEmpty())
        return SaveDesignAs();
    try {
        WriteDesignFile(FDesignPath, CaptureDesign(*this));
    } catch (const ECvnError& e) {
        ShowMessageDialog(this, e.Message(), QStringLiteral("Save design"), MB_OK | MB_ICONERROR);
        return false;
    }
    SetDesignSaved(FDesignPath);
    return true;
}

bool TfrmMain::SaveDesignAs()
{
    TSaveFileRequest request;
    request.owner = this;
    request.caption = QStringLiteral("Save design as");
    request.directory = FDesignPath.isEmpty() ? QString() : QFileInfo(FDesignPath).absolutePath();
    request.fileName = FDesignPath.isEmpty() ? QStringLiteral("design.cvnd") : QFileInfo(FDesignPath).fileName();
    request.filters = {QString::fromLatin1(DesignFilter)};
    QString path = AskSaveFileName(request);
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QLatin1String(DesignSuffix), Qt::CaseInsensitive))
        path += QLatin1String(DesignSuffix);
    const QString before = FDesignPath;
    FDesignPath = path;
    if (!SaveDesign()) {
        FDesignPath = before;
        return false;
    }
    return true;
}

bool TfrmMain::OpenDesign()
{
    if (!MayLoseUnsavedChanges())
        return false;
    TSaveFileRequest request;
    request.owner = this;
    request.caption = QStringLiteral("Open design");
    request.directory = FDesignPath.isEmpty() ? QString() : QFileInfo(FDesignPath).absolutePath();
    request.filters = {QString::fromLatin1(DesignFilter), QStringLiteral("All files (*)")};
    const QString path = AskOpenFileName(request);
    return !path.isEmpty() && OpenDesignFile(path);
}

bool TfrmMain::NewDesign()
{
    if (!FStartDesign || !FfrmCore || !MaterialForm() || !MayLoseUnsavedChanges())
        return false;
    {
        TDesignInputWatch::THold hold(FInputWatch);
        OpenDesignOnPages(*this, *FStartDesign);
        // No results: every calculated field is emptied and said not calculated, every chart cleared.
        QList<TResultFreshness*> groups;
        for (int i = 0; i < FfrmCore->pgMain->count(); ++i)
            if (const TCoreTab* tab = FfrmCore->Tab(i))
                groups << tab->ResultGroups();
        for (const TMaterialTab* tab : FfrmMaterialProp->Tabs())
            groups << tab->ResultGroups();
        for (TResultFreshness* group : groups)
            group->EmptyResults(TResultFreshness::NotCalculatedReason());
        for (TCvnChart* chart : findChildren<TCvnChart*>())
            chart->ClearSeries();
    }
    FUndoStack->clear();
    FDesignPath.clear();
    FUndoStack->setClean();
    UpdateTitle(false);
    return true;
}

bool TfrmMain::OpenDesignFile(const QString& path)
{
    TDesignDocument design;
    try {
        design = ReadDesignFile(path);
    } catch (const ECvnError& e) {
        ShowMessageDialog(this, QStringLiteral("The design \"%1\" cannot be opened.\n%2").arg(path, e.Message()),
                          QStringLiteral("Open design"), MB_OK | MB_ICONERROR);
        if (!QFileInfo::exists(path))
            RemoveRecentDesign(path);
        return false;
    }
    TDesignOpenOutcome outcome;
    {
        TDesignInputWatch::THold hold(FInputWatch);
        outcome = OpenDesignOnPages(*this, design);
    }
    FUndoStack->clear();
    SetDesignSaved(path);
    const QString message = outcome.Message(*this);
    if (!message.isEmpty())
        ShowMessageDialog(this, message, QStringLiteral("Open design"), MB_OK | MB_ICONWARNING);
    return true;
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
    on("acSaveReportPdf", [this] { SaveDesignReportPdf(*this); });
    on("acPrintReport", [this] { PrintDesignReport(*this); });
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

    // The design file's commands: a menu of their own at the strip's left, as a File menu stands.
    auto* fileButton = new QToolButton(strip);
    fileButton->setObjectName("btnDesignFile");
    fileButton->setText("File");
    fileButton->setToolTip("Open and save designs, undo and redo input changes");
    fileButton->setPopupMode(QToolButton::InstantPopup);
    fileButton->setAutoRaise(true);
    auto* fileMenu = new QMenu(fileButton);
    fileMenu->setObjectName("pmDesignFile");
    fileMenu->addAction(Action("acNewDesign"));
    fileMenu->addAction(Action("acOpenDesign"));
    FRecentMenu = fileMenu->addMenu("Recent designs");
    FRecentMenu->setObjectName("pmRecentDesigns");
    fileMenu->addSeparator();
    fileMenu->addAction(Action("acSaveDesign"));
    fileMenu->addAction(Action("acSaveDesignAs"));
    fileMenu->addSeparator();
    fileMenu->addAction(Action("acUndo"));
    fileMenu->addAction(Action("acRedo"));
    fileButton->setMenu(fileMenu);
    layout->addWidget(fileButton);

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
    menu->addSeparator();
    menu->addAction(Action("acSaveReportPdf"));
    menu->addAction(Action("acPrintReport"));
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
    // One part per turn of the event loop, so that input reaching the window waits for one part at most (each
    // a few milliseconds): the core page's hidden tabs one by one and their set-up, the material page (its
    // selection strip, its tabs one by one and its lists, then set up and embedded, the sizes of its tabs'
    // contents one tab at a time, then the form shown), then the field tips and the work left at the last
    // close (page, tab, core with its variant, materials, temperature, inputs).
    try {
        if (!FfrmCore->AllTabsBuilt()) {
            FfrmCore->BuildNextHiddenTab();
            TakeHiddenTabSizes(FfrmCore->pgMain);
        } else if (!FfrmMaterialProp && !FMaterialFormBuilt) {
            // Its selection strip; then its tabs one by one, and its lists.
            FMaterialFormBuilt = new TfrmMaterialProp(this, TfrmMaterialProp::TTabBuild::tbLater);
        } else if (!FfrmMaterialProp && !FMaterialFormBuilt->Built()) {
            FMaterialFormBuilt->BuildNextTab();
        } else if (!FfrmMaterialProp) {
            CreateMaterialForm(); // its charts and fonts set up, and placed in its panel
        } else if (!FMaterialFormShown && FMaterialTabsMeasured < FfrmMaterialProp->pgMain->count()) {
            // The sizes a tab's labels, fields and charts ask for, worked out (and kept by each) ahead of the
            // layout that placing the form runs over all tabs at once: mostly text shaping of their captions.
            QWidget* page = FfrmMaterialProp->pgMain->widget(FMaterialTabsMeasured++);
            page->sizeHint();
            page->minimumSizeHint();
        } else if (!FMaterialFormShown) {
            ShowMaterialForm();
        } else {
            ApplyFieldTips(FfrmCore);
            RestoreSession();
            WatchDesignInputs();
            return;
        }
    } catch (const ECvnError& e) {
        // A read of a part's first data failed after all (the checking child ran the same statements, so only a
        // catalogue lost or changed since by another program gets here): the start's refusal, and the end.
        RefuseCatalogueAtStart(e.Message());
        return;
    }
    // The next part on a timer, not a posted call: the loop dispatches the posted events before what else is
    // ready (input, timers) in the same round, so a posted next part would run before input that arrived during
    // this one, which then waited for two parts.
    if (!FWarmUpTimer) {
        FWarmUpTimer = new QTimer(this);
        FWarmUpTimer->setSingleShot(true);
        FWarmUpTimer->setInterval(0);
        connect(FWarmUpTimer, &QTimer::timeout, this, &TfrmMain::BuildNextHiddenPart);
    }
    FWarmUpTimer->start();
}

void TfrmMain::TakeHiddenTabSizes(QTabWidget* tabs)
{
    // A page built behind the one on view changes what the tab set's pages ask for; the tab set lays itself out
    // again on the layout request that follows and repaints the whole page on view with it (a full frame of the
    // page, 2 to 3 ms), though nothing on view moved: whatever does move or change size repaints by itself.
    // The requests are handled here with the tab set's own repaint held back.
    const bool held = tabs->testAttribute(Qt::WA_UpdatesDisabled);
    tabs->setAttribute(Qt::WA_UpdatesDisabled, true);
    for (int pass = 0; pass < 3; ++pass) // page, stack, tab set
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    tabs->setAttribute(Qt::WA_UpdatesDisabled, held);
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
    if (FfrmMaterialProp && !FMaterialFormShown)
        ShowMaterialForm();
    return FfrmMaterialProp;
}

void TfrmMain::CreateMaterialForm()
{
    // As TfrmMaterialProp::CreateAsSubform, in turns of the warm-up (the construction may have come in turns of
    // its own, FMaterialFormBuilt).
    TfrmMaterialProp* form = FMaterialFormBuilt ? FMaterialFormBuilt : new TfrmMaterialProp(this);
    FMaterialFormBuilt = nullptr;
    form->BuildRest(); // the tabs the warm-up has not built yet
    form->FinishCreate();
    TInjectedCvnForm::EmbedInPanel(form, FpnlMaterial);
    FfrmMaterialProp = form;
    FfrmMaterialProp->SetPathToIniFile(FPathToIniFile);
    connect(FfrmMaterialProp->pgMain, &QTabWidget::currentChanged, this, &TfrmMain::UpdateActiveNavigation);
}

void TfrmMain::ShowMaterialForm()
{
    FMaterialFormShown = true;
    ApplyFieldTips(FfrmMaterialProp); // the material form builds all its tabs at once
    FfrmMaterialProp->show();
    FfrmMaterialProp->update();
}

void TfrmMain::CreateCoreForm()
{
    FfrmCore = TfrmCore::CreateAsSubform(this, FpnlCore, true);
    FfrmCore->SetPathToIniFile(FPathToIniFile);
    // The advisor's "open this design" goes the way design files go, onto both pages; only what could not be
    // restored is said (the DC-bias tab's own design replaces the advisor's estimate without a message).
    FfrmCore->SetDesignOpener([this](const TDesignDocument& design) {
        TDesignOpenOutcome outcome = OpenDesignOnPages(*this, design);
        outcome.changed.clear();
        if (const QString message = outcome.Message(*this); !message.isEmpty())
            ShowMessageDialog(this, message, QStringLiteral("Open design"), MB_OK | MB_ICONWARNING);
    });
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

bool TfrmMain::CorePageShown() const { return FPages && FPages->currentIndex() == 1; }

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
