#include "app/Startup.h"
#include "BuildSettings.h"
#include "ShownCorvana.h"
#include "app/DesignPages.h"
#include "app/NavButton.h"
#include "app/fMain.h"
#include "compute/PlatformSeams.h"
#include "core/fCoreForm.h"
#include "core/tsDCBias.h"
#include "core/tsHarmDist.h"
#include "core/tsWireCalc.h"
#include "controls/QelNumEdit.h"
#include "data/uDataModule.h"
#include "forms/RadioGroup.h"
#include "material/fMaterialProperties.h"
#include "support/TestSupport.h"
#include "tools/CatalogueBuilder.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QComboBox>
#include <QTest>
#include <QImage>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include "forms/uApplicationStyle.h"
#include <gtest/gtest.h>

namespace {

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessagePresenter([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return r.kind == TMessageKind::mkLinkDialog ? mrClose : mrOk;
        });
        SetUrlOpener([this](const QString& url) {
            OpenedUrls << url;
            return true;
        });
    }
    void TearDown() override
    {
        SetMessagePresenter(nullptr);
        SetUrlOpener(nullptr);
    }
    std::vector<TMessageRequest> Messages;
    QStringList OpenedUrls;
};

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each refusal: first the data module's error box with the cause, then the "Error" link dialog; no window.
TEST_F(StartupTest, RefusesWithoutAnOpenCatalogue)
{
    struct TCase {
        const char* name;
        const char* folderName;
        std::function<void(const QString& folder)> prepare;
        QString firstText; // expected start or whole text of the error box
        bool whole;
    };
    const std::vector<TCase> cases = {
        {"missing file", "program", [](const QString&) {}, "I can not find source database file '", false},
        {"missing file, apostrophe in the folder", "Bob's tools", [](const QString&) {},
         "I can not find source database file '", false},
        {"wrong password", "program",
         [](const QString& folder) {
             QDir().mkpath(folder + "/csv");
             WriteFile(folder + "/csv/MATERIAL.csv", "MAT_ID,MAT_NAME,MAT_VALID\n1,QA1,1\n");
             QString error;
             ASSERT_TRUE(BuildCatalogue(folder + "/csv", folder + "/cvn.sdb", "wrong-password", &error));
         },
         "file is encrypted or is not a database\rProblem with connection to cvn.sdb file!", true},
        {"damaged file", "program",
         [](const QString& folder) { WriteFile(folder + "/cvn.sdb", QByteArray(8192, '\x13')); },
         "\rProblem with connection to cvn.sdb file!", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        OpenedUrls.clear();
        QTemporaryDir tmp;
        const QString folder = tmp.path() + "/" + c.folderName;
        QDir().mkpath(folder);
        c.prepare(folder);

        TCorvanaSession session = StartCorvana(folder);
        EXPECT_FALSE(session.mainWindow) << "no main window is shown";
        ASSERT_EQ(Messages.size(), 2u);
        EXPECT_EQ(Messages[0].kind, TMessageKind::mkErrorBox);
        if (c.whole) {
            EXPECT_EQ(Messages[0].text, c.firstText);
        } else if (c.firstText.startsWith("I can")) {
            QString quoted = QDir::toNativeSeparators(folder + "/cvn.sdb");
            quoted.replace("'", "''");
            EXPECT_EQ(Messages[0].text,
                      "I can not find source database file '" + quoted + "'!\rApplication will be terminated!");
        } else {
            EXPECT_TRUE(Messages[0].text.endsWith(c.firstText)) << Messages[0].text.toStdString();
        }
        EXPECT_EQ(Messages[1].kind, TMessageKind::mkLinkDialog);
        EXPECT_EQ(Messages[1].caption, "Error");
        const QString url = CVN_DOWNLOAD_URL;
        EXPECT_EQ(Messages[1].text,
                  "Problem with connection into source SQLite database!\rPlease download again this "
                  "application.\rApplication is available here:\r<A href=\""
                      + url + "\">" + url + "</A>\r\rApplication will be terminated!");
        // The link opens the download page.
        ASSERT_TRUE(static_cast<bool>(Messages[1].linkHandler));
        Messages[1].linkHandler(url);
        EXPECT_EQ(OpenedUrls, QStringList{url});
    }
}

// What is hidden at start (the material page, the core page's other tabs) is built after the window's first
// frame, or at once when it is asked for.
TEST_F(StartupTest, HiddenPartsFollowTheFirstFrame)
{
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    TCorvanaSession session = StartCorvana(folder.Path());
    ASSERT_TRUE(session.mainWindow);
    TfrmMain* window = session.mainWindow.get();
    EXPECT_EQ(window->findChild<TfrmMaterialProp*>(), nullptr);
    EXPECT_FALSE(window->CoreForm()->AllTabsBuilt());
    QSignalSpy painted(window, &TfrmMain::FirstFramePainted);
    window->show();
    ASSERT_TRUE(painted.wait(5000));
    // Part by part, one per turn of the event loop (ten core tabs and the material page), so that input
    // waits for one part at most.
    int turns = 0;
    while (!window->findChild<TfrmMaterialProp*>() && turns < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        ++turns;
    }
    EXPECT_GE(turns, 5) << "the hidden parts were built in one go";
    EXPECT_TRUE(window->CoreForm()->AllTabsBuilt());
    auto* form = window->findChild<TfrmMaterialProp*>();
    EXPECT_EQ(window->MaterialForm(), form);
    EXPECT_EQ(form->pgMain->count(), 7);
    EXPECT_FALSE(form->isVisibleTo(window)) << "the core page stays in front";
}

// Building the hidden parts after the first frame changes nothing on view: the core page's tab set takes the
// sizes of the pages built behind it without repainting the page on view (a whole frame of the page each time).
TEST_F(StartupTest, TheWarmUpDoesNotRepaintThePageOnView)
{
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    TCorvanaSession session = StartCorvana(folder.Path());
    ASSERT_TRUE(session.mainWindow);
    TfrmMain* window = session.mainWindow.get();
    struct TPaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } count;
    QSignalSpy painted(window, &TfrmMain::FirstFramePainted);
    window->show();
    ASSERT_TRUE(painted.wait(5000));
    window->CoreForm()->pgMain->installEventFilter(&count);
    for (int turns = 0; window->SessionRestorePending() && turns < 1000; ++turns)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    ASSERT_FALSE(window->SessionRestorePending());
    EXPECT_EQ(count.paints, 0);
    window->CoreForm()->pgMain->removeEventFilter(&count);
}

