// The core page as the main window builds it: the first tab's controls at once, the other tabs' later. A tab
// built later must look and behave as if it had been built with the form.
#include "CoreFixture.h"
#include "controls/CvnChart.h"
#include "controls/QelNumEdit.h"
#include "core/fCoreForm.h"
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <memory>

namespace {

class HiddenTabs : public TCoreDataFixture
{
protected:
    TfrmCore* NewForm(bool buildHiddenTabsLater)
    {
        FPanels.push_back(std::make_unique<QWidget>());
        FPanels.back()->resize(1400, 900);
        TfrmCore* form = TfrmCore::CreateAsSubform(nullptr, FPanels.back().get(), buildHiddenTabsLater);
        FPanels.back()->show();
        return form;
    }
    void TearDown() override
    {
        FPanels.clear();
        TCoreDataFixture::TearDown();
    }
    std::vector<std::unique_ptr<QWidget>> FPanels;
};

QStringList EnabledCalculateActions(const TfrmCore* form)
{
    QStringList names;
    for (const QAction* a : form->findChildren<QAction*>())
        if (a->property("category").toString() == TfrmCore::CalculateCategory && a->isEnabled())
            names << a->objectName();
    names.sort();
    return names;
}

TEST_F(HiddenTabs, OnlyTheFirstTabIsBuiltAtFirst)
{
    TfrmCore* form = NewForm(true);
    EXPECT_FALSE(form->AllTabsBuilt());
    EXPECT_EQ(form->pgMain->count(), 10);
    EXPECT_NE(form->findChild<QLineEdit*>("dbedtCoreAe"), nullptr);
    EXPECT_EQ(form->findChild<TCvnChart*>("UeTChart"), nullptr);
    EXPECT_EQ(form->findChild<TQelNumEdit*>("nePRth"), nullptr);
}

// The main window builds the hidden tabs one call per turn of the event loop; the set-up after the last one
// (hooking every tab's edits, every tab showing the present core, material and core row) comes in calls of its
// own, so that no turn holds a tab's build and the set-up of all ten.
TEST_F(HiddenTabs, TheSetUpAfterTheLastTabTakesCallsOfItsOwn)
{
    TfrmCore* eager = NewForm(false);
    TfrmCore* lazy = NewForm(true);
    int calls = 0;
    while (!lazy->AllTabsBuilt() && calls < 100) {
        lazy->BuildNextHiddenTab();
        ++calls;
        if (calls == 9) { // the nine hidden tabs are built, their edits not yet hooked
            EXPECT_NE(lazy->findChild<TQelNumEdit*>("nePRth"), nullptr);
            EXPECT_FALSE(lazy->AllTabsBuilt());
            EXPECT_NE(lazy->HookedControlNames(), eager->HookedControlNames());
        }
    }
    EXPECT_GT(calls, 9);
    EXPECT_EQ(lazy->HookedControlNames(), eager->HookedControlNames());
    const int built = lazy->findChildren<QWidget*>().size();
    lazy->BuildNextHiddenTab(); // all done: nothing more
    lazy->BuildHiddenTabs();
    EXPECT_EQ(lazy->findChildren<QWidget*>().size(), built);
}

TEST_F(HiddenTabs, TabsBuiltLaterShowTheChoiceMadeBefore)
{
    TfrmCore* eager = NewForm(false);
    TfrmCore* lazy = NewForm(true);
    for (TfrmCore* form : {eager, lazy}) {
        ASSERT_TRUE(form->ChooseCore(FixtureCore::E20));
        ASSERT_TRUE(form->ChooseMaterial(FixtureMaterial::QA2));
    }
    lazy->BuildHiddenTabs();
    ASSERT_TRUE(lazy->AllTabsBuilt());
    EXPECT_EQ(lazy->findChildren<QWidget*>().size(), eager->findChildren<QWidget*>().size());
    EXPECT_EQ(lazy->HookedControlNames(), eager->HookedControlNames()); // edits on later tabs count as changes

    // E 20/10/6: Rth 46 K/W; QA2: temperature rise 30 K, of which half to copper and half to the core.
    auto value = [](TfrmCore* form, const char* name) { return form->findChild<TQelNumEdit*>(name)->Value(); };
    EXPECT_DOUBLE_EQ(value(lazy, "nePRth"), 46.0);
    EXPECT_DOUBLE_EQ(value(lazy, "nePTCu"), 15.0);
    EXPECT_DOUBLE_EQ(value(lazy, "nePTFe"), 15.0);
    EXPECT_EQ(lazy->findChild<QLineEdit*>("dbedtTmax")->text(), "30");
    EXPECT_EQ(EnabledCalculateActions(lazy), EnabledCalculateActions(eager));
    EXPECT_FALSE(EnabledCalculateActions(lazy).isEmpty());

    // What the form's start gives every tab: the chart title and anti-aliasing, bold group captions.
    auto* chart = lazy->findChild<TCvnChart*>("UeTChart");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Title(), eager->findChild<TCvnChart*>("UeTChart")->Title());
    EXPECT_FALSE(chart->Title().isEmpty());
    EXPECT_EQ(chart->antialiasedElements(), QCP::aeAll);
    for (const char* group : {"gbPtransInput"}) {
        auto* lazyBox = lazy->findChild<QGroupBox*>(group);
        auto* eagerBox = eager->findChild<QGroupBox*>(group);
        ASSERT_NE(lazyBox, nullptr);
        ASSERT_NE(eagerBox, nullptr);
        EXPECT_EQ(lazyBox->font(), eagerBox->font());
        EXPECT_TRUE(lazyBox->font().bold());
    }
}

TEST_F(HiddenTabs, CalculationsStayOffForACoreWithoutMagneticLength)
{
    TfrmCore* lazy = NewForm(true);
    ASSERT_TRUE(lazy->ChooseCore(FixtureCore::NoLe));
    lazy->BuildHiddenTabs();
    EXPECT_EQ(EnabledCalculateActions(lazy), QStringList());
    ASSERT_TRUE(lazy->ChooseCore(FixtureCore::E20));
    EXPECT_FALSE(EnabledCalculateActions(lazy).isEmpty());
}

TEST_F(HiddenTabs, ShowingAnotherTabBuildsThemFirst)
{
    TfrmCore* form = NewForm(true);
    form->pgMain->setCurrentIndex(TfrmCore::ctUeT); // as a click on the tab does
    EXPECT_TRUE(form->AllTabsBuilt());
    EXPECT_NE(form->findChild<TCvnChart*>("UeTChart"), nullptr);
    form->BuildHiddenTabs(); // once built, nothing is built twice
    EXPECT_EQ(form->findChildren<TCvnChart*>("UeTChart").size(), 1);
}

} // namespace
