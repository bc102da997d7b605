#pragma once
// The documented parameters of one ferrite grade, from which every catalogue table of the grade is derived.
// Units are the catalogue's: °C, kHz, mT, A/m, kW/m³, kg/m³, Ω·m.
#include <string>
#include <utility>
#include <vector>

enum class TGradeKind { gkPower, gkHighPermeability, gkSignal, gkNiZn };

struct TMaterialSpec {
    int Id = 0;
    std::string Name;
    int Valid = 1;
    TGradeKind Kind = TGradeKind::gkPower;

    // Initial permeability: µi at 25 °C and knots of µ(T)/µ(25 °C); the last knot lies a few kelvin above
    // the Curie temperature, where the ferrite has become paramagnetic (µ ≈ 1).
    double MuI = 0;
    std::vector<std::pair<double, double>> MuKnots;
    double Tc = 0;

    // Saturation Bs(T) = Bs25·((Tc − T)/(Tc − 25))^BsExponent, coercivity at 25 °C and its ratio at 100 °C,
    // remanence as a share of Bs.
    double Bs25 = 0;
    double BsExponent = 0.5;
    double Hc25 = 0;
    double HcRatio100 = 0.75;
    double RemanenceRatio = 0.3;

    double FMin = 0, FMax = 0; // optimum frequency range [kHz]
    double Density = 0;        // kg/m³
    double Resistivity = 0;    // Ω·m

    // Power loss Pv = τ(T)·(k1·f^Alpha1·B^Beta1 + k2·f^Alpha2·B^Beta2) with τ(100 °C) = 1, the loss minimum at
    // LossTmin and τ(25 °C)/τ(LossTmin) = LossRatio. k1 and k2 follow from the specified point (SpecF, SpecB,
    // SpecT, SpecPv), of which the second term carries SecondTermShare. Grades whose loss data is not
    // published (ExportLoss false) keep the model only for the hysteresis constant, scaled by EtaB25.
    bool HasLoss = false;
    bool ExportLoss = false;
    double LossTmin = 90, LossRatio = 1.5;
    double Alpha1 = 1.2, Beta1 = 2.6, Alpha2 = 2.4, Beta2 = 2.4;
    double SpecF = 0, SpecB = 0, SpecT = 100, SpecPv = 0;
    double SecondTermShare = 0;
    double EtaB25 = 0;                // [1e-6/mT], only where ExportLoss is false
    double BandLow = 0, BandHigh = 0; // frequencies measured [kHz]
    double MaxTempRise = 0;           // dTmax [K]; 0 = not meant for power transformers

    // Amplitude permeability: maximum µa,max = MuaPeakRatio·µi at MuaPeakB25 (25 °C).
    bool HasMua = false;
    double MuaPeakRatio = 2.2;
    double MuaPeakB25 = 220;
    double MuaExponent = 6.5;

    // Complex permeability: Snoek product (µi − 1)·f(µ''max) [kHz] and the loss factor tan δ/µi reached at
    // TanDeltaRefF [kHz]; the spectrum is sampled from ComplexFLow to ComplexFHigh [kHz].
    double SnoekProduct = 4e6;
    double TanDeltaRefF = 100;
    double TanDeltaRef = 0;
    double ComplexFLow = 1, ComplexFHigh = 1e5;

    bool HasEtab = false;
};