// The material page's form comes in turns of its own: its selection strip, its seven tabs one per turn and its
// lists, the sizes of its tabs' contents one tab per turn, then placed on its page with its field tips; asked
// for in between (the material page chosen, here before any of its tabs is built), it is completed, placed and
// shown at once.
TEST_F(StartupTest, TheMaterialFormIsPlacedInTurnsAfterItsBuild)
{
    for (const bool askedFor : {false, true}) {
        SCOPED_TRACE(askedFor ? "asked for" : "warm-up");
        TFixtureFolder folder(DevelopmentCatalogueFolder());
        TCorvanaSession session = StartCorvana(folder.Path());
        ASSERT_TRUE(session.mainWindow);
        TfrmMain* window = session.mainWindow.get();
        QSignalSpy painted(window, &TfrmMain::FirstFramePainted);
        window->show();
        ASSERT_TRUE(painted.wait(5000));
        int turns = 0;
        while (!window->findChild<TfrmMaterialProp*>() && turns < 1000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            ++turns;
        }
        auto* form = window->findChild<TfrmMaterialProp*>();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(window->SessionRestorePending());
        if (askedFor) {
            window->ShowMaterialTab(0);
            EXPECT_TRUE(form->isVisible());
            EXPECT_TRUE(form->Built());
            EXPECT_EQ(form->pgMain->count(), 7);
            EXPECT_EQ(form->pgMain->currentIndex(), 0);
            EXPECT_GT(form->cbMaterial->count(), 0) << "the lists of the form completed at once";
            EXPECT_FALSE(form->findChild<QWidget*>("cbMaterial")->toolTip().isEmpty());
        }
        for (turns = 0; window->SessionRestorePending() && turns < 1000; ++turns)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        EXPECT_FALSE(window->SessionRestorePending());
        if (!askedFor) {
            EXPECT_GE(turns, 15) << "the material form was built or placed in fewer turns";
        }
        EXPECT_EQ(window->MaterialForm(), form);
        EXPECT_FALSE(form->findChild<QWidget*>("cbMaterial")->toolTip().isEmpty());
    }
}

