#include "CoreFixture.h"
#include "core/fCoreForm.h"
#include "data/uDataModule.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QWidget>

QMap<QString, QString> CoreFixtureTables(bool withUserCore)
{
    QMap<QString, QString> t;
    // Cores. "E 20/10/6" and "E 14/3.5/5" have variant rows of the same name; only one row of each name is
    // the catalogue's listed row (COR_VALID 1).
    t["CORE"] =
        "COR_ID,COR_NAME,COR_AE,COR_LE,COR_VE,COR_AMIN,COR_AN,COR_LN,COR_HWICKEL,COR_K1,COR_K2,COR_CDF,COR_RTH,"
        "COR_RTHANZEIGE,COR_LP,COR_LOCH,COR_A1,COR_A2,COR_AR,COR_L1,COR_BNR,COR_VALID,COR_LUP,COR_LUS\n"
        "1,E 20/10/6,32,46,1490,31,30,38,10,120,-0.75,0.5,46,1,0,0,1.5,2,2.5,7,33,1,,\n"
        "2,E 20/10/6,33,45,1485,32,20,36,6,,,,50,0,1,0,,,,,,0,,\n"
        "3,E 14/3.5/5,14.3,20.7,300,14.3,8,25,3,,,,,0,1,0,,,,,,1,,\n"
        "4,E 14/3.5/5,14.5,21,305,14.5,9,26,4,,,,,0,0,0,,,,,,0,,\n"
        "5,E 14/3.5/5,13.9,20.7,288,13.9,8,25,3,,,,,0,1,1,,,,,,0,,\n"
        "6,E 14/3.5/5,14.1,21,296,14.1,9,26,4,,,,,0,0,1,,,,,,0,,\n"
        "7,R 10/6/4,7.8,24.1,188,7.8,,,,,,,,0,0,0,,,,,,1,,\n"
        "8,RM 8,64,38,2430,55,30,42,8,,,,38,1,0,0,,,,,,1,,\n"
        "9,P 18/11,43,26,1120,36,15,37,7,,,,,0,0,0,,,,,,1,,\n"
        "10,R 20/10/7,33.6,43.6,1465,33.6,,,,,,,30,1,0,0,,,,,,1,,\n"
        "11,EZ noLe,20,,,,,,,,,,,0,0,0,,,,,,1,,\n"
        "12,X invalid,10,10,100,10,,,,,,,,0,0,0,,,,,,0,,\n"
        "20,ASM 100,100,50,5000,90,40,60,12,,,0.2,,0,0,0,1,2,3,9,7,1,,\n";
    if (withUserCore)
        t["CORE"] += "1000005,Mine 1,55,40,2200,50,25,30,5,,,,,0,0,0,,,,,,5,2024-01-02 03:04:05,user_data\n";
    t["MATERIAL"] = "MAT_ID,MAT_NAME,MAT_UI_VALUE,MAT_BS_25,MAT_BS_100,MAT_DT,MAT_UA,MAT_PV,MAT_F,MAT_B,MAT_VALID\n"
                    "1,QA1,2000,490,390,40,1,300,100,200,1\n"
                    "2,QA2,2500,500,400,30,1,250,100,200,1\n"
                    "3,QA3,3000,470,370,0,0,,,,1\n"
                    "4,QA4,1800,480,380,20,0,200,100,200,1\n"
                    "5,QB9,5000,430,300,25,1,,,,1\n"
                    "6,QX0,1000,400,300,20,1,,,,0\n"
                    "7,qa1,2000,490,390,40,1,,,,1\n"
                    "8,AB1,800,380,300,10,0,,,,1\n";
    // µi(T) of QA1 (with a measured 0 at 140 °C and a collapse to 150 at 120 °C) and QA2.
    t["INITIAL_PERMEABILITY"] = "INP_ID,INP_MAT_ID,INP_TEMP,INP_UI_VALUE,INP_VALID\n"
                                "1,1,-40,1500,1\n"
                                "2,1,0,1800,1\n"
                                "3,1,25,2000,1\n"
                                "4,1,60,2400,1\n"
                                "5,1,100,3000,1\n"
                                "6,1,140,0,1\n"
                                "7,1,120,150,1\n"
                                "10,2,25,2500,1\n"
                                "11,2,100,2800,1\n"
                                "12,2,150,1000,1\n";
    return t;
}

QStringList TMessageLog::Texts() const
{
    QStringList texts;
    for (const auto& r : requests)
        texts << r.text;
    return texts;
}

int TMessageLog::Count(const QString& text) const { return int(Texts().count(text)); }

void TCoreDataFixture::SetUp()
{
    FFolder = std::make_unique<TFixtureFolder>(Tables());
    FDm = std::make_unique<TDm>(FFolder->Path());
    ASSERT_TRUE(FDm->Connected());
    SetDm(FDm.get());
    SetMessagePresenter([this](const TMessageRequest& request) {
        FMessages.requests << request;
        return FMessages.answer;
    });
}

void TCoreDataFixture::TearDown()
{
    SetMessagePresenter({});
    SetDm(nullptr);
    FDm.reset();
    FFolder.reset();
}

QStringList TCoreDataFixture::Rows(const QString& sql) const
{
    TCvnQuery q(&FDm->conCvn);
    q.SetSQL({sql});
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList fields;
        for (int c = 0; c < q.FieldNames().size(); ++c)
            fields << (q.Field(c).IsNull() ? QStringLiteral("<null>") : q.Field(c).text);
        rows << fields.join('|');
    }
    return rows;
}

QString TCoreDataFixture::Scalar(const QString& sql) const { return Rows(sql).value(0); }

void TCoreFormFixture::SetUp()
{
    TCoreDataFixture::SetUp();
    FPanel = std::make_unique<QWidget>();
    FPanel->resize(1400, 900);
    FForm = TfrmCore::CreateAsSubform(nullptr, FPanel.get());
    ASSERT_NE(FForm, nullptr);
    FPanel->show();
    QCoreApplication::processEvents();
}

void TCoreFormFixture::TearDown()
{
    FPanel.reset(); // deletes the form with its queries
    FForm = nullptr;
    TCoreDataFixture::TearDown();
}

void TCoreFormFixture::SelectTab(int index)
{
    FForm->pgMain->setCurrentIndex(index);
    FForm->pgMainChange();
}

qint64 TCoreFormFixture::HeadCoreId() const { return FForm->HeadCore() ? FForm->HeadCore()->id : 0; }
qint64 TCoreFormFixture::CalculationCoreId() const { return FForm->CalcCore() ? FForm->CalcCore()->id : 0; }
qint64 TCoreFormFixture::SelectedMaterialId() const { return FForm->MaterialId(); }

QStringList TCoreFormFixture::CoreComboTexts() const
{
    QStringList texts;
    for (int i = 0; i < FForm->dblkcbbCore->count(); ++i)
        texts << FForm->dblkcbbCore->itemText(i);
    return texts;
}

QStringList TCoreFormFixture::MaterialComboTexts() const
{
    QStringList texts;
    for (int i = 0; i < FForm->dblkcbbMaterial->count(); ++i)
        texts << FForm->dblkcbbMaterial->itemText(i);
    return texts;
}
