// Designs on the real window over the development catalogue: the pages taken into a design and put back
// (every input and result), a design whose saved results differ from what the catalogue gives now, a core that
// no longer exists, and the window's Save / Open / recent files / unsaved-changes question / title / undo.
#include "ShownCorvana.h"
#include "app/DesignPages.h"
#include "app/fMain.h"
#include "compute/PlatformSeams.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "data/uDataModule.h"
#include "core/CoreSelection.h"
#include "core/fCoreForm.h"
#include "core/tsAlValue.h"
#include "core/ChokeAdviceModel.h"
#include "core/tsChokeAdvisor.h"
#include "core/tsDCBias.h"
#include <QTableView>
#include "core/tsDataOverview.h"
#include "data/UserCores.h"
#include "core/tsWireCalc.h"
#include "forms/RadioGroup.h"
#include "forms/ResultFreshness.h"
#include <QLineEdit>
#include <QUndoStack>
#include "material/fMaterialProperties.h"
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Every input and result of saved that back does not have alike, one line each ("tab.field: saved | back").
std::string Differences(const TDesignDocument& saved, const TDesignDocument& back)
{
    std::string out;
    for (const auto& [name, tab] : saved.tabs) {
        const auto b = back.tabs.find(name);
        for (const auto& [field, value] : tab.inputs) {
            const QString other = b == back.tabs.end() || !b->second.inputs.count(field) ? "(none)" : b->second.inputs.at(field);
            if (other != value)
                out += (name + "." + field + ": " + value + " | " + other + "\n").toStdString();
        }
        for (const auto& [field, value] : tab.results) {
            const QString other = b == back.tabs.end() || !b->second.results.count(field)
                                      ? "(none)" : DesignResultText(b->second.results.at(field));
            if (other != DesignResultText(value))
                out += (name + "." + field + ": " + DesignResultText(value) + " | " + other + "\n").toStdString();
        }
    }
    return out;
}

class DesignFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessagePresenter([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return Answer;
        });
        ASSERT_NO_FATAL_FAILURE(App.Start());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !App.window->SessionRestorePending(); }, 5000));
        W = App.window;
        Core = W->CoreForm();
        ASSERT_TRUE(Core->AllTabsBuilt());
        Material = W->MaterialForm();
    }
    void TearDown() override
    {
        App.Stop();
        SetMessagePresenter(nullptr);
        SetSaveFileDialog(nullptr);
        SetOpenFileDialog(nullptr);
    }
    // Sets the inputs of four tabs on both pages and calculates them.
    void DesignSomething()
    {
        W->ShowCoreTab(TfrmCore::ctDCBias);
        ASSERT_GE(Core->dblkcbbCore->count(), 3);
        ASSERT_TRUE(Core->ChooseCore(Core->dblkcbbCore->itemData(2).toLongLong()));
        ASSERT_GE(Core->dblkcbbMaterial->count(), 2);
        ASSERT_TRUE(Core->ChooseMaterial(Core->dblkcbbMaterial->itemData(1).toLongLong()));
        Core->rgTemperature->SetItemIndex(1);
        Core->rgTemperatureClick();
        Core->DCBias()->neBiasL->SetValue(0.5);
        Core->DCBias()->neBiasIdc->SetValue(1.5);
        Core->DCBias()->acDCBias->trigger();
        W->ShowCoreTab(TfrmCore::ctAlValue);
        Core->AlValue()->neAl1->SetValue(160);
        Core->AlValue()->acCalculateAl->trigger();
        W->ShowCoreTab(TfrmCore::ctWireCalc);
        Core->WireCalc()->neNTotal->SetValue(37);
        Core->WireCalc()->acWireCalc->trigger();
        ASSERT_GE(Material->cbMaterial->count(), 3);
        W->ShowMaterialTab(3); // the power-loss tab sets its axes on entering
        W->ShowMaterialTab(2);
        Material->cbMaterial->setCurrentIndex(2);
        Material->cbMaterialChange();
        W->ShowCoreTab(TfrmCore::ctDCBias);
    }

    TShownCorvana App;
    TfrmMain* W = nullptr;
    TfrmCore* Core = nullptr;
    TfrmMaterialProp* Material = nullptr;
    std::vector<TMessageRequest> Messages;
    int Answer = mrOk;
};

} // namespace

