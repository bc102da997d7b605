// Designs on the real window over the development catalogue: the pages taken into a design and put back
// (every input and result), a design whose saved results differ from what the catalogue gives now, a core that
// no longer exists, and the window's Save / Open / recent files / unsaved-changes question / title / undo.
#include "ShownCorvana.h"
#include "app/DesignPages.h"
#include "app/fMain.h"
#include "compute/PlatformSeams.h"
#include "controls/QelNumEdit.h"
#include "core/CoreSelection.h"
#include "core/fCoreForm.h"
#include "core/tsAlValue.h"
#include "core/tsDCBias.h"
#include "core/tsWireCalc.h"
#include "forms/RadioGroup.h"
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
