#pragma once
// The main window: title strip, side navigation, chart tool bar, the two pages that host the material and
// core forms, and the status bar. It holds no calculation logic of its own.
#include <QMainWindow>
#include <QPointer>
#include "app/HelpViewer.h"
#include <QString>
#include <memory>

struct TDesignDocument;

class QAction;
class QMenu;
class QUndoStack;
class TDesignInputWatch;
class QComboBox;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class QFrame;
class TCvnApplicationStyle;
class TfrmMaterialProp;
class TfrmCore;
class TCvnChart;

class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    // programFolder: where catalogue, settings file, help and manual are looked up (default: program folder).
    explicit TfrmMain(const QString& programFolder = QString(), QWidget* parent = nullptr);
    ~TfrmMain() override;

    QString DestinationFolderStr() const { return FDestinationFolderStr; }
    QString PathToIniFile() const { return FPathToIniFile; }
    QString PathToManualPdfStr() const { return FPathToManualPdfStr; }
    // The material page's form; once the forms are injected it is built and placed on first use if it is not
    // there yet.
    TfrmMaterialProp* MaterialForm();
    TfrmCore* CoreForm() const { return FfrmCore; }
    TCvnApplicationStyle* ApplicationStyle() const { return FCvnApplicationStyle.get(); }

    // Builds the core page's form with its first tab at once; its other tabs and the material page's form
    // follow right after the first frame (or earlier, when something asks for them), so that the window
    // appears without waiting for what is hidden.
    void ShowInjectedForms();
    void ShowMaterialTab(int index);
    void ShowCoreTab(int index);
    // Whether the core page is on view (else the material page).
    bool CorePageShown() const;
    // The pages kept at close as the design file "last-session.cvnd" beside application.ini and put back at
    // start (once every tab is built); a session application.ini kept before is read once.
    void SaveSession();
    void RestoreSession();
    QString SessionDesignPath() const;
    // Whether the session kept at the last close is still to come back (from the forms' injection until then).
    bool SessionRestorePending() const { return FAwaitingSessionRestore; }
    // Focus to the first input of tab, or of form when the tab has none.
    void FocusPageInput(QWidget* form, QWidget* tab);
    // Marks the side bar's entry of the tab on view.
    void UpdateActiveNavigation();

    // The chart of the visible page and tab, or none.
    TCvnChart* GetActiveChart() const;

    // Help topic of the page on view (set by the hosted forms on every tab change).
    int HelpContext() const;

    // Help request for a topic: opens the help window there (closing a previous one), or warns with the
    // download link when the help file is missing. Returns whether the topic was shown.
    bool aplctnvntsAppEventsHelp(int topic);
    // Opens the manual with the desktop's PDF program; when none can, says so and offers to save a copy.
    void acDocumentationExecute();
    // The topic F1 asks for: the focused control's, or its nearest enclosing control's, or the window's.
    int FocusedHelpContext() const;
    THelpViewer* HelpViewer() const { return FHelpViewer; }

    // Every action of the window, in the order of the action table.
    QList<QAction*> Actions() const { return FActions; }

    // Design files (*.cvnd, design/DesignDocument.h) -------------------------------------------------------
    // The design file the pages show (empty: none yet).
    QString DesignPath() const { return FDesignPath; }
    // Save: into the design file, or as a new one when there is none; Save As: asks for the file (the save-file
    // dialog seam); Open: asks whether unsaved changes may go, then for the file (the open-file dialog seam).
    // Each returns whether it was done.
    bool SaveDesign();
    bool SaveDesignAs();
    bool OpenDesign();
    // New design: asks whether unsaved changes may go, then puts the pages back to their start values (the
    // inputs and selection they showed before the session came back, no results, empty charts), with no file.
    bool NewDesign();
    // Opens the file onto the pages (recalculating, and saying in one message what did not come back as it was
    // saved); an unreadable file is named in an error message and leaves the pages as they are.
    bool OpenDesignFile(const QString& path);
    // Whether the pages' unsaved changes may be lost: none, or the user answered the question (Yes saves
    // first, No lets them go, Cancel keeps them).
    bool MayLoseUnsavedChanges();
    // The design files opened or saved last, newest first (at most 8, kept in application.ini).
    QStringList RecentDesigns() const;
    // Undo/redo of committed input edits on both pages.
    QUndoStack* UndoStack() const { return FUndoStack; }
    TDesignInputWatch* InputWatch() const { return FInputWatch; }