TEST_F(DesignFileTest, PagesRoundTripThroughADesignFile)
{
    ASSERT_NO_FATAL_FAILURE(DesignSomething());
    const TDesignDocument saved = CaptureDesign(*W);
    // What the user set and what was calculated is in the design.
    ASSERT_TRUE(saved.tabs.count("tsBias"));
    EXPECT_EQ(saved.tabs.at("tsBias").inputs.at("neBiasL"), "0.5");
    EXPECT_EQ(saved.tabs.at("tsBias").inputs.at("neBiasIdc"), "1.5");
    EXPECT_TRUE(saved.tabs.at("tsBias").results.count("neBiasN"));
    EXPECT_TRUE(saved.tabs.at("tsAlValue").results.count("nesAl1"));
    EXPECT_TRUE(saved.tabs.at("tsWireCalc").results.count("neRdc"));
    EXPECT_EQ(saved.selection.coreTab, "tsBias");
    EXPECT_EQ(saved.selection.temperature, 100);
    EXPECT_EQ(saved.selection.material, Material->cbMaterial->itemText(2));
    EXPECT_EQ(saved.catalogueSha256.size(), 64);
    // A result field the user may type in (µa and H of the µa(B) tab) is a result, not an input.
    ASSERT_TRUE(saved.tabs.count("tsUaB"));
    EXPECT_FALSE(saved.tabs.at("tsUaB").inputs.count("neuaua"));
    EXPECT_TRUE(saved.tabs.at("tsUaB").inputs.count("neMuaB"));

    QTemporaryDir dir;
    const QString path = dir.filePath("choke.cvnd");
    WriteDesignFile(path, saved);

    // Everything changed: another core and material, other inputs, the results recalculated.
    W->ShowCoreTab(TfrmCore::ctAlValue);
    ASSERT_TRUE(Core->ChooseCore(Core->dblkcbbCore->itemData(0).toLongLong()));
    ASSERT_TRUE(Core->ChooseMaterial(Core->dblkcbbMaterial->itemData(0).toLongLong()));
    Core->AlValue()->neAl1->SetValue(999);
    Core->AlValue()->acCalculateAl->trigger();
    Core->DCBias()->neBiasL->SetValue(3);
    Core->WireCalc()->neNTotal->SetValue(5);
    Material->cbMaterial->setCurrentIndex(0);
    Material->cbMaterialChange();
    ASSERT_NE(Differences(saved, CaptureDesign(*W)), "");

    const TDesignOpenOutcome outcome = OpenDesignOnPages(*W, ReadDesignFile(path));
    EXPECT_TRUE(outcome.missing.isEmpty()) << outcome.missing.join("; ").toStdString();
    EXPECT_TRUE(outcome.changed.isEmpty()) << outcome.Message(*W).toStdString();
    const TDesignDocument back = CaptureDesign(*W);
    EXPECT_EQ(back.selection, saved.selection);
    EXPECT_EQ(Differences(saved, back), "");
}

