#include "material/MaterialFixture.h"
#include "controls/CvnChart.h"
#include "data/uDataModule.h"
#include "material/fMaterialProperties.h"
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

std::unique_ptr<TFixtureFolder> TMaterialFormTest::FFolder;

QMap<QString, QString> MaterialFixtureTables()
{
    QMap<QString, QString> t;
    t["MATERIAL"] =
        "MAT_ID,MAT_NAME,MAT_UI_VALUE,MAT_BS_25,MAT_BS_100,MAT_HC_25,MAT_HC_100,MAT_TC,MAT_FMIN,MAT_FMAX,"
        "MAT_TANDMUEI,MAT_ETAB,MAT_ALFAF,MAT_DICHTE_VALUE,MAT_DC_RESIST,MAT_PV,MAT_F,MAT_B,MAT_T,MAT_DT,MAT_UA,"
        "MAT_FTYP,MAT_IS_POWERED,MAT_VALID\n"
        "1,QA1,2300,490,380,18,13,0,25,200,3.5,1.2,4.3,4800,5,121,100,200,100,40,1,0,1,1\n"
        "2,QA2,2000,520,420,12,8,230,25,500,2.5,0.8,3.1,4850,8,420,100,200,100,50,1,0,1,1\n"
        "3,QB1,10000,430,230,5,6,120,1,100,20,,0.3,4900,0.2,50,25,100,100,0,0,0,0,1\n"
        "4,QC9,800,,,,,,,,,,,,,0,,,,,0,,0,1\n"
        "5,QX0,1000,400,300,10,10,200,25,100,5,1,1,4800,5,100,100,200,100,40,1,0,1,0\n";
    t["INITIAL_PERMEABILITY"] = "INP_ID,INP_MAT_ID,INP_TEMP,INP_UI_VALUE,INP_VALID\n"
                                "1,1,-40,1200,1\n"
                                "2,1,25,2300,1\n"
                                "3,1,100,3500,1\n"
                                "4,1,200,4000,1\n"
                                "5,2,25,2000,1\n"
                                "6,2,100,2600,1\n"
                                "7,3,25,10000,1\n"
                                "8,3,100,12000,1\n";
    // Loops stored from +H through -H and back: the order of HST_ID is the drawing order.
    t["HYSTERESIS"] = "HST_ID,HST_MAT_ID,HST_TEMP,HST_H_VALUE,HST_B_VALUE\n"
                      "1,1,25,1200,490\n"
                      "2,1,25,0,150\n"
                      "3,1,25,-1200,-490\n"
                      "4,1,25,0,-150\n"
                      "5,1,25,1200,490\n"
                      "6,1,100,1000,380\n"
                      "7,1,100,-1000,-380\n"
                      "8,1,100,1000,380\n"
                      "9,2,25,1200,520\n"
                      "10,2,25,-1200,-520\n";
    t["PV_T"] = "PVT_MAT_ID,PVT_F,PVT_B,PVT_T,PVT_PV\n"
                "2,25,100,25,20\n"
                "2,25,200,25,80\n"
                "2,100,100,25,160\n"
                "2,100,200,25,640\n"
                "2,200,100,25,452.54833995939043\n"
                "2,200,200,25,1810.1933598375617\n"
                "2,25,100,30,18.75\n"
                "2,25,200,30,75\n"
                "2,100,100,30,150\n"
                "2,100,200,30,600\n"
                "2,200,100,30,424.26406871192853\n"
                "2,200,200,30,1697.0562748477141\n"
                "2,25,100,100,12.5\n"
                "2,25,200,100,50\n"
                "2,100,100,100,100\n"
                "2,100,200,100,400\n"
                "2,200,100,100,282.842712474619\n"
                "2,200,200,100,1131.370849898476\n"
                // QA1: a repeated measurement at 30 °C and a flux density measured only at 100 °C.
                "1,100,200,25,700\n"
                "1,100,200,30,690\n"
                "1,100,200,30,690\n"
                "1,100,200,100,480\n"
                "1,100,300,100,1500\n";
    t["PV_EXPO"] = "PVE_MAT_ID,PVE_F,PVE_T,PVE_X,PVE_C\n"
                   "2,25,100,2,-6.684611727667927\n"
                   "2,50,100,0,-5\n"
                   "2,100,100,2,-4.605170185988091\n"
                   "2,200,100,2,-3.5654494151481733\n";
    t["PV_STEINMETZ"] = "PVS_MAT_ID,PVS_T,PVS_F,PVS_B,PVS_PV_SIN,PVS_PV_A,PVS_PV_B\n"
                        "2,100,100,200,400,1.45,2.1\n"
                        "2,25,100,200,640,1.5,2\n"
                        "2,30,100,200,600,1.5,2\n"
                        "2,100,25,200,50,1.5,2\n"
                        "2,100,200,200,1131.37,1.5,2\n";
    t["MUA_B"] = "UAB_MAT_ID,UAB_TEMP,UAB_B_VALUE,UAB_UA_VALUE\n"
                 "1,25,0,2300\n"
                 "1,25,100,2700\n"
                 "1,25,200,3000\n"
                 "1,25,300,3100\n"
                 "1,25,400,1600\n"
                 "1,100,0,3000\n"
                 "1,100,100,3500\n"
                 "1,100,200,3300\n"
                 "1,100,300,1000\n"
                 "2,25,50,2100\n"
                 "2,25,150,2900\n";
    t["MUA_H"] = "UAH_MAT_ID,UAH_TEMP,UAH_H_VALUE,UAH_UA_VALUE\n"
                 "1,25,0,2300\n"
                 "1,25,50,3000\n"
                 "1,25,100,3200\n"
                 "1,25,200,1800\n";
    t["MU_COMPLEX"] = "MUC_MAT_ID,MUC_FREQUENCY,MUC_REAL_PART,MUC_IMAGINARY_PART\n"
                      "1,10,2300,5\n"
                      "1,100,2000,100\n"
                      "1,1000,800,900\n"
                      "1,10000,50,200\n"
                      "2,10,2000,4\n"
                      "2,100,1900,60\n"
                      "2,50000,0,10\n"
                      "3,100,3000,0\n"
                      "3,1000,2500,500\n";
    return t;
}