// A read that fails while the hidden parts are built (here the connection is lost after the window's first
// frame, the way a catalogue changed by another program would fail) ends the start with the refusal of a failed
// open instead of an uncaught error: the error box with the cause, the link dialog, the window hidden.
TEST_F(StartupTest, ReadFailingWhileHiddenPartsAreBuiltIsRefused)
{
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    TCorvanaSession session = StartCorvana(folder.Path());
    ASSERT_TRUE(session.mainWindow);
    TfrmMain* window = session.mainWindow.get();
    QSignalSpy painted(window, &TfrmMain::FirstFramePainted);
    window->show();
    ASSERT_TRUE(painted.wait(5000));
    ASSERT_TRUE(Messages.empty());
    session.dm->conCvn.Close();
    for (int turns = 0; Messages.empty() && turns < 1000; ++turns)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0].kind, TMessageKind::mkErrorBox);
    EXPECT_EQ(Messages[0].text, "database is not connected\rProblem with connection to cvn.sdb file!");
    EXPECT_EQ(Messages[1].kind, TMessageKind::mkLinkDialog);
    EXPECT_EQ(Messages[1].text, RefusalText());
    EXPECT_FALSE(window->isVisible());
}

// The libraries only some actions need are not loaded by the start-up: the start-up probe (Corvana's own
// start-up sequence in a fresh process) lists what is loaded when the first frame is painted. The modules that
// hold them are loaded on the first export or request for help.
TEST_F(StartupTest, TheFirstFrameLoadsNoLibraryThatOnlySomeActionsNeed)
{
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    QProcess probe;
    probe.start(CVN_STARTUP_PROBE, {"--loaded-libraries", folder.Path()});
    ASSERT_TRUE(probe.waitForFinished(60000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QStringList loaded =
        QString::fromLocal8Bit(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(loaded.filter(QRegularExpression("^libQt6Widgets\\.so")).isEmpty())
        << "the probe lists the loaded libraries";
    // The image-format plugins too: nothing on the first frame is read from an image file.
    for (const char* late : {"libQt6Help", "libQt6Sql", "libxlsxwriter", "libzip", "libgsf", "libgio",
                             "libxml2", "libelf", "libcvn-spreadsheet", "libcvn-help", "libqgif", "libqico",
                             "libqjpeg", "libjpeg"}) {
        for (const QString& library : loaded)
            EXPECT_FALSE(library.startsWith(late)) << library.toStdString() << " is loaded before the first frame";
    }
}

// What the user left at the last close comes back at the next start from application.ini: the page and tab, the
// core with its variant, both materials, the DC-bias temperature and the typed inputs; a core that is gone falls
// back quietly to the first one listed.
TEST_F(StartupTest, TheWorkLeftAtCloseComesBackAtTheNextStart)
{
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    const auto start = [&folder](TCorvanaSession& session) {
        session = StartCorvana(folder.Path());
        ASSERT_TRUE(session.mainWindow);
        session.mainWindow->show();
        ASSERT_TRUE(QTest::qWaitFor([&session] { return session.mainWindow->MaterialForm() != nullptr &&
                                                        session.mainWindow->CoreForm()->AllTabsBuilt(); }, 5000));
        QCoreApplication::processEvents();
    };
    qint64 core = 0;
    qint64 coreMaterial = 0;
    QString material;
    {
        TCorvanaSession first;
        ASSERT_NO_FATAL_FAILURE(start(first));
        TfrmMain* w = first.mainWindow.get();
        TfrmCore* coreForm = w->CoreForm();
        // A material page starts with a material chosen.
        EXPECT_GE(w->MaterialForm()->cbMaterial->currentIndex(), 0);
        w->findChild<QAction*>("acDCBias")->trigger();
        // The second core and the last material of the DC-bias lists, at 100 °C, with typed inputs.
        ASSERT_GE(coreForm->dblkcbbCore->count(), 2);
        core = coreForm->dblkcbbCore->itemData(1).toLongLong();
        coreMaterial = coreForm->dblkcbbMaterial->itemData(coreForm->dblkcbbMaterial->count() - 1).toLongLong();
        ASSERT_TRUE(coreForm->ChooseCore(core));
        ASSERT_TRUE(coreForm->ChooseMaterial(coreMaterial));
        coreForm->rgTemperature->SetItemIndex(1);
        coreForm->rgTemperatureClick();
        coreForm->DCBias()->neBiasL->SetValue(2.5);
        coreForm->WireCalc()->neNTotal->SetValue(37);
        coreForm->HarmDist()->cbccTemp->setEditText("60");
        TfrmMaterialProp* materialForm = w->MaterialForm();
        ASSERT_GE(materialForm->cbMaterial->count(), 3);
        materialForm->cbMaterial->setCurrentIndex(2);
        materialForm->cbMaterialChange();
        material = materialForm->cbMaterial->currentText();
        w->findChild<QAction*>("acDCBias")->trigger();
        w->close();
    }
    {
        TCorvanaSession second;
        ASSERT_NO_FATAL_FAILURE(start(second));
        TfrmMain* w = second.mainWindow.get();
        TfrmCore* coreForm = w->CoreForm();
        EXPECT_EQ(coreForm->pgMain->currentIndex(), TfrmCore::ctDCBias);
        EXPECT_EQ(coreForm->fdqryCoreHeadList->CurrentId(), core);
        EXPECT_EQ(coreForm->MaterialId(), coreMaterial);
        EXPECT_EQ(coreForm->SelectedTemperature(), 100);
        EXPECT_EQ(coreForm->DCBias()->neBiasL->Value(), 2.5);
        EXPECT_EQ(coreForm->WireCalc()->neNTotal->Value(), 37);
        EXPECT_EQ(coreForm->HarmDist()->cbccTemp->currentText(), "60");
        EXPECT_EQ(w->MaterialForm()->SelectedMaterialName(), material);
        w->close();
    }
    // The session is an ordinary design file beside application.ini.
    const QString sessionFile = folder.Path() + "/last-session.cvnd";
    TDesignDocument session = ReadDesignFile(sessionFile);
    EXPECT_EQ(session.selection.coreId, core);
    EXPECT_EQ(session.tabs.at("tsBias").inputs.at("neBiasL"), "2.5");
    EXPECT_FALSE(QSettings(folder.Path() + "/application.ini", QSettings::IniFormat).childGroups().contains("SESSION"));
    // A core that no longer exists: the first core listed, without a message.
    session.selection.coreId = 987654321;
    session.selection.coreName = "X 99/99";
    WriteDesignFile(sessionFile, session);
    Messages.clear();
    {
        TCorvanaSession third;
        ASSERT_NO_FATAL_FAILURE(start(third));
        TfrmCore* coreForm = third.mainWindow->CoreForm();
        EXPECT_EQ(coreForm->dblkcbbCore->currentIndex(), 0);
        EXPECT_TRUE(Messages.empty()) << (Messages.empty() ? "" : Messages[0].text.toStdString());
    }
}

// A session application.ini kept before the session became a design file comes back once.
TEST_F(StartupTest, TheSessionKeptInApplicationIniComesBackOnce)
{
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    {
        QSettings ini(folder.Path() + "/application.ini", QSettings::IniFormat);
        ini.setValue("SESSION/PAGE", 1);
        ini.setValue("SESSION/CORE_TAB", int(TfrmCore::ctDCBias));
        ini.setValue("SESSION/TEMPERATURE", 100);
        ini.setValue("CORE_INPUTS/neBiasL", "3.25");
    }
    const auto start = [&folder](TCorvanaSession& session) {
        session = StartCorvana(folder.Path());
        ASSERT_TRUE(session.mainWindow);
        session.mainWindow->show();
        ASSERT_TRUE(QTest::qWaitFor([&session] { return !session.mainWindow->SessionRestorePending(); }, 5000));
    };
    {
        TCorvanaSession first;
        ASSERT_NO_FATAL_FAILURE(start(first));
        TfrmCore* coreForm = first.mainWindow->CoreForm();
        EXPECT_EQ(coreForm->pgMain->currentIndex(), TfrmCore::ctDCBias);
        EXPECT_EQ(coreForm->SelectedTemperature(), 100);
        EXPECT_EQ(coreForm->DCBias()->neBiasL->Value(), 3.25);
        coreForm->DCBias()->neBiasL->SetValue(4.5);
        first.mainWindow->close();
    }
    EXPECT_TRUE(QFile::exists(folder.Path() + "/last-session.cvnd"));
    EXPECT_FALSE(QSettings(folder.Path() + "/application.ini", QSettings::IniFormat).childGroups().contains("CORE_INPUTS"));
    {
        TCorvanaSession second;
        ASSERT_NO_FATAL_FAILURE(start(second));
        EXPECT_EQ(second.mainWindow->CoreForm()->DCBias()->neBiasL->Value(), 4.5) << "the design file's session";
    }
}

// The work left at the last close comes back a moment after the first frame; a user who clicks in the window
// before that keeps what the click did.
TEST_F(StartupTest, ClickBeforeTheSessionComesBackStands)
{
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    {
        TCorvanaSession first = StartCorvana(folder.Path());
        ASSERT_TRUE(first.mainWindow);
        first.mainWindow->show();
        ASSERT_TRUE(QTest::qWaitFor([&first] { return first.mainWindow->findChild<TfrmMaterialProp*>() != nullptr; }, 5000));
        QCoreApplication::processEvents();
        first.mainWindow->findChild<QAction*>("acDCBias")->trigger();
        first.mainWindow->close();
    }
    TCorvanaSession second = StartCorvana(folder.Path());
    ASSERT_TRUE(second.mainWindow);
    TfrmMain* w = second.mainWindow.get();
    QSignalSpy painted(w, &TfrmMain::FirstFramePainted);
    w->show();
    ASSERT_TRUE(painted.wait(5000));
    ASSERT_EQ(w->findChild<TfrmMaterialProp*>(), nullptr) << "the session has not come back yet";
    auto* alValue = w->findChild<QToolButton*>("btnAlValue");
    ASSERT_NE(alValue, nullptr);
    QTest::mouseClick(alValue, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->SessionRestorePending(); }, 5000));
    EXPECT_NE(w->findChild<TfrmMaterialProp*>(), nullptr) << "the hidden parts were built first";
    EXPECT_EQ(w->CoreForm()->pgMain->currentIndex(), TfrmCore::ctAlValue);
}

TEST_F(StartupTest, MaterialTabAskedForBeforeTheFirstFrameBuildsThePage)
{
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    TCorvanaSession session = StartCorvana(folder.Path());
    ASSERT_TRUE(session.mainWindow);
    TfrmMain* window = session.mainWindow.get();
    window->ShowMaterialTab(2);
    auto* form = window->findChild<TfrmMaterialProp*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->pgMain->currentIndex(), 2);
    EXPECT_EQ(window->findChild<QStackedWidget*>("pgcPages")->currentIndex(), 0);
    EXPECT_TRUE(Messages.empty());
}

class MainWindowTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Corvana.Start());
        Window = Corvana.window;
    }
    void TearDown() override
    {
        Corvana.Stop();
        StartupTest::TearDown();
    }
    QStackedWidget* Pages() const { return Window->findChild<QStackedWidget*>("pgcPages"); }
    TShownCorvana Corvana;
    TfrmMain* Window = nullptr;
};

TEST_F(MainWindowTest, StartsOnTheCorePageWithTheDatabaseInTheStatusBar)
{
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(Window->windowTitle().startsWith("Voltrane Electronics: Ferrite Corvana ver."));
    EXPECT_TRUE(Window->windowTitle().endsWith(".")) << Window->windowTitle().toStdString();
    EXPECT_EQ(Pages()->currentIndex(), 1);
    EXPECT_EQ(Window->CoreForm()->pgMain->currentIndex(), 0);
    auto* db = Window->findChild<QLabel*>("sbDatabase");
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->text(), "Database: " + QDir::toNativeSeparators(Corvana.folder->Path() + "/cvn.sdb"));
    // No help file in the fixture folder: the Help button is disabled.
    auto* help = Window->findChild<QAction*>("acHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isEnabled());
}

TEST_F(MainWindowTest, EveryNavigationActionShowsItsPageAndTab)
{
    struct TNav {
        const char* action;
        int page;
        int tab;
    };
    const TNav table[] = {
        {"acMatSpec", 0, 0},          {"acHysteresis", 0, 1}, {"acInitPerm", 0, 2},  {"avPv", 0, 3},
        {"acAmplPerm", 0, 4},         {"acComplexPerm", 0, 5}, {"acCoreDataOverview", 1, 0},
        {"acAlValue", 1, 1},          {"acuevsT", 1, 2},      {"acPTrans", 1, 3},     {"acDCBias", 1, 4},
        {"acHarmDist", 1, 5},         {"acWireCalc", 1, 6},   {"acCoreLossDensity", 1, 7}, {"acZ", 1, 8},
        {"acChokeAdvisor", 1, 9},     {"acWaveLoss", 0, 6},
    };
    for (const TNav& n : table) {
        SCOPED_TRACE(n.action);
        auto* a = Window->findChild<QAction*>(n.action);
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_EQ(Pages()->currentIndex(), n.page);
        QTabWidget* tabs = n.page == 0 ? Window->MaterialForm()->pgMain : Window->CoreForm()->pgMain;
        EXPECT_EQ(tabs->currentIndex(), n.tab);
    }
}