namespace {

// Types a number into a field as the user does and leaves the field, which commits the edit.
void TypeAndLeave(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    emit static_cast<QLineEdit*>(field)->editingFinished(); // what leaving the field sends
}

// A user's choice of the next item (the one before at the end) in a drop-down list, by the keyboard.
void ChooseAnother(QComboBox* list)
{
    list->setFocus();
    QTest::keyClick(list, list->currentIndex() + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST_F(DesignFileTest, SaveOpenTitleRecentFilesAndTheUnsavedChangesQuestion)
{
    QTemporaryDir dir;
    QStringList asked;
    SetSaveFileDialog([&](TSaveFileRequest& r) {
        asked << r.filters.join(";");
        return dir.filePath("choke"); // without the suffix: the window adds it
    });
    const QString path = dir.filePath("choke.cvnd");
    SetOpenFileDialog([&](TSaveFileRequest&) { return path; });
    const QString base = W->windowTitle();
    EXPECT_FALSE(W->isWindowModified());
    ASSERT_NO_FATAL_FAILURE(DesignSomething());

    // Save on a design never saved asks for the file.
    W->findChild<QAction*>("acSaveDesign")->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "Corvana designs (*.cvnd)");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(ReadDesignFile(path).tabs.at("tsBias").inputs.at("neBiasL"), "0.5");
    EXPECT_EQ(W->DesignPath(), path);
    EXPECT_EQ(W->windowTitle(), "choke.cvnd[*] - " + base);
    EXPECT_FALSE(W->isWindowModified());
    EXPECT_EQ(W->RecentDesigns(), QStringList{path});
    // A committed edit marks the title; Save clears the mark without asking again.
    TypeAndLeave(Core->DCBias()->neBiasL, "0.8");
    EXPECT_TRUE(W->isWindowModified());
    Core->DCBias()->acDCBias->trigger();
    W->findChild<QAction*>("acSaveDesign")->trigger();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(W->isWindowModified());
    EXPECT_EQ(ReadDesignFile(path).tabs.at("tsBias").inputs.at("neBiasL"), "0.8");

    // Unsaved changes, then Open: Cancel keeps them, No lets them go and opens the file.
    TypeAndLeave(Core->DCBias()->neBiasL, "1.2");
    Messages.clear();
    Answer = mrCancel;
    EXPECT_FALSE(W->OpenDesign());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].text, "The design \"choke.cvnd\" has unsaved changes. Save them first?");
    EXPECT_EQ(Core->DCBias()->neBiasL->Value(), 1.2);
    EXPECT_TRUE(W->isWindowModified());
    Answer = mrNo;
    Messages.clear();
    EXPECT_TRUE(W->OpenDesign());
    EXPECT_EQ(Messages.size(), 1u) << "the question, and no message of changed results";
    EXPECT_EQ(Core->DCBias()->neBiasL->Value(), 0.8);
    EXPECT_FALSE(W->isWindowModified());
    EXPECT_FALSE(W->UndoStack()->canUndo()) << "an opened design starts a new history";

    // The recent list: newest first, at most eight, in the menu.
    for (int i = 0; i < 9; ++i) {
        const QString other = dir.filePath(QString("v%1.cvnd").arg(i));
        QFile::copy(path, other);
        ASSERT_TRUE(W->OpenDesignFile(other));
    }
    const QStringList recent = W->RecentDesigns();
    ASSERT_EQ(recent.size(), 8);
    EXPECT_EQ(recent.first(), dir.filePath("v8.cvnd"));
    EXPECT_FALSE(recent.contains(path)) << "the oldest went";
    auto* entry = W->findChild<QAction*>("acRecentDesign2");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->toolTip(), dir.filePath("v7.cvnd"));
    entry->trigger();
    EXPECT_EQ(W->DesignPath(), dir.filePath("v7.cvnd"));

    // Closing with unsaved changes of a file asks; Cancel keeps the window open.
    TypeAndLeave(Core->DCBias()->neBiasL, "2");
    Answer = mrCancel;
    Messages.clear();
    EXPECT_FALSE(W->close());
    EXPECT_TRUE(W->isVisible());
    EXPECT_EQ(Messages.size(), 1u);
    Answer = mrNo;
}

