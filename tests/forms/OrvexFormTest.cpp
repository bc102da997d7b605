#include "controls/CvnChart.h"
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "forms/MessageRecorder.h"
#include "forms/SoapOrvexForm.h"
#include "forms/uInjectedCvnForm.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A form with one control of every watched kind, each with its own change handler counting its calls.
class TTestForm : public TExtendedOrvexForm
{
public:
    explicit TTestForm(QWidget* owner = nullptr) : TExtendedOrvexForm(owner)
    {
        auto* layout = new QVBoxLayout(this);
        neValue = new TQelNumEdit(this);
        neValue->setObjectName("neValue");
        neValue->SetDecimals(2);
        edtNote = new QLineEdit(this);
        edtNote->setObjectName("edtNote");
        edtFree = new QLineEdit(this);
        edtFree->setObjectName("edtFree");
        edtFree->setProperty("tag", UnwatchedTag);
        cbMaterial = new QComboBox(this);
        cbMaterial->setObjectName("cbMaterial");
        cbMaterial->addItems({"QA1", "QA2"});
        cbEditable = new QComboBox(this);
        cbEditable->setObjectName("cbEditable");
        cbEditable->setEditable(true);
        chkUse = new TQelCheckBox(this);
        chkUse->setObjectName("chkUse");
        dtpDate = new QDateTimeEdit(this);
        dtpDate->setObjectName("dtpDate");
        for (QWidget* w : {static_cast<QWidget*>(neValue), static_cast<QWidget*>(edtNote),
                           static_cast<QWidget*>(edtFree), static_cast<QWidget*>(cbMaterial),
                           static_cast<QWidget*>(cbEditable), static_cast<QWidget*>(chkUse),
                           static_cast<QWidget*>(dtpDate)})
            layout->addWidget(w);
        connect(neValue, &QLineEdit::textChanged, this, [this] { ++valueRecalculations; });
        connect(edtFree, &QLineEdit::textChanged, this, [this] { ++freeChanges; });
        connect(chkUse, &TQelCheckBox::OnCheckChange, this, [this] { ++checkChanges; });
        acSaveData = new QAction(this);
        acSaveData->setObjectName("acSaveData");
        acEnableControls = new QAction(this);
        acEnableControls->setObjectName("acEnableControls");
        acDeleteRow = new QAction(this);
        acDeleteRow->setObjectName("acDeleteRow");
        acPrint = new QAction(this);
        acPrint->setObjectName("acPrint");
        FinishCreate();
    }

    bool CloseQuery() override
    {
        ++closeQueries;
        return ownCloseAnswer;
    }
    void customEvent(QEvent* event) override
    {
        if (event->type() == CvnSaveRequestEventType) {
            ++saveRequests;
            lastSaveForm = static_cast<TSaveRequestEvent*>(event)->Form();
        }
    }
    void MarkChanged() { FNewOrvexChangedData = true; }

    TQelNumEdit* neValue;
    QLineEdit* edtNote;
    QLineEdit* edtFree;
    QComboBox* cbMaterial;
    QComboBox* cbEditable;
    TQelCheckBox* chkUse;
    QDateTimeEdit* dtpDate;
    QAction* acSaveData;
    QAction* acEnableControls;
    QAction* acDeleteRow;
    QAction* acPrint;
    int valueRecalculations = 0;
    int freeChanges = 0;
    int checkChanges = 0;
    int closeQueries = 0;
    int saveRequests = 0;
    TExtendedOrvexForm* lastSaveForm = nullptr;
    bool ownCloseAnswer = true;
};

