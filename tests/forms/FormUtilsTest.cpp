/*
 * Checks the helpers that forms use to colour, enable, fill, read and validate their controls.
 * Colour tests paint a control in a colour that no helper would choose, call the helper and read
 * the colour back, so an untouched control can be told from a repainted one. List tests run a
 * query on a small catalogue shared by the suite, while each test opens its own connection.
 * Validation tests need a shown, active window, because a failing control is expected to take the
 * focus, and they count recorded messages to tell the helper that warns from those that only
 * paint. Where a helper must not look like a user action, a signal spy has to stay empty.
 */
#include "controls/QelCheckBox.h"
#include "controls/QelNumEdit.h"
#include "data/CvnQuery.h"
#include "forms/FormUtils.h"
#include "forms/MessageRecorder.h"
#include "forms/RadioGroup.h"
#include "forms/uApplicationStyle.h"
#include "support/TestSupport.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Written out as numbers, so the test notices if InvalidColor() itself changes.
const QColor Invalid(255, 98, 98);

// Reads the Active group even when the widget is disabled. SetControlColor paints the Disabled
// group as well, so the answer also serves for locked fields.
QColor BaseOf(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }

// Colours of controls.

TEST(ControlColours, InvalidColourIsTheFixedRed)
{
    EXPECT_EQ(InvalidColor(), Invalid);
    // These three are looked up in the application palette and so follow the current style; the
    // red above stays the same in all looks.
    EXPECT_EQ(ValidColor(), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(DisabledColor(), QApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(CheckBoxValidColor(), QApplication::palette().color(QPalette::Button));
}

TEST(ControlColours, InputFieldsShowTheColourBehindTheirTextOtherControlsFillWithIt)
{
    QLineEdit edit;
    SetControlColor(&edit, Qt::green);
    EXPECT_EQ(BaseOf(&edit), QColor(Qt::green));
    // Also while disabled, which is when the disabled colour matters.
    EXPECT_EQ(edit.palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::green));
    EXPECT_EQ(ControlColor(&edit), QColor(Qt::green));

    // A plain widget has no text background, so the colour goes into the Window role. A child
    // widget paints that role only with autoFillBackground on, which is why the flag is checked
    // too.
    QWidget plain;
    SetControlColor(&plain, Qt::yellow);
    EXPECT_EQ(plain.palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_TRUE(plain.autoFillBackground());
}

// DisableControl / EnableControl over the kinds of controls.
struct TControlKind {
    // Also becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // A factory and not a widget, because Qt cannot build a widget before the QApplication exists,
    // while parameters may be made earlier. Each test also gets a fresh control this way.
    std::function<QWidget*()> make;
    bool coloured; // takes the disabled and valid colours
};
// GoogleTest finds this by its name and argument type; without it a failure would show the
// parameter as raw bytes.
void PrintTo(const TControlKind& k, std::ostream* os) { *os << k.name; }

class TEnableDisable : public ::testing::TestWithParam<TControlKind>
{
};

TEST_P(TEnableDisable, DisableColoursInputFieldsOnlyEnableRestoresValidColour)
{
    std::unique_ptr<QWidget> w(GetParam().make());
    // Magenta is neither the valid nor the disabled colour, so a control that keeps it was clearly
    // left alone.
    SetControlColor(w.get(), Qt::magenta);
    // Read back through ControlColor, so kinds that are not coloured are compared with what they
    // really reported before the call.
    const QColor before = ControlColor(w.get());
    DisableControl(w.get());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(ControlColor(w.get()), GetParam().coloured ? DisabledColor() : before);
    EnableControl(w.get());
    EXPECT_TRUE(w->isEnabled());
    // An input field does not get its magenta back: enabling paints the valid colour, whatever the
    // field wore before it was disabled.
    EXPECT_EQ(ControlColor(w.get()), GetParam().coloured ? ValidColor() : before);
}

// The flag is true for fields that hold input and false for the button and the check box, which
// are only enabled and disabled. A new kind of control needs a line here with the right flag.
INSTANTIATE_TEST_SUITE_P(
    FormUtils, TEnableDisable,
    ::testing::Values(TControlKind{"LineEdit", [] { return new QLineEdit; }, true},
                      TControlKind{"NumEdit", [] { return new TQelNumEdit; }, true},
                      TControlKind{"ComboBox", [] { return new QComboBox; }, true},
                      TControlKind{"DateEdit", [] { return new QDateEdit; }, true},
                      TControlKind{"ListBox", [] { return new QListWidget; }, true},
                      TControlKind{"DataGrid", [] { return new QTableView; }, true},
                      TControlKind{"TreeView", [] { return new QTreeView; }, true},
                      TControlKind{"Button", [] { return new QPushButton; }, false},
                      TControlKind{"CheckBox", [] { return new TQelCheckBox; }, false}),
    [](const ::testing::TestParamInfo<TControlKind>& info) { return std::string(info.param.name); });

TEST(EnableControl, EditFieldLosesReadOnly)
{
    QLineEdit edit;
    // A new edit is writable, so the flag must be set first for the test to show that
    // EnableControl clears it.
    edit.setReadOnly(true);
    EnableControl(&edit);
    EXPECT_FALSE(edit.isReadOnly());
}

TEST(LockEdit, DisablesAndPaintsDisabledColour)
{
    QLineEdit edit;
    LockEdit(&edit);
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_EQ(BaseOf(&edit), DisabledColor());
}

// The group's children are handled one by one; the group box itself is not switched off, as Qt
// would then disable the label along with it.
TEST(SetGroupEnabled, ActsOnDirectChildrenButLabels)
{
    QGroupBox group;
    auto* label = new QLabel("L", &group);
    auto* edit = new QLineEdit(&group);
    auto* inner = new QGroupBox(&group);
    // Sits inside the inner group, so Qt disables it together with its parent, but the helper does
    // not reach down to paint it.
    auto* deep = new QLineEdit(inner);
    SetGroupEnabled(&group, false);
    // A widget reports itself enabled only if its parents are too, so this also shows that the
    // outer group stayed enabled.
    EXPECT_TRUE(label->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(BaseOf(edit), DisabledColor());
    EXPECT_FALSE(inner->isEnabled());
    EXPECT_EQ(BaseOf(deep), BaseOf(&group)); // grandchildren keep their own colour
    SetGroupEnabled(&group, true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(BaseOf(edit), ValidColor());
}

TEST(SetActionCategoryDisabled, MatchesCategoryIgnoringCaseAndEmptyMeansAll)
{
    QObject owner;
    QList<QAction*> actions;
    // Two spellings of one category, a different category and an action with an empty one.
    const char* categories[] = {"Calculate", "calculate", "Chart", ""};
    for (const char* c : categories) {
        auto* a = new QAction(&owner);
        // The category travels as a dynamic property, since QAction has no such field of its own.
        a->setProperty("category", QString(c));
        actions << a;
    }
    SetActionCategoryDisabled(actions, "CALCULATE", true);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isEnabled());
    EXPECT_TRUE(actions[3]->isEnabled());
    // With an empty category the filter is off: "Chart" and the action without a category are
    // disabled too.
    SetActionCategoryDisabled(actions, "", true);
    for (QAction* a : actions)
        EXPECT_FALSE(a->isEnabled());
    // Only index 2 matches. Index 0 stays disabled from the call before, which shows that actions
    // outside the category keep their state.
    SetActionCategoryDisabled(actions, "chart", false);
    EXPECT_TRUE(actions[2]->isEnabled());
    EXPECT_FALSE(actions[0]->isEnabled());
    DisableAction(nullptr); // absent actions are tolerated
    // A single action is switched whatever its category.
    EnableAction(actions[0]);
    EXPECT_TRUE(actions[0]->isEnabled());
}

TEST(ApplyGroupBoxFonts, CaptionsBoldTenPointContentsUnchanged)
{
    // The same under the native look and under one of our own.
    for (const QString style : {"Windows", "Windows10 Blue"}) {
        ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle(style));
        QWidget form;
        QFont base = form.font();
        // Eight points differ from the ten that captions get, so a font passed on by mistake would
        // show.
        base.setPointSize(8);
        form.setFont(base);
        auto* layout = new QVBoxLayout(&form);
        auto* group = new QGroupBox("Input", &form);
        // As a child of the group it would inherit the bold ten-point caption font, unless the
        // helper gives it a font of its own.
        auto* inside = new QLineEdit(group);
        auto* tagged = new QGroupBox("Keeps", &form);
        // A group box carrying this tag is skipped and keeps the form's plain eight points.
        tagged->setProperty("tag", 7);
        auto* outside = new QLabel("x", &form);
        layout->addWidget(group);
        layout->addWidget(tagged);
        layout->addWidget(outside);
        // Taken after the layout is built and before the call, so the comparison covers only what
        // ApplyGroupBoxFonts does.
        const QFont insideBefore = inside->font();
        const QFont taggedBefore = tagged->font();
        const QFont outsideBefore = outside->font();

        ApplyGroupBoxFonts(&form);
        EXPECT_EQ(group->font().pointSize(), 10) << style.toStdString();
        EXPECT_TRUE(group->font().bold()) << style.toStdString();
        EXPECT_EQ(inside->font().pointSize(), insideBefore.pointSize()) << style.toStdString();
        EXPECT_FALSE(inside->font().bold()) << style.toStdString();
        EXPECT_EQ(tagged->font().pointSize(), taggedBefore.pointSize()) << style.toStdString();
        EXPECT_FALSE(tagged->font().bold()) << style.toStdString();
        // The controls no longer follow their parent's font.
        QFont bigger = form.font();
        // Qt hands a parent's font down only for attributes the child has not set itself. Staying
        // at the old size while the form goes to 14 shows that the helper fixed the fonts
        // explicitly.
        bigger.setPointSize(14);
        form.setFont(bigger);
        EXPECT_EQ(outside->font().pointSize(), outsideBefore.pointSize()) << style.toStdString();
        EXPECT_EQ(inside->font().pointSize(), insideBefore.pointSize()) << style.toStdString();
    }
    // The loop leaves its last style active for the whole application, so the startup style is put
    // back for later tests.
    ASSERT_TRUE(TCvnApplicationStyle::TrySetStyle(TCvnApplicationStyle::StartupStyleName));
}

// Lists filled from a small fixture catalogue.
class ListFilling : public ::testing::Test
{
protected:
    // The catalogue is built once for the suite, which works because the tests only read it.
    static void SetUpTestSuite()
    {
        // Each table is a header line followed by its rows. The rows are not in name order, one
        // has the id -1 and one is marked 0 in MAT_VALID; the expected lists below depend on
        // these.
        const QMap<QString, QString> tables{
            {"MATERIAL", "MAT_ID,MAT_NAME,MAT_UI_VALUE,MAT_VALID\n"
                         "3,QA2,2300,1\n"
                         "1,QA1,1800,1\n"
                         "-1,XX,0,0\n"
                         "7,qb1,900,0\n"}};
        Fixture = new TFixtureFolder(tables, false);
    }
    static void TearDownTestSuite()
    {
        delete Fixture;
        Fixture = nullptr;
    }
    // Gives each test a query that is set up but not open, so a test that needs an open one must
    // call Open() itself.
    void SetUp() override
    {
        FConnection.Open(Fixture->CataloguePath(), QString());
        FQuery = std::make_unique<TCvnQuery>(&FConnection, "fdqryMaterialList");
        // The expected order is QA1, QA2, XX, qb1: capitals sort before small letters here.
        FQuery->SetSQL({"SELECT MAT_ID, MAT_NAME, MAT_VALID FROM MATERIAL", "ORDER BY MAT_NAME"});
    }

    // Static because the suite-wide functions run without a test object; created and deleted by
    // them.
    static TFixtureFolder* Fixture;
    TCvnConnection FConnection;
    // Holds a pointer to FConnection. It is declared after the connection and therefore destroyed
    // before it, an order to keep.
    std::unique_ptr<TCvnQuery> FQuery;
};
TFixtureFolder* ListFilling::Fixture = nullptr;

TEST_F(ListFilling, OneFieldWithIdSkipsRowsWhoseIdIsMinusOne)
{
    QComboBox combo;
    combo.addItem("stale");
    // Created after "stale" was added, so the signal from that first entry is not counted. The
    // fill moves the index from 0 to -1, which would normally be signalled.
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
    FillComboFromQuery(&combo, FQuery.get(), "MAT_NAME", "MAT_ID");
    // Three of the four rows: XX has the id -1 and is left out, and "stale" has been cleared.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "QA1");
    EXPECT_EQ(combo.itemData(0).toInt(), 1);
    EXPECT_EQ(combo.itemText(1), "QA2");
    EXPECT_EQ(combo.itemData(1).toInt(), 3);
    EXPECT_EQ(combo.itemText(2), "qb1");
    EXPECT_EQ(combo.itemData(2).toInt(), 7);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(changes.count(), 0); // filling is no user change
    EXPECT_FALSE(FQuery->Active()); // a closed query is closed again
}

TEST_F(ListFilling, TwoFieldsAreJoinedWithDash)
{
    QStringList strings{"old"};
    // The old text and the old id have to disappear together, because the two lists are read side
    // by side by index.
    QVector<int> ids{99};
    // Fields are separated by a semicolon and joined in that order: the row qb1 with MAT_VALID 0
    // becomes "qb1 - 0".
    FillStringsFromQuery(strings, ids, FQuery.get(), "MAT_NAME;MAT_VALID", "MAT_ID");
    EXPECT_EQ(strings, (QStringList{"QA1 - 1", "QA2 - 1", "qb1 - 0"}));
    EXPECT_EQ(ids, (QVector<int>{1, 3, 7}));
}

TEST_F(ListFilling, WithoutIdFieldEveryRowIsAddedWithoutInteger)
{
    // A null string and the text "{No ID}" both mean that there is no id field.
    for (const QString& idField : {QString(), QString("{No ID}")}) {
        QStringList strings;
        QVector<int> ids;
        FillStringsFromQuery(strings, ids, FQuery.get(), "MAT_NAME", idField);
        // XX appears this time: without an id field there is no -1 to skip it by.
        EXPECT_EQ(strings, (QStringList{"QA1", "QA2", "XX", "qb1"}));
        EXPECT_EQ(ids, (QVector<int>{-1, -1, -1, -1}));

        QComboBox combo;
        FillComboFromQuery(&combo, FQuery.get(), "MAT_NAME", idField);
        ASSERT_EQ(combo.count(), 4);
        // An entry is selected on purpose, so the -1 below comes from its missing integer and not
        // from an empty selection. Callers cannot tell the two apart by the value.
        combo.setCurrentIndex(0);
        EXPECT_EQ(GetComboItemValue(&combo), -1);
    }
}

TEST_F(ListFilling, OpenQueryIsReadFromItsFirstRowAndStaysOpen)
{
    FQuery->Open();
    // Puts the cursor on the last row; a fill that started from there would find one row instead
    // of three.
    FQuery->Last();
    QListWidget list;
    FillListFromQuery(&list, FQuery.get(), "MAT_NAME", "MAT_ID");
    // The helper closes only a query it opened itself, so a caller's open query stays usable.
    EXPECT_TRUE(FQuery->Active());
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), "QA1");
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_EQ(GetSelectedItemId(&list), -1);
    // The fill leaves no row selected, so one is chosen by its id; 7 belongs to qb1.
    ASSERT_TRUE(SelectItemByObject(&list, 7));
    EXPECT_EQ(GetSelectedItemId(&list), 7);
}

