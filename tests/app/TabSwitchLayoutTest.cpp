// Tab switches through the side bar, in the running program on the development catalogue: a page's tabs are
// all shown at one size (the strip above them keeps its height whatever selectors a tab hides, so that no switch
// resizes the tab pages and with them every chart), and a tab that filters the core list as the tab before it
// did keeps the list (no model reset, which makes the drop-down lay out all its rows again) with the core chosen.
#include "ShownCorvana.h"
#include "app/NavButton.h"
#include "core/fCoreForm.h"
#include "material/fMaterialProperties.h"
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>

namespace {
class TTabSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Corvana.Start());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Corvana.window->SessionRestorePending(); }, 10000));
    }
    void TearDown() override { Corvana.Stop(); }
    // A click on a side-bar entry ("acDCBias": the button btnDCBias), then the events it queued (layouts).
    void Click(const char* action)
    {
        auto* button = Corvana.window->findChild<TNavButton*>(QStringLiteral("btn") + QString::fromLatin1(action).mid(2));
        ASSERT_NE(button, nullptr) << action;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }
    TShownCorvana Corvana;
};

TEST_F(TTabSwitchTest, EveryTabOfAPageIsShownAtOneSize)
{
    TfrmCore* core = Corvana.window->CoreForm();
    TfrmMaterialProp* material = Corvana.window->MaterialForm();
    ASSERT_NE(core, nullptr);
    ASSERT_NE(material, nullptr);
    // Each page's entries in the side bar's order; the tabs hide and show different strip selectors (the
    // non-sinusoidal tab hides the core, the choke advisor both lists; DC-bias shows the temperature, the
    // impedance the turns; on the material page the temperature and the complex-permeability parameter).
    const struct {
        QTabWidget* tabs;
        std::vector<const char*> actions;
    } pages[] = {
        {core->pgMain,
         {"acCoreDataOverview", "acAlValue", "acuevsT", "acPTrans", "acDCBias", "acHarmDist", "acWireCalc",
          "acCoreLossDensity", "acZ", "acChokeAdvisor", "acCoreDataOverview"}},
        {material->pgMain,
         {"acMatSpec", "acHysteresis", "acInitPerm", "avPv", "acAmplPerm", "acComplexPerm", "acWaveLoss", "acMatSpec"}},
    };
    for (const auto& page : pages) {
        // Once round: the strip settles once (by a pixel) when its page's tabs are first shown.
        for (const char* action : page.actions)
            ASSERT_NO_FATAL_FAILURE(Click(action));
        const QRect first = page.tabs->geometry();
        int compared = 0;
        for (const char* action : page.actions) {
            ASSERT_NO_FATAL_FAILURE(Click(action));
            // The core strip's note that a tab's narrowed list shows a stand-in is a line of its own, by design.
            if (page.tabs == core->pgMain && core->lblSelectionNote->isVisible())
                continue;
            EXPECT_EQ(page.tabs->geometry(), first) << action;
            EXPECT_EQ(page.tabs->currentWidget()->size(), page.tabs->widget(0)->size()) << action;
            ++compared;
        }
        EXPECT_GE(compared, 6); // most tabs keep the first choice and show no note
    }
}

TEST_F(TTabSwitchTest, TabsOfOneCoreFilterKeepTheListAndTheChoice)
{
    TfrmCore* form = Corvana.window->CoreForm();
    ASSERT_NO_FATAL_FAILURE(Click("acCoreDataOverview"));
    // A core from the list's second half, chosen as in the drop-down list.
    ASSERT_GT(form->dblkcbbCore->count(), 2);
    const int row = form->dblkcbbCore->count() / 2;
    const qint64 chosen = form->dblkcbbCore->itemData(row).toLongLong();
    ASSERT_TRUE(form->ChooseCore(chosen));
    QSignalSpy resets(form->fdqryCoreHeadList, &QAbstractItemModel::modelReset);
    // The overview, Al value, µe(T), DC-bias, harmonic distortion and wire tabs offer the same cores.
    for (const char* action : {"acAlValue", "acuevsT", "acDCBias", "acHarmDist", "acWireCalc", "acCoreDataOverview"}) {
        ASSERT_NO_FATAL_FAILURE(Click(action));
        EXPECT_EQ(form->dblkcbbCore->currentIndex(), row) << action;
        EXPECT_EQ(form->fdqryCoreHeadList->CurrentId(), chosen) << action;
    }
    EXPECT_EQ(resets.count(), 0);
    // The impedance tab lists ring cores only: the list is refilled, and back on the overview it is the whole
    // list again with the core chosen before.
    const int listed = form->dblkcbbCore->count();
    ASSERT_NO_FATAL_FAILURE(Click("acZ"));
    EXPECT_LT(form->dblkcbbCore->count(), listed);
    ASSERT_NO_FATAL_FAILURE(Click("acCoreDataOverview"));
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(form->dblkcbbCore->count(), listed);
    EXPECT_EQ(form->fdqryCoreHeadList->CurrentId(), chosen);
    EXPECT_EQ(form->dblkcbbCore->currentIndex(), row);
}
} // namespace