// The side bar marks the entry of the tab on view, whether it came into view by a click on the bar (also a second
// click on the marked entry), by a switch of the tab elsewhere, or by a switch of the page; µi vs. T and µe vs. T
// wear different pictures.
TEST_F(MainWindowTest, SideBarMarksTheEntryOfTheTabOnView)
{
    const auto marked = [this] {
        QStringList names;
        for (QToolButton* b : Window->findChildren<QToolButton*>())
            if (b->objectName().startsWith("btn") && b->isChecked())
                names << b->objectName();
        return names;
    };
    EXPECT_EQ(marked(), QStringList{"btnCoreDataOverview"}) << "the start-up tab";
    auto* ueT = Window->findChild<QToolButton*>("btnuevsT");
    ASSERT_NE(ueT, nullptr);
    QTest::mouseClick(ueT, Qt::LeftButton);
    EXPECT_EQ(marked(), QStringList{"btnuevsT"});
    QTest::mouseClick(ueT, Qt::LeftButton);
    EXPECT_EQ(marked(), QStringList{"btnuevsT"}) << "a second click keeps the entry marked";
    Window->CoreForm()->pgMain->setCurrentIndex(TfrmCore::ctDCBias); // as a design opened from the advisor
    EXPECT_EQ(marked(), QStringList{"btnDCBias"});
    QTest::mouseClick(Window->findChild<QToolButton*>("btnAmplPerm"), Qt::LeftButton);
    EXPECT_EQ(marked(), QStringList{"btnAmplPerm"});
    Pages()->setCurrentIndex(1);
    EXPECT_EQ(marked(), QStringList{"btnDCBias"}) << "back on the core page, its tab on view";

    const QImage muiT = Window->findChild<QAction*>("acInitPerm")->icon().pixmap(22, 22).toImage();
    const QImage mueT = Window->findChild<QAction*>("acuevsT")->icon().pixmap(22, 22).toImage();
    EXPECT_NE(muiT, mueT);
}