TEST(OrvexForm, MinimumSizeDefaultsTo400By450AndADefinedOneIsKept)
{
    struct TCase {
        QSize preset;
        QSize expected;
    } cases[] = {{{0, 0}, {400, 450}}, {{723, 506}, {723, 506}}, {{500, 0}, {500, 450}}, {{0, 300}, {400, 300}}};
    for (const TCase& c : cases) {
        TOrvexForm form;
        form.setMinimumSize(c.preset);
        form.FinishCreate();
        EXPECT_EQ(form.minimumSize(), c.expected) << c.preset.width() << "x" << c.preset.height();
        form.setMinimumSize(0, 0);
        form.FinishCreate(); // runs once
        EXPECT_EQ(form.minimumSize(), QSize(0, 0));
    }
}

TEST(OrvexForm, CommandsSetTheState)
{
    TOrvexForm form;
    EXPECT_EQ(form.OrvexFormStatus, efsClosed);
    EXPECT_EQ(form.OrvexCommand(), efcEdit);
    const std::pair<OrvexFormCommand, enmOrvexFormStatus> table[] = {
        {efcView, efsView}, {efcEdit, efsEdit}, {efcCreate, efsCreate}, {efcUpdate, efsUpdate},
        {efcMultiple, efsUpdate}, {efcDelete, efsUpdate}, {efcSearch, efsUpdate}};
    for (const auto& [command, status] : table) {
        form.SetOrvexCommand(command);
        EXPECT_EQ(form.OrvexCommand(), command);
        EXPECT_EQ(form.OrvexFormStatus, status) << command;
    }
    form.show();
    form.SetOrvexCommand(efcClose);
    EXPECT_FALSE(form.isVisible());
}

TEST(ExtendedOrvexForm, NumericFieldRecalculatesOncePerChangeAndSetsTheChangedFlag)
{
    TTestForm form;
    form.show();
    EXPECT_FALSE(form.NewOrvexChangedData());
    form.neValue->setFocus();
    form.neValue->selectAll();
    QTest::keyClicks(form.neValue, "12");
    EXPECT_EQ(form.neValue->text().left(2), "12");
    const int textChanges = form.valueRecalculations;
    EXPECT_GE(textChanges, 2);
    form.neValue->SetValue(3.5);
    EXPECT_EQ(form.valueRecalculations, textChanges + 1);
    EXPECT_TRUE(form.NewOrvexChangedData());
}

TEST(ExtendedOrvexForm, TagHundredKeepsItsHandlerButIsNotWatched)
{
    TTestForm form;
    form.edtFree->setText("free text");
    EXPECT_EQ(form.freeChanges, 1);
    EXPECT_FALSE(form.NewOrvexChangedData());
    EXPECT_FALSE(form.HookedControlNames().contains("edtFree"));
}

TEST(ExtendedOrvexForm, EveryWatchedKindSetsTheFlag)
{
    const std::vector<std::pair<const char*, std::function<void(TTestForm&)>>> changes = {
        {"edit", [](TTestForm& f) { f.edtNote->setText("x"); }},
        {"combo", [](TTestForm& f) { f.cbMaterial->setCurrentIndex(1); }},
        {"editableCombo", [](TTestForm& f) { f.cbEditable->addItem("E25"); }},
        {"checkBox", [](TTestForm& f) { f.chkUse->SetChecked(true); }},
        {"dateTime", [](TTestForm& f) { f.dtpDate->setDateTime(f.dtpDate->dateTime().addDays(1)); }},
    };
    for (const auto& [name, change] : changes) {
        TTestForm form;
        change(form);
        EXPECT_TRUE(form.NewOrvexChangedData()) << name;
    }
    TTestForm form;
    form.chkUse->SetChecked(true);
    EXPECT_EQ(form.checkChanges, 1); // the check box's own handler still runs once
    EXPECT_EQ(form.HookedControlNames().size(), 6); // the inner edit of the drop-down list is not a control
}

TEST(ExtendedOrvexForm, ControlsCreatedLaterAreNotWatched)
{
    TTestForm form;
    auto* late = new QLineEdit(&form);
    late->setText("late");
    EXPECT_FALSE(form.NewOrvexChangedData());
}

