// corvana-calc advise on the fixture catalogue: the JSON list of ranked designs, the options that narrow the
// catalogue, and refused input. The physics of each design is checked against hand calculations in
// tests/design/ChokeAdvisorTest.cpp; here the program's plumbing is checked.
#include "CalcFixture.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace {

struct TAdviseRun {
    int exitCode = -1;
    nlohmann::json json;
    QString err;
};

TAdviseRun Advise(QStringList args)
{
    args.prepend("advise");
    args << "--json" << "--catalogue" << TCalcCatalogue::Path();
    const TCalcRun run = RunCalc(args);
    TAdviseRun result{run.exitCode, {}, run.err};
    if (run.exitCode == 0)
        result.json = nlohmann::json::parse(run.out.toStdString());
    return result;
}

const QStringList Base = {"--L", "0.2mH", "--Idc", "1A", "--dI", "0.4A", "--f", "100kHz"};

} // namespace

TEST(CalcAdvise, ListsRankedDesignsAsNumbers)
{
    const TAdviseRun run = Advise(QStringList(Base) << "--all");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const nlohmann::json& table = run.json.at("table");
    // Six cores of the catalogue with BA1, the one material with amplitude permeability and loss data.
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(run.json.at("results").at("designs").at("value").get<double>(), 6);
    const double feasible = run.json.at("results").at("feasible").at("value").get<double>();
    ASSERT_GE(feasible, 1) << run.json.at("table").dump();
    double previous = 0;
    std::set<std::string> cores;
    for (size_t i = 0; i < table.size(); ++i) {
        const nlohmann::json& row = table[i];
        EXPECT_EQ(row.at("material"), "BA1");
        cores.insert(row.at("core").get<std::string>());
        if (i < size_t(feasible)) {
            EXPECT_EQ(row.at("result"), "ok");
            EXPECT_EQ(row.at("rank").get<double>(), double(i + 1));
            const double total = row.at("Ptotal [W]").get<double>();
            EXPECT_GE(total, previous) << "ranked by total loss";
            previous = total;
            // Copper and core loss add up to the total (each rounded to 1 mW).
            EXPECT_NEAR(row.at("Pcore [W]").get<double>() + row.at("Pcu [W]").get<double>(), total, 0.0015);
            EXPECT_TRUE(row.at("N").is_number());
        } else {
            EXPECT_NE(row.at("result"), "ok");
            EXPECT_TRUE(row.at("rank").is_string()) << "a refused design has no rank";
        }
    }
    EXPECT_EQ(cores.size(), 6u);
    EXPECT_TRUE(cores.count("E 30/15/7"));
}

TEST(CalcAdvise, OptionsNarrowTheCatalogue)
{
    struct TCase {
        const char* label;
        QStringList args;
        size_t rows; // with --all
    };
    const TCase cases[] = {
        {"shapes", {"--shapes", "E, W"}, 2},
        // W 10 (2 cm³), N 5 (0.9), R 16/10/6 (0.8), and Z noAe, whose volume is unknown (refused for its data)
        {"volume_in_cm3", {"--Vmax", "2.5"}, 4},
        {"material_named", {"--materials", "ba1"}, 6},
    };
    for (const TCase& c : cases) {
        const TAdviseRun run = Advise(QStringList(Base) << c.args << "--all");
        ASSERT_EQ(run.exitCode, 0) << c.label << ": " << run.err.toStdString();
        EXPECT_EQ(run.json.at("table").size(), c.rows) << c.label;
    }
    // --top limits the feasible designs listed; refused ones only with --all.
    const TAdviseRun top = Advise(QStringList(Base) << "--top" << "1");
    ASSERT_EQ(top.exitCode, 0);
    EXPECT_EQ(top.json.at("table").size(), 1u);
    EXPECT_EQ(top.json.at("table")[0].at("result"), "ok");
}

TEST(CalcAdvise, RefusesWhatItCannotDesign)
{
    struct TCase {
        const char* label;
        QStringList args;
        int exitCode;
        const char* message;
    };
    const TCase cases[] = {
        {"no_inductance", {"--L", "0mH", "--Idc", "1A"}, 1, "The required inductance L must be above 0 mH."},
        {"no_frequency", {"--L", "1mH", "--Idc", "1A", "--f", "0kHz"}, 1, "f must be above 0 kHz"},
        {"unknown_material", {"--L", "1mH", "--Idc", "1A", "--materials", "XX9"}, 2, "no material XX9"},
        {"half_a_layer", {"--L", "1mH", "--Idc", "1A", "--layers", "1.5"}, 2, "--layers"},
        {"missing_current", {"--L", "1mH"}, 2, "--Idc is required"},
    };
    for (const TCase& c : cases) {
        const TAdviseRun run = Advise(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.label;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << c.label << ": " << run.err.toStdString();
    }
}
