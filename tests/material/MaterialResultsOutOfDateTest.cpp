// The material page's calculated values go out of date (greyed, a tool tip saying why, the value kept) when
// their input is edited, a calculation is refused or another material is chosen, until the next calculation.
// µi of QA1 (MaterialFixture.cpp): −40 °C 1200, 25 °C 2300, 100 °C 3500; QA2: 25 °C 2000, 100 °C 2600.
#include "MaterialFixture.h"
#include "controls/QelNumEdit.h"
#include "forms/ResultFreshness.h"
#include "material/fMaterialProperties.h"
#include "material/tsInitialPermeability.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {
void TypeInto(TQelNumEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}
} // namespace

TEST_F(TMaterialFormTest, MuiAtTemperatureGoesOutOfDateAndComesBack)
{
    ClickTab(TfrmMaterialProp::mtInitialPermeability);
    ASSERT_TRUE(PickMaterial("QA1"));
    TInitialPermeabilityTab* tab = FForm->InitialPermeability();
    TypeInto(tab->neuiT, "100");
    QTest::mouseClick(tab->btnuiCalc, Qt::LeftButton);
    ASSERT_EQ(tab->neuiui->Value(), 3500);
    EXPECT_FALSE(TResultFreshness::IsFieldOutOfDate(tab->neuiui));

    // An edited temperature: 3500 stays, out of date.
    TypeInto(tab->neuiT, "25");
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(tab->neuiui));
    EXPECT_EQ(tab->neuiui->toolTip(), TResultFreshness::OutOfDateTip(TResultFreshness::InputChangedReason()));
    EXPECT_EQ(tab->neuiui->Value(), 3500);
    QTest::mouseClick(tab->btnuiCalc, Qt::LeftButton);
    EXPECT_EQ(tab->neuiui->Value(), 2300);
    EXPECT_FALSE(TResultFreshness::IsFieldOutOfDate(tab->neuiui));

    // Another material: 2300 belongs to QA1.
    ASSERT_TRUE(PickMaterial("QA2"));
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(tab->neuiui));
    EXPECT_EQ(tab->neuiui->toolTip(), TResultFreshness::OutOfDateTip(TResultFreshness::SelectionChangedReason()));
    QTest::mouseClick(tab->btnuiCalc, Qt::LeftButton);
    EXPECT_EQ(tab->neuiui->Value(), 2000);
    EXPECT_FALSE(TResultFreshness::IsFieldOutOfDate(tab->neuiui));
    TakeMessages();

    // Below absolute zero: refused with one message, the field marked and focused, the value kept.
    TypeInto(tab->neuiT, "-280");
    QTest::mouseClick(tab->btnuiCalc, Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), QStringList{"Warning: The temperature T [°C] lies at or below absolute zero (-273.15 °C): "
                                          "no temperature can."});
    EXPECT_EQ(QApplication::focusWidget(), tab->neuiT);
    EXPECT_EQ(tab->neuiui->Value(), 2000);
    EXPECT_TRUE(TResultFreshness::IsFieldOutOfDate(tab->neuiui));
}