TEST_F(DesignFileTest, OpeningSaysWhichResultsTheCatalogueChangedAndWhatIsGone)
{
    ASSERT_NO_FATAL_FAILURE(DesignSomething());
    QTemporaryDir dir;
    const QString path = dir.filePath("choke.cvnd");
    TDesignDocument saved = CaptureDesign(*W);
    // As if saved with another catalogue whose numbers gave other results: N one turn more, Rdc ten times.
    const double n = std::get<double>(saved.tabs.at("tsBias").results.at("neBiasN"));
    const double rdc = std::get<double>(saved.tabs.at("tsWireCalc").results.at("neRdc"));
    saved.tabs["tsBias"].results["neBiasN"] = n + 1;
    saved.tabs["tsWireCalc"].results["neRdc"] = rdc * 10;
    saved.catalogueSha256 = QString(64, '0');
    WriteDesignFile(path, saved);
    Messages.clear();
    ASSERT_TRUE(W->OpenDesignFile(path));
    ASSERT_EQ(Messages.size(), 1u) << "one message for all changes";
    const QString text = Messages[0].text;
    EXPECT_TRUE(text.contains("saved with another catalogue")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("%1 → %2").arg(n + 1).arg(n))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("%1 → %2").arg(rdc * 10).arg(rdc))) << text.toStdString();
    EXPECT_EQ(text.count("→"), 2) << "only the two results that differ: " << text.toStdString();

    // A core and a material that no longer exist: named; the rest comes back.
    QByteArray json = ReadAll(path);
    json.replace(("\"name\": \"" + saved.selection.coreName + "\"").toUtf8(), "\"name\": \"X 99/99\"");
    json.replace(("\"id\": " + QString::number(saved.selection.coreId)).toUtf8(), "\"id\": 987654321");
    json.replace(("\"material\": \"" + saved.selection.material + "\"").toUtf8(), "\"material\": \"Unobtainium\"");
    WriteAll(path, json);
    Core->DCBias()->neBiasL->SetValue(3);
    Messages.clear();
    ASSERT_TRUE(W->OpenDesignFile(path));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].text.contains("the core \"X 99/99\"")) << Messages[0].text.toStdString();
    EXPECT_TRUE(Messages[0].text.contains("the material \"Unobtainium\" of the material page"));
    EXPECT_EQ(Core->DCBias()->neBiasL->Value(), 0.5) << "the inputs are restored";
    EXPECT_EQ(Core->dblkcbbMaterial->currentText(), saved.selection.coreMaterialName);

    // A file that is no design: named in an error, the pages as they were.
    WriteAll(path, "{\"format\": \"corvana-design\", \"version\": 7}");
    Messages.clear();
    EXPECT_FALSE(W->OpenDesignFile(path));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].text.contains("format version 7")) << Messages[0].text.toStdString();
    EXPECT_EQ(Core->DCBias()->neBiasL->Value(), 0.5);
}

TEST_F(DesignFileTest, UndoAndRedoOfAFieldAndOfTheCoreChoice)
{
    ASSERT_NO_FATAL_FAILURE(DesignSomething());
    TQelNumEdit* l = Core->DCBias()->neBiasL;
    QAction* undo = W->findChild<QAction*>("acUndo");
    QAction* redo = W->findChild<QAction*>("acRedo");
    EXPECT_EQ(undo->shortcut().toString(), "Ctrl+Z");
    EXPECT_EQ(redo->shortcut().toString(), "Ctrl+Shift+Z");
    // What the program chose and wrote (DesignSomething's calls) is no edit.
    EXPECT_FALSE(undo->isEnabled());
    ASSERT_FALSE(TResultFreshness::IsFieldOutOfDate(Core->DCBias()->neBiasN));

    TypeAndLeave(l, "0.8");
    ASSERT_EQ(l->Value(), 0.8);
    ASSERT_EQ(W->UndoStack()->count(), 1);
    EXPECT_TRUE(undo->isEnabled());
    Core->DCBias()->acDCBias->trigger(); // the results are current again for 0.8
    undo->trigger();
    EXPECT_EQ(l->Value(), 0.5);
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(Core->DCBias()->neBiasN)) << "an undo is an edit";
    redo->trigger();
    EXPECT_EQ(l->Value(), 0.8);

    // Ctrl+Z in the field is the window's undo: the typing is committed, then undone.
    TypeAndLeave(l, "0.9");
    QTest::keyClicks(l, "5");
    QTest::keyClick(l, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(l->Value(), 0.9) << "the typing of 5 undone";
    undo->trigger();
    EXPECT_EQ(l->Value(), 0.8);

    // The core choice of the selection strip.
    const QString before = Core->dblkcbbCore->currentText();
    ChooseAnother(Core->dblkcbbCore);
    const QString after = Core->dblkcbbCore->currentText();
    ASSERT_NE(after, before);
    ASSERT_EQ(Core->CalcCore()->name, after);
    undo->trigger();
    EXPECT_EQ(Core->dblkcbbCore->currentText(), before);
    EXPECT_EQ(Core->CalcCore()->name, before) << "the calculation row follows";
    redo->trigger();
    EXPECT_EQ(Core->dblkcbbCore->currentText(), after);
    EXPECT_EQ(Core->CalcCore()->name, after);
}

