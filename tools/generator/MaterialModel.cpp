#include "tools/generator/MaterialModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double Mu0 = 4e-7 * Pi; // H/m

// Maximum of the shape (a + c·x)/(1 + x + x^n) over x > 0: a coarse scan, then golden-section refinement.
std::pair<double, double> ShapePeak(double a, double c, double n)
{
    auto f = [&](double x) { return (a + c * x) / (1 + x + std::pow(x, n)); };
    double best = 0, bestValue = f(0);
    for (int i = 1; i <= 400; ++i) {
        const double x = i * 0.01;
        const double v = f(x);
        if (v > bestValue) {
            bestValue = v;
            best = x;
        }
    }
    double lo = std::max(0.0, best - 0.01), hi = best + 0.01;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 60; ++i) {
        const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        if (f(x1) < f(x2))
            lo = x1;
        else
            hi = x2;
    }
    const double x = (lo + hi) / 2;
    return {x, f(x)};
}
} // namespace

TMaterialModel::TMaterialModel(TMaterialSpec grade) : FSpec(std::move(grade))
{
    std::vector<double> tx, ty;
    for (const auto& [t, ratio] : FSpec.MuKnots) {
        tx.push_back(t);
        ty.push_back(ratio);
    }
    FMuRatio = TPchip(tx, ty);

    // τ(T) = ct0 − ct1·T + ct2·T², a parabola with its minimum at Tmin, τ(100) = 1 and τ(25)/τmin = r.
    const double tmin = FSpec.LossTmin, r = FSpec.LossRatio;
    const double a = 100 - tmin, b = 25 - tmin;
    const double ct2 = (r - 1) / (b * b + (r - 1) * a * a);
    FTau[2] = ct2;
    FTau[1] = 2 * ct2 * tmin;
    FTau[0] = 1 - ct2 * a * a + ct2 * tmin * tmin;

    if (FSpec.HasLoss) {
        if (FSpec.EtaB25 > 0) {
            // Only the hysteresis term, scaled so that ηB(25 °C) is the documented value.
            const double f = EtaFrequency, bb = EtaFluxDensity;
            const double pvWatt = FSpec.EtaB25 / 1000 * Pi * f * 1e3 * std::pow(bb * 1e-3, 3) / Mu0;
            FK1 = pvWatt / 1000 / (Tau(25) * std::pow(f, FSpec.Alpha1) * std::pow(bb, FSpec.Beta1));
            FK2 = 0;
        } else {
            const double tau = Tau(FSpec.SpecT), phi = FSpec.SecondTermShare;
            FK1 = (1 - phi) * FSpec.SpecPv / (tau * std::pow(FSpec.SpecF, FSpec.Alpha1) * std::pow(FSpec.SpecB, FSpec.Beta1));
            FK2 = phi * FSpec.SpecPv / (tau * std::pow(FSpec.SpecF, FSpec.Alpha2) * std::pow(FSpec.SpecB, FSpec.Beta2));
        }
    }

    FMua25 = MuaShape(25);
    FMua100 = MuaShape(100);
    FLoop25 = LoopShape(25);
    FLoop100 = LoopShape(100);

    // Complex permeability: a relaxation whose damping grows with frequency, χ = (µi − 1)/(1 + j·(f/fr)^m).
    // µ'' peaks at fr, which the Snoek product fixes; m sets how low the loss factor stays well below fr.
    FRelaxation = FSpec.SnoekProduct / (FSpec.MuI - 1);
    if (FSpec.TanDeltaRef > 0) {
        double lo = 0.5, hi = 8;
        for (int i = 0; i < 100; ++i) {
            FDampingExponent = (lo + hi) / 2;
            // Below fr a larger exponent means a smaller loss factor.
            if (TanDeltaOverMui(FSpec.TanDeltaRefF) > FSpec.TanDeltaRef)
                lo = FDampingExponent;
            else
                hi = FDampingExponent;
        }
        FDampingExponent = (lo + hi) / 2;
    }
}

double TMaterialModel::MuInitial(double t) const
{
    return std::max(1.0, FSpec.MuI * FMuRatio(t));
}

double TMaterialModel::AlphaF() const
{
    const double mu1 = MuInitial(25), mu2 = MuInitial(70);
    return (mu2 - mu1) / (mu1 * mu1 * (70 - 25)) * 1e6;
}

double TMaterialModel::Bs(double t) const
{
    if (t >= FSpec.Tc)
        return 0;
    return FSpec.Bs25 * std::pow((FSpec.Tc - t) / (FSpec.Tc - 25), FSpec.BsExponent);
}

double TMaterialModel::Hc(double t) const
{
    const double hc100 = FSpec.Hc25 * FSpec.HcRatio100;
    return FSpec.Hc25 + (hc100 - FSpec.Hc25) * (t - 25) / 75;
}

