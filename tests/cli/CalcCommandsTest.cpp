// corvana-calc run as a program on the fixture catalogue (CalcFixture.cpp), each subcommand against hand
// calculations. The DC-bias, transmissible-power and wire numbers are those worked out by hand for the core
// page's tests on the same cores and materials (DCBiasTabTest.cpp, PtransTabTest.cpp, WireTabTest.cpp).
#include "CalcFixture.h"
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cmath>
#include <numbers>

namespace {
constexpr double Mu0 = 4e-7 * std::numbers::pi;

// Runs a subcommand with --json on the fixture catalogue; expects exit code 0 and one JSON object.
nlohmann::json Json(QStringList args)
{
    args << "--json" << "--catalogue" << TCalcCatalogue::Path();
    const TCalcRun run = RunCalc(args);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    try {
        return nlohmann::json::parse(run.out.toStdString());
    } catch (const std::exception& e) {
        ADD_FAILURE() << "no JSON: " << run.out.toStdString();
        return {};
    }
}

double ValueOf(const nlohmann::json& j, const char* name) { return j.at("results").at(name).at("value").get<double>(); }
double ShownOf(const nlohmann::json& j, const char* name) { return j.at("results").at(name).at("shown").get<double>(); }

TEST(CalcDCBias, DesignOfTheLangevinModel)
{
    // Operating point r = 2.166: µe 203.10, s 0.2212 mm, AL 510.45 nH, N 44.26; 44 turns fit AWG 19.
    const nlohmann::json j = Json({"dc-bias", "--core", "E 30/15/7", "--material", "BA1"});
    EXPECT_NEAR(ValueOf(j, "mue"), 203.10, 0.01);
    EXPECT_NEAR(ValueOf(j, "s"), 0.2212, 1e-4);
    EXPECT_NEAR(ValueOf(j, "AL"), 510.45, 0.01);
    EXPECT_NEAR(ValueOf(j, "N"), 44.26, 0.01);
    EXPECT_EQ(ShownOf(j, "mue"), 203);
    EXPECT_EQ(ShownOf(j, "s"), 0.22);
    EXPECT_EQ(ShownOf(j, "AL"), 510);
    EXPECT_EQ(ShownOf(j, "N"), 44);
    EXPECT_EQ(j["results"]["d"]["text"], "0.9116 (AWG 19)");
    EXPECT_EQ(j["results"]["s"]["unit"], "mm");
    EXPECT_EQ(j["core"], "E 30/15/7");
    EXPECT_FALSE(j.contains("curves")); // the curve only when asked
}

// The ripple on the calculator's catalogue, whose BA1 losses are measured at 30 and 100 °C only: at 25 °C the
// swing ΔB = L(Idc)·ΔI/(N·Ae) (Ae 100 mm², N 44) is given, the loss refused with the advisor's reason; without
// --dI there is no ripple at all.
TEST(CalcDCBias, RippleSwingAndTheLossRefusedBelowTheMeasuredTemperature)
{
    const nlohmann::json none = Json({"dc-bias", "--core", "E 30/15/7", "--material", "BA1"});
    for (const char* name : {"dB", "B-peak", "Pv", "Pcore", "ripple"})
        EXPECT_FALSE(none.at("results").contains(name)) << name;
    const nlohmann::json j = Json({"dc-bias", "--core", "E 30/15/7", "--material", "BA1", "--dI", "0.5A"});
    EXPECT_NEAR(ValueOf(j, "dB"), ValueOf(j, "L-Idc") * 0.5 / (44 * 100.0) * 1e6, 1e-9);
    EXPECT_NEAR(ValueOf(j, "B-peak"), ValueOf(j, "B-Idc") + ValueOf(j, "dB") / 2, 1e-9);
    EXPECT_FALSE(j.at("results").contains("Pv"));
    const std::string note = j.at("results").at("ripple").at("text").get<std::string>();
    EXPECT_EQ(note.rfind("Core loss extrapolated beyond the measured data", 0), 0u) << note;
    EXPECT_NE(note.find("T 25 \xC2\xB0" "C below the measured 30 \xC2\xB0" "C"), std::string::npos) << note;
}

TEST(CalcDCBias, UnitsAndPrefixesGiveTheSameDesign)
{
    const nlohmann::json plain = Json({"dc-bias", "--core", "E 30/15/7", "--material", "BA1", "--L", "1", "--Idc", "1"});
    const nlohmann::json prefixed =
        Json({"dc-bias", "--core", "E 30/15/7", "--material", "BA1", "--L", "1000uH", "--Idc", "1000mA", "--dmurev", "10%"});
    EXPECT_EQ(plain["results"], prefixed["results"]);
}

TEST(CalcDCBias, CurveOfThePlotData)
{
    const nlohmann::json j = Json({"dc-bias", "--core", "E 30/15/7", "--material", "BA1", "--curve"});
    ASSERT_EQ(j["curves"].size(), 1u);
    const auto& points = j["curves"][0]["points"];
    // The measured µa(B) ends at 358 mT, passed between x = 9.5 and 9.6: 95 points. At x = 1: Idc 0.537601 A,
    // Lrev 0.966954 mH.
    ASSERT_EQ(points.size(), 95u);
    EXPECT_NEAR(points[9][0].get<double>(), 0.5376013881560342, 1e-9);
    EXPECT_NEAR(points[9][1].get<double>(), 0.9669535295322045, 1e-9);
    EXPECT_EQ(j["curves"][0]["x"]["name"], "Idc");
    EXPECT_EQ(j["curves"][0]["y"]["unit"], "mH");
}

TEST(CalcDCBias, CsvOfTheCurve)
{
    const TCalcRun run = RunCalc({"dc-bias", "--core", "E 30/15/7", "--material", "BA1", "--csv", "--curve",
                                  "--catalogue", TCalcCatalogue::Path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 96);
    EXPECT_EQ(lines[0], "Idc [A],Lrev [mH]");
    const QStringList x1 = lines[10].split(',');
    EXPECT_NEAR(x1[0].toDouble(), 0.537601, 1e-6);
    EXPECT_NEAR(x1[1].toDouble(), 0.966954, 1e-6);
}

TEST(CalcAl, IdealGapAndInductanceOfAnAlValue)
{
    const nlohmann::json j = Json({"al", "--core", "E 30/15/7", "--material", "BA1", "--AL", "250nH", "--N", "20"});
    // µe = AL·le/(µ0·Ae); the ideal gap s = le·(1/µe − 1/µi)/(1 − 1/µi); L = AL·N².
    const double mue = 250e-9 * 0.050 / (Mu0 * 100e-6);
    const double s = 50 * (1 / mue - 1.0 / 2000) / (1 - 1.0 / 2000);
    const double sShown = std::round(s * 100) / 100;
    EXPECT_NEAR(ShownOf(j, "gap.s"), sShown, 1e-12);
    // µe of the gap as shown (0.48 mm), as the page works it out from its own output field.
    EXPECT_NEAR(ValueOf(j, "gap.mue"), 1 / ((1 - sShown / 50) / 2000 + sShown / 50), 1e-9);
    EXPECT_NEAR(ValueOf(j, "inductance.L"), 0.1, 1e-12);
    EXPECT_NEAR(ValueOf(j, "inductance.mue"), mue, 1e-9);
}

TEST(CalcAl, AlOfAnIdealGap)
{
    const nlohmann::json j = Json({"al", "--core", "E 30/15/7", "--material", "BA1", "--s", "0.5mm"});
    // µe = 1/((1 − s/le)/µi + s/le) = 95.28; AL = µ0·µe·Ae/le = 239.46 nH, shown with one decimal.
    const double mue = 1 / ((1 - 0.5 / 50) / 2000 + 0.5 / 50);
    const double al = Mu0 * mue * 100e-6 / 0.050 * 1e9;
    EXPECT_NEAR(ShownOf(j, "gap.AL"), std::round(al * 10) / 10, 1e-12);
    EXPECT_NEAR(ValueOf(j, "gap.mue"), mue, 1e-9);
}

TEST(CalcPtrans, SweepClippedAtSaturation)
{
    // 25 kHz: 464 mT by loss, clipped to Bs = 400 mT; J = 7.04 A/mm²; P = 112.69 W, shown as 113 W (three
    // significant digits, as the page).
    const nlohmann::json j = Json({"ptrans", "--core", "E 30/15/7", "--material", "BA1"});
    EXPECT_EQ(ShownOf(j, "dB"), 400);
    EXPECT_EQ(ShownOf(j, "J"), 7.0);
    EXPECT_EQ(ShownOf(j, "P"), 113);
    // 100 kHz: ΔB 238.03 mT, P 268.23 W (push-pull); single-ended 190.44 W (PtransDesignTest's hand calculation).
    EXPECT_EQ(ShownOf(Json({"ptrans", "--core", "E 30/15/7", "--material", "BA1", "--f", "100kHz"}), "dB"), 238);
    EXPECT_EQ(ShownOf(Json({"ptrans", "--core", "E 30/15/7", "--material", "BA1", "--f", "0.1MHz", "--converter",
                            "single-ended"}),
                      "P"),
              190);
}

TEST(CalcWire, ThickestWireRdcAndRac)
{
    // 20 turns in two layers on "W 10" (coil height 10 mm): 1 mm per turn, AWG 20 (pitch 0.954 mm), fw 28.6 %;
    // Rdc 0.0275 Ω shown as 0.028; δ(100 kHz) 0.2123 mm; Dowell's round-wire factor 9.096860 (η = 0.719433) on
    // the unrounded Rdc, as the page: 0.250181 Ω shown as 0.25.
    const nlohmann::json j = Json({"wire", "--core", "W 10", "--N", "20", "--layers", "2", "--f", "100kHz"});
    EXPECT_EQ(ShownOf(j, "fw"), 29);
    EXPECT_EQ(j["results"]["d"]["text"], "0.8118 (AWG 20)");
    const double rdc = 1.77935e-8 * 20 * 0.040 / (std::numbers::pi * 0.8118e-3 * 0.8118e-3 / 4);
    EXPECT_NEAR(ValueOf(j, "Rdc"), rdc, rdc * 1e-9);
    EXPECT_EQ(ShownOf(j, "Rdc"), 0.028);
    EXPECT_EQ(ShownOf(j, "dp"), 0.212);
    EXPECT_EQ(ShownOf(j, "Rac"), 0.25);
}

// The wire tab's other inputs, hand calculations as in WireTabTest: litz 20 × 0.1 mm in a 0.6 mm bundle, 20 turns in
// 2 layers on W 10 at 100 kHz: Rdc 0.0906216 Ω, Rac/Rdc 1.042284 (strands as layers), Rac 0.0944534 Ω; with 1 A RMS
// J = 6.37 A/mm². Foil 0.1 mm, 8 turns at 100 °C (ρ = 2.266207e-8 Ω·m): Rdc = 5.69392 mΩ · 2.266207/1.77935 =
// 7.25193 mΩ.
TEST(CalcWire, LitzFoilTemperatureAndCurrent)
{
    const nlohmann::json litz = Json({"wire", "--core", "W 10", "--kind", "litz", "--strands", "20", "--strand-d",
                                      "0.1mm", "--bundle-d", "0.6mm", "--N", "20", "--layers", "2", "--f", "100kHz",
                                      "--Irms", "1A"});
    EXPECT_NEAR(ValueOf(litz, "Rdc"), 0.09062155135698045, 1e-12);
    EXPECT_NEAR(ValueOf(litz, "Rac"), 0.0944533654869562, 1e-9);
    EXPECT_EQ(ShownOf(litz, "J"), 6.37);
    EXPECT_EQ(ShownOf(litz, "packing"), 56);
    EXPECT_EQ(ShownOf(litz, "fw"), 11);
    const nlohmann::json foil = Json({"wire", "--core", "W 10", "--kind", "foil", "--thickness", "0.1mm", "--N", "8",
                                      "--f", "100kHz", "--T-winding", "100C"});
    EXPECT_NEAR(ValueOf(foil, "Rdc"), 0.00569392 * 2.266206896551724 / 1.77935, 1e-12);
    EXPECT_EQ(ShownOf(foil, "fw"), 24);
    EXPECT_FALSE(foil["results"].contains("P")); // no current given
    // The default temperature keeps the former resistivity: the round wire's Rdc of the first test.
    const nlohmann::json round = Json({"wire", "--core", "W 10", "--N", "20", "--layers", "2"});
    EXPECT_NEAR(ValueOf(round, "Rdc"), 1.77935e-8 * 20 * 0.040 / (std::numbers::pi * 0.8118e-3 * 0.8118e-3 / 4),
                1e-15);
}

TEST(CalcMueT, EffectivePermeabilityAt25Degrees)
{
    // µi(25 °C) = 2000; with a 0.5 mm gap in 50 mm: µe = 1/((1 − 0.01)/2000 + 0.01) = 95.28.
    const nlohmann::json j = Json({"mue-t", "--core", "E 30/15/7", "--material", "BA1", "--s", "0.5mm", "--curve"});
    EXPECT_EQ(ShownOf(j, "mue25"), 95.3);
    const auto& points = j["curves"][0]["points"];
    ASSERT_EQ(points.size(), 3u); // the measured µi points at 25, 60 and 100 °C
    EXPECT_NEAR(points[2][1].get<double>(), 1 / ((1 - 0.01) / 3000 + 0.01), 1e-9);
}

TEST(CalcMaterial, InitialPermeabilityBetweenMeasuredPoints)
{
    // 2000 at 25 °C, 2400 at 60 °C: at 40 °C 2000 + 15/35·400.
    const double expected = 2000 + 15.0 / 35 * 400;
    EXPECT_NEAR(ValueOf(Json({"mui", "--material", "BA1", "--T", "40C"}), "mui"), expected, 1e-9);
    EXPECT_NEAR(ValueOf(Json({"mui", "--material", "BA1", "--T", "313.15K"}), "mui"), expected, 1e-9);
}

TEST(CalcMaterial, AmplitudePermeabilityAndField)
{
    // µa 3000 at 100 mT, 3500 at 200 mT: 3250 at 150 mT; H = B/(µ0·µa) = 36.728 A/m.
    const nlohmann::json j = Json({"mua", "--material", "BA1", "--T", "25", "--B", "150mT"});
    EXPECT_NEAR(ValueOf(j, "mua"), 3250, 1e-9);
    EXPECT_NEAR(ValueOf(j, "H"), 0.150 / (Mu0 * 3250), 1e-9);
    // The page's fields show four significant digits: 3250 and 36.73.
    EXPECT_EQ(ShownOf(j, "mua"), 3250);
    EXPECT_EQ(ShownOf(j, "H"), 36.73);
}

TEST(CalcMaterial, TablesShowThePagesRoundingAndJsonBoth)
{
    // µi at 40 °C: 2000 + 15/35·400 = 2171.428…, shown with the field's four digits as 2171; the JSON keeps both.
    const TCalcRun table = RunCalc({"mui", "--material", "BA1", "--T", "40C", "--catalogue", TCalcCatalogue::Path()});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    EXPECT_TRUE(table.out.contains(QRegularExpression("\\n  mui  2171\\s*\\n"))) << table.out.toStdString();
    const nlohmann::json j = Json({"mui", "--material", "BA1", "--T", "40C"});
    EXPECT_EQ(ShownOf(j, "mui"), 2171);
    EXPECT_NEAR(ValueOf(j, "mui"), 2000 + 15.0 / 35 * 400, 1e-9);
}

TEST(CalcMaterial, PowerLossMeasuredAndInterpolated)
{
    EXPECT_EQ(ValueOf(Json({"pv", "--material", "BA1", "--f", "100kHz", "--B", "200mT", "--T", "100C"}), "Pv"), 600);
    // Between 100 and 200 kHz and 100 and 200 mT at 100 °C: bilinear in ln f, ln B on ln Pv.
    const double w = std::log(1.5) / std::log(2.0);
    const double lnPv = (1 - w) * (1 - w) * std::log(100.0) + (1 - w) * w * std::log(600.0) +
                        w * (1 - w) * std::log(250.0) + w * w * std::log(1400.0);
    EXPECT_NEAR(ValueOf(Json({"pv", "--material", "BA1", "--f", "150", "--B", "150", "--T", "100"}), "Pv"),
                std::exp(lnPv), 1e-9);
}

TEST(CalcMaterial, PowerLossCurveOverFrequency)
{
    const nlohmann::json j = Json({"pv", "--material", "BA1", "--over", "f", "--B", "200mT", "--T", "100C"});
    const auto& points = j["curves"][0]["points"];
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], nlohmann::json::array({100.0, 600.0}));
    EXPECT_EQ(points[1], nlohmann::json::array({200.0, 1400.0}));
}