TEST_F(ListFilling, UnknownFieldRaisesAndLeavesTheQueryOpen)
{
    QComboBox combo;
    EXPECT_ANY_THROW(FillComboFromQuery(&combo, FQuery.get(), "MAT_NOPE", "MAT_ID"));
    // Unlike after a normal fill, the query opened by the helper is still open once the exception
    // gets out, so a caller that catches it has to reckon with that.
    EXPECT_TRUE(FQuery->Active());
}

// Item values and selection.

TEST(ItemValues, AbsentOrUnselectedControlsGiveMinusOne)
{
    // -1 stands for "nothing chosen" in the three getters, so a caller need not test the pointer
    // first.
    EXPECT_EQ(GetSelectedItemId(nullptr), -1);
    EXPECT_EQ(GetComboItemValue(nullptr), -1);
    EXPECT_EQ(GetRadioGroupItemValue(nullptr), -1);
    QComboBox combo;
    combo.addItem("a", 5);
    // Qt selects the first entry added to an empty combo box, so the selection is cleared again.
    combo.setCurrentIndex(-1);
    EXPECT_EQ(GetComboItemValue(&combo), -1);
    EXPECT_EQ(GetSelectedItemId(&combo), -1);
    combo.setCurrentIndex(0);
    EXPECT_EQ(GetComboItemValue(&combo), 5);
    EXPECT_EQ(GetSelectedItemId(&combo), 5);
}

