#pragma once
// The physical model of one ferrite grade built from its documented parameters. Every curve table of the
// catalogue is sampled from it, and the single values of the material row (αF, tan δ/µi, ηB, Pv) are read
// from the same curves, so that tables and material row agree by construction.
#include "tools/generator/MaterialSpec.h"
#include "tools/generator/Pchip.h"

#include <complex>

class TMaterialModel
{
public:
    explicit TMaterialModel(TMaterialSpec grade);
    const TMaterialSpec& Grade() const { return FSpec; }

    // Initial permeability at T [°C]; 1 above the Curie collapse.
    double MuInitial(double t) const;
    // Relative temperature coefficient αF = (µ2 − µ1)/(µ1²·(T2 − T1)) between 25 and 70 °C [1e-6/K].
    double AlphaF() const;

    double Bs(double t) const; // saturation flux density [mT], 0 at and above Tc
    double Hc(double t) const; // coercivity [A/m], linear between 25 and 100 °C
    // Descending branch of the static loop B(H) [mT] at 25 or 100 °C; the ascending branch is −B↓(−H).
    double LoopDescending(double h, double t) const;
    static constexpr double LoopFieldMax = 1200; // A/m, where the loop reaches Bs

    double Tau(double t) const; // loss temperature factor, τ(100 °C) = 1
    double TauCoefficient(int i) const { return FTau[i]; } // ct0, ct1, ct2 of τ = ct0 − ct1·T + ct2·T²
    double Pv(double f, double b, double t) const;    // kW/m³ at f [kHz], B [mT], T [°C]
    double PvAlpha(double f, double b, double t) const; // ∂ln Pv/∂ln f
    double PvBeta(double f, double b, double t) const;  // ∂ln Pv/∂ln B
    // Loss exponent x of the non-sinusoidal calculation: ln(P2/P1)/ln(f2/f1) between f1 and f2.
    double LossExponent(double f1, double f2, double b, double t) const;
    // Hysteresis material constant ηB = µ0·Pv/(π·f·B³) at 10 kHz and 3 mT [1e-6/mT].
    double EtaB(double t) const;
    static constexpr double EtaFrequency = 10; // kHz
    static constexpr double EtaFluxDensity = 3; // mT

    // Amplitude permeability at peak flux density B [mT] and 25 or 100 °C.
    double Mua(double b, double t) const;

    // Complex permeability µ' − jµ'' at f [kHz] (returned as µ' + j·µ'', both positive).
    std::complex<double> MuComplex(double f) const;
    // tan δ/µi = µ''/µ'² at f (dimensionless).
    double TanDeltaOverMui(double f) const;
    double RelaxationFrequency() const { return FRelaxation; }

private:
    struct TMuaShape {
        double MuStart = 0, Ca = 0, BScale = 1;
    };
    struct TLoopShape {
        double BPrime = 0, A = 1, Hc = 0;
    };
    TMuaShape MuaShape(double t) const;
    TLoopShape LoopShape(double t) const;

    TMaterialSpec FSpec;
    TPchip FMuRatio;
    double FTau[3] = {1, 0, 0};
    double FK1 = 0, FK2 = 0;
    TMuaShape FMua25, FMua100;
    TLoopShape FLoop25, FLoop100;
    double FRelaxation = 1, FDampingExponent = 1;
};