// A design on a core without the wire tab's data (no mean turn length): opening it enters no tab that would
// warn about the core, since only tabs with results are calculated.
TEST_F(DesignFileTest, OpeningWarnsAboutNoTabThatWasNotCalculated)
{
    W->ShowCoreTab(TfrmCore::ctAlValue);
    const int index = Core->dblkcbbCore->findText("E 13/7/4"); // development catalogue: no lN
    ASSERT_GE(index, 0);
    ASSERT_TRUE(Core->ChooseCore(Core->dblkcbbCore->itemData(index).toLongLong()));
    Core->WireCalc()->neNTotal->SetValue(12); // an input of the wire tab, never calculated
    ASSERT_TRUE(Messages.empty()) << Messages[0].text.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath("e13.cvnd");
    WriteDesignFile(path, CaptureDesign(*W));
    Messages.clear();
    ASSERT_TRUE(W->OpenDesignFile(path));
    EXPECT_TRUE(Messages.empty()) << Messages[0].text.toStdString();
    EXPECT_EQ(Core->WireCalc()->neNTotal->Value(), 12);
    EXPECT_EQ(Core->pgMain->currentIndex(), TfrmCore::ctAlValue);
}

// The report's use: a design put onto the pages of a window that is never shown (the command line's report
// builds the pages without a screen), its results calculated as saved.
TEST_F(DesignFileTest, OpensOnThePagesOfAWindowNeverShown)
{
    ASSERT_NO_FATAL_FAILURE(DesignSomething());
    const TDesignDocument saved = CaptureDesign(*W);
    TFixtureFolder folder(DevelopmentCatalogueFolder());
    TCorvanaSession hidden = StartCorvana(folder.Path());
    ASSERT_TRUE(hidden.mainWindow);
    ASSERT_FALSE(hidden.mainWindow->isVisible());
    const TDesignOpenOutcome outcome = OpenDesignOnPages(*hidden.mainWindow, saved);
    EXPECT_TRUE(outcome.missing.isEmpty()) << outcome.missing.join("; ").toStdString();
    EXPECT_TRUE(outcome.changed.isEmpty()) << outcome.Message(*hidden.mainWindow).toStdString();
    EXPECT_EQ(Differences(saved, CaptureDesign(*hidden.mainWindow)), "");
    EXPECT_TRUE(Messages.empty());
}

// A design whose tab on view is the wire tab: its core is chosen before the tab is entered, so that entering it
// (which chooses the wire from the core's winding window) never sees the start core, which has none. Opened in
// the window and on the pages of a window never shown (the report's way).
TEST_F(DesignFileTest, WireTabOnViewOpensWithoutACoreWarning)
{
    W->ShowMaterialTab(3); // the power-loss tab sets its axes on entering (see DesignSomething)
    // The core chosen first (the data overview lists every core), then the wire tab entered with it.
    W->ShowCoreTab(TfrmCore::ctDataOverview);
    const auto rows = Dm()->CoresNamed("E 30/15/7"); // development catalogue: An 40 mm², coil height 12 mm
    ASSERT_TRUE(rows && !rows->empty());
    ASSERT_TRUE(Core->ChooseCore(rows->front().id));
    W->ShowCoreTab(TfrmCore::ctWireCalc);
    Core->WireCalc()->neNTotal->SetValue(20);
    Core->WireCalc()->acWireCalc->trigger();
    ASSERT_TRUE(Messages.empty()) << Messages[0].text.toStdString();
    const TDesignDocument saved = CaptureDesign(*W);
    ASSERT_EQ(saved.selection.coreTab, "tsWireCalc");
    QTemporaryDir dir;
    const QString path = dir.filePath("wire.cvnd");
    WriteDesignFile(path, saved);

    // The window back at its start core (the first listed) on the data overview.
    W->ShowCoreTab(TfrmCore::ctDataOverview);
    ASSERT_TRUE(Core->ChooseCore(Core->dblkcbbCore->itemData(0).toLongLong()));
    ASSERT_TRUE(Messages.empty()) << Messages[0].text.toStdString();
    ASSERT_TRUE(W->OpenDesignFile(path));
    EXPECT_TRUE(Messages.empty()) << Messages[0].text.toStdString();
    EXPECT_EQ(Core->pgMain->currentIndex(), TfrmCore::ctWireCalc);
    EXPECT_EQ(Core->CoreName(), "E 30/15/7");
    EXPECT_EQ(Differences(saved, CaptureDesign(*W)), "");

    TFixtureFolder folder(DevelopmentCatalogueFolder());
    TCorvanaSession hidden = StartCorvana(folder.Path());
    ASSERT_TRUE(hidden.mainWindow);
    const TDesignOpenOutcome outcome = OpenDesignOnPages(*hidden.mainWindow, saved);
    EXPECT_TRUE(outcome.missing.isEmpty()) << outcome.missing.join("; ").toStdString();
    EXPECT_TRUE(outcome.changed.isEmpty()) << outcome.Message(*hidden.mainWindow).toStdString();
    EXPECT_EQ(Differences(saved, CaptureDesign(*hidden.mainWindow)), "");
    EXPECT_TRUE(Messages.empty()) << Messages[0].text.toStdString();
}