TEST(ItemValues, SelectItemByObjectAndSelectComboTextPickTheFirstMatchWithoutChangeSignal)
{
    QComboBox combo;
    combo.addItem("a", 1);
    combo.addItem("b", 2);
    // A second entry equal in text and integer, to show that the search stops at index 1 and does
    // not go on to 2.
    combo.addItem("b", 2);
    combo.addItem("c", 3);
    combo.setCurrentIndex(0);
    // setCurrentIndex normally signals a change, so the empty spy at the end shows that the
    // helpers hold it back.
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
    EXPECT_TRUE(SelectItemByObject(&combo, 2));
    EXPECT_EQ(combo.currentIndex(), 1);
    // A value that is not found leaves the selection where it was instead of clearing it.
    EXPECT_FALSE(SelectItemByObject(&combo, 4));
    EXPECT_EQ(combo.currentIndex(), 1);
    // A bare nullptr does not say which kind of control is meant; the cast does.
    EXPECT_FALSE(SelectItemByObject(static_cast<QComboBox*>(nullptr), 2));
    EXPECT_TRUE(SelectComboText(&combo, "c"));
    EXPECT_EQ(combo.currentIndex(), 3);
    // Case matters when selecting by text, although it is ignored when sorting.
    EXPECT_FALSE(SelectComboText(&combo, "C"));
    EXPECT_FALSE(SelectComboText(nullptr, "c"));
    EXPECT_EQ(changes.count(), 0);
}