signals:
    // Emitted once, right after the window's first frame has been painted completely.
    void FirstFramePainted();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildNextHiddenPart();
    // Has the layout requests that a page built behind the one on view leaves handled at once, without the
    // repaint of the tab set that would come with them.
    void TakeHiddenTabSizes(QTabWidget* tabs);
    // A catalogue read that fails while the start's hidden parts are built: the data module's error box and the
    // refusal dialog of a failed open, the window hidden and the event loop ended.
    void RefuseCatalogueAtStart(const QString& message);
    void FormClose();
    void CreateActions();
    void ConnectCommands();
    void CreateTitleStrip();
    void CreateSideNavigation();
    void CreateChartToolBar();
    void CreatePages();
    void CreateStatusBar();
    // The material form set up and embedded in its panel (constructed first unless the warm-up did) and, in
    // another turn, shown with its field tips.
    void CreateMaterialForm();
    void ShowMaterialForm();
    void CreateCoreForm();
    void SetSideBarCollapsed(bool collapsed);
    void OfferToSaveManual();
    QAction* Action(const QString& name) const;

    void CreateDesignActions();
    void RestoreLegacySession();
    // Starts watching the inputs of every tab, once all are built (undo and the unsaved-changes mark).
    void WatchDesignInputs();
    void UpdateTitle(bool modified);
    void SetDesignSaved(const QString& path);
    void AddRecentDesign(const QString& path);
    void RemoveRecentDesign(const QString& path);
    void FillRecentMenu();

    void cbStyleChange(int index);
    void imgCompanyLogoDblClick();

    QString FDestinationFolderStr;
    QString FPathToIniFile;
    QString FPathToManualPdfStr;
    std::unique_ptr<TCvnApplicationStyle> FCvnApplicationStyle;
    TfrmMaterialProp* FfrmMaterialProp = nullptr;
    TfrmCore* FfrmCore = nullptr;

    QList<QAction*> FActions;
    QComboBox* FcbStyle = nullptr;
    QLabel* FimgCompanyLogo = nullptr;
    QWidget* FSideBar = nullptr;
    QList<QToolButton*> FNavButtons;
    QList<QLabel*> FNavCaptions;
    QLabel* FSideTitle = nullptr;
    QToolButton* FCollapseButton = nullptr;
    QStackedWidget* FPages = nullptr;
    QWidget* FpnlMaterial = nullptr;
    QWidget* FpnlCore = nullptr;
    QLabel* FStatusHint = nullptr;
    QLabel* FStatusDatabase = nullptr;
    bool FFirstFramePainted = false;
    bool FFormsInjected = false;
    QTimer* FWarmUpTimer = nullptr; // starts the next hidden part
    TfrmMaterialProp* FMaterialFormBuilt = nullptr; // constructed in the warm-up, not yet set up and embedded
    bool FMaterialFormShown = false;
    int FMaterialTabsMeasured = 0; // tabs of the material form whose contents' sizes the warm-up worked out
    // From the forms' injection until the work left at the last close comes back: whether the user has already
    // clicked or typed in the window (what the user did then is not overwritten by that work).
    bool FAwaitingSessionRestore = false;
    bool FUserActedBeforeRestore = false;
    QPointer<THelpViewer> FHelpViewer;
    QString FBaseTitle;  // the window's title without a design file
    QString FDesignPath;
    // The pages' inputs and selection as the program starts them, taken before the session comes back.
    std::unique_ptr<TDesignDocument> FStartDesign;
    QMenu* FRecentMenu = nullptr;
    QUndoStack* FUndoStack = nullptr;
    TDesignInputWatch* FInputWatch = nullptr;
};
