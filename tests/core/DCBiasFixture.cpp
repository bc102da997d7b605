#include "DCBiasFixture.h"
#include "core/fCoreForm.h"
#include <QCoreApplication>
#include <QTest>

QMap<QString, QString> DesignTabTables()
{
    QMap<QString, QString> t;
    t["CORE"] = "COR_ID,COR_NAME,COR_AE,COR_LE,COR_VE,COR_AMIN,COR_AN,COR_LN,COR_HWICKEL,COR_RTH,COR_RTHANZEIGE,"
                "COR_LP,COR_LOCH,COR_VALID\n"
                "1,E 30/15/7,100,50,5000,95,40,60,12,20,1,0,0,1\n"
                "2,W 10,50,40,2000,48,50,40,10,,0,0,0,1\n"
                "3,N 5,30,30,900,28,,,,,0,0,0,1\n"
                "4,T 20,60,45,2700,58,30,,8,25,1,0,0,1\n"
                "5,Z noAe,,40,,,20,30,6,,0,0,0,1\n";
    t["MATERIAL"] = "MAT_ID,MAT_NAME,MAT_UI_VALUE,MAT_BS_25,MAT_BS_100,MAT_DT,MAT_UA,MAT_PV,MAT_F,MAT_B,MAT_VALID\n"
                    "1,BA1,2000,400,300,40,1,100,100,100,1\n"
                    "2,BA2,3000,500,380,30,1,0,100,100,1\n"
                    "3,BA3,2200,380,300,30,0,200,100,100,1\n"
                    "4,BN0,2500,450,350,20,1,,,,1\n";
    // µa(B) of BA1 rises to 3500 at 200 mT and falls to 1500 at 358 mT, where the measurement ends.
    t["MUA_B"] = "UAB_MAT_ID,UAB_TEMP,UAB_B_VALUE,UAB_UA_VALUE\n"
                 "1,25,0,2000\n"
                 "1,25,100,3000\n"
                 "1,25,200,3500\n"
                 "1,25,300,3000\n"
                 "1,25,358,1500\n"
                 "1,100,0,2600\n"
                 "1,100,150,3200\n"
                 "1,100,280,2000\n"
                 "4,25,10,2500\n"
                 "4,25,200,3000\n";
    // Thick to thin by AWG; AWG 17 has no turns-per-area figure, AWG 15 is not listed.
    t["WIRE"] = "WIR_AWG,WIR_SIZE,WIR_N_PRO_MM2,WIR_FCU,WIR_VALID\n"
                "15,1.45,0.4475,0.738,0\n"
                "17,1.15,0,0.733,1\n"
                "18,1.024,0.8872,0.73,1\n"
                "19,0.9116,1.114,0.727,1\n"
                "20,0.8118,1.399,0.724,1\n"
                "21,0.7229,1.756,0.721,1\n"
                "30,0.2546,13.4,0.682,1\n"
                "40,0.07987,123.3,0.618,1\n";
    return t;
}

void TDesignTabFixture::Select(int tab, qint64 core, qint64 material)
{
    SelectTab(tab);
    QCoreApplication::processEvents(); // lays the page out, so that clicks land where they are aimed
    if (core > 0) {
        ASSERT_TRUE(FForm->ChooseCore(core)) << "core " << core << " not offered";
    }
    if (material > 0) {
        ASSERT_TRUE(FForm->ChooseMaterial(material)) << "material " << material << " not offered";
    }
}

void TDesignTabFixture::TypeValue(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}