TEST(SortStrings, IgnoresCaseAndKeepsAttachedIntegersAndSelection)
{
    QStringList list{"dark", "Blue", "windows", "Glossy"};
    SortStrings(&list);
    // Ordering by character code would give Blue, Glossy, dark, windows.
    EXPECT_EQ(list, (QStringList{"Blue", "dark", "Glossy", "windows"}));
    SortStrings(static_cast<QStringList*>(nullptr));

    QComboBox combo;
    combo.addItem("light", 3);
    combo.addItem("Blue", 4);
    combo.addItem("dark", 5);
    // The selected entry moves from index 0 to 2. The selection has to follow the entry and not
    // the position, or "Blue" would end up chosen.
    combo.setCurrentIndex(0);
    SortStrings(&combo);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Blue");
    EXPECT_EQ(combo.itemData(0).toInt(), 4);
    EXPECT_EQ(combo.itemText(1), "dark");
    EXPECT_EQ(combo.itemData(1).toInt(), 5);
    EXPECT_EQ(combo.itemText(2), "light");
    EXPECT_EQ(combo.itemData(2).toInt(), 3);
    EXPECT_EQ(combo.currentText(), "light");
}

TEST(RadioGroup, TemperatureGroupCarriesDegreesAndSelectsTheFirst)
{
    TRadioGroup group("Temperature");
    group.setObjectName("rgTemperature");
    // An entry that the fill has to remove; otherwise there would be three buttons.
    group.AddItem("stale", 1);
    FillTemperatureRadioGroup(&group);
    EXPECT_EQ(group.Items(), (QStringList{QString::fromUtf8("T=25°C"), QString::fromUtf8("T=100°C")}));
    EXPECT_EQ(group.ItemIndex(), 0);
    // The integer behind each button is the temperature itself, so callers get the degrees without
    // reading the caption.
    EXPECT_EQ(GetRadioGroupItemValue(&group), 25);
    EXPECT_EQ(GetSelectedItemId(&group), 25);

    QSignalSpy clicks(&group, &TRadioGroup::Clicked);
    group.show();
    // A simulated mouse click takes the user's route, which is the one that must emit Clicked.
    QTest::mouseClick(group.Button(1), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(GetRadioGroupItemValue(&group), 100);

    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    // Looks at the buttons as well, since the index could say -1 while a button still shows its
    // mark.
    EXPECT_FALSE(group.Button(0)->isChecked() || group.Button(1)->isChecked());
    EXPECT_EQ(GetRadioGroupItemValue(&group), -1);
    EXPECT_EQ(clicks.count(), 1); // selecting in code is no click
}

TEST(RadioGroup, ColumnsAreFilledTopToBottom)
{
    TRadioGroup group;
    group.SetItems({"a", "b", "c", "d", "e"});
    // Five entries in two columns need three rows, 5 / 2 rounded up.
    group.SetColumns(2);
    group.resize(300, 200);
    group.show();
    // Lets pending layout work finish, as the positions are read right after.
    QApplication::processEvents();
    // Three rows: a, b, c in the first column, d, e in the second.
    EXPECT_EQ(group.Button(0)->x(), group.Button(2)->x());
    EXPECT_LT(group.Button(0)->y(), group.Button(1)->y());
    EXPECT_GT(group.Button(3)->x(), group.Button(0)->x());
    EXPECT_EQ(group.Button(3)->y(), group.Button(0)->y());
}

// Required fields and validation.

class Validation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FWindow.resize(400, 300);
        // Keyboard focus is only given inside a visible, active window, and several tests below
        // check who has it.
        FWindow.show();
        QApplication::setActiveWindow(&FWindow);
    }
    QWidget FWindow;
    // Collects the messages raised during a test, so their number and text can be checked.
    TMessageRecorder FMessages;
};