TEST_F(MainWindowTest, SideBarClickPutsTheFocusOnTheTabsFirstInput)
{
    Window->activateWindow();
    auto* style = Window->findChild<QComboBox*>("cbStyle");
    ASSERT_NE(style, nullptr);
    const QString look = style->currentText();
    struct TFocus {
        const char* button;
        const char* focus; // the first input of the tab, or of the selection strip when the tab has none
    };
    const TFocus table[] = {{"btnDCBias", "neBiasL"}, {"btnWireCalc", "neLayer"}, {"btnAlValue", "neAl1"},
                            {"btnPTrans", "nePRth"},  {"btnInitPerm", "neuiT"},  {"btnMatSpec", "cbMaterial"}};
    for (const TFocus& c : table) {
        SCOPED_TRACE(c.button);
        auto* button = Window->findChild<QWidget*>(c.button);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents(); // a tab built by the click shows its fields from the event loop
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), c.focus);
        // The arrow keys act on that input, never on the look's drop-down list.
        QTest::keyClick(focus, Qt::Key_Down);
        EXPECT_EQ(style->currentText(), look);
    }
}

TEST_F(MainWindowTest, ShortcutsReachTheirTabsAndTheTabHandlerRuns)
{
    Window->activateWindow();
    QTest::keyClick(Window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Pages()->currentIndex(), 0);
    EXPECT_EQ(Window->MaterialForm()->pgMain->currentIndex(), 3);
    EXPECT_EQ(Window->HelpContext(), 2) << "the material form's tab handler set the Pv topic";

    QTest::keyClick(Window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Pages()->currentIndex(), 1);
    EXPECT_EQ(Window->CoreForm()->pgMain->currentIndex(), 3);
    EXPECT_EQ(Window->HelpContext(), 13) << "the core form's tab handler set the Ptrans topic";
}

