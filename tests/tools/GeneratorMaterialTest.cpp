// The grade models of the generator: the worked example of the loss temperature factor, the shape rules
// of each curve, and every grade of the catalogue against the published ranges of its archetype.
#include "tools/generator/MaterialCatalogue.h"
#include "tools/generator/MaterialModel.h"
#include "tools/generator/Pchip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

// Test names and failure messages show a grade by its name.
void PrintTo(const TMaterialSpec& grade, std::ostream* os)
{
    *os << grade.Name;
}

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Mu0 = 4e-7 * std::numbers::pi;

std::vector<TMaterialSpec> Grades()
{
    return TMaterialCatalogue::DevelopmentGrades();
}

TEST(LossTemperatureFactor, WorkedExampleOfTheNotes)
{
    // Loss minimum at 90 °C, P(25 °C)/Pmin = 1.8: ct0 = 2.49, ct1 = 0.0335, ct2 = 1.86e-4.
    TMaterialSpec s = Grades().front();
    s.LossTmin = 90;
    s.LossRatio = 1.8;
    const TMaterialModel m(s);
    EXPECT_NEAR(m.TauCoefficient(0), 2.49, 0.01);
    EXPECT_NEAR(m.TauCoefficient(1), 0.0335, 0.0002);
    EXPECT_NEAR(m.TauCoefficient(2), 1.86e-4, 0.01e-4);
    EXPECT_NEAR(m.Tau(100), 1, 1e-12);
    EXPECT_NEAR(m.Tau(25) / m.Tau(90), 1.8, 1e-9);
    EXPECT_LT(m.Tau(90), m.Tau(85));
    EXPECT_LT(m.Tau(90), m.Tau(95));
}

TEST(Pchip, PassesThroughTheKnotsWithoutOvershoot)
{
    const std::vector<double> x = {-40, 25, 95, 140, 180, 212, 224};
    const std::vector<double> y = {0.55, 1, 1.58, 1.46, 1.62, 2.05, 0.0004};
    const TPchip p(x, y);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(p(x[i]), y[i], 1e-12);
    // Between two knots the curve stays within their values (monotone pieces, flat at the extrema).
    for (size_t i = 0; i + 1 < x.size(); ++i)
        for (int k = 1; k < 50; ++k) {
            const double v = p(x[i] + (x[i + 1] - x[i]) * k / 50.0);
            EXPECT_GE(v, std::min(y[i], y[i + 1]) - 1e-12);
            EXPECT_LE(v, std::max(y[i], y[i + 1]) + 1e-12);
        }
    EXPECT_EQ(p(-100), y.front());
    EXPECT_EQ(p(300), y.back());
}

class GradeModel : public ::testing::TestWithParam<TMaterialSpec>
{
};

std::string GradeName(const ::testing::TestParamInfo<TMaterialSpec>& info)
{
    return info.param.Name;
}

TEST_P(GradeModel, LoopPassesRemanenceCoercivityAndSaturation)
{
    const TMaterialModel m(GetParam());
    for (double t : {25.0, 100.0}) {
        const double bs = m.Bs(t), hc = m.Hc(t);
        EXPECT_NEAR(m.LoopDescending(0, t), GetParam().RemanenceRatio * bs, 1e-6 * bs) << t << " °C";
        // At the coercive field the polarisation J = B − µ0·H vanishes.
        EXPECT_NEAR(m.LoopDescending(-hc, t), -Mu0 * hc * 1e3, 1e-9 * bs) << t << " °C";
        EXPECT_NEAR(m.LoopDescending(TMaterialModel::LoopFieldMax, t), bs, 1e-6 * bs) << t << " °C";
    }
    // Bs(T) = Bs25·((Tc − T)/(Tc − 25))^γ
    const auto& s = GetParam();
    EXPECT_NEAR(m.Bs(100), s.Bs25 * std::pow((s.Tc - 100) / (s.Tc - 25), s.BsExponent), 1e-9);
}

TEST_P(GradeModel, InitialPermeabilityAndTemperatureCoefficient)
{
    const TMaterialModel m(GetParam());
    EXPECT_NEAR(m.MuInitial(25), GetParam().MuI, 1e-9);
    const double mu25 = m.MuInitial(25), mu70 = m.MuInitial(70);
    EXPECT_NEAR(m.AlphaF(), (mu70 - mu25) / (mu25 * mu25 * 45) * 1e6, 1e-9);
    // Paramagnetic a few kelvin above the Curie point, the main maximum just below it.
    EXPECT_NEAR(m.MuInitial(GetParam().Tc + 10), 1, 1e-9);
    double peak = 0, peakT = 0;
    for (double t = -40; t <= GetParam().Tc + 10; t += 0.5)
        if (m.MuInitial(t) > peak)
            peak = m.MuInitial(t), peakT = t;
    EXPECT_GT(peakT, GetParam().Tc - 15);
    EXPECT_LT(peakT, GetParam().Tc);
    EXPECT_GT(peak, 1.4 * GetParam().MuI);
}