TEST_F(Validation, CheckFieldFilledWarnsPaintsAndFocusesAnEmptyField)
{
    auto* edit = new QLineEdit(&FWindow);
    auto* other = new QLineEdit(&FWindow);
    // A child created after its parent was shown stays hidden until it is shown itself, and a
    // hidden widget cannot take the focus.
    edit->show();
    other->show();
    // The focus starts on the other field, so finding it on the empty one proves that the check
    // moved it.
    other->setFocus();
    EXPECT_FALSE(CheckFieldFilled(edit));
    ASSERT_EQ(FMessages.Count(), 1);
    EXPECT_EQ(FMessages.Last().kind, TMessageKind::mkFieldWarning);
    EXPECT_EQ(FMessages.Last().text, "This field must be filled!");
    EXPECT_EQ(FMessages.Last().caption, "Warning");
    EXPECT_EQ(FMessages.Last().flags, 0x30);
    EXPECT_EQ(BaseOf(edit), Invalid);
    EXPECT_TRUE(edit->hasFocus());

    edit->setText("5");
    EXPECT_TRUE(CheckFieldFilled(edit));
    // The second check takes the red away again; a field stays red until it is checked anew.
    EXPECT_EQ(BaseOf(edit), ValidColor());
    // Still the one message from the empty field: passing is silent.
    EXPECT_EQ(FMessages.Count(), 1);
}

