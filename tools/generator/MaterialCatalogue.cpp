#include "tools/generator/MaterialCatalogue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {
// µ(T)/µ(25 °C) knots: the given shape, then the collapse to µ = 1 a few kelvin above the Curie point.
std::vector<std::pair<double, double>> Knots(std::vector<std::pair<double, double>> shape, double tc, double mui)
{
    shape.push_back({tc + 4, 1.0 / mui});
    return shape;
}

// Knot at 70 °C that gives the relative temperature coefficient alphaF [1e-6/K] between 25 and 70 °C:
// αF = (µ70 − µ25)/(µ25²·45 K).
double RatioAt70(double alphaF, double mui)
{
    return 1 + alphaF * 1e-6 * 45 * mui;
}

TMaterialSpec PowerGrade()
{
    TMaterialSpec s;
    s.Kind = TGradeKind::gkPower;
    s.HasLoss = s.ExportLoss = true;
    s.HasMua = true;
    s.HasEtab = true;
    s.SnoekProduct = 4e6; // MnZn: (µi − 1)·f(µ''max) ≈ 4 GHz
    s.ComplexFLow = 1;
    s.ComplexFHigh = 1e5;
    return s;
}

// SplitMix64: a reproducible stream of numbers for the benchmark variants, the same on every platform.
double Unit(uint64_t seed)
{
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) / double(1ull << 53) * 2 - 1; // [−1, 1)
}
} // namespace