// A design on a user core the catalogue no longer holds: opening asks whether to create it from the design's
// data; no leaves it named as not restored, yes writes it as the user-core grid would (its numbers as saved)
// and the design comes back calculated as saved.
TEST_F(DesignFileTest, MissingUserCoreIsCreatedAgainFromTheDesignOnYes)
{
    TCoreData mine;
    mine.name = "Mine 7";
    mine.ae = 80;  // mm²
    mine.amin = 75;
    mine.le = 60;  // mm
    mine.ve = 4800; // Ae·le, mm³
    mine.an = 40;
    mine.ln = 50;
    mine.coilHeight = 10;
    mine.lowProfile = 0;
    mine.withHole = 0;
    W->ShowMaterialTab(3); // the power-loss tab sets its axes on entering (see DesignSomething)
    const qint64 id = InsertUserCoreFromData(*Dm(), mine);
    Core->DataOverview()->ReadUserCores(true);
    W->ShowCoreTab(TfrmCore::ctDCBias);
    ASSERT_TRUE(Core->ChooseCore(id));
    Core->DCBias()->neBiasL->SetValue(0.5);
    Core->DCBias()->neBiasIdc->SetValue(1);
    Core->DCBias()->acDCBias->trigger();
    ASSERT_TRUE(Messages.empty()) << Messages[0].text.toStdString();
    const TDesignDocument saved = CaptureDesign(*W);
    ASSERT_TRUE(saved.selection.userCore);
    ASSERT_TRUE(saved.tabs.at("tsBias").results.count("neBiasN"));
    QTemporaryDir dir;
    const QString path = dir.filePath("mine.cvnd");
    WriteDesignFile(path, saved);
    DeleteUserCoreRow(*Dm(), id);
    Core->DataOverview()->ReadUserCores(true);
    ASSERT_LT(Core->dblkcbbCore->findText("Mine 7"), 0);

    Answer = mrNo;
    Messages.clear();
    ASSERT_TRUE(W->OpenDesignFile(path));
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_TRUE(Messages[0].text.contains("The user core \"Mine 7\" of the design is not in the catalogue"))
        << Messages[0].text.toStdString();
    EXPECT_TRUE(Messages[1].text.contains("Not restored")) << Messages[1].text.toStdString();
    EXPECT_TRUE(Messages[1].text.contains("the user core \"Mine 7\"")) << Messages[1].text.toStdString();
    EXPECT_LT(Core->dblkcbbCore->findText("Mine 7"), 0) << "nothing written on no";

    Answer = mrYes;
    Messages.clear();
    ASSERT_TRUE(W->OpenDesignFile(path));
    ASSERT_EQ(Messages.size(), 1u) << "the question only: " << Messages.back().text.toStdString();
    EXPECT_TRUE(Messages[0].text.contains("Create it from the design's data?"));
    EXPECT_EQ(Core->CoreName(), "Mine 7");
    const TCoreData* back = Core->CalcCore();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->valid, 5);
    EXPECT_EQ(*back->ae, 80);
    EXPECT_EQ(*back->amin, 75);
    EXPECT_EQ(*back->le, 60);
    EXPECT_EQ(*back->ve, 4800);
    EXPECT_EQ(*back->an, 40);
    EXPECT_EQ(*back->ln, 50);
    EXPECT_EQ(*back->coilHeight, 10);
    EXPECT_EQ(Differences(saved, CaptureDesign(*W)), "");
}