TEST_F(Validation, CheckFieldFilledOnListsAndOtherControls)
{
    QComboBox combo(&FWindow);
    // Without entries or typed text an editable combo box is empty, just like a line edit.
    combo.setEditable(true);
    EXPECT_FALSE(CheckFieldFilled(&combo));
    EXPECT_EQ(BaseOf(&combo), Invalid);
    combo.addItem("E25");
    combo.setCurrentIndex(0);
    EXPECT_TRUE(CheckFieldFilled(&combo));
    QPushButton button;
    // A button has nothing to fill in, so it passes and adds no message.
    EXPECT_TRUE(CheckFieldFilled(&button));
    EXPECT_EQ(FMessages.Count(), 1);
}

// Colour a control passing validation wears.
enum class TPassColour { pcValid, pcCheckBox, pcUntouched };

struct TValidationCase {
    const char* name;
    // The parent becomes the owner, so FWindow deletes the control, and the control can take the
    // focus there.
    std::function<QWidget*(QWidget* parent)> make;
    bool valid;
    // Looked at only when an enabled control passes; most controls end in the valid colour, hence
    // the default.
    TPassColour passColour = TPassColour::pcValid;
};
void PrintTo(const TValidationCase& c, std::ostream* os) { *os << c.name; }

// Validation is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TValidateControl : public Validation, public ::testing::WithParamInterface<TValidationCase>
{
};