TEST_P(GradeModel, LossModelDerivativesAndHysteresisConstant)
{
    const TMaterialModel m(GetParam());
    if (!GetParam().HasLoss)
        GTEST_SKIP() << "no loss model";
    const double h = 1e-5;
    for (double f : {25.0, 100.0, 700.0})
        for (double b : {25.0, 100.0, 200.0})
            for (double t : {25.0, 100.0}) {
                const double alpha = (std::log(m.Pv(f * std::exp(h), b, t)) - std::log(m.Pv(f * std::exp(-h), b, t))) / (2 * h);
                const double beta = (std::log(m.Pv(f, b * std::exp(h), t)) - std::log(m.Pv(f, b * std::exp(-h), t))) / (2 * h);
                EXPECT_NEAR(m.PvAlpha(f, b, t), alpha, 1e-6);
                EXPECT_NEAR(m.PvBeta(f, b, t), beta, 1e-6);
                EXPECT_NEAR(m.LossExponent(f, 2 * f, b, t), std::log(m.Pv(2 * f, b, t) / m.Pv(f, b, t)) / std::log(2.0), 1e-12);
            }
    // ηB = µ0·Pv/(π·f·B³) at 10 kHz, 3 mT, in 1e-6/mT (1/T = 1000·1e-6/mT).
    const double pv = m.Pv(10, 3, 40) * 1e3; // W/m³
    EXPECT_NEAR(m.EtaB(40), Mu0 * pv / (std::numbers::pi * 1e4 * 27e-9) * 1e3, 1e-9);
    if (GetParam().ExportLoss) {
        EXPECT_NEAR(m.Pv(GetParam().SpecF, GetParam().SpecB, GetParam().SpecT), GetParam().SpecPv, 1e-9 * GetParam().SpecPv);
    }
}

TEST_P(GradeModel, AmplitudePermeabilityHasOneMaximumWhereDocumented)
{
    const auto& s = GetParam();
    if (!s.HasMua)
        GTEST_SKIP() << "no amplitude permeability";
    const TMaterialModel m(s);
    for (double t : {25.0, 100.0}) {
        EXPECT_NEAR(m.Mua(0, t), m.MuInitial(t), 1e-9 * m.MuInitial(t));
        double best = 0, bestB = 0;
        int turns = 0;
        double previous = m.Mua(0, t);
        bool rising = true;
        for (double b = 0.5; b <= 0.9 * m.Bs(t); b += 0.5) {
            const double v = m.Mua(b, t);
            if (v > best)
                best = v, bestB = b;
            if (rising && v < previous)
                rising = false, ++turns;
            else if (!rising && v > previous)
                ++turns;
            previous = v;
        }
        EXPECT_EQ(turns, 1) << t << " °C";
        const double ratio = t > 50 ? 0.85 * s.MuaPeakRatio : s.MuaPeakRatio;
        const double where = s.MuaPeakB25 * (t > 50 ? m.Bs(100) / m.Bs(25) : 1.0);
        EXPECT_NEAR(best / m.MuInitial(t), ratio, 0.01 * ratio) << t << " °C";
        EXPECT_NEAR(bestB, where, 2.0) << t << " °C";
    }
}