std::vector<TMaterialSpec> TMaterialCatalogue::DevelopmentGrades()
{
    std::vector<TMaterialSpec> grades;

    // QA1: power grade for 25–200 kHz (archetype P1), specified at 25 kHz / 200 mT / 100 °C (≤ 121 kW/m³ for
    // the family). One of the two grades the K-factors of gapped E cores are measured with.
    {
        TMaterialSpec s = PowerGrade();
        s.Id = 1, s.Name = "QA1";
        s.MuI = 2300, s.Tc = 220;
        s.MuKnots = Knots({{-40, 0.55}, {0, 0.78}, {25, 1}, {70, RatioAt70(4.4, s.MuI)}, {95, 1.58}, {140, 1.46},
                           {180, 1.62}, {212, 2.05}}, s.Tc, s.MuI);
        s.Bs25 = 490, s.BsExponent = 0.47, s.Hc25 = 16, s.HcRatio100 = 0.75, s.RemanenceRatio = 0.30;
        s.FMin = 25, s.FMax = 200, s.Density = 4800, s.Resistivity = 5;
        s.LossTmin = 95, s.LossRatio = 2.0;
        s.Alpha1 = 1.25, s.Beta1 = 2.65, s.Alpha2 = 2.4, s.Beta2 = 2.4;
        s.SpecF = 25, s.SpecB = 200, s.SpecT = 100, s.SpecPv = 115, s.SecondTermShare = 0.03;
        s.BandLow = 25, s.BandHigh = 500, s.MaxTempRise = 40;
        s.MuaPeakRatio = 2.2, s.MuaPeakB25 = 220;
        s.TanDeltaRefF = 100, s.TanDeltaRef = 3.5e-6;
        grades.push_back(s);
    }
    // QA2: low-loss power grade around 100 kHz (P1), specified at 100 kHz / 100 mT / 100 °C (91–126 kW/m³);
    // the other K-factor grade and a grade of the non-sinusoidal loss calculation, measured up to 700 kHz.
    {
        TMaterialSpec s = PowerGrade();
        s.Id = 2, s.Name = "QA2";
        s.MuI = 2200, s.Tc = 215;
        s.MuKnots = Knots({{-40, 0.6}, {0, 0.8}, {25, 1}, {70, RatioAt70(4.3, s.MuI)}, {100, 1.55}, {150, 1.42},
                           {185, 1.6}, {207, 2.2}}, s.Tc, s.MuI);
        s.Bs25 = 495, s.BsExponent = 0.48, s.Hc25 = 15, s.HcRatio100 = 0.8, s.RemanenceRatio = 0.28;
        s.FMin = 25, s.FMax = 200, s.Density = 4850, s.Resistivity = 6;
        s.LossTmin = 100, s.LossRatio = 1.7;
        s.Alpha1 = 1.2, s.Beta1 = 2.65, s.Alpha2 = 2.5, s.Beta2 = 2.4;
        s.SpecF = 100, s.SpecB = 100, s.SpecT = 100, s.SpecPv = 95, s.SecondTermShare = 0.15;
        s.BandLow = 25, s.BandHigh = 700, s.MaxTempRise = 50;
        s.MuaPeakRatio = 2.3, s.MuaPeakB25 = 230;
        s.TanDeltaRefF = 100, s.TanDeltaRef = 3.3e-6;
        grades.push_back(s);
    }
    // QA3: power grade for 300–500 kHz (P2), 100 kHz / 200 mT / 100 °C (250–560 kW/m³), flat loss minimum.
    {
        TMaterialSpec s = PowerGrade();
        s.Id = 3, s.Name = "QA3";
        s.MuI = 2500, s.Tc = 230;
        s.MuKnots = Knots({{-40, 0.6}, {0, 0.82}, {25, 1}, {70, RatioAt70(3.0, s.MuI)}, {95, 1.42}, {140, 1.3},
                           {190, 1.55}, {222, 2.1}}, s.Tc, s.MuI);
        s.Bs25 = 530, s.BsExponent = 0.46, s.Hc25 = 12, s.HcRatio100 = 0.72, s.RemanenceRatio = 0.26;
        s.FMin = 25, s.FMax = 500, s.Density = 4850, s.Resistivity = 6;
        s.LossTmin = 90, s.LossRatio = 1.2;
        s.Alpha1 = 1.15, s.Beta1 = 2.7, s.Alpha2 = 2.3, s.Beta2 = 2.45;
        s.SpecF = 100, s.SpecB = 200, s.SpecT = 100, s.SpecPv = 330, s.SecondTermShare = 0.2;
        s.BandLow = 25, s.BandHigh = 1000, s.MaxTempRise = 50;
        s.MuaPeakRatio = 2.4, s.MuaPeakB25 = 250;
        s.TanDeltaRefF = 100, s.TanDeltaRef = 2.5e-6;
        grades.push_back(s);
    }
    // QA4: power grade around 1 MHz (P3), 1 MHz / 30 mT / 100 °C (82–190 kW/m³), loss minimum at 50 °C;
    // high-frequency grades saturate with a smaller exponent.
    {
        TMaterialSpec s = PowerGrade();
        s.Id = 4, s.Name = "QA4";
        s.MuI = 1400, s.Tc = 240;
        s.MuKnots = Knots({{-40, 0.7}, {0, 0.9}, {25, 1}, {70, RatioAt70(1.5, s.MuI)}, {110, 1.18}, {160, 1.22},
                           {200, 1.45}, {232, 1.9}}, s.Tc, s.MuI);
        s.Bs25 = 480, s.BsExponent = 0.30, s.Hc25 = 45, s.HcRatio100 = 0.78, s.RemanenceRatio = 0.30;
        s.FMin = 300, s.FMax = 3000, s.Density = 4750, s.Resistivity = 10;
        s.LossTmin = 50, s.LossRatio = 1.2;
        s.Alpha1 = 1.3, s.Beta1 = 2.6, s.Alpha2 = 2.6, s.Beta2 = 2.3;
        s.SpecF = 1000, s.SpecB = 30, s.SpecT = 100, s.SpecPv = 120, s.SecondTermShare = 0.5;
        s.BandLow = 50, s.BandHigh = 3000, s.MaxTempRise = 40;
        s.MuaPeakRatio = 2.0, s.MuaPeakB25 = 250;
        s.TanDeltaRefF = 1000, s.TanDeltaRef = 1.2e-5;
        s.SnoekProduct = 8e6; // high-frequency grades resonate higher than the MnZn rule of thumb
        grades.push_back(s);
    }
    // QA5: high-temperature power grade (PH), 100 kHz / 200 mT / 100 °C (≈ 420 kW/m³), loss minimum ≈ 120 °C.
    {
        TMaterialSpec s = PowerGrade();
        s.Id = 5, s.Name = "QA5";
        s.MuI = 1500, s.Tc = 280;
        s.MuKnots = Knots({{-40, 0.55}, {0, 0.75}, {25, 1}, {70, RatioAt70(8.5, s.MuI)}, {130, 1.8}, {180, 1.62},
                           {240, 1.9}, {272, 2.3}}, s.Tc, s.MuI);
        s.Bs25 = 560, s.BsExponent = 0.50, s.Hc25 = 15, s.HcRatio100 = 0.7, s.RemanenceRatio = 0.30;
        s.FMin = 25, s.FMax = 300, s.Density = 4850, s.Resistivity = 6;
        s.LossTmin = 120, s.LossRatio = 2.2;
        s.Alpha1 = 1.25, s.Beta1 = 2.6, s.Alpha2 = 2.4, s.Beta2 = 2.5;
        s.SpecF = 100, s.SpecB = 200, s.SpecT = 100, s.SpecPv = 420, s.SecondTermShare = 0.15;
        s.BandLow = 25, s.BandHigh = 700, s.MaxTempRise = 60;
        s.MuaPeakRatio = 2.5, s.MuaPeakB25 = 260;
        s.TanDeltaRefF = 100, s.TanDeltaRef = 4e-6;
        grades.push_back(s);
    }
    // QA6: power grade with a wide, flat loss minimum (P2, higher µi), 100 kHz / 200 mT / 100 °C.
    {
        TMaterialSpec s = PowerGrade();
        s.Id = 6, s.Name = "QA6";
        s.MuI = 3000, s.Tc = 225;
        s.MuKnots = Knots({{-40, 0.65}, {0, 0.85}, {25, 1}, {70, RatioAt70(1.5, s.MuI)}, {85, 1.23}, {140, 1.15},
                           {190, 1.4}, {217, 1.9}}, s.Tc, s.MuI);
        s.Bs25 = 520, s.BsExponent = 0.47, s.Hc25 = 11, s.HcRatio100 = 0.75, s.RemanenceRatio = 0.27;
        s.FMin = 25, s.FMax = 500, s.Density = 4850, s.Resistivity = 5;
        s.LossTmin = 88, s.LossRatio = 1.15;
        s.Alpha1 = 1.2, s.Beta1 = 2.65, s.Alpha2 = 2.4, s.Beta2 = 2.4;
        s.SpecF = 100, s.SpecB = 200, s.SpecT = 100, s.SpecPv = 300, s.SecondTermShare = 0.2;
        s.BandLow = 25, s.BandHigh = 1000, s.MaxTempRise = 50;
        s.MuaPeakRatio = 2.6, s.MuaPeakB25 = 240;
        s.TanDeltaRefF = 100, s.TanDeltaRef = 2.0e-6;
        grades.push_back(s);
    }
    // QB1: high-permeability grade µi ≈ 10000 (H10) with a low Curie point and low resistivity; its loss
    // data is published for information only (no dTmax), hence the program's strong-field note.
    {
        TMaterialSpec s;
        s.Kind = TGradeKind::gkHighPermeability;
        s.Id = 7, s.Name = "QB1";
        s.MuI = 10000, s.Tc = 125;
        s.MuKnots = Knots({{-40, 0.6}, {0, 0.85}, {25, 1}, {70, RatioAt70(0.2, s.MuI)}, {100, 1.25}, {117, 1.6}},
                          s.Tc, s.MuI);
        s.Bs25 = 420, s.BsExponent = 0.43, s.Hc25 = 6, s.HcRatio100 = 0.83, s.RemanenceRatio = 0.34;
        s.FMin = 1, s.FMax = 200, s.Density = 4900, s.Resistivity = 0.15;
        s.HasLoss = s.ExportLoss = true;
        s.LossTmin = 50, s.LossRatio = 1.3;
        s.Alpha1 = 1.3, s.Beta1 = 2.5, s.Alpha2 = 2.2, s.Beta2 = 2.3;
        s.SpecF = 100, s.SpecB = 100, s.SpecT = 25, s.SpecPv = 250, s.SecondTermShare = 0.3;
        s.BandLow = 25, s.BandHigh = 200, s.MaxTempRise = 0;
        s.HasMua = true, s.MuaPeakRatio = 1.8, s.MuaPeakB25 = 120;
        s.SnoekProduct = 4e6, s.TanDeltaRefF = 100, s.TanDeltaRef = 1.5e-5;
        s.ComplexFLow = 1, s.ComplexFHigh = 1e5;
        s.HasEtab = true;
        grades.push_back(s);
    }
    // QC1: signal grade µi ≈ 2000 (S2) for filters and small-signal transformers: no published power loss
    // and no amplitude permeability; its hysteresis constant is documented (ηB = 0.4e-6/mT at 25 °C, chosen).
    {
        TMaterialSpec s;
        s.Kind = TGradeKind::gkSignal;
        s.Id = 8, s.Name = "QC1";
        s.MuI = 2000, s.Tc = 170;
        s.MuKnots = Knots({{-40, 0.7}, {0, 0.88}, {25, 1}, {70, RatioAt70(1.0, s.MuI)}, {110, 1.2}, {140, 1.35},
                           {162, 1.8}}, s.Tc, s.MuI);
        s.Bs25 = 400, s.BsExponent = 0.45, s.Hc25 = 18, s.HcRatio100 = 0.75, s.RemanenceRatio = 0.30;
        s.FMin = 1, s.FMax = 300, s.Density = 4800, s.Resistivity = 1;
        s.HasLoss = true, s.ExportLoss = false;
        s.LossTmin = 40, s.LossRatio = 1.3, s.Alpha1 = 1.2, s.Beta1 = 2.7;
        s.EtaB25 = 0.4;
        s.SnoekProduct = 4e6, s.TanDeltaRefF = 100, s.TanDeltaRef = 1.5e-6;
        s.ComplexFLow = 1, s.ComplexFHigh = 1e5;
        s.HasEtab = true;
        grades.push_back(s);
    }
    // QN1: NiZn grade µi ≈ 850 for broadband and EMI parts (N): high resistivity, spin resonance near 10 MHz.
    {
        TMaterialSpec s;
        s.Kind = TGradeKind::gkNiZn;
        s.Id = 9, s.Name = "QN1";
        s.MuI = 850, s.Tc = 150;
        s.MuKnots = Knots({{-40, 0.75}, {0, 0.9}, {25, 1}, {70, RatioAt70(10, s.MuI)}, {110, 1.9}, {142, 2.6}},
                          s.Tc, s.MuI);
        s.Bs25 = 340, s.BsExponent = 0.30, s.Hc25 = 40, s.HcRatio100 = 0.8, s.RemanenceRatio = 0.50;
        s.FMin = 100, s.FMax = 1000, s.Density = 5100, s.Resistivity = 1e5;
        s.SnoekProduct = 8e6, s.TanDeltaRefF = 1000, s.TanDeltaRef = 1.2e-4; // NiZn: ≈ 8 GHz
        s.ComplexFLow = 10, s.ComplexFHigh = 3e6;
        grades.push_back(s);
    }
    // QN2: low-permeability NiZn grade µi ≈ 125 (N) for the 1–20 MHz range.
    {
        TMaterialSpec s;
        s.Kind = TGradeKind::gkNiZn;
        s.Id = 10, s.Name = "QN2";
        s.MuI = 125, s.Tc = 300;
        s.MuKnots = Knots({{-40, 0.9}, {0, 0.96}, {25, 1}, {70, RatioAt70(12, s.MuI)}, {150, 1.2}, {250, 1.5},
                           {292, 2.0}}, s.Tc, s.MuI);
        s.Bs25 = 380, s.BsExponent = 0.30, s.Hc25 = 160, s.HcRatio100 = 0.85, s.RemanenceRatio = 0.55;
        s.FMin = 1000, s.FMax = 20000, s.Density = 4600, s.Resistivity = 1e5;
        s.SnoekProduct = 8e6, s.TanDeltaRefF = 10000, s.TanDeltaRef = 6e-5;
        s.ComplexFLow = 100, s.ComplexFHigh = 3e6;
        grades.push_back(s);
    }
    // QA9: a withdrawn P1 grade; its data stays in the catalogue, hidden by MAT_VALID = 0.
    {
        TMaterialSpec s = PowerGrade();
        s.Id = 11, s.Name = "QA9", s.Valid = 0;
        s.MuI = 2000, s.Tc = 210;
        s.MuKnots = Knots({{-40, 0.55}, {0, 0.78}, {25, 1}, {70, RatioAt70(4.5, s.MuI)}, {90, 1.5}, {140, 1.4},
                           {175, 1.6}, {202, 2.0}}, s.Tc, s.MuI);
        s.Bs25 = 480, s.BsExponent = 0.48, s.Hc25 = 18, s.HcRatio100 = 0.72, s.RemanenceRatio = 0.30;
        s.FMin = 25, s.FMax = 150, s.Density = 4750, s.Resistivity = 4;
        s.LossTmin = 88, s.LossRatio = 2.4;
        s.Alpha1 = 1.3, s.Beta1 = 2.7, s.Alpha2 = 2.4, s.Beta2 = 2.4;
        s.SpecF = 25, s.SpecB = 200, s.SpecT = 100, s.SpecPv = 118, s.SecondTermShare = 0.02;
        s.BandLow = 25, s.BandHigh = 300, s.MaxTempRise = 40;
        s.MuaPeakRatio = 2.1, s.MuaPeakB25 = 210;
        s.TanDeltaRefF = 100, s.TanDeltaRef = 3.6e-6;
        grades.push_back(s);
    }
    return grades;
}