// Controls built from several widgets may pass the focus to a child, as a radio group does to a
// button, so children count too. With no focus anywhere the answer is false.
bool FocusWithin(const QWidget* control)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

TEST_P(TValidateControl, ResultColourAndFocus)
{
    QWidget* control = GetParam().make(&FWindow);
    control->show();
    // Cyan is no result colour, so it marks a control that validation did not paint.
    SetControlColor(control, Qt::cyan);
    auto* elsewhere = new QPushButton(&FWindow);
    elsewhere->show();
    // Puts the focus elsewhere, so that both moving it and leaving it alone can be seen
    // afterwards.
    elsewhere->setFocus();
    const bool result = ValidateControl(control);
    EXPECT_EQ(result, GetParam().valid);
    // ValidateControl shows its result by colour and focus only; the warning text belongs to
    // CheckFieldFilled.
    EXPECT_EQ(FMessages.Count(), 0);
    // A disabled control passes unseen: it keeps its colour, and there is no more to check.
    if (!control->isEnabled()) {
        EXPECT_EQ(ControlColor(control), QColor(Qt::cyan));
        return;
    }
    if (GetParam().valid) {
        const QColor expected = GetParam().passColour == TPassColour::pcValid      ? ValidColor()
                                : GetParam().passColour == TPassColour::pcCheckBox ? CheckBoxValidColor()
                                                                                   : QColor(Qt::cyan);
        EXPECT_EQ(ControlColor(control), expected);
        // A control that passes must not pull the focus away from where the user is.
        EXPECT_FALSE(FocusWithin(control));
    } else {
        EXPECT_EQ(ControlColor(control), Invalid);
        // For a combo box the opened list is checked in place of the focus.
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // Its list is opened for the choice.
            EXPECT_TRUE(combo->view()->isVisible());
            // An open popup holds on to mouse and keyboard input, so it is closed before the test
            // ends.
            combo->hidePopup();
        } else {
            EXPECT_TRUE(FocusWithin(control));
        }
    }
}

QWidget* Edit(QWidget* parent, const QString& text)
{
    auto* e = new QLineEdit(parent);
    e->setText(text);
    return e;
}

QWidget* Number(QWidget* parent, double value)
{
    auto* e = new TQelNumEdit(parent);
    e->SetValue(value);
    return e;
}

QWidget* Check(QWidget* parent, Qt::CheckState state)
{
    auto* c = new TQelCheckBox(parent);
    // Grayed is allowed before the state is set, because one case asks for PartiallyChecked.
    c->SetAllowGrayed(true);
    c->SetState(state);
    return c;
}

