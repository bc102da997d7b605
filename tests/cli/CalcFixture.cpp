#include "CalcFixture.h"
#include "core/DCBiasFixture.h"
#include <QProcess>
#include <gtest/gtest.h>

QMap<QString, QString> CalcTables()
{
    QMap<QString, QString> t = DesignTabTables();
    // A core distortion factor for "E 30/15/7" (0.5), a ring core for the impedance (Ae 20 mm², le 40 mm), and
    // QA3 for the non-sinusoidal loss's list.
    QStringList cores = t["CORE"].trimmed().split('\n');
    for (int i = 0; i < cores.size(); ++i)
        cores[i] += i == 0 ? ",COR_CDF" : (cores[i].startsWith("1,") ? ",0.5" : ",");
    t["CORE"] = cores.join('\n') + "\n6,R 16/10/6,20,40,800,20,,,,,0,0,0,1,\n";
    t["MATERIAL"] += "5,QA3,2500,500,400,30,0,300,100,200,1\n";
    // µi(T) of BA1.
    t["INITIAL_PERMEABILITY"] = "INP_ID,INP_MAT_ID,INP_TEMP,INP_UI_VALUE,INP_VALID\n"
                                "1,1,25,2000,1\n"
                                "2,1,60,2400,1\n"
                                "3,1,100,3000,1\n";
    // Loss of BA1 at 100 °C on a 2 × 2 grid, and at 30 °C (which the power-loss tab's B list reads).
    t["PV_T"] = "PVT_MAT_ID,PVT_F,PVT_B,PVT_T,PVT_PV\n"
                "1,100,100,100,100\n"
                "1,100,200,100,600\n"
                "1,200,100,100,250\n"
                "1,200,200,100,1400\n"
                "1,100,100,30,120\n"
                "1,100,200,30,700\n"
                "5,100,100,100,300\n";
    // Loss exponent x of QA3 (Pv ∝ f^x) at 100 mT and 100 °C.
    t["PV_D"] = "PVD_MAT_ID,PVD_B,PVD_T,PVD_PV\n"
                "5,100,100,1.5\n";
    // Complex permeability of BA1.
    t["MU_COMPLEX"] = "MUC_MAT_ID,MUC_FREQUENCY,MUC_REAL_PART,MUC_IMAGINARY_PART\n"
                      "1,10,2000,10\n"
                      "1,100,1900,100\n"
                      "1,1000,800,900\n";
    // Hysteresis material constant ηB of BA1.
    t["ETAB_T"] = "ETA_MAT_ID,ETA_TEMPERATURE,ETA_ETAB_VALUE\n"
                  "1,25,1.2\n"
                  "1,100,0.8\n";
    // Loss fits Pv = e^C · B^X of BA1 at 100 °C: e^C = 0.01, X = 2 at 100 kHz; e^C = 1, X = 2.5 at 200 kHz; and
    // an exponent 0 at 50 kHz (no flux density reaches a level).
    t["PV_EXPO"] = "PVE_MAT_ID,PVE_F,PVE_T,PVE_X,PVE_C\n"
                   "1,50,100,0,-5\n"
                   "1,100,100,2,-4.605170185988091\n"
                   "1,200,100,2.5,0\n";
    // The hysteresis loop of BA1 at 25 °C, stored from +H through -H and back.
    t["HYSTERESIS"] = "HST_ID,HST_MAT_ID,HST_TEMP,HST_H_VALUE,HST_B_VALUE\n"
                      "1,1,25,800,380\n"
                      "2,1,25,0,100\n"
                      "3,1,25,-800,-380\n"
                      "4,1,25,0,-100\n";
    t["PV_STEINMETZ"] = "PVS_MAT_ID,PVS_T,PVS_F,PVS_B,PVS_PV_SIN,PVS_PV_A,PVS_PV_B\n"
                        "1,25,100,100,50,1.3,2.6\n"
                        "1,100,100,100,40,1.4,2.5\n";
    return t;
}

TCalcRun RunCalc(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(CVN_CALC_PROGRAM), args);
    TCalcRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "corvana-calc did not end: " << args.join(' ').toStdString();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

const TFixtureFolder& TCalcCatalogue::Folder()
{
    static const TFixtureFolder folder(CalcTables());
    return folder;
}