TEST(CalcMaterial, ComplexPermeabilityBetweenRows)
{
    // µs' 2000 at 10 kHz, 1900 at 100 kHz: 1950 at 55 kHz.
    const nlohmann::json j = Json({"complex", "--material", "BA1", "--quantity", "mus'", "--f", "55kHz"});
    EXPECT_NEAR(ValueOf(j, "mus'"), 1950, 1e-9);
}

TEST(CalcMaterial, SteinmetzCoefficientsOverTemperature)
{
    const nlohmann::json j = Json({"steinmetz", "--material", "BA1", "--over", "T", "--f", "100kHz", "--B", "100mT"});
    ASSERT_EQ(j["table"].size(), 2u);
    EXPECT_EQ(j["table"][1]["Pvsin [kW/m3]"], "40");
    EXPECT_EQ(j["table"][1]["\xCE\xB2 [-]"], "2.5");
}

TEST(CalcMaterial, PerformanceFactorAtAPointAndOverFrequency)
{
    // Level 300 kW/m³ at 100 °C. 100 kHz: B = (300/0.01)^(1/2) = 173.205 mT, f·B = 17320.508 kHz·mT.
    // 200 kHz: B = 300^(1/2.5) = 9.7915 mT, f·B = 1958.30. The fit at 50 kHz has exponent 0: no point.
    const double at100 = 100 * std::sqrt(30000.0);
    const double at200 = 200 * std::pow(300.0, 0.4);
    const nlohmann::json j =
        Json({"perf-factor", "--material", "BA1", "--Pv", "0.3MW/m3", "--T", "100C", "--f", "100kHz", "--curve"});
    EXPECT_NEAR(ValueOf(j, "fB"), at100, 1e-9);
    EXPECT_EQ(ShownOf(j, "fB"), 17321); // the field shows four significant digits, every whole digit stays
    EXPECT_EQ(j["results"]["fB"]["unit"], "kHz*mT");
    const auto& points = j["curves"][0]["points"];
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0][0], 100.0);
    EXPECT_NEAR(points[0][1].get<double>(), at100, 1e-9);
    EXPECT_EQ(points[1][0], 200.0);
    EXPECT_NEAR(points[1][1].get<double>(), at200, 1e-9);
    EXPECT_EQ(j["curves"][0]["title"], "BA1, 300 kW/m\xC2\xB3, 100 \xC2\xB0" "C");
    // Whole numbers as on the page: 100.5 kHz and 300.5 kW/m³ are 100 and 300 (halves to even).
    EXPECT_EQ(ValueOf(Json({"perf-factor", "--material", "BA1", "--Pv", "300.5", "--T", "100", "--f", "100.5"}), "fB"),
              ValueOf(j, "fB"));
}