// The failing cases share one idea: the control holds no usable answer. That means blank text, a
// zero, no selection, a grayed box, an empty list or an unfinished mask. A new kind of control
// needs a passing and a failing line.
INSTANTIATE_TEST_SUITE_P(
    FormUtils, TValidateControl,
    ::testing::Values(
        TValidationCase{"EmptyEdit", [](QWidget* p) { return Edit(p, ""); }, false},
        TValidationCase{"BlankEdit", [](QWidget* p) { return Edit(p, "   "); }, false},
        TValidationCase{"FilledEdit", [](QWidget* p) { return Edit(p, "x"); }, true},
        TValidationCase{"DisabledEmptyEdit",
                        [](QWidget* p) {
                            // The same empty text fails in EmptyEdit, so only being disabled makes
                            // this one pass.
                            QWidget* e = Edit(p, "");
                            e->setEnabled(false);
                            return e;
                        },
                        true},
        TValidationCase{"ZeroNumber", [](QWidget* p) { return Number(p, 0); }, false},
        TValidationCase{"NonZeroNumber", [](QWidget* p) { return Number(p, 0.25); }, true},
        TValidationCase{"NegativeNumber", [](QWidget* p) { return Number(p, -3); }, true},
        TValidationCase{"ComboWithoutSelection",
                        [](QWidget* p) {
                            auto* c = new QComboBox(p);
                            c->addItem("a");
                            // Undoes the automatic selection of the first entry; the next case
                            // relies on that selection and sets no index.
                            c->setCurrentIndex(-1);
                            return c;
                        },
                        false},
        TValidationCase{"ComboWithSelection",
                        [](QWidget* p) {
                            auto* c = new QComboBox(p);
                            c->addItem("a");
                            return c;
                        },
                        true},
        TValidationCase{"GrayedCheckBox", [](QWidget* p) { return Check(p, Qt::PartiallyChecked); }, false},
        TValidationCase{"CheckedCheckBox", [](QWidget* p) { return Check(p, Qt::Checked); }, true,
                        TPassColour::pcCheckBox},
        TValidationCase{"UncheckedCheckBox", [](QWidget* p) { return Check(p, Qt::Unchecked); }, true,
                        TPassColour::pcCheckBox},
        TValidationCase{"EmptyListBox", [](QWidget* p) { return new QListWidget(p); }, false},
        TValidationCase{"FilledListBox",
                        [](QWidget* p) {
                            auto* l = new QListWidget(p);
                            // No row is selected: for a list box having an entry is enough, while
                            // a combo box also needs a choice.
                            l->addItem("x");
                            return l;
                        },
                        true},
        TValidationCase{"RadioGroupWithoutSelection",
                        [](QWidget* p) {
                            auto* g = new TRadioGroup(p);
                            // Setting the items selects none of them, so the group is still
                            // unanswered.
                            g->SetItems({"a", "b"});
                            return g;
                        },
                        false},
        TValidationCase{"RadioGroupWithSelection",
                        [](QWidget* p) {
                            auto* g = new TRadioGroup(p);
                            g->SetItems({"a", "b"});
                            g->SetItemIndex(1);
                            return g;
                        },
                        true},
        TValidationCase{"IncompleteMaskedEdit",
                        [](QWidget* p) {
                            auto* e = new QLineEdit(p);
                            // Four required digits with "_" as the blank. "12" fills two of them,
                            // so the text is not empty and yet the field is incomplete.
                            e->setInputMask("99.99;_");
                            e->setText("12");
                            return e;
                        },
                        false},
        TValidationCase{"CompleteMaskedEdit",
                        [](QWidget* p) {
                            auto* e = new QLineEdit(p);
                            e->setInputMask("99.99;_");
                            // The mask puts in the point itself, giving "12.34" with no blank
                            // left.
                            e->setText("1234");
                            return e;
                        },
                        true},
        TValidationCase{"Button", [](QWidget* p) { return new QPushButton(p); }, true, TPassColour::pcUntouched}),
    [](const ::testing::TestParamInfo<TValidationCase>& info) { return std::string(info.param.name); });

TEST_F(Validation, ValidateControlsStopsAtTheFirstInvalidControl)
{
    QWidget* empty = Edit(&FWindow, "");
    QWidget* zero = Number(&FWindow, 0);
    // Zero would fail as well, so if the check went on past the empty edit, this cyan would turn
    // red.
    SetControlColor(zero, Qt::cyan);
    EXPECT_FALSE(ValidateControls({empty, zero}));
    EXPECT_EQ(ControlColor(empty), Invalid);
    EXPECT_EQ(ControlColor(zero), QColor(Qt::cyan)); // never looked at

    static_cast<QLineEdit*>(empty)->setText("1");
    // With the edit filled the check gets past it and stops at the number instead.
    EXPECT_FALSE(ValidateControls(QList<QWidget*>{empty, zero}));
    EXPECT_EQ(ControlColor(empty), ValidColor());
    EXPECT_EQ(ControlColor(zero), Invalid);

    // With no controls there is nothing to fail, so the result is true.
    EXPECT_TRUE(ValidateControls(QList<QWidget*>{}));
    EXPECT_EQ(FMessages.Count(), 0);
}

TEST_F(Validation, NumberFieldWithUnreadableTextIsInvalid)
{
    auto* number = new TQelNumEdit(&FWindow);
    // Set as text, past SetValue, the way a user could type it. Text that does not read as a
    // number fails just as zero does.
    number->setText("abc");
    EXPECT_FALSE(ValidateControl(number));
    EXPECT_EQ(ControlColor(number), Invalid);
}

} // namespace