TEST(ExtendedOrvexForm, ViewCommandDisablesSaveEnableAndDeleteActionsAndTagsComponents)
{
    TTestForm form;
    form.edtNote->setText("x");
    form.SetOrvexCommand(efcView);
    EXPECT_FALSE(form.NewOrvexChangedData());
    EXPECT_FALSE(form.acSaveData->isEnabled());
    EXPECT_FALSE(form.acEnableControls->isEnabled());
    EXPECT_FALSE(form.acDeleteRow->isEnabled());
    EXPECT_TRUE(form.acPrint->isEnabled());
    EXPECT_EQ(form.edtNote->property("tag").toInt(), TExtendedOrvexForm::FrozenTag);
    EXPECT_EQ(form.acPrint->property("tag").toInt(), TExtendedOrvexForm::FrozenTag);
}

TEST(ExtendedOrvexForm, CreateCommandDisablesOnlyEnableControlActions)
{
    TTestForm form;
    form.SetOrvexCommand(efcCreate);
    EXPECT_TRUE(form.acSaveData->isEnabled());
    EXPECT_FALSE(form.acEnableControls->isEnabled());
    EXPECT_TRUE(form.acDeleteRow->isEnabled());
    EXPECT_EQ(form.OrvexFormStatus, efsCreate);
}

TEST(ExtendedOrvexForm, FrozenFormActsAsViewAndPassesItsFlagOn)
{
    TTestForm owner;
    owner.SetFormHasFrozenFlag(true);
    owner.SetOrvexCommand(efcEdit);
    EXPECT_FALSE(owner.acSaveData->isEnabled());
    TTestForm child(&owner);
    EXPECT_TRUE(child.FormHasFrozenFlag());
}

// Closing with unsaved changes.
class CloseQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FForm = std::make_unique<TTestForm>();
        FForm->show();
    }
    std::unique_ptr<TTestForm> FForm;
};

TEST_F(CloseQuery, YesKeepsTheFormOpenAndPostsTheSaveRequest)
{
    TMessageRecorder recorder(mrYes);
    FForm->edtNote->setText("changed");
    EXPECT_FALSE(FForm->close());
    EXPECT_TRUE(FForm->isVisible());
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().text, "Data was changed! Do you want to save them?");
    EXPECT_EQ(recorder.Last().caption, "Warning");
    EXPECT_EQ(recorder.Last().flags, 0x24);
    EXPECT_EQ(recorder.Last().owner, FForm.get());
    EXPECT_EQ(FForm->saveRequests, 0); // posted, not sent
    QCoreApplication::sendPostedEvents(FForm.get(), CvnSaveRequestEventType);
    EXPECT_EQ(FForm->saveRequests, 1);
    EXPECT_EQ(FForm->lastSaveForm, FForm.get());
}

TEST_F(CloseQuery, NoClosesEvenWhenTheOwnHandlerRefused)
{
    TMessageRecorder recorder(mrNo);
    FForm->ownCloseAnswer = false;
    FForm->edtNote->setText("changed");
    EXPECT_TRUE(FForm->close());
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_EQ(FForm->closeQueries, 1);
    QCoreApplication::sendPostedEvents(FForm.get(), CvnSaveRequestEventType);
    EXPECT_EQ(FForm->saveRequests, 0);
}

TEST_F(CloseQuery, OtherAnswersLeaveTheOwnHandlersDecision)
{
    for (int answer : {mrCancel, mrNone}) {
        for (bool own : {true, false}) {
            TMessageRecorder recorder(answer);
            FForm->show();
            FForm->ownCloseAnswer = own;
            FForm->MarkChanged();
            EXPECT_EQ(FForm->close(), own) << answer;
            EXPECT_EQ(recorder.Count(), 1);
        }
    }
}

TEST_F(CloseQuery, NoQuestionWithoutChangesOrWhenFrozen)
{
    TMessageRecorder recorder(mrYes);
    EXPECT_TRUE(FForm->close());
    FForm->show();
    FForm->SetFormHasFrozenFlag(true);
    FForm->MarkChanged();
    EXPECT_TRUE(FForm->close());
    EXPECT_EQ(recorder.Count(), 0);
}