void SettleLayout()
{
    for (int round = 0; round < 4; ++round)
        QApplication::processEvents();
}

void TMaterialFormTest::SetUpTestSuite()
{
    if (!FFolder)
        FFolder = std::make_unique<TFixtureFolder>(MaterialFixtureTables());
}

void TMaterialFormTest::TearDownTestSuite() { FFolder.reset(); }

void TMaterialFormTest::SetUp()
{
    SetMessagePresenter([this](const TMessageRequest& request) {
        FMessages.append(request);
        return mrOk;
    });
    FDm = std::make_unique<TDm>(FFolder->Path());
    ASSERT_TRUE(FDm->Connected());
    SetDm(FDm.get());
    FOwner = new QWidget;
    FOwner->resize(1280, 820);
    auto* panel = new QWidget(FOwner);
    auto* layout = new QVBoxLayout(FOwner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    FForm = TfrmMaterialProp::CreateAsSubform(FOwner, panel);
    FOwner->show();
    QApplication::processEvents();
}

void TMaterialFormTest::TearDown()
{
    delete FOwner;
    FOwner = nullptr;
    FForm = nullptr;
    SetDm(nullptr);
    FDm.reset();
    SetMessagePresenter({});
    SetSaveFileDialog({});
    SetUrlOpener({});
}

bool TMaterialFormTest::PickMaterial(const QString& name)
{
    const int index = FForm->cbMaterial->findText(name);
    if (index < 0)
        return false;
    // What the drop-down list does when the user chooses an item.
    FForm->cbMaterial->setCurrentIndex(index);
    emit FForm->cbMaterial->activated(index);
    return true;
}

void TMaterialFormTest::ClickTab(int index)
{
    QTabBar* bar = FForm->pgMain->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

bool TMaterialFormTest::ClickListEntry(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty())
        return false;
    list->scrollToItem(items.first());
    const QPoint centre = list->visualItemRect(items.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    return true;
}

QStringList TMaterialFormTest::ComboItems() const
{
    QStringList items;
    for (int i = 0; i < FForm->cbMaterial->count(); ++i)
        items << FForm->cbMaterial->itemText(i);
    return items;
}

QStringList TMaterialFormTest::ListEntries(const QListWidget* list) const
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

QStringList TMaterialFormTest::SeriesTitles(const TCvnChart* chart) const
{
    QStringList titles;
    for (int i = 0; i < chart->SeriesCount(); ++i)
        titles << chart->SeriesTitle(i);
    return titles;
}

QStringList TMaterialFormTest::TakeMessages()
{
    QStringList texts;
    for (const TMessageRequest& r : FMessages)
        texts << r.caption + ": " + r.text;
    FMessages.clear();
    return texts;
}