TEST_P(GradeModel, ComplexPermeabilityPeaksAtTheSnoekFrequency)
{
    const auto& s = GetParam();
    const TMaterialModel m(s);
    const double fr = s.SnoekProduct / (s.MuI - 1);
    double best = 0, bestF = 0;
    for (double e = std::log10(fr) - 1; e <= std::log10(fr) + 1; e += 0.001) {
        const double f = std::pow(10, e), v = m.MuComplex(f).imag();
        if (v > best)
            best = v, bestF = f;
    }
    EXPECT_NEAR(bestF / fr, 1, 0.01);
    EXPECT_NEAR(best, (s.MuI - 1) / 2, 1e-6 * s.MuI);
    EXPECT_NEAR(m.MuComplex(fr * 1e-4).real(), s.MuI, 1e-3 * s.MuI);
    EXPECT_NEAR(m.TanDeltaOverMui(s.TanDeltaRefF) / s.TanDeltaRef, 1, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, GradeModel, ::testing::ValuesIn(Grades()), GradeName);

// Published ranges of the grade archetypes (catalogue notes, section 1); NaN = no figure.
struct TRange {
    double Lo = NaN, Hi = NaN;
    bool Given() const { return !std::isnan(Lo); }
};

struct TArchetype {
    TRange MuI, Bs25, Bs100, Hc25, Hc100, Tc;
    double TanDeltaF = 100; // kHz
    TRange TanDelta, EtaB, AlphaF, Density, Resistivity, LossMinimum, LossRatio, Remanence;
    // Pv at up to two specification points (f kHz, B mT, 100 °C).
    double PvF1 = 0, PvB1 = 0;
    TRange Pv1;
    double PvF2 = 0, PvB2 = 0;
    TRange Pv2;
};

const std::map<std::string, TArchetype>& Archetypes()
{
    static const std::map<std::string, TArchetype> a = [] {
        std::map<std::string, TArchetype> m;
        TArchetype p1;
        p1.MuI = {2000, 2500}, p1.Bs25 = {455, 500}, p1.Bs100 = {350, 410}, p1.Hc25 = {15, 20}, p1.Hc100 = {12, 14},
        p1.Tc = {200, 240}, p1.TanDelta = {3.3e-6, 3.7e-6}, p1.EtaB = {0.3, 1.9}, p1.AlphaF = {4.2, 4.5},
        p1.Density = {4750, 4850}, p1.Resistivity = {1, 10}, p1.LossMinimum = {86, 104}, p1.LossRatio = {1.5, 2.6},
        p1.Remanence = {0.24, 0.38};
        p1.PvF1 = 25, p1.PvB1 = 200, p1.Pv1 = {0, 121};
        p1.PvF2 = 100, p1.PvB2 = 100, p1.Pv2 = {91, 126};
        m["P1"] = p1;
        TArchetype p2;
        p2.MuI = {2000, 3300}, p2.Bs25 = {500, 560}, p2.Bs100 = {410, 445}, p2.Hc25 = {9, 16}, p2.Hc100 = {7, 10},
        p2.Tc = {215, 240}, p2.TanDelta = {1.7e-6, 3.3e-6}, p2.EtaB = {0.2, 1.9}, p2.AlphaF = {0.2, 5.3},
        p2.Density = {4800, 4900}, p2.Resistivity = {2, 10}, p2.LossMinimum = {86, 104}, p2.LossRatio = {1.1, 1.3},
        p2.Remanence = {0.24, 0.38};
        p2.PvF1 = 100, p2.PvB1 = 200, p2.Pv1 = {250, 560};
        m["P2"] = p2;
        TArchetype p3;
        p3.MuI = {700, 1750}, p3.Bs25 = {410, 560}, p3.Bs100 = {350, 460}, p3.Hc25 = {30, 62}, p3.Hc100 = {25, 50},
        p3.Tc = {220, 290}, p3.TanDeltaF = 1000, p3.TanDelta = {1.0e-5, 1.3e-5}, p3.EtaB = {0.1, 0.4},
        p3.AlphaF = {0.3, 3.0}, p3.Density = {4700, 4850}, p3.Resistivity = {5, 12}, p3.LossMinimum = {35, 66},
        p3.LossRatio = {1.0, 1.4}, p3.Remanence = {0.24, 0.38};
        p3.PvF1 = 1000, p3.PvB1 = 30, p3.Pv1 = {82, 190};
        m["P3"] = p3;
        TArchetype ph;
        ph.MuI = {1000, 2000}, ph.Bs25 = {530, 615}, ph.Bs100 = {440, 505}, ph.Hc25 = {11, 22}, ph.Hc100 = {4, 21},
        ph.Tc = {240, 300}, ph.TanDelta = {3.5e-6, 4.5e-6}, ph.EtaB = {0.8, 2.7}, ph.AlphaF = {8, 9},
        ph.Density = {4800, 4900}, ph.Resistivity = {5, 8}, ph.LossMinimum = {110, 130}, ph.Remanence = {0.24, 0.38};
        ph.PvF1 = 100, ph.PvB1 = 200, ph.Pv1 = {380, 460};
        m["PH"] = ph;
        TArchetype h10;
        h10.MuI = {7000, 15000}, h10.Bs25 = {380, 460}, h10.Bs100 = {190, 270}, h10.Hc25 = {3, 12}, h10.Hc100 = {3, 14},
        h10.Tc = {110, 130}, h10.TanDelta = {7e-6, 4.6e-5}, h10.AlphaF = {-0.5, 0.5}, h10.Density = {4850, 5000},
        h10.Resistivity = {0.05, 0.5}, h10.Remanence = {0.3, 0.38};
        m["H10"] = h10;
        TArchetype s2;
        s2.MuI = {1700, 2300}, s2.TanDelta = {0, 2e-6};
        m["S2"] = s2;
        TArchetype n;
        n.MuI = {80, 1400}, n.Bs25 = {250, 440}, n.Bs100 = {150, 360}, n.Hc25 = {18, 165}, n.Hc100 = {16, 145},
        n.Tc = {100, 300}, n.AlphaF = {6.6, 17}, n.Density = {4600, 5200}, n.Resistivity = {1e5, 1e12},
        n.Remanence = {0.47, 0.64};
        m["N"] = n;
        return m;
    }();
    return a;
}

std::string ArchetypeOf(const std::string& grade)
{
    static const std::map<std::string, std::string> of = {{"QA1", "P1"}, {"QA2", "P1"}, {"QA9", "P1"}, {"QA3", "P2"},
                                                          {"QA6", "P2"}, {"QA4", "P3"}, {"QA5", "PH"}, {"QB1", "H10"},
                                                          {"QC1", "S2"}, {"QN1", "N"},  {"QN2", "N"}};
    return of.at(grade);
}

#define EXPECT_IN(range, value)                                                                                    \
    if ((range).Given()) {                                                                                         \
        EXPECT_GE(value, (range).Lo) << #range;                                                                   \
        EXPECT_LE(value, (range).Hi) << #range;                                                                   \
    }

TEST_P(GradeModel, WithinThePublishedRangesOfItsArchetype)
{
    const auto& s = GetParam();
    const TArchetype& a = Archetypes().at(ArchetypeOf(s.Name));
    const TMaterialModel m(s);
    EXPECT_IN(a.MuI, m.MuInitial(25));
    EXPECT_IN(a.Bs25, m.Bs(25));
    EXPECT_IN(a.Bs100, m.Bs(100));
    EXPECT_IN(a.Hc25, m.Hc(25));
    EXPECT_IN(a.Hc100, m.Hc(100));
    EXPECT_IN(a.Tc, s.Tc);
    EXPECT_IN(a.TanDelta, m.TanDeltaOverMui(a.TanDeltaF));
    if (s.HasEtab) {
        EXPECT_IN(a.EtaB, m.EtaB(25));
    }
    EXPECT_IN(a.AlphaF, m.AlphaF());
    EXPECT_IN(a.Density, s.Density);
    EXPECT_IN(a.Resistivity, s.Resistivity);
    EXPECT_IN(a.Remanence, m.LoopDescending(0, 25) / m.Bs(25));
    EXPECT_GE(m.Hc(100) / m.Hc(25), 0.6);
    EXPECT_LE(m.Hc(100) / m.Hc(25), 0.85);
    if (!s.ExportLoss)
        return;
    // The loss minimum over temperature and the loss at 25 °C relative to it.
    double tMin = 0, pMin = 1e300;
    for (double t = 0; t <= 150; t += 0.5)
        if (m.Pv(100, 100, t) < pMin)
            pMin = m.Pv(100, 100, t), tMin = t;
    EXPECT_IN(a.LossMinimum, tMin);
    EXPECT_IN(a.LossRatio, m.Pv(100, 100, 25) / pMin);
    if (a.PvF1 > 0) {
        EXPECT_IN(a.Pv1, m.Pv(a.PvF1, a.PvB1, 100));
    }
    if (a.PvF2 > 0) {
        EXPECT_IN(a.Pv2, m.Pv(a.PvF2, a.PvB2, 100));
    }
    if (s.Kind == TGradeKind::gkPower) {
        // Power grades reach 320 mT at 250 A/m and 100 °C.
        EXPECT_GE(m.LoopDescending(250, 100), 320);
        // µa,max/µi of power grades lies between 1.8 and 3.4.
        EXPECT_GE(s.MuaPeakRatio, 1.8);
        EXPECT_LE(s.MuaPeakRatio, 3.4);
        EXPECT_GT(s.MaxTempRise, 0);
    }
}

TEST(GradeVariants, StayWithinTheModelsRules)
{
    // The benchmark copies move the parameters by a few per cent; their curves keep the shape rules.
    for (const TMaterialSpec& grade : Grades())
        for (int copy : {1, 17, 99}) {
            const TMaterialSpec v = TMaterialCatalogue::Variant(grade, copy);
            EXPECT_EQ(v.Id, copy * 100 + grade.Id);
            EXPECT_NE(v.Name, grade.Name);
            const TMaterialModel m(v);
            EXPECT_NEAR(m.MuInitial(v.Tc + 10), 1, 1e-9) << v.Name;
            EXPECT_GT(m.Bs(25), m.Bs(100)) << v.Name;
            if (v.HasLoss) {
                EXPECT_GT(m.Tau(25), 0) << v.Name;
            }
        }
}
} // namespace