TEST(CalcMaterial, HysteresisLoopInTheMeasuredOrder)
{
    const nlohmann::json j = Json({"hysteresis", "--material", "BA1", "--T", "25"});
    EXPECT_EQ(j["T"], "25 \xC2\xB0" "C");
    EXPECT_EQ(j["curves"][0]["points"], nlohmann::json::parse("[[800,380],[0,100],[-800,-380],[0,-100]]"));
    EXPECT_EQ(j["curves"][0]["x"]["unit"], "A/m");
    EXPECT_EQ(j["curves"][0]["y"]["unit"], "mT");
    // CSV and the readable table keep the order too.
    const TCalcRun csv = RunCalc({"hysteresis", "--material", "BA1", "--csv", "--catalogue", TCalcCatalogue::Path()});
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_EQ(csv.out, "H [A/m],B [mT]\n800,380\n0,100\n-800,-380\n0,-100\n");
    const TCalcRun table = RunCalc({"hysteresis", "--material", "BA1", "--catalogue", TCalcCatalogue::Path()});
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_TRUE(table.out.contains(QString::fromUtf8("curve BA1, 25 °C: H [A/m], B [mT]\n  800  380\n  0  100\n")))
        << table.out.toStdString();
    // No loop at 100 °C: an empty loop, as on the page, without a message.
    const TCalcRun none = RunCalc({"hysteresis", "--material", "BA1", "--T", "100C", "--json", "--catalogue",
                                   TCalcCatalogue::Path()});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.err.isEmpty());
    EXPECT_TRUE(nlohmann::json::parse(none.out.toStdString())["curves"][0]["points"].empty());
}

