// The core page's choke exports and MAS import through the real tabs: the choke advisor's "Export SPICE model…"
// of a row against corvana-calc spice for the same core, material and requirements; the DC-bias tab's MAS
// document against the MAS schemas (python3-jsonschema); "Import MAS core shapes…" on the data overview adding
// user cores with the IEC 60205 effective parameters, and refused documents leaving the user cores as they were.
// File dialogs and messages go through the platform seams: no modal dialog opens.
#include "DCBiasFixture.h"
#include "compute/PlatformSeams.h"
#include "controls/QelNumEdit.h"
#include "core/ChokeAdviceModel.h"
#include "core/UserCoreModel.h"
#include "core/fCoreForm.h"
#include "core/tsChokeAdvisor.h"
#include "core/tsDCBias.h"
#include "core/tsDataOverview.h"
#include "design/MasDocument.h"
#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cmath>

namespace {

// BA1's loss as the advisor's tests have it: 100 kW/m³ at 100 kHz and 100 mT, f^1.3 · B^2.6, the same at 25
// and 100 °C; and BA1's DC resistivity 5 Ω·m (a MnZn ferrite's order), which MAS needs with a material's data.
QMap<QString, QString> ExportTables()
{
    QMap<QString, QString> t = DesignTabTables();
    QString rows = QStringLiteral("PVT_MAT_ID,PVT_F,PVT_B,PVT_T,PVT_PV\n");
    for (int temperature : {25, 100})
        for (int f : {50, 100, 200})
            for (int b : {25, 50, 100, 200})
                rows += QStringLiteral("1,%1,%2,%3,%4\n")
                            .arg(f)
                            .arg(b)
                            .arg(temperature)
                            .arg(100.0 * std::pow(f / 100.0, 1.3) * std::pow(b / 100.0, 2.6), 0, 'g', 12);
    t["PV_T"] = rows;
    QStringList materials = t["MATERIAL"].trimmed().split('\n');
    for (int i = 0; i < materials.size(); ++i)
        materials[i] += i == 0 ? ",MAT_DC_RESIST" : (materials[i].startsWith("1,") ? ",5" : ",");
    t["MATERIAL"] = materials.join('\n') + "\n";
    return t;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the save-file and open-file seams with a path and records what was asked.
class TFileSeams
{
public:
    TFileSeams()
    {
        SetSaveFileDialog([this](TSaveFileRequest& request) {
            requests << request;
            return answer;
        });
        SetOpenFileDialog([this](TSaveFileRequest& request) {
            requests << request;
            return answer;
        });
    }
    ~TFileSeams()
    {
        SetSaveFileDialog({});
        SetOpenFileDialog({});
    }
    QVector<TSaveFileRequest> requests;
    QString answer;
};

} // namespace

class ChokeExportFixture : public TDesignTabFixture
{
protected:
    QMap<QString, QString> Tables() const override { return ExportTables(); }
    QTemporaryDir FDir;
    TFileSeams FFiles;
};

using AdvisorExport = ChokeExportFixture;

TEST_F(AdvisorExport, TheSelectedRowsSpiceModelIsTheNetlistOfCorvanaCalcSpice)
{
#ifndef CVN_CALC_PROGRAM
    GTEST_SKIP() << "corvana-calc is not built";
#else
    SelectTab(TfrmCore::ctChokeAdvisor);
    TChokeAdvisorTab* tab = FForm->ChokeAdvisor();
    ASSERT_TRUE(tab->tvAdvice->actions().contains(tab->acAdvisorSpice)) << "in the table's context menu";
    ASSERT_TRUE(tab->tvAdvice->actions().contains(tab->acAdvisorMas));
    EXPECT_EQ(tab->acAdvisorSpice->objectName(), QStringLiteral("acAdvisorSpice"));

    // Without advice there is no row to export: a message, no dialog.
    FMessages.Clear();
    tab->acAdvisorSpice->trigger();
    EXPECT_EQ(FMessages.Count(QStringLiteral("Select a design in the table.")), 1);
    EXPECT_TRUE(FFiles.requests.isEmpty());

    tab->neAdvL->SetValue(0.2);
    tab->neAdvIdc->SetValue(1);
    tab->neAdvRipple->SetValue(0.5);
    tab->neAdvF->SetValue(100);
    tab->neAdvDuty->SetValue(0.3);
    tab->acAdvise->trigger();
    tab->WaitForAdvice();
    // E 30/15/7 with BA1 is the fixture's one feasible design, ranked first.
    ASSERT_EQ(tab->AdviceModel->index(0, TChokeAdviceModel::colCore).data().toString(), QStringLiteral("E 30/15/7"));
    tab->tvAdvice->setCurrentIndex(tab->AdviceModel->index(0, 0));
    // Fields typed after the advice do not change the row's design: it is exported as it was made.
    tab->neAdvL->SetValue(0.5);
    FMessages.Clear();
    FFiles.answer = FDir.filePath(QStringLiteral("advisor")); // no extension typed
    tab->acAdvisorSpice->trigger();
    ASSERT_EQ(FFiles.requests.size(), 1);
    const QByteArray written = ReadAll(FDir.filePath(QStringLiteral("advisor.cir")));
    ASSERT_FALSE(written.isEmpty()) << FMessages.Texts().join('\n').toStdString();
    EXPECT_EQ(FMessages.requests.size(), 1);

    QProcess calc;
    calc.start(QStringLiteral(CVN_CALC_PROGRAM),
               {"spice", "--core", "E 30/15/7", "--material", "BA1", "--L", "0.2mH", "--Idc", "1A", "--dI", "0.5A",
                "--f", "100kHz", "--duty", "0.3", "--catalogue", FFolder->CataloguePath()});
    ASSERT_TRUE(calc.waitForFinished(60000));
    ASSERT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(calc.readAllStandardOutput()));
#endif
}

