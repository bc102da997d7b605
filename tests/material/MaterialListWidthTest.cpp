// The material drop-down's width: as wide as its longest name (sized from the names' lengths, not by drawing
// each name), so that no name is cut off in the closed drop-down.
#include "material/MaterialFixture.h"
#include "material/fMaterialProperties.h"
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

namespace {

// The room the closed drop-down gives its text (its edit field, without frame and arrow).
int TextRoom(QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
}

TEST(MaterialListWidthTest, TheLongestNameFitsInTheClosedDropDown)
{
    // A name far wider than the drop-down's least width (160 px), of narrow and wide letters alike.
    const QString longName = QStringLiteral("QA2 WMW low-loss grade for 100 kHz to 300 kHz");
    QMap<QString, QString> tables = MaterialFixtureTables();
    // As QA2 (valid, with power-loss data) but without amplitude curves (MAT_UA 0), under the long name.
    tables["MATERIAL"] +=
        "6," + longName + ",2000,520,420,12,8,230,25,500,2.5,0.8,3.1,4850,8,420,100,200,100,50,0,0,1,1\n";
    TFixtureFolder folder(tables);
    TDm dm(folder.Path());
    ASSERT_TRUE(dm.Connected());
    SetDm(&dm);
    QWidget owner;
    owner.resize(1280, 820);
    auto* panel = new QWidget(&owner);
    auto* layout = new QVBoxLayout(&owner);
    layout->addWidget(panel);
    TfrmMaterialProp* form = TfrmMaterialProp::CreateAsSubform(&owner, panel);
    owner.show();
    SettleLayout();

    QComboBox* combo = form->cbMaterial;
    ASSERT_GE(combo->findText(longName), 0);
    const int nameWidth = combo->fontMetrics().horizontalAdvance(longName);
    EXPECT_GE(TextRoom(combo), nameWidth) << "the longest name is cut off";

    // Refilled by a tab without the long name (the µa(B) tab lists materials with amplitude curves: QA1, QA2)
    // and by the specifications tab again: the name fits again.
    form->pgMain->setCurrentIndex(4);
    SettleLayout();
    ASSERT_LT(combo->findText(longName), 0);
    form->pgMain->setCurrentIndex(0);
    SettleLayout();
    ASSERT_GE(combo->findText(longName), 0);
    EXPECT_GE(TextRoom(combo), nameWidth) << "the longest name is cut off after a refill";

    SetDm(nullptr);
}

} // namespace