TEST(CalcImpedance, ImpedanceOfTurnsOnARing)
{
    // |Z| = 2π·f·µ0·|µ|·N²·Ae/le at a measured 100 kHz: |µ| = √(1900² + 100²), N 10, Ae 20 mm², le 40 mm.
    const nlohmann::json j = Json({"impedance", "--core", "R 16/10/6", "--material", "BA1", "--N", "10", "--f", "100kHz"});
    const double z = 2 * std::numbers::pi * 100e3 * Mu0 * std::hypot(1900.0, 100.0) * 100 * (20e-6 / 40e-3);
    EXPECT_NEAR(ValueOf(j, "Z"), z, z * 1e-12);
}

TEST(CalcLists, ListsFilteredAsThePagesFilterThem)
{
    const nlohmann::json j = Json({"list", "materials", "--kind", "mua"});
    std::vector<std::string> names;
    for (const auto& row : j["table"])
        names.push_back(row["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"BA1", "BA2", "BN0"}));
    const nlohmann::json rings = Json({"list", "cores", "--kind", "ring"});
    ASSERT_EQ(rings["table"].size(), 1u);
    EXPECT_EQ(rings["table"][0]["name"], "R 16/10/6");
    const nlohmann::json core = Json({"show", "core", "E 30/15/7"});
    EXPECT_EQ(core["table"][0]["Ae [mm2]"], "100");
}

TEST(CalcHarmonic, TurnsAndWiresGiveResistancesFillingAndInductance)
{
    // "E 30/15/7": An 40 mm², ln 60 mm. 50 and 25 turns of 0.5 mm wire on AL 1000 nH:
    // R = 17.2 nΩm·4·N·ln/(π·d²·10⁶): R1 = 0.262797 Ω (shown 0.263), R2 = 0.131399 Ω (0.131);
    // fCu = (d1²·N1 + d2²·N2)·π/4/An = 0.368155 (0.3682); L1 = AL·N1² = 2.5 mH; ratio 2 : 1.
    const nlohmann::json j = Json({"harmonic", "--core", "E 30/15/7", "--material", "BA1", "--mode", "turns", "--AL",
                                   "1uH", "--N1", "50", "--N2", "25", "--d1", "0.5mm", "--d2", "500um"});
    const double r1 = 17.2 * 4 * 50 * 60 / (std::numbers::pi * 0.25 * 1e6);
    EXPECT_NEAR(ValueOf(j, "R1"), r1, 1e-12);
    EXPECT_EQ(ShownOf(j, "R1"), 0.263);
    EXPECT_EQ(ShownOf(j, "R2"), 0.131);
    EXPECT_NEAR(ValueOf(j, "fCu"), (0.25 * 50 + 0.25 * 25) * std::numbers::pi / 4 / 40, 1e-12);
    EXPECT_EQ(ShownOf(j, "fCu"), 0.3682);
    EXPECT_NEAR(ValueOf(j, "L1"), 2.5, 1e-12);
    EXPECT_EQ(ShownOf(j, "n1"), 2);
    EXPECT_EQ(ShownOf(j, "n2"), 1);
    // With the core's distortion factor and BA1's ηB the attenuation is there.
    EXPECT_TRUE(j["results"].contains("k3c")) << j.dump();
}

TEST(CalcNonSin, PushPullLossByTheEquivalentFrequency)
{
    // Push-pull at δ = 0.5: r = 8/(π²·δ) = 1.621, shown 1.62; QA3's exponent 1.5 at 100 mT, 100 °C gives the loss
    // ratio 1.62^0.5 (from r as shown) and 300 kW/m³ of the sine at 100 kHz times that.
    const nlohmann::json j = Json({"nonsin", "--material", "QA3", "--converter", "push-pull", "--duty", "0.5", "--B",
                                   "100mT", "--f", "100kHz", "--T", "100C"});
    const double r = 8 / (std::numbers::pi * std::numbers::pi * 0.5);
    EXPECT_NEAR(ValueOf(j, "r"), r, 1e-12);
    EXPECT_EQ(ShownOf(j, "r"), 1.62);
    EXPECT_NEAR(ValueOf(j, "loss-ratio"), std::sqrt(1.62), 1e-12);
    EXPECT_NEAR(ValueOf(j, "Pv"), std::sqrt(1.62) * 300, 1e-9);
    EXPECT_EQ(ShownOf(j, "Pv"), 381.8);
    EXPECT_EQ(ShownOf(j, "Pv-sine"), 300);
}

// ---- Exit codes --------------------------------------------------------------------------------------------

struct TExitCase {
    const char* name;
    QStringList args;
    int exitCode;
    const char* stderrPart; // the page's message for a refusal, a hint for a usage error
};

class CalcExitCodes : public ::testing::TestWithParam<TExitCase>
{};

TEST_P(CalcExitCodes, RefusalsGiveOneUsageErrorsTwo)
{
    const TExitCase& c = GetParam();
    const TCalcRun run = RunCalc(QStringList(c.args) << "--catalogue" << TCalcCatalogue::Path());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.stderrPart))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, CalcExitCodes,
    ::testing::Values(
        TExitCase{"no_mua_at_zero_flux", {"dc-bias", "--core", "E 30/15/7", "--material", "BN0"}, 1,
                  "No data for this selection!"},
        TExitCase{"core_without_ae", {"dc-bias", "--core", "Z noAe", "--material", "BA1"}, 1, "Invalid core input data!"},
        // BA1's µi is measured from 25 to 100 °C: nothing at 150 °C, as the initial-permeability tab says.
        TExitCase{"mui_outside_the_measured_range", {"mui", "--material", "BA1", "--T", "150C"}, 1,
                  "No µi is measured at 150 °C: the curve of BA1 runs from 25 °C to 100 °C."},
        TExitCase{"mue_t_reference_outside_the_measured_range",
                  {"mue-t", "--core", "E 30/15/7", "--material", "BA1", "--relative", "--T1", "0C"}, 1,
                  "No µi is measured at 0 °C"},
        TExitCase{"al_of_zero", {"al", "--core", "E 30/15/7", "--material", "BA1", "--AL", "0nH"}, 1,
                  "The AL value [nH] must be greater than zero."},
        TExitCase{"al_inductance_of_zero",
                  {"al", "--core", "E 30/15/7", "--material", "BA1", "--s", "1mm", "--L", "0mH", "--N", "10"}, 1,
                  "The inductance L [mH] must be greater than zero."},
        TExitCase{"wire_without_turns", {"wire", "--core", "W 10", "--N", "0"}, 1, "Please insert value in field N!"},
        TExitCase{"wire_dc_above_rms", {"wire", "--core", "W 10", "--N", "20", "--Irms", "1A", "--Idc", "2A"}, 1,
                  "The DC part I_dc cannot exceed the RMS current I_rms."},
        TExitCase{"wire_foil_too_wide", {"wire", "--core", "W 10", "--kind", "foil", "--N", "8", "--width", "12mm"}, 1,
                  "The foil of 12 mm width does not fit the coil height of 10 mm."},
        TExitCase{"wire_below_copper_zero", {"wire", "--core", "W 10", "--N", "8", "--T-winding", "-240C"}, 1,
                  "must lie above -234.45"},
        TExitCase{"wire_unknown_kind", {"wire", "--core", "W 10", "--N", "8", "--kind", "tape"}, 2, "--kind must be one of"},
        TExitCase{"wire_window_full", {"wire", "--core", "W 10", "--N", "200", "--layers", "20"}, 1,
                  "Window fill factor surpassed 100%!"},
        TExitCase{"no_k_factors", {"al", "--core", "E 30/15/7", "--material", "BA1", "--AL", "250nH", "--fringe"}, 1,
                  "No k-factors available for this core!"},
        TExitCase{"duty_cycle", {"nonsin", "--material", "QA3", "--converter", "push-pull", "--duty", "1.5"}, 1,
                  "Invalid duty cycle!"},
        TExitCase{"harmonic_without_distortion_factor", {"harmonic", "--core", "W 10", "--material", "BA1"}, 1,
                  "No core distortion factor defined for this core shape!"},
        TExitCase{"harmonic_without_bobbin", {"harmonic", "--core", "N 5", "--material", "BA1"}, 1,
                  "No bobbin parameters is defined for this core shape!"},
        TExitCase{"nonsin_grid_point", {"nonsin", "--material", "QA3", "--B", "120mT"}, 2,
                  "--B must be one of 25, 50, 100, 141, 200, 300"},
        TExitCase{"ptrans_without_winding_data", {"ptrans", "--core", "T 20", "--material", "BA1"}, 1,
                  "Invalid core input data!"},
        TExitCase{"wrong_unit", {"dc-bias", "--core", "E 30/15/7", "--material", "BA1", "--L", "1kg"}, 2,
                  "--L: \"kg\" is not a unit"},
        TExitCase{"unknown_option", {"dc-bias", "--core", "E 30/15/7", "--Lx", "1"}, 2, "--help"},
        TExitCase{"unknown_core", {"dc-bias", "--core", "E 99", "--material", "BA1"}, 2, "is not offered"},
        TExitCase{"material_not_in_the_tabs_list", {"dc-bias", "--core", "E 30/15/7", "--material", "BA3"}, 2,
                  "is not offered"},
        TExitCase{"missing_core", {"dc-bias", "--material", "BA1"}, 2, "--core is required"},
        TExitCase{"no_such_variant", {"dc-bias", "--core", "E 30/15/7", "--material", "BA1", "--low-profile"}, 2,
                  "no low-profile variant"},
        TExitCase{"no_command", {}, 2, "a command is needed"},
        TExitCase{"perf_factor_without_fit", {"perf-factor", "--material", "BA1", "--Pv", "300", "--f", "300kHz"}, 1,
                  "No data for this selection!"},
        TExitCase{"perf_factor_exponent_zero", {"perf-factor", "--material", "BA1", "--Pv", "300", "--f", "50kHz"}, 1,
                  "No performance factor of BA1 is found at f = 50 kHz, a loss level of 300 kW/m"},
        TExitCase{"perf_factor_no_fits_at_T", {"perf-factor", "--material", "BA1", "--Pv", "300", "--T", "25C"}, 1,
                  "No data for this selection!"},
        TExitCase{"perf_factor_without_level", {"perf-factor", "--material", "BA1", "--T", "100C"}, 2,
                  "--Pv is required"},
        TExitCase{"perf_factor_loss_per_mass", {"perf-factor", "--material", "BA1", "--Pv", "100mW/g"}, 2,
                  "--Pv: \"mW/g\" is not a unit"},
        TExitCase{"hysteresis_temperature", {"hysteresis", "--material", "BA1", "--T", "60"}, 2,
                  "--T must be one of 25, 100"},
        TExitCase{"bad_choice", {"dc-bias", "--core", "E 30/15/7", "--material", "BA1", "--T", "50"}, 2,
                  "--T must be one of 25, 100"}),
    [](const ::testing::TestParamInfo<TExitCase>& info) { return std::string(info.param.name); });

