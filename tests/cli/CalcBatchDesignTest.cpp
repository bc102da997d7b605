// corvana-calc --batch against the DC-bias tab's design function: on a table of designs (four cores, three
// materials, both temperatures, drops of 10 % and 25 %, currents from light bias into saturation, and designs
// the tab refuses) every batch line gives the operating point the tab's full scan finds (DesignDCBias), so s, AL,
// N and mue agree unrounded and as the tab shows them, and every refused line says the tab's refusal.
#include "CalcFixture.h"
#include "compute/CurveLookup.h"
#include "compute/NumberText.h"
#include "data/uDataModule.h"
#include "design/DCBiasDesign.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <map>

namespace {
struct TDesignRow {
    QString core, material;
    double l, idc, dmurev; // mH, A, %
    int temperature;       // °C
};

// The tab's design of a row from the catalogue's numbers, as the tab reads them (µa at B = 0 from the measured
// µa(B), Bs at the temperature); refusal: the tab's message, empty for a design.
struct TExpected {
    TDCBiasDesign design;
    QString refusal;
};

TExpected TabDesign(TDm& dm, const TDesignRow& row)
{
    const TCoreData* core = nullptr;
    for (const TCoreData& c : *dm.Cores())
        if (c.name == row.core)
            core = &c;
    const TMaterialData* material = nullptr;
    for (const TMaterialData& m : *dm.Materials())
        if (m.name == row.material)
            material = &m;
    EXPECT_TRUE(core && material) << row.core.toStdString() << " " << row.material.toStdString();
    if (!core || !material)
        return {};
    TDCBiasInputs in;
    in.l = row.l;
    in.idc = row.idc;
    in.dmurev = row.dmurev;
    in.ae = core->ae.value_or(0);
    in.le = core->le.value_or(0);
    in.mui = material->mui.value_or(0);
    in.bs = (row.temperature == 25 ? material->bs25 : material->bs100).value_or(0);
    in.mua0 = InterpolateSortedCurve(dm.MuaBCurve(material->id, row.temperature), 0.0);
    TExpected expected;
    if (const TDCBiasRefusal refusal = DCBiasRefusal(in); refusal != TDCBiasRefusal::None)
        expected.refusal = DCBiasRefusalText(refusal);
    else if (expected.design = DesignDCBias(in); expected.design.refusal != TDCBiasRefusal::None)
        expected.refusal = DCBiasRefusalText(expected.design.refusal);
    return expected;
}

std::vector<TDesignRow> DesignTable()
{
    std::vector<TDesignRow> rows;
    // E 30/15/7, W 10, N 5 and T 20 take designs; Z noAe has no Ae (refused: invalid core). BA1 has µa(B) at
    // 25 and 100 °C, BN0 at 25 °C only (refused at 100 °C: no µa), BA2 none. Currents from 0.05 A to 40 A
    // carry the operating point from the linear start of the Langevin curve up to r = 10, beyond which no
    // point balances the energy (refused).
    for (const char* core : {"E 30/15/7", "W 10", "N 5", "T 20", "Z noAe"})
        for (const char* material : {"BA1", "BN0", "BA2"})
            for (const int t : {25, 100})
                for (const double dmurev : {10.0, 25.0})
                    for (const double idc : {0.05, 0.5, 2.0, 8.0, 40.0})
                        rows.push_back({core, material, idc < 1 ? 4.7 : 0.33, idc, dmurev, t});
    // No drop allowed: refused before any scan.
    rows.push_back({"E 30/15/7", "BA1", 1.0, 1.0, 0.0, 25});
    return rows;
}

TEST(CalcBatchDesign, EveryLineGivesTheTabsDesignOrItsRefusal)
{
    const std::vector<TDesignRow> rows = DesignTable();
    QTemporaryDir dir;
    const QString path = dir.path() + "/designs.csv";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("core,material,L,Idc,dmurev,T\n");
        for (const TDesignRow& r : rows)
            f.write(QStringLiteral("%1,%2,%3mH,%4A,%5%,%6\n")
                        .arg(r.core, r.material, FloatToDotStr(r.l), FloatToDotStr(r.idc), FloatToDotStr(r.dmurev))
                        .arg(r.temperature)
                        .toUtf8());
    }
    const TCalcRun run = RunCalc({"dc-bias", "--batch", path, "--json", "--catalogue", TCalcCatalogue::Path()});
    ASSERT_EQ(run.exitCode, 1) << run.err.toStdString(); // some lines are refused

    std::map<int, nlohmann::json> results; // by line
    for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) {
        const nlohmann::json j = nlohmann::json::parse(line.toStdString());
        results[j["line"].get<int>()] = j["results"];
    }
    std::map<int, QString> refusals;
    for (const QString& line : run.err.split('\n', Qt::SkipEmptyParts)) {
        const int colon = line.indexOf(": ");
        if (line.startsWith("line ") && colon > 0)
            refusals[line.mid(5, colon - 5).toInt()] += line.mid(colon + 2);
    }

    TDm dm(TDm::TReadOnlyCatalogue{TCalcCatalogue::Path()});
    int designs = 0, refused = 0, nearSaturation = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int line = int(i) + 2;
        const TDesignRow& r = rows[i];
        SCOPED_TRACE(QStringLiteral("line %1: %2 %3 %4 mH %5 A %6 % %7 °C")
                         .arg(line)
                         .arg(r.core, r.material)
                         .arg(r.l)
                         .arg(r.idc)
                         .arg(r.dmurev)
                         .arg(r.temperature)
                         .toStdString());
        const TExpected expected = TabDesign(dm, r);
        if (!expected.refusal.isEmpty()) {
            ++refused;
            EXPECT_FALSE(results.count(line));
            EXPECT_TRUE(refusals[line].startsWith(expected.refusal)) << refusals[line].toStdString();
            continue;
        }
        if (!expected.design.valid)
            continue; // no slope at the operating point: the tab shows nothing either (not in this table)
        ++designs;
        nearSaturation += expected.design.r > 5.0;
        ASSERT_TRUE(results.count(line)) << refusals[line].toStdString();
        const nlohmann::json& got = results[line];
        const std::pair<const char*, std::pair<double, int>> shownAs[] = {
            {"s", {expected.design.s, 2}},
            {"AL", {expected.design.al, 0}},
            {"N", {expected.design.n, 0}},
            {"mue", {expected.design.mue, 0}}};
        for (const auto& [name, value] : shownAs) {
            EXPECT_DOUBLE_EQ(got[name]["value"].get<double>(), value.first) << name;
            EXPECT_EQ(got[name]["shown"].get<double>(), RoundHalfEven(value.first, value.second)) << name;
        }
    }
    // The table covers what it claims to: designs, designs deep in saturation and refusals of every kind.
    EXPECT_GE(designs, 40);
    EXPECT_GE(nearSaturation, 3);
    EXPECT_GE(refused, 40);
}
} // namespace