TMaterialSpec TMaterialCatalogue::Variant(const TMaterialSpec& grade, int copy)
{
    TMaterialSpec s = grade;
    s.Id = copy * 100 + grade.Id;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " v%03d", copy);
    s.Name = grade.Name + suffix;
    const uint64_t seed = uint64_t(copy) * 1000003ull + uint64_t(grade.Id) * 101ull;
    auto u = [&](int parameter) { return Unit(seed * 31 + uint64_t(parameter)); };
    s.MuI *= 1 + 0.10 * u(1);
    // The Curie point moves; the knots above 25 °C stretch with it so the shape is kept.
    const double tc = grade.Tc + 8 * u(2);
    for (auto& [t, ratio] : s.MuKnots)
        if (t > 25)
            t = 25 + (t - 25) * (tc - 25) / (grade.Tc - 25);
    s.MuKnots.back().second = 1.0 / s.MuI;
    s.Tc = tc;
    s.Bs25 *= 1 + 0.03 * u(3);
    s.Hc25 *= 1 + 0.10 * u(4);
    s.SpecPv *= 1 + 0.15 * u(5);
    s.LossTmin += 8 * u(6);
    s.LossRatio = 1.05 + (s.LossRatio - 1.05) * (1 + 0.2 * u(7));
    s.Alpha1 += 0.05 * u(8);
    s.Beta1 += 0.05 * u(9);
    s.MuaPeakB25 *= 1 + 0.05 * u(10);
    if (s.EtaB25 > 0)
        s.EtaB25 *= 1 + 0.1 * u(11);
    s.TanDeltaRef *= 1 + 0.1 * u(12);
    return s;
}