TEST(CalcExitCodes, MissingCatalogueIsRefused)
{
    const TCalcRun run = RunCalc({"dc-bias", "--core", "E 30/15/7", "--material", "BA1", "--catalogue", "/nonexistent/cvn.sdb"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("cannot open the catalogue")) << run.err.toStdString();
}

TEST(CalcExitCodes, NegativeGapIsShownThenWarned)
{
    // Idc 10 mA: r = 0.199, µe 28012 above µi 2000, s −0.0232 mm, N 3.77. As on the page the numbers stand and
    // the warning follows; the exit code stays 0.
    const TCalcRun run = RunCalc({"dc-bias", "--core", "E 30/15/7", "--material", "BA1", "--Idc", "10mA", "--json",
                                  "--catalogue", TCalcCatalogue::Path()});
    EXPECT_EQ(run.exitCode, 0);
    const nlohmann::json j = nlohmann::json::parse(run.out.toStdString());
    EXPECT_EQ(ShownOf(j, "s"), -0.02);
    EXPECT_EQ(ShownOf(j, "N"), 4);
    EXPECT_EQ(run.err.trimmed(), "Value s is negativ, make another selection!");
    EXPECT_EQ(j["warnings"][0], "Value s is negativ, make another selection!");
}

// ---- Help and man page -------------------------------------------------------------------------------------

TEST(CalcHelp, SubcommandHelpNamesInputsUnitsAndDefaults)
{
    const TCalcRun run = RunCalc({"dc-bias", "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("--Idc")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("[mH]"));
    EXPECT_TRUE(run.out.contains("(default 1mH)"));
    const TCalcRun man = RunCalc({"--man"});
    EXPECT_EQ(man.exitCode, 0);
    EXPECT_TRUE(man.out.startsWith(".TH CORVANA\\-CALC 1"));
    EXPECT_TRUE(man.out.contains(".SS dc\\-bias"));
    EXPECT_TRUE(man.out.contains("\\-\\-Idc"));
    // The batch file's format and the exit codes of a batch run.
    EXPECT_TRUE(man.out.contains(".SH BATCH FILES"));
    EXPECT_TRUE(man.out.contains("line,\\-\\-column...,result [unit]"));
    EXPECT_TRUE(man.out.contains("with \\-\\-batch: at least one line refused or unreadable"));
}

TEST(CalcHelp, PerformanceFactorAndHysteresisInHelpAndManPage)
{
    const TCalcRun top = RunCalc({"--help"});
    EXPECT_TRUE(top.out.contains("perf-factor")) << top.out.toStdString();
    EXPECT_TRUE(top.out.contains("hysteresis"));
    const TCalcRun run = RunCalc({"perf-factor", "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains("--Pv")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("[kW/m³]")));
    EXPECT_TRUE(run.out.contains("(default 100C)"));
    const TCalcRun loop = RunCalc({"hysteresis", "--help"});
    EXPECT_TRUE(loop.out.contains("(25|100)")) << loop.out.toStdString();
    const TCalcRun man = RunCalc({"--man"});
    EXPECT_TRUE(man.out.contains(".SS perf\\-factor"));
    EXPECT_TRUE(man.out.contains(".SS hysteresis"));
    EXPECT_TRUE(man.out.contains("\\-\\-Pv"));
}
} // namespace

// The K-factors' own fitted range of the development catalogue's E 20/10/6 (0.1 to 1.55 mm, COR_SMIN/COR_SMAX)
// bounds the typed gap of `al --fringe`, as on the page; within it AL = 62.48·1.55^−0.755 = 44.88 nH, shown 44.9.
TEST(CalcAl, FringeFluxGapWithinTheCoresFittedRange)
{
    const TFixtureFolder development(DevelopmentCatalogueFolder());
    const auto run = [&](const char* gap) {
        return RunCalc({"al", "--core", "E 20/10/6", "--material", "QA2", "--s", gap, "--fringe", "--json", "--catalogue",
                        development.CataloguePath()});
    };
    const TCalcRun inside = run("1.55mm");
    ASSERT_EQ(inside.exitCode, 0) << inside.err.toStdString();
    EXPECT_NEAR(ShownOf(nlohmann::json::parse(inside.out.toStdString()), "fringe.AL"), 44.9, 1e-12);
    // `show core` gives the stored range beside the K-factors.
    const TCalcRun shown = RunCalc({"show", "core", "E 20/10/6", "--json", "--catalogue", development.CataloguePath()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const nlohmann::json row = nlohmann::json::parse(shown.out.toStdString())["table"][0];
    EXPECT_EQ(row["s min [mm]"], "0.1");
    EXPECT_EQ(row["s max [mm]"], "1.55");
    const TCalcRun beyond = run("2mm");
    EXPECT_EQ(beyond.exitCode, 1);
    EXPECT_TRUE(beyond.err.contains("The air gap s must lie between 0.1 and 1.55 mm for the K-factors of E 20/10/6 in QA2."))
        << beyond.err.toStdString();
}