// Hosted forms.
class TTestHostedForm : public TInjectedCvnForm
{
public:
    explicit TTestHostedForm(QWidget* owner) : TInjectedCvnForm(owner)
    {
        auto* layout = new QVBoxLayout(this);
        grpInput = new QGroupBox("Input", this);
        grpInput->setObjectName("grpInput");
        auto* inner = new QVBoxLayout(grpInput);
        neInput = new TQelNumEdit(grpInput);
        neInput->setObjectName("neInput");
        inner->addWidget(neInput);
        chtTest = new TCvnChart(this);
        chtTest->setObjectName("chtTest");
        chtTest->setNotAntialiasedElements(QCP::aeAll);
        QFont chartFont = chtTest->font();
        chartFont.setPointSize(7);
        chtTest->setFont(chartFont);
        layout->addWidget(grpInput);
        layout->addWidget(chtTest);
    }
    static TTestHostedForm* CreateAsSubform(QWidget* owner, QWidget* panel)
    {
        return CreateSubform<TTestHostedForm>(owner, panel);
    }
    void SetControlsVisibility() override { ++visibilityCalls; }

    QGroupBox* grpInput;
    TQelNumEdit* neInput;
    TCvnChart* chtTest;
    int visibilityCalls = 0;
};

TEST(InjectedCvnForm, CreateAsSubformEmbedsABorderlessFormFillingThePanel)
{
    QWidget mainWindow;
    mainWindow.setProperty("helpContext", 0);
    auto* layout = new QVBoxLayout(&mainWindow);
    auto* panel = new QWidget(&mainWindow);
    layout->addWidget(panel);
    TTestHostedForm* form = TTestHostedForm::CreateAsSubform(&mainWindow, panel);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), panel);
    EXPECT_EQ(form->Owner(), &mainWindow);
    EXPECT_FALSE(form->isWindow());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form->Created());
    mainWindow.resize(900, 700);
    mainWindow.show();
    QApplication::processEvents();
    EXPECT_EQ(form->geometry(), panel->rect());
    form->SetPathToIniFile("/opt/corvana/application.ini");
    EXPECT_EQ(form->PathToIniFile(), "/opt/corvana/application.ini");
}

TEST(InjectedCvnForm, CreationSetsUpChartsAndGroupBoxFonts)
{
    QWidget mainWindow;
    QWidget panel(&mainWindow);
    TTestHostedForm* form = TTestHostedForm::CreateAsSubform(&mainWindow, &panel);
    EXPECT_TRUE(form->chtTest->antialiasedElements().testFlag(QCP::aePlottables));
    for (QCPAxis* axis : {form->chtTest->xAxis, form->chtTest->yAxis, form->chtTest->yAxis2})
        EXPECT_EQ(axis->tickLabelFont().pointSize(), 7);
    EXPECT_TRUE(form->grpInput->font().bold());
    EXPECT_EQ(form->grpInput->font().pointSize(), 10);
    EXPECT_FALSE(form->neInput->font().bold());
    // The hosted form watches its numeric fields like any extended form.
    form->neInput->SetValue(2);
    EXPECT_TRUE(form->NewOrvexChangedData());
}

TEST(InjectedCvnForm, OwnerHelpContextReachesTheMainWindow)
{
    QWidget mainWindow;
    QWidget panel(&mainWindow);
    TTestHostedForm* form = TTestHostedForm::CreateAsSubform(&mainWindow, &panel);
    form->SetOwnerHelpContext(26);
    EXPECT_EQ(form->OwnerHelpContext(), 26);
    EXPECT_EQ(mainWindow.property("helpContext").toInt(), 26);
    TInjectedCvnForm* base = form;
    base->SetControlsVisibility();
    EXPECT_EQ(form->visibilityCalls, 1);
}

} // namespace