TEST_F(AdvisorExport, TheSelectedRowsMasDocumentValidates)
{
    SelectTab(TfrmCore::ctChokeAdvisor);
    TChokeAdvisorTab* tab = FForm->ChokeAdvisor();
    tab->neAdvL->SetValue(0.2);
    tab->neAdvIdc->SetValue(1);
    tab->neAdvRipple->SetValue(0.5);
    tab->neAdvF->SetValue(100);
    tab->acAdvise->trigger();
    tab->WaitForAdvice();
    tab->tvAdvice->setCurrentIndex(tab->AdviceModel->index(0, 0));
    FFiles.answer = FDir.filePath(QStringLiteral("advisor.json"));
    tab->acAdvisorMas->trigger();
    ASSERT_TRUE(QFile::exists(FFiles.answer)) << FMessages.Texts().join('\n').toStdString();
    EXPECT_EQ(ValidateMasFile(FFiles.answer), QString());
}

using DCBiasExport = ChokeExportFixture;

TEST_F(DCBiasExport, TheMasDocumentOfTheTabsInputsValidatesAndCarriesThem)
{
    Select(TfrmCore::ctDCBias, DesignCore::E30, DesignMaterial::BA1);
    TDCBiasTab* tab = FForm->DCBias();
    tab->neBiasL->SetValue(0.2);
    tab->neBiasIdc->SetValue(1);
    tab->neBiasRipple->SetValue(0.4);
    tab->neBiasFreq->SetValue(200);
    FMessages.Clear();
    FFiles.answer = FDir.filePath(QStringLiteral("bias.json"));
    tab->acBiasMas->trigger();
    ASSERT_TRUE(QFile::exists(FFiles.answer)) << FMessages.Texts().join('\n').toStdString();
    EXPECT_EQ(ValidateMasFile(FFiles.answer), QString());
    const nlohmann::json doc = nlohmann::json::parse(ReadAll(FFiles.answer).toStdString());
    // The tab's L (0.2 mH = 2e-4 H) and f (200 kHz = 2e5 Hz) in MAS's SI units; the ripple 0.4 A on 1 A runs
    // from 0.8 to 1.2 A.
    EXPECT_DOUBLE_EQ(doc.at("inputs").at("designRequirements").at("magnetizingInductance").at("nominal").get<double>(),
                     2e-4);
    const nlohmann::json& excitation = doc.at("inputs").at("operatingPoints").at(0).at("excitationsPerWinding").at(0);
    EXPECT_DOUBLE_EQ(excitation.at("frequency").get<double>(), 2e5);
    const nlohmann::json& current = excitation.at("current").at("waveform").at("data");
    double lo = 1e9, hi = -1e9;
    for (const auto& v : current) {
        lo = std::min(lo, v.get<double>());
        hi = std::max(hi, v.get<double>());
    }
    EXPECT_NEAR(lo, 0.8, 1e-12);
    EXPECT_NEAR(hi, 1.2, 1e-12);
    // The inputs the tab lacks are the advisor's defaults, and the message says so.
    ASSERT_EQ(FMessages.requests.size(), 1);
    EXPECT_TRUE(FMessages.requests[0].text.contains(QStringLiteral("Tamb 40 °C and ΔTmax 50 K")))
        << FMessages.requests[0].text.toStdString();
    EXPECT_DOUBLE_EQ(doc.at("inputs").at("operatingPoints").at(0).at("conditions").at("ambientTemperature").get<double>(),
                     40.0);
}

