// The two ways a page learns what the user did: a radio group reports a new choice once (ItemChosen), and Enter
// inside a page or a field runs its calculation (RunOnEnter).
#include "controls/QelNumEdit.h"
#include "forms/EnterKey.h"
#include "forms/RadioGroup.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(RadioGroupChoice, OnlyAUsersNewChoiceIsReported)
{
    TRadioGroup group("Axis");
    for (const char* item : {"f", "B", "T"})
        group.AddItem(item);
    group.SetItemIndex(0);
    group.show();
    QCoreApplication::processEvents();
    QSignalSpy chosen(&group, &TRadioGroup::ItemChosen);
    QSignalSpy clicks(&group, &TRadioGroup::Clicked);

    QTest::mouseClick(group.Button(0), Qt::LeftButton); // the item already chosen
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseClick(group.Button(2), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 2);

    // A change the program makes is no choice, not even at the next click on the item it chose.
    group.SetItemIndex(1);
    QCoreApplication::processEvents();
    QTest::mouseClick(group.Button(1), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 0);
    QTest::mouseClick(group.Button(0), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);
}

TEST(EnterKey, RunsThePagesCalculationOrTheFieldsOwn)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* input = new TQelNumEdit(&page);
    auto* plotField = new TQelNumEdit(&page);
    auto* other = new QLineEdit(&page);
    layout->addWidget(input);
    layout->addWidget(plotField);
    layout->addWidget(other);
    int pageRuns = 0;
    int fieldRuns = 0;
    RunOnEnter(&page, [&] { ++pageRuns; });
    RunOnEnter(plotField, [&] { ++fieldRuns; });
    page.show();

    const struct {
        QWidget* focus;
        int key;
        int page;
        int field;
    } cases[] = {
        {input, Qt::Key_Return, 1, 0},     {input, Qt::Key_Enter, 1, 0},  {other, Qt::Key_Return, 1, 0},
        {plotField, Qt::Key_Return, 0, 1}, {input, Qt::Key_Escape, 0, 0}, {input, Qt::Key_5, 0, 0},
    };
    for (const auto& c : cases) {
        pageRuns = fieldRuns = 0;
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key(c.key));
        EXPECT_EQ(pageRuns, c.page) << c.focus->metaObject()->className() << " key " << c.key;
        EXPECT_EQ(fieldRuns, c.field) << c.focus->metaObject()->className() << " key " << c.key;
    }
}