TEST_F(MainWindowTest, SideBarCaptionsWrapInsteadOfBeingCut)
{
    const QList<TNavButton*> buttons = Window->findChildren<TNavButton*>();
    ASSERT_EQ(buttons.size(), 17);
    bool someWrapped = false;
    for (TNavButton* b : buttons) {
        SCOPED_TRACE(b->objectName().toStdString());
        const QRect room = b->TextRect();
        const QRect needed = b->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                           Qt::AlignLeft | Qt::TextWordWrap, b->text());
        EXPECT_LE(needed.width(), room.width());
        EXPECT_LE(needed.height(), room.height());
        someWrapped = someWrapped || needed.height() > b->fontMetrics().height();
    }
    EXPECT_TRUE(someWrapped) << "\"Material specifications\" needs two lines in a 200-pixel bar";

    auto* collapse = Window->findChild<QToolButton*>("btnCollapseNavigation");
    ASSERT_NE(collapse, nullptr);
    collapse->click();
    for (TNavButton* b : buttons)
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
    collapse->click();
    EXPECT_EQ(buttons.first()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

// At its first size (1264 × 808) the window shows every tab of both pages and every side-bar entry, under every
// look: nothing is cut or hidden behind scroll arrows.
TEST_F(MainWindowTest, TheFirstSizeShowsEveryTabAndEverySideBarEntry)
{
    // As the program starts: the entries fit, so no scroll bar shows.
    QTest::qWait(300);
    auto* navigation = Window->findChild<QScrollArea*>("sbxNavigation");
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->verticalScrollBar()->maximum(), 0) << "a scroll bar where every entry fits";
    const QString before = TCvnApplicationStyle::ActiveStyleName();
    for (const QString& look : TCvnApplicationStyle::StyleNames()) {
        SCOPED_TRACE(look.toStdString());
        // The look set while the window is hidden, as at start-up, then shown at its first size.
        Window->hide();
        ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle(look));
        Window->resize(1264, 808);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
        for (QTabWidget* pages : {Window->CoreForm()->pgMain, Window->MaterialForm()->findChild<QTabWidget*>()}) {
            ASSERT_NE(pages, nullptr);
            Window->findChild<QStackedWidget*>("pgcPages")->setCurrentIndex(pages == Window->CoreForm()->pgMain ? 1 : 0);
            QApplication::processEvents();
            QTabBar* bar = pages->tabBar();
            const QRect last = bar->tabRect(bar->count() - 1);
            EXPECT_LE(last.right(), bar->width()) << pages->objectName().toStdString();
            EXPECT_LE(bar->sizeHint().width(), pages->width()) << pages->objectName().toStdString();
        }
        auto* scroller = Window->findChild<QScrollArea*>("sbxNavigation");
        ASSERT_NE(scroller, nullptr);
        EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0) << "side-bar entries below the window's edge";
        EXPECT_LE(scroller->widget()->minimumSizeHint().height(), scroller->viewport()->height());
    }
    TCvnApplicationStyle::TrySetStyle(before);
}