TEST_F(DCBiasExport, TheSpiceModelOfTheTabsInputsIsCorvanaCalcSpicesAtTheAdvisorsDefaults)
{
#ifndef CVN_CALC_PROGRAM
    GTEST_SKIP() << "corvana-calc is not built";
#else
    Select(TfrmCore::ctDCBias, DesignCore::E30, DesignMaterial::BA1);
    TDCBiasTab* tab = FForm->DCBias();
    tab->neBiasL->SetValue(0.2);
    tab->neBiasIdc->SetValue(1);
    tab->neBiasDmurev->SetValue(12);
    tab->neBiasRipple->SetValue(0.3);
    tab->neBiasDuty->SetValue(0.4);
    tab->neBiasFreq->SetValue(150);
    FFiles.answer = FDir.filePath(QStringLiteral("bias.cir"));
    tab->acBiasSpice->trigger();
    const QByteArray written = ReadAll(FFiles.answer);
    ASSERT_FALSE(written.isEmpty()) << FMessages.Texts().join('\n').toStdString();
    // Tamb 40 °C and ΔTmax 50 K given explicitly: the advisor's defaults the message names.
    QProcess calc;
    calc.start(QStringLiteral(CVN_CALC_PROGRAM),
               {"spice", "--core", "E 30/15/7", "--material", "BA1", "--L", "0.2mH", "--Idc", "1A", "--dmurev", "12%",
                "--dI", "0.3A", "--duty", "0.4", "--f", "150kHz", "--Tamb", "40C", "--dT", "50K", "--catalogue",
                FFolder->CataloguePath()});
    ASSERT_TRUE(calc.waitForFinished(60000));
    ASSERT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(calc.readAllStandardOutput()));
#endif
}

TEST_F(DCBiasExport, ARefusedInputOrACancelledDialogWritesNothing)
{
    Select(TfrmCore::ctDCBias, DesignCore::E30, DesignMaterial::BA1);
    TDCBiasTab* tab = FForm->DCBias();
    tab->neBiasL->SetValue(0.2);
    tab->neBiasIdc->SetValue(1);
    tab->neBiasDuty->SetValue(1.5);
    FMessages.Clear();
    tab->acBiasSpice->trigger();
    EXPECT_EQ(FMessages.Count(QStringLiteral("The duty cycle D must lie between 0 and 1.")), 1);
    EXPECT_TRUE(FFiles.requests.isEmpty()) << "no dialog for a refused input";

    tab->neBiasDuty->SetValue(0.5);
    FFiles.answer.clear(); // cancelled
    FMessages.Clear();
    tab->acBiasSpice->trigger();
    EXPECT_EQ(FFiles.requests.size(), 1);
    EXPECT_TRUE(FMessages.requests.isEmpty());
    EXPECT_TRUE(QDir(FDir.path()).entryList(QDir::Files).isEmpty());
}