// The advisor's double click in the window opens the advice row as a design, the way design files open: the
// core page comes on view with the DC-bias tab calculated once on the requirements, the wire tab holds the
// winding, and nothing is said on the way.
TEST_F(DesignFileTest, AdvisorDoubleClickOpensTheRowAsADesign)
{
    W->ShowCoreTab(TfrmCore::ctChokeAdvisor);
    TChokeAdvisorTab* tab = Core->ChokeAdvisor();
    ASSERT_NE(tab, nullptr);
    tab->neAdvL->SetValue(0.5);
    tab->neAdvIdc->SetValue(2);
    tab->neAdvRipple->SetValue(0.4);
    tab->neAdvF->SetValue(100);
    tab->acAdvise->trigger();
    tab->WaitForAdvice();
    ASSERT_GT(tab->AdviceModel->rowCount(), 0);
    const TChokeDesign design = *tab->AdviceModel->DesignAt(0);
    W->ShowMaterialTab(0); // the window on the other page: opening brings the core page back
    Messages.clear();
    emit tab->tvAdvice->doubleClicked(tab->tvAdvice->model()->index(0, 0));
    EXPECT_TRUE(Messages.empty()) << Messages[0].text.toStdString();
    EXPECT_TRUE(W->CorePageShown());
    EXPECT_EQ(Core->pgMain->currentIndex(), TfrmCore::ctDCBias);
    EXPECT_EQ(Core->DCBias()->neBiasL->Value(), 0.5);
    EXPECT_EQ(Core->DCBias()->neBiasIdc->Value(), 2);
    EXPECT_EQ(Core->DCBias()->neBiasN->Value(), design.turns) << "the DC-bias tab makes the advisor's design";
    EXPECT_FALSE(TResultFreshness::IsFieldOutOfDate(Core->DCBias()->neBiasN));
    EXPECT_EQ(Core->WireCalc()->neNTotal->Value(), design.turns);
    EXPECT_EQ(Core->WireCalc()->neWireFreq->Value(), 100);
    const TDesignDocument opened = CaptureDesign(*W);
    EXPECT_EQ(opened.selection.coreTab, "tsBias");
    EXPECT_TRUE(opened.tabs.at("tsBias").results.count("neBiasN"));
}

// New design (Ctrl+N): with unsaved changes it asks first (Cancel keeps them); then the pages show the inputs
// and selection the program started with, no result and no curve, and no design file.
TEST_F(DesignFileTest, NewDesignAsksThenBringsThePagesToTheirStartValues)
{
    W->ShowMaterialTab(3); // the power-loss tab sets its axes on entering (see DesignSomething)
    const TDesignDocument start = CaptureDesign(*W);
    QAction* newDesign = W->findChild<QAction*>("acNewDesign");
    ASSERT_NE(newDesign, nullptr);
    EXPECT_EQ(newDesign->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    ASSERT_NO_FATAL_FAILURE(DesignSomething());
    Core->DCBias()->neBiasL->setFocus();
    Core->DCBias()->neBiasL->selectAll();
    QTest::keyClicks(Core->DCBias()->neBiasL, "0.7");
    QTest::keyClick(Core->DCBias()->neBiasL, Qt::Key_Tab); // a typed edit: the pages have unsaved changes
    ASSERT_TRUE(W->isWindowModified());

    Answer = mrCancel;
    Messages.clear();
    newDesign->trigger();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].text.contains("unsaved changes")) << Messages[0].text.toStdString();
    EXPECT_EQ(Core->DCBias()->neBiasL->Value(), 0.7) << "Cancel keeps the changes";

    Answer = mrNo;
    Messages.clear();
    newDesign->trigger();
    ASSERT_EQ(Messages.size(), 1u) << "the question only";
    const TDesignDocument now = CaptureDesign(*W);
    EXPECT_EQ(Differences(start, now), "");
    EXPECT_EQ(now.selection.coreName, start.selection.coreName);
    EXPECT_EQ(now.selection.coreMaterialName, start.selection.coreMaterialName);
    for (const auto& [name, tab] : now.tabs)
        EXPECT_TRUE(tab.results.empty()) << name.toStdString() << " keeps a result";
    EXPECT_EQ(Core->DCBias()->BiasChart->SeriesCount(), 0);
    EXPECT_FALSE(W->isWindowModified());
    EXPECT_TRUE(W->DesignPath().isEmpty());
    EXPECT_FALSE(W->UndoStack()->canUndo());
}