TEST_F(MainWindowTest, HintsGoToTheirPanelAndTheDatabasePathStaysOnView)
{
    auto* hint = Window->findChild<QLabel*>("sbHint");
    auto* db = Window->findChild<QLabel*>("sbDatabase");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(db, nullptr);
    auto* button = Window->findChild<QWidget*>("btnAlValue");
    ASSERT_NE(button, nullptr);
    QStatusTipEvent tip("Al value");
    QApplication::sendEvent(button, &tip); // what the button sends when the mouse enters it
    EXPECT_EQ(hint->text(), "Al value");
    EXPECT_TRUE(db->isVisible());
    EXPECT_TRUE(Window->statusBar()->currentMessage().isEmpty());
}

TEST_F(MainWindowTest, ActionTableCaptionsCategoriesAndHints)
{
    struct TDef {
        const char* name;
        const char* caption;
        const char* category;
        const char* shortcut;
    };
    const TDef table[] = {
        {"acHysteresis", "Hysteresis", "Material properties", "Ctrl+H"},
        {"acComplexPerm", "µ' - µ'' vs. f", "Material properties", "Ctrl+F"},
        {"acuevsT", "µe vs. T", "Core calculation", "Ctrl+M"},
        {"acCoreLossDensity", "Non-sinusoidal core loss density", "Core calculation", ""},
        {"acChokeAdvisor", "Choke advisor", "Core calculation", ""},
        {"acWaveLoss", "Loss of a wave form", "Material properties", ""},
        {"acPrintChart", "Print chart", "Chart", "Ctrl+P"},
        {"acExportToOds", "Export chart's data to ods file", "Chart", ""},
        {"acOnlineVersion", "Launch the online version", "Settings", ""},
        {"acAbout", "About CVN", "Help", ""},
        {"acNewDesign", "New design", "File", "Ctrl+N"},
    };
    for (const TDef& d : table) {
        SCOPED_TRACE(d.name);
        auto* a = Window->findChild<QAction*>(d.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(d.caption));
        EXPECT_EQ(a->property("category").toString(), d.category);
        EXPECT_EQ(a->shortcut().toString(), d.shortcut);
        EXPECT_EQ(a->statusTip(), a->text());
    }
    EXPECT_EQ(Window->findChild<QAction*>("acExportToXlsx")->statusTip(), "") << "the xlsx export has no hint";
    EXPECT_EQ(Window->Actions().size(), 33 + 2 + 6 + 2)
        << "the action table (with the choke advisor and the wave-form loss) plus the two chart-picture actions, "
           "the design file's new, open, save, save as, undo and redo, and the two design-report actions";
}

} // namespace