class MasCoreImport : public TCoreFormFixture
{
protected:
    void SetUp() override
    {
        TCoreFormFixture::SetUp();
        SelectTab(TfrmCore::ctDataOverview);
    }
    QStringList UserCores() const
    {
        return Rows(QStringLiteral("SELECT COR_NAME, COR_AE, COR_LE, COR_VE, COR_AMIN FROM CORE WHERE COR_VALID = 5 "
                                   "ORDER BY COR_ID"));
    }
    TFileSeams FFiles;
    QTemporaryDir FDir;
};

TEST_F(MasCoreImport, SampleShapesBecomeUserCoresWithTheirIecEffectiveParameters)
{
    FFiles.answer = QStringLiteral(CVN_SOURCE_DIR "/tests/cli/mas/samples/core_shapes_excerpt.ndjson");
    FMessages.Clear();
    FForm->DataOverview()->acImportMasCores->trigger();
    ASSERT_EQ(FFiles.requests.size(), 1);
    const QStringList rows = UserCores();
    ASSERT_EQ(rows.size(), 3) << rows.join('\n').toStdString(); // "Mine 1" and the two shapes with formulas
    const auto field = [&rows](int row, int column) { return rows[row].split('|')[column].toDouble(); };
    // E 30/15/7 by IEC 60205 from MAS's mean dimensions, worked by hand in the MAS import tests: le 65.571 mm,
    // Ae 60.050 mm², Ve 3937.6 mm³, Amin = F·C = 49.35 mm².
    EXPECT_EQ(rows[1].split('|')[0], QStringLiteral("E 30/15/7"));
    EXPECT_NEAR(field(1, 1), 60.050, 1e-3);
    EXPECT_NEAR(field(1, 2), 65.571, 1e-3);
    EXPECT_NEAR(field(1, 3), 3937.6, 0.1);
    EXPECT_NEAR(field(1, 4), 49.35, 1e-9);
    // Ring 25/15/10: le = π·D·d·ln(D/d)/(D − d) = 60.18 mm, Ae = h·D·d·ln²(D/d)/(2(D − d)) = 48.93 mm².
    EXPECT_EQ(rows[2].split('|')[0], QStringLiteral("T 25/15/10"));
    EXPECT_NEAR(field(2, 1), 48.93, 0.01);
    EXPECT_NEAR(field(2, 2), 60.18, 0.01);
    // One message: what was added and what could not be used (ETD, a family without formulas here).
    ASSERT_EQ(FMessages.requests.size(), 1);
    const QString text = FMessages.requests[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Added 2 user core(s): E 30/15/7, T 25/15/10."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ETD 29/16/10"))) << text.toStdString();
    // The grid shows them.
    EXPECT_EQ(FForm->DataOverview()->FUserCoreModel->rowCount(), 3);
}

struct TRefusedCase {
    const char* what;
    QByteArray content;
};

class MasCoreImportRefusal : public MasCoreImport, public ::testing::WithParamInterface<TRefusedCase>
{
};

TEST_P(MasCoreImportRefusal, LeavesTheUserCoresUnchangedWithTheRefusal)
{
    const QStringList before = UserCores();
    const QString path = FDir.filePath(QStringLiteral("hostile.json"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().content);
    f.close();
    FFiles.answer = path;
    FMessages.Clear();
    FForm->DataOverview()->acImportMasCores->trigger();
    EXPECT_EQ(UserCores(), before);
    ASSERT_EQ(FMessages.requests.size(), 1);
    // The refusal is ReadMasDocument's own.
    EXPECT_EQ(FMessages.requests[0].text, ReadMasDocument(GetParam().content.left(qsizetype(MasMaxBytes) + 1).toStdString()).refusal);
    EXPECT_FALSE(FMessages.requests[0].text.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, MasCoreImportRefusal,
    ::testing::Values(TRefusedCase{"deep", QByteArray(200, '[') + QByteArray(200, ']')},
                      TRefusedCase{"large", "{\"name\": \"" + QByteArray(qsizetype(MasMaxBytes), 'x') + "\"}"},
                      TRefusedCase{"notJson", QByteArray("{\"family\": \"e\", ")},
                      TRefusedCase{"notAnObject", QByteArray("[1, 2, 3]")}),
    [](const ::testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.what); });