TMaterialModel::TLoopShape TMaterialModel::LoopShape(double t) const
{
    // B↓(H) = (2B'/π)·atan((H + Hc)/a) + µ0·H with a = Hc/tan(π·Br/(2B')): B↓(0) = Br, B↓(−Hc) = 0, and B'
    // such that B↓(1200 A/m) = Bs.
    TLoopShape shape;
    const double bs = Bs(t), br = FSpec.RemanenceRatio * bs;
    shape.Hc = Hc(t);
    if (bs <= 0 || shape.Hc <= 0)
        return shape;
    const double air = Mu0 * LoopFieldMax * 1e3; // mT
    auto aOf = [&](double bPrime) { return shape.Hc / std::tan(Pi * br / (2 * bPrime)); };
    auto top = [&](double bPrime) { return 2 * bPrime / Pi * std::atan((LoopFieldMax + shape.Hc) / aOf(bPrime)) + air; };
    double lo = br * 1.000001, hi = bs * 10;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (top(mid) < bs ? lo : hi) = mid;
    }
    shape.BPrime = (lo + hi) / 2;
    shape.A = aOf(shape.BPrime);
    return shape;
}

double TMaterialModel::LoopDescending(double h, double t) const
{
    const TLoopShape& s = t >= 62.5 ? FLoop100 : FLoop25;
    if (s.BPrime <= 0)
        return 0;
    return 2 * s.BPrime / Pi * std::atan((h + s.Hc) / s.A) + Mu0 * h * 1e3;
}

double TMaterialModel::Tau(double t) const
{
    return FTau[0] - FTau[1] * t + FTau[2] * t * t;
}

double TMaterialModel::Pv(double f, double b, double t) const
{
    const auto& s = FSpec;
    return Tau(t) * (FK1 * std::pow(f, s.Alpha1) * std::pow(b, s.Beta1) + FK2 * std::pow(f, s.Alpha2) * std::pow(b, s.Beta2));
}

double TMaterialModel::PvAlpha(double f, double b, double) const
{
    const auto& s = FSpec;
    const double p1 = FK1 * std::pow(f, s.Alpha1) * std::pow(b, s.Beta1);
    const double p2 = FK2 * std::pow(f, s.Alpha2) * std::pow(b, s.Beta2);
    return (p1 * s.Alpha1 + p2 * s.Alpha2) / (p1 + p2);
}

double TMaterialModel::PvBeta(double f, double b, double) const
{
    const auto& s = FSpec;
    const double p1 = FK1 * std::pow(f, s.Alpha1) * std::pow(b, s.Beta1);
    const double p2 = FK2 * std::pow(f, s.Alpha2) * std::pow(b, s.Beta2);
    return (p1 * s.Beta1 + p2 * s.Beta2) / (p1 + p2);
}

double TMaterialModel::LossExponent(double f1, double f2, double b, double t) const
{
    return std::log(Pv(f2, b, t) / Pv(f1, b, t)) / std::log(f2 / f1);
}

double TMaterialModel::EtaB(double t) const
{
    const double pvWatt = Pv(EtaFrequency, EtaFluxDensity, t) * 1e3;
    const double perTesla = Mu0 * pvWatt / (Pi * EtaFrequency * 1e3 * std::pow(EtaFluxDensity * 1e-3, 3));
    return perTesla * 1e3;
}

TMaterialModel::TMuaShape TMaterialModel::MuaShape(double t) const
{
    // µa(B) = 1 + (µi(T) − 1 + ca·x)/(1 + x + x^n), x = B/BScale: starts at µi, one maximum, falls towards
    // saturation. ca sets the height of the maximum, BScale puts it at the documented flux density; at
    // 100 °C the maximum moves with Bs and is relatively lower.
    TMuaShape shape;
    if (!FSpec.HasMua)
        return shape;
    shape.MuStart = MuInitial(t);
    const double ratio = t >= 62.5 ? FSpec.MuaPeakRatio * 0.85 : FSpec.MuaPeakRatio;
    const double bPeak = FSpec.MuaPeakB25 * (t >= 62.5 ? Bs(100) / Bs(25) : 1.0);
    const double a = shape.MuStart - 1, target = ratio * shape.MuStart - 1;
    double lo = 0, hi = 100 * target;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (ShapePeak(a, mid, FSpec.MuaExponent).second < target ? lo : hi) = mid;
    }
    shape.Ca = (lo + hi) / 2;
    shape.BScale = bPeak / ShapePeak(a, shape.Ca, FSpec.MuaExponent).first;
    return shape;
}

double TMaterialModel::Mua(double b, double t) const
{
    const TMuaShape& s = t >= 62.5 ? FMua100 : FMua25;
    const double x = b / s.BScale;
    return 1 + (s.MuStart - 1 + s.Ca * x) / (1 + x + std::pow(x, FSpec.MuaExponent));
}

std::complex<double> TMaterialModel::MuComplex(double f) const
{
    const double y = std::pow(f / FRelaxation, FDampingExponent);
    const double chi0 = FSpec.MuI - 1;
    return {1 + chi0 / (1 + y * y), chi0 * y / (1 + y * y)};
}

double TMaterialModel::TanDeltaOverMui(double f) const
{
    const auto mu = MuComplex(f);
    return mu.imag() / (mu.real() * mu.real());
}
