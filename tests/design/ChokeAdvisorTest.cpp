#include "compute/MagneticFormulas.h"
#include "design/ChokeAdvisor.h"
#include "design/CoreLossModels.h"
#include "design/DCBiasDesign.h"
#include "design/FluxWaveform.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <set>

// The choke advisor on a small fixture catalogue whose loss data follow exact power laws, so that losses,
// the temperature balance and the saturation margin can be worked out by hand.

namespace {

constexpr double Rho20 = 1e-6 / 58; // annealed copper at 20 °C: 1/58 Ω·mm²/m, in Ω·m
constexpr double Alpha = 0.00393;   // [1/K]
constexpr double Pi = 3.14159265358979323846;

// Pv = 100 kW/m³ · (f/100 kHz)^1.3 · (B/100 mT)^2.6, times scale(T).
double PowerLaw(double f, double b) { return 100.0 * std::pow(f / 100.0, 1.3) * std::pow(b / 100.0, 2.6); }

TChokeMaterial Material(const char* name, std::vector<double> frequencies, double (*scale)(double),
                        std::vector<double> temperatures)
{
    TChokeMaterial m;
    m.data.id = 1;
    m.data.name = QString::fromLatin1(name);
    m.data.mui = 2000;
    m.data.bs25 = 500;
    m.data.bs100 = 400;
    m.data.mua = 1;
    m.data.valid = 1;
    m.tc = 220;
    m.mua0 = {{25.0, 2000.0}, {100.0, 2000.0}};
    std::vector<TLossPoint> rows;
    for (double t : temperatures)
        for (double f : frequencies)
            for (double b : {5.0, 10.0, 25.0, 50.0, 100.0, 200.0})
                rows.push_back({f, b, t, PowerLaw(f, b) * scale(t)});
    m.loss = TCoreLossTable(rows);
    return m;
}

double Flat(double) { return 1.0; }
// Thirty times the loss, rising e-fold every 20 K: no balance for a core of 20 K/W.
double Runaway(double t) { return 30.0 * std::exp((t - 25.0) / 20.0); }

TCoreData Core(const char* name, double ae, double le, double ve, double rth, double an, double ln, double h)
{
    static qint64 id = 0;
    TCoreData c;
    c.id = ++id;
    c.name = QString::fromLatin1(name);
    c.ae = ae;
    c.le = le;
    c.ve = ve;
    if (rth > 0)
        c.rth = rth;
    c.showsRth = rth > 0;
    if (an > 0)
        c.an = an;
    c.ln = ln;
    c.coilHeight = h;
    c.valid = 1;
    return c;
}

TChokeCatalogue Fixture()
{
    TChokeCatalogue c;
    c.cores = {
        Core("E 20/10", 100, 50, 5000, 20, 100, 50, 10),   // 0: the hand-calculated core
        Core("ETD 30", 200, 80, 16000, 12, 200, 70, 15),   // 1: larger
        Core("EFD 10", 100, 50, 5000, 0, 100, 50, 10),     // 2: no thermal resistance
        Core("RM 4", 10, 20, 200, 100, 5, 20, 3),          // 3: too small for the energy
        Core("PQ 9", 100, 50, 5000, 20, 0, 50, 10),        // 4: no coil former
        Core("R 25/15/10", 48.9, 60.18, 2943, 25, 150, 45, 30), // 5: a ring
    };
    const std::vector<double> temps = {25, 60, 100, 140};
    c.materials = {
        Material("QX1", {50, 100, 200}, Flat, temps),                                // 0: power law
        Material("QX2", {200, 300, 500}, Flat, temps),                               // 1: no data at 150 kHz
        Material("QX3", {50, 100, 200}, Runaway, {25, 50, 75, 100, 125, 150, 175, 200, 225}), // 2
    };
    // Thick to thin, as the catalogue lists them.
    c.wires = {{"18", 1.0, 0, 0.7}, {"24", 0.5, 0, 0.65}, {"28", 0.3, 0, 0.6}, {"32", 0.2, 0, 0.55}};
    return c;
}

// One solid round wire, no fill or current density limit: the winding is the thickest wire that fits.
void RoundWireOnly(TChokeRequirements& s)
{
    s.windingKinds = ckRound;
    s.maxStrands = 1;
    s.maxFill = 100;
    s.maxJ = 1e3;
}

TChokeRequirements BaseRequirements()
{
    TChokeRequirements s;
    s.l = 0.1;
    s.idc = 2;
    s.ripple = 0;
    s.f = 150;
    s.tAmbient = 40;
    s.dTMax = 50;
    s.dmurev = 10;
    RoundWireOnly(s);
    return s;
}

// ∫0^2π |cos θ|^α dθ by the midpoint rule (independent of the closed form with Γ in the loss models).
double CosIntegral(double alpha)
{
    constexpr int n = 200000;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += std::pow(std::fabs(std::cos((i + 0.5) * 2 * Pi / n)), alpha);
    return sum * 2 * Pi / n;
}

// iGSE of a triangle of duty D over the sine of the same peak, by hand (Venkatachalam et al. 2002, eq. (8)-(10)):
// two segments of swing 2B̂ lasting D and 1 − D.
double TriangleRatioByHand(double alpha, double beta, double duty)
{
    const double kiOverK = 1 / (std::pow(2 * Pi, alpha - 1) * CosIntegral(alpha) * std::pow(2, beta - alpha));
    return kiOverK * std::pow(2, beta) * (std::pow(duty, 1 - alpha) + std::pow(1 - duty, 1 - alpha));
}

// The lowest root of h(T) = Tamb + Rth·P(T) − T above Tamb by bisection after a 0.01 K scan.
double LowestBalanceByHand(double tAmb, double rth, const std::function<double(double)>& p)
{
    double a = tAmb;
    while (tAmb + rth * p(a + 0.01) - (a + 0.01) > 0)
        a += 0.01;
    double b = a + 0.01;
    for (int i = 0; i < 100; ++i) {
        const double c = (a + b) / 2;
        (tAmb + rth * p(c) - c > 0 ? a : b) = c;
    }
    return (a + b) / 2;
}

double LangevinRef(double x) { return 1.0 / std::tanh(x) - 1.0 / x; }

// The DC-bias design of the DC-bias tab at 100 °C (the measured temperature nearest 40 + 50 °C).
TDCBiasDesign TabDesign(const TCoreData& core, const TChokeRequirements& req)
{
    TDCBiasInputs in;
    in.l = req.l;
    in.idc = req.idc;
    in.dmurev = req.dmurev;
    in.ae = Value(core.ae);
    in.le = Value(core.le);
    in.mui = 2000;
    in.bs = 400;
    in.mua0 = 2000;
    return DesignDCBias(in);
}

TEST(ChokeAdvisorHand, DirectCurrentOnlyBalancesCopperLossAgainstRth)
{
    const TChokeCatalogue cat = Fixture();
    const TChokeRequirements req = BaseRequirements();
    const TChokeDesign d = DesignChoke(cat, 0, 0, req);
    ASSERT_TRUE(d.Feasible()) << ChokeRefusalText(d.refusal).toStdString();

    // The DC-bias part is the tab's design at 100 °C.
    const TDCBiasDesign tab = TabDesign(cat.cores[0], req);
    ASSERT_TRUE(tab.valid);
    EXPECT_EQ(d.designTemperature, 100.0);
    EXPECT_DOUBLE_EQ(d.r, tab.r);
    EXPECT_DOUBLE_EQ(d.s, tab.s);
    EXPECT_DOUBLE_EQ(d.al, tab.al);
    const int n = int(std::lround(tab.n));
    EXPECT_EQ(d.turns, n);

    // Without ripple the least copper loss is the thickest wire: 1.0 mm needs a pitch of 1/√0.7 = 1.195 mm,
    // which m layers over 10 mm give once m·10/N > 1.195.
    EXPECT_EQ(d.wire, 0);
    EXPECT_EQ(d.layers, int(std::floor(1.1952286 * n / 10.0)) + 1);
    EXPECT_NEAR(d.windowFill, n * Pi * 1.0 / (4 * 0.7 * 100) * 100, 1e-9);
    EXPECT_NEAR(d.fill, n * Pi * 1.0 / (4 * 100) * 100, 1e-9) << "copper fill N·πd²/4 / An";
    EXPECT_EQ(d.kind, TChokeWindingKind::Round);
    EXPECT_EQ(d.strands, 1);

    // T = Tamb + Rth·I²·R20·(1 + α(T − 20)), solved for T.
    const double r20 = Rho20 * n * 0.050 / (Pi / 4 * 1e-6);
    const double p20 = 4.0 * r20;
    const double t = (40 + 20 * p20 * (1 - 20 * Alpha)) / (1 - 20 * p20 * Alpha);
    EXPECT_NEAR(d.t, t, 1e-4);
    EXPECT_NEAR(d.rise, t - 40, 1e-4);
    EXPECT_NEAR(d.rdc, r20 * (1 + Alpha * (t - 20)), 1e-9);
    EXPECT_NEAR(d.pCopper, 4.0 * d.rdc, 1e-9);
    EXPECT_EQ(d.pCore, 0.0);
    EXPECT_NEAR(d.pTotal, d.pCopper, 1e-12);

    // Peak flux density: the operating point's 400 mT · L(r), no ripple; Bs falls linearly 500 → 400 mT over
    // 25 … 100 °C.
    const double bdc = 400 * LangevinRef(tab.r);
    const double bs = 500 - 100 * (t - 25) / 75;
    EXPECT_NEAR(d.bPeak, bdc, 1e-9);
    EXPECT_NEAR(d.bs, bs, 1e-6);
    EXPECT_NEAR(d.saturationMargin, (bs - bdc) / bs * 100, 1e-6);
}

// Design 1 by hand: E 20/10 in QX1, 0.1 mH at 2 A with a 2 A triangular ripple at 150 kHz and D = 0.5, four
// layers of solid wire. The winding is the one of least copper loss of the three candidate wires (the thickest
// that fits four layers and the next two), each harmonic of the ripple on its own Rac; the core loss is the
// iGSE of the triangle; the temperature the fixed point with Rdc and Rac at the copper temperature.
TEST(ChokeAdvisorHand, RippleAddsCoreLossAndAcCopperLoss)
{
    const TChokeCatalogue cat = Fixture();
    TChokeRequirements req = BaseRequirements();
    req.ripple = 2.0;
    req.layers = 4;
    const TChokeDesign d = DesignChoke(cat, 0, 0, req);
    ASSERT_TRUE(d.Feasible()) << ChokeRefusalText(d.refusal).toStdString();
    const int n = d.turns;
    ASSERT_EQ(n, int(std::lround(TabDesign(cat.cores[0], req).n)));

    // ΔB = L·ΔI/(N·Ae) = 0.1 mH · 2 A / (N · 100 mm²).
    const double deltaB = 1e-4 * 2.0 / (n * 1e-4) * 1000.0;
    EXPECT_NEAR(d.deltaB, deltaB, 1e-9);
    // Core loss: the sine's power law at 150 kHz and ΔB/2 (α = 1.3, β = 2.6 on every segment of the fixture)
    // times the iGSE ratio of a triangle at D = 0.5.
    const double pv = PowerLaw(150, deltaB / 2) * TriangleRatioByHand(1.3, 2.6, 0.5);
    EXPECT_NEAR(d.pv, pv, pv * 1e-6);
    const double pCore = pv * 5000e-9 * 1e3;
    EXPECT_NEAR(d.pCore, pCore, pCore * 1e-6);

    // Harmonics of a triangle at D = 0.5: odd n only, amplitude 4ΔI/(π²n²).
    const auto copperLoss = [&](double dWire, double t) {
        const double rho = Rho20 * (1 + Alpha * (t - 20));
        const double rdc = rho * n * 0.050 / (Pi / 4 * dWire * dWire * 1e-6);
        double p = 4.0 * rdc;
        double sum = 0;
        for (int h = 1; h <= 15; h += 2) {
            const double irms = 4 * 2.0 / (Pi * Pi * h * h) / std::sqrt(2.0);
            sum += irms * irms;
            p += irms * irms * DowellRoundWireFactor(dWire, 150.0 * h, 4, n / 4.0, 10.0, rho) * rdc;
        }
        // The rest of the ripple's RMS² beyond the 15th harmonic at the 15th's Rac.
        p += (4.0 / 12.0 - sum) * DowellRoundWireFactor(dWire, 150.0 * 15, 4, n / 4.0, 10.0, rho) * rdc;
        return p;
    };
    // The thickest wire for four layers over 10 mm: 40/N mm per turn, 1.0 mm (pitch 1.195 mm) when it fits.
    ASSERT_GT(40.0 / n, 1.1952286);
    const double diameters[] = {1.0, 0.5, 0.3};
    const double tChoice = 40 + 50; // the winding is chosen with copper at Tamb + ΔTmax
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (copperLoss(diameters[i], tChoice) < copperLoss(diameters[best], tChoice))
            best = i;
    EXPECT_EQ(d.wire, best);
    EXPECT_DOUBLE_EQ(d.conductor, diameters[best]);

    // The balance reads Rac/Rdc linearly between copper temperatures 0.25 K apart (within 1e-6 of the curve):
    // the reached temperature to 1e-4 K, the copper loss and Rac at it to 1e-6.
    const double t = LowestBalanceByHand(40, 20, [&](double t) { return pCore + copperLoss(diameters[best], t); });
    EXPECT_NEAR(d.t, t, 1e-4);
    EXPECT_NEAR(d.pCopper, copperLoss(diameters[best], d.t), d.pCopper * 1e-6);
    const double rho = Rho20 * (1 + Alpha * (d.t - 20));
    const double rdc = rho * n * 0.050 / (Pi / 4 * diameters[best] * diameters[best] * 1e-6);
    EXPECT_NEAR(d.rdc, rdc, rdc * 1e-9);
    EXPECT_NEAR(d.rac, DowellRoundWireFactor(diameters[best], 150, 4, n / 4.0, 10.0, rho) * rdc, d.rac * 1e-6);
    const double bs = 500 - 100 * (d.t - 25) / 75;
    const double bPeak = 400 * LangevinRef(d.r) + deltaB / 2;
    EXPECT_NEAR(d.saturationMargin, (bs - bPeak) / bs * 100, 1e-6);
}

// The iGSE ratio of the loss table is the closed form, and the general iGSE of the triangle's polygon (a
// different path through the loss models) agrees; the harmonics of any duty add up to ΔI²/12 (Parseval).
TEST(ChokeAdvisorHand, TriangleAtItsDutyCycle)
{
    for (double duty : {0.5, 0.3, 0.1, 0.8}) {
        for (const auto& [alpha, beta] : {std::pair{1.3, 2.6}, std::pair{1.6, 2.9}}) {
            const double byHand = TriangleRatioByHand(alpha, beta, duty);
            EXPECT_NEAR(TriangleIgseRatio(alpha, beta, duty), byHand, byHand * 1e-6) << duty;
            const TSteinmetz st{3.0, alpha, beta};
            const double sine = 3.0 * std::pow(1e5, alpha) * std::pow(0.05, beta);
            const double igse = IgseLossDensity(st, TriangleWave(0.05, duty), 1e5);
            EXPECT_NEAR(igse / sine, byHand, byHand * 1e-6) << duty;
        }
        const std::vector<double> h = RippleHarmonics(2.0, duty, 2000);
        double sum = 0;
        for (double x : h)
            sum += x * x;
        EXPECT_NEAR(sum, 4.0 / 12.0, 1e-6) << duty;
        // The fundamental: ΔI·sin(πD)/(π²·D·(1 − D))/√2.
        EXPECT_NEAR(h[0], 2.0 * std::sin(Pi * duty) / (Pi * Pi * duty * (1 - duty)) / std::sqrt(2.0), 1e-12);
    }
    // At D = 0.3 the designed core loss is the triangle's: more than at D = 0.5 for α > 1.
    const TChokeCatalogue cat = Fixture();
    TChokeRequirements req = BaseRequirements();
    req.ripple = 2.0;
    req.layers = 4;
    const TChokeDesign half = DesignChoke(cat, 0, 0, req);
    req.duty = 0.3;
    const TChokeDesign skewed = DesignChoke(cat, 0, 0, req);
    ASSERT_TRUE(half.Feasible() && skewed.Feasible());
    EXPECT_NEAR(skewed.pv / half.pv, TriangleRatioByHand(1.3, 2.6, 0.3) / TriangleRatioByHand(1.3, 2.6, 0.5), 1e-6);
    EXPECT_GT(skewed.pv, half.pv);
}

// Design 2 by hand: an ungapped ring and a gapped E core with fringe flux.
TEST(ChokeAdvisorHand, UngappedRingAndGapWithFringing)
{
    TChokeCatalogue cat = Fixture();
    // Ring 25/15/10 of the development catalogue's physics: Ae 48.9 mm², le 60.18 mm, Ve 2943 mm³.
    const int ring = 5;
    TChokeRequirements req = BaseRequirements();
    req.l = 2.0;
    req.idc = 0.05;
    const TChokeDesign d = DesignChoke(cat, ring, 0, req);
    ASSERT_TRUE(d.Feasible()) << ChokeRefusalText(d.refusal).toStdString();
    // AL = µ0·µi·Ae/le, N = √(L/AL); H = N·Idc/le; L(r) = µ0·µa(0)·H/Bs at 100 °C (400 mT).
    const double al = 4e-7 * Pi * 2000 * 48.9e-6 / 60.18e-3 * 1e9;
    EXPECT_NEAR(d.al, al, al * 1e-9);
    EXPECT_EQ(d.s, 0.0);
    const double nExact = std::sqrt(2.0e-3 / (al * 1e-9));
    EXPECT_NEAR(d.n, nExact, 1e-9);
    const double h = nExact * 0.05 / 60.18e-3;
    EXPECT_NEAR(LangevinRef(d.r), 4e-7 * Pi * 2000 * h / 0.4, 1e-9);
    EXPECT_NEAR(d.bdc, 4e-7 * Pi * 2000 * h * 1000, 1e-6) << "B = µ0·µa·H in mT";
    EXPECT_NEAR(d.hdc, h, 1e-6);
    EXPECT_EQ(d.sFringe, 0.0);

    // At 1 A the ungapped ring drops µrev by more than 10 %: refused, unless gapped rings are allowed.
    req.idc = 1.0;
    EXPECT_EQ(DesignChoke(cat, ring, 0, req).refusal, TChokeRefusal::RingNeedsGap);
    req.gappedRings = true;
    const TChokeDesign gapped = DesignChoke(cat, ring, 0, req);
    EXPECT_GT(gapped.s, 0.0);
    EXPECT_NE(gapped.refusal, TChokeRefusal::RingNeedsGap);

    // An E core with K-factors in QA2 (a K-factor material): s with fringe flux = (AL/K1)^(1/K2).
    cat.cores[1].k1 = 1000.0;
    cat.cores[1].k2 = -0.8;
    cat.materials[0].data.name = QStringLiteral("QA2");
    req = BaseRequirements();
    const TChokeDesign e = DesignChoke(cat, 1, 0, req);
    ASSERT_TRUE(e.HasBiasDesign());
    ASSERT_GT(e.s, 0.0);
    const double sFringe = std::pow(e.al / 1000.0, 1 / -0.8);
    ASSERT_TRUE(sFringe >= 0.1 && sFringe <= 3.5) << sFringe;
    EXPECT_NEAR(e.sFringe, sFringe, 1e-12);
    // Beyond the core's own fitted range (COR_SMIN, COR_SMAX) the power law is not used.
    cat.cores[1].kGapMin = 0.1;
    cat.cores[1].kGapMax = sFringe * 0.99;
    EXPECT_EQ(DesignChoke(cat, 1, 0, req).sFringe, 0.0) << "beyond the fitted gaps";
    cat.cores[1].kGapMax = sFringe * 1.01;
    EXPECT_NEAR(DesignChoke(cat, 1, 0, req).sFringe, sFringe, 1e-12);
    cat.materials[0].data.name = QStringLiteral("QX1");
    EXPECT_EQ(DesignChoke(cat, 1, 0, req).sFringe, 0.0) << "no K-factors for this material";
}

TEST(ChokeAdvisorHand, OpenLayersNeverLoseMoreCopperThanAFixedCount)
{
    const TChokeCatalogue cat = Fixture();
    TChokeRequirements req = BaseRequirements();
    req.ripple = 1.5;
    const TChokeDesign open = DesignChoke(cat, 1, 0, req);
    ASSERT_TRUE(open.Feasible());
    int fitting = 0;
    for (int m = 1; m <= ChokeMaxLayers; ++m) {
        req.layers = m;
        const TChokeDesign fixed = DesignChoke(cat, 1, 0, req);
        if (fixed.refusal == TChokeRefusal::WindingDoesNotFit)
            continue;
        ++fitting;
        EXPECT_LE(open.pCopper, fixed.pCopper * (1 + 1e-9)) << m << " layers";
    }
    EXPECT_GT(fitting, 2);
}

struct TRefusalCase {
    const char* label;
    int core;
    int material;
    void (*change)(TChokeRequirements&);
    TChokeRefusal expected;
};

TEST(ChokeAdvisorRefusal, EachReasonOnItsCase)
{
    const TRefusalCase cases[] = {
        {"no_rth", 2, 0, [](TChokeRequirements&) {}, TChokeRefusal::NoThermalResistance},
        {"no_former", 4, 0, [](TChokeRequirements&) {}, TChokeRefusal::NoBobbin},
        {"too_small", 3, 0, [](TChokeRequirements& s) { s.idc = 30; }, TChokeRefusal::NoOperatingPoint},
        {"no_loss_data_at_f", 0, 1, [](TChokeRequirements& s) { s.ripple = 1; }, TChokeRefusal::NoLossData},
        {"runaway", 0, 2, [](TChokeRequirements& s) { s.ripple = 2; }, TChokeRefusal::ThermalRunaway},
        {"too_warm", 0, 0, [](TChokeRequirements& s) { s.dTMax = 0.5; }, TChokeRefusal::TemperatureRise},
        {"one_layer_of_thin_wire", 0, 0, [](TChokeRequirements& s) { s.layers = 1; s.idc = 0.2; s.l = 10; },
         TChokeRefusal::WindingDoesNotFit},
        // Deep in the bias (dµrev 80 %: Bdc ≈ 0.74·400 mT) at 180 °C, where Bs is down to about 290 mT.
        {"saturates", 0, 0, [](TChokeRequirements& s) { s.dmurev = 80; s.tAmbient = 180; s.dTMax = 30; },
         TChokeRefusal::Saturation},
        // A positive margin below the permitted one: the DC design alone leaves (Bs − Bdc)/Bs < 99 %.
        {"margin", 0, 0, [](TChokeRequirements& s) { s.minMargin = 99; }, TChokeRefusal::Saturation},
        {"current_density", 0, 0, [](TChokeRequirements& s) { s.maxJ = 0.1; }, TChokeRefusal::CurrentDensity},
        {"copper_fill", 0, 0, [](TChokeRequirements& s) { s.maxFill = 0.1; }, TChokeRefusal::WindingDoesNotFit},
        // 5 mT is the lowest measured flux density: a ripple of 0.05 A gives B̂ below it.
        {"extrapolated", 0, 0, [](TChokeRequirements& s) { s.ripple = 0.05; }, TChokeRefusal::Extrapolated},
        {"ring_needs_gap", 5, 0, [](TChokeRequirements& s) { s.idc = 1; }, TChokeRefusal::RingNeedsGap},
    };
    const TChokeCatalogue cat = Fixture();
    for (const TRefusalCase& c : cases) {
        TChokeRequirements req = BaseRequirements();
        c.change(req);
        const TChokeDesign d = DesignChoke(cat, c.core, c.material, req);
        EXPECT_EQ(int(d.refusal), int(c.expected)) << c.label << ": " << ChokeRefusalText(d.refusal).toStdString();
        EXPECT_FALSE(ChokeRefusalText(c.expected).isEmpty()) << c.label;
    }
}

TEST(ChokeAdvisorRefusal, RunawayReportsTheCurieTemperature)
{
    const TChokeCatalogue cat = Fixture();
    TChokeRequirements req = BaseRequirements();
    req.ripple = 2;
    const TChokeDesign d = DesignChoke(cat, 0, 2, req);
    ASSERT_EQ(d.refusal, TChokeRefusal::ThermalRunaway);
    EXPECT_EQ(d.t, 220.0);
    // Premise: Tamb + Rth·Pcore(T) stays above T all the way up.
    for (double t = 40; t <= 220; t += 5)
        EXPECT_GT(40 + 20 * PowerLaw(150, d.deltaB / 2) * Runaway(t) * 5000e-6, t) << t;
}

TEST(ChokeAdvisorRanking, FeasibleByLossThenRefusedWithParetoFront)
{
    const TChokeCatalogue cat = Fixture();
    TChokeRequirements req = BaseRequirements();
    req.ripple = 1;
    req.listLimit = 4; // more refused designs than listed: the counts still hold them all
    req.objective = TChokeObjective::Loss;
    const TChokeAdvice advice = AdviseChokes(cat, req);
    ASSERT_FALSE(advice.cancelled);
    EXPECT_EQ(advice.feasibleCount + advice.refusedCount, (long long)(cat.cores.size() * cat.materials.size()));
    ASSERT_EQ(advice.designs.size(), advice.feasibleListed + 4u);
    // QX1 on the two complete cores is feasible; nothing else is.
    ASSERT_EQ(advice.feasibleListed, 2u);
    EXPECT_EQ(advice.feasibleCount, 2);
    for (size_t i = 0; i < advice.designs.size(); ++i) {
        const TChokeDesign& d = advice.designs[i];
        EXPECT_EQ(d.Feasible(), i < advice.feasibleListed) << i;
        // Every design equals the single design of its core and material.
        const TChokeDesign single = DesignChoke(cat, d.core, d.material, req);
        EXPECT_EQ(int(single.refusal), int(d.refusal)) << i;
        EXPECT_DOUBLE_EQ(single.pTotal, d.pTotal) << i;
    }
    EXPECT_LE(advice.designs[0].pTotal, advice.designs[1].pTotal);
    std::set<std::pair<int, int>> seen;
    for (const TChokeDesign& d : advice.designs)
        seen.insert({d.core, d.material});
    EXPECT_EQ(seen.size(), advice.designs.size()) << "each pair once";

    // Pareto front: ascending volume with falling loss, and no feasible design beats a front point in both.
    ASSERT_FALSE(advice.pareto.empty());
    for (size_t i = 1; i < advice.pareto.size(); ++i) {
        EXPECT_GT(advice.pareto[i].volume, advice.pareto[i - 1].volume);
        EXPECT_LT(advice.pareto[i].pTotal, advice.pareto[i - 1].pTotal);
    }
    for (const TChokeDesign& p : advice.pareto)
        for (size_t i = 0; i < advice.feasibleListed; ++i) {
            const TChokeDesign& d = advice.designs[i];
            EXPECT_FALSE(d.volume <= p.volume && d.pTotal < p.pTotal);
        }
}

// Each objective orders the feasible designs by its own measure; the counts per reason add up to the refused.
TEST(ChokeAdvisorRanking, ObjectivesOrderTheFeasibleDesigns)
{
    TChokeCatalogue cat = Fixture();
    // Three more E cores of growing size: several feasible designs of different volume, loss and rise.
    cat.cores.push_back(Core("E 25/13", 120, 58, 7000, 17, 120, 55, 12));
    cat.cores.push_back(Core("E 32/16", 160, 70, 11000, 14, 170, 65, 14));
    cat.cores.push_back(Core("E 42/21", 230, 97, 23000, 9, 250, 85, 20));
    TChokeRequirements req = BaseRequirements();
    req.ripple = 1;
    const auto measure = [](const TChokeDesign& d, TChokeObjective o, const TChokeRequirements& r) {
        switch (o) {
        case TChokeObjective::Volume: return d.volume;
        case TChokeObjective::Loss: return d.pTotal;
        case TChokeObjective::Rise: return d.rise;
        case TChokeObjective::Weighted: return r.wVolume * d.volume / 1000 + r.wLoss * d.pTotal + r.wRise * d.rise;
        }
        return 0.0;
    };
    std::set<std::vector<std::pair<int, int>>> orders;
    for (TChokeObjective o : {TChokeObjective::Volume, TChokeObjective::Loss, TChokeObjective::Rise,
                              TChokeObjective::Weighted}) {
        req.objective = o;
        req.wVolume = 0.2;
        req.wLoss = 3;
        req.wRise = 0.1;
        const TChokeAdvice advice = AdviseChokes(cat, req);
        ASSERT_GE(advice.feasibleListed, 4u) << int(o);
        std::vector<std::pair<int, int>> order;
        for (size_t i = 0; i < advice.feasibleListed; ++i) {
            order.push_back({advice.designs[i].core, advice.designs[i].material});
            if (i > 0)
                EXPECT_LE(measure(advice.designs[i - 1], o, req), measure(advice.designs[i], o, req)) << int(o) << " " << i;
        }
        orders.insert(order);
        long long refused = 0;
        for (int r = 0; r < ChokeRefusalCount; ++r)
            refused += advice.refusedBy[r];
        EXPECT_EQ(refused, advice.refusedCount);
        EXPECT_EQ(advice.refusedBy[int(TChokeRefusal::NoThermalResistance)], (long long)cat.materials.size());
    }
    EXPECT_GE(orders.size(), 2u) << "the objectives rank differently on this catalogue";
    // By volume the first design is the smallest feasible core: E 20/10 (5000 mm³).
    req.objective = TChokeObjective::Volume;
    EXPECT_EQ(AdviseChokes(cat, req).designs.front().volume, 5000.0);
}

TEST(ChokeAdvisorRanking, FiltersAndCancel)
{
    const TChokeCatalogue cat = Fixture();
    TChokeRequirements req = BaseRequirements();
    req.shapes = {"etd"};
    req.materials = {"QX1", "QX3"};
    TChokeAdvice advice = AdviseChokes(cat, req);
    ASSERT_EQ(advice.designs.size(), 2u);
    for (const TChokeDesign& d : advice.designs)
        EXPECT_EQ(d.core, 1);

    req = BaseRequirements();
    req.maxVolume = 6000;
    advice = AdviseChokes(cat, req);
    for (const TChokeDesign& d : advice.designs)
        EXPECT_LE(d.volume, 6000.0);
    EXPECT_EQ(advice.designs.size(), 5u * cat.materials.size());

    TChokeProgress progress;
    progress.cancel = true;
    advice = AdviseChokes(cat, BaseRequirements(), &progress);
    EXPECT_TRUE(advice.cancelled);
    EXPECT_TRUE(advice.designs.empty());
}

TEST(ChokeAdvisorRanking, ShapeOfACoreName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ETD 29", "ETD"}, {"E 42/21/15", "E"}, {"RM 8", "RM"}, {"R 25/15/10", "R"}, {"pq 20/16", "PQ"}, {"", ""}};
    for (const auto& [name, shape] : cases)
        EXPECT_EQ(CoreShapeOf(QString::fromLatin1(name)), QString::fromLatin1(shape)) << name;
}

TEST(CoreLossTable, PowerLawBetweenAndBeyondTheGrid)
{
    const TChokeMaterial m = Material("QX1", {50, 100, 200}, Flat, {25, 100});
    const struct {
        double f, b, t;
    } points[] = {{100, 100, 25}, {150, 70, 60}, {70, 10, 100}, {200, 300, 40}, {50, 25, 0}, {120, 40, 130}};
    for (const auto& p : points) {
        const std::optional<double> pv = m.loss.Pv(p.f, p.b, p.t);
        ASSERT_TRUE(pv.has_value()) << p.f << " " << p.b;
        EXPECT_NEAR(*pv, PowerLaw(p.f, p.b), PowerLaw(p.f, p.b) * 1e-9) << p.f << " " << p.b << " " << p.t;
    }
    EXPECT_FALSE(m.loss.Pv(40, 100, 25).has_value()) << "below the measured frequencies";
    EXPECT_FALSE(m.loss.Pv(250, 100, 25).has_value()) << "above the measured frequencies";
    EXPECT_FALSE(m.loss.Pv(100, 0, 25).has_value());

    // Linear in T between measured temperatures: 1× at 25 °C, 3× at 100 °C.
    std::vector<TLossPoint> rows = {{100, 50, 25, 10}, {100, 100, 25, 40}, {100, 50, 100, 30}, {100, 100, 100, 120}};
    const TCoreLossTable table(rows);
    EXPECT_NEAR(*table.Pv(100, 50, 62.5), 20.0, 1e-9);
    EXPECT_NEAR(*table.Pv(100, 100, 200), 120.0, 1e-9) << "held at the highest temperature";
}

// The loss over temperature at one (f, B), as the temperature balance reads it, is Pv(f, B, T) at every T: on and
// between measured temperatures, beyond them, and where a temperature lacks the frequency.
TEST(CoreLossTable, OverTemperatureIsPvAtEveryTemperature)
{
    std::vector<TLossPoint> rows;
    for (double t : {25.0, 40.0, 60.0, 80.0, 100.0, 140.0})
        for (double f : {50.0, 100.0, 200.0})
            for (double b : {5.0, 10.0, 25.0, 50.0, 100.0, 200.0})
                if (!(t == 60.0 && f == 200.0)) // 60 °C measured up to 100 kHz only
                    rows.push_back({f, b, t, PowerLaw(f, b) * (1.0 + std::pow((t - 90.0) / 60.0, 2))});
    const TCoreLossTable table(rows);
    for (double f : {70.0, 150.0})
        for (double b : {12.0, 80.0}) {
            const TCoreLossTable::TOverTemperature over = table.OverTemperature(f, b);
            // Back and forth over the measured temperatures, more of them than the losses kept at a time.
            for (double t : {-10.0, 25.0, 33.0, 40.0, 60.0, 77.7, 100.0, 139.0, 140.0, 180.0, 50.0, 90.0, 30.0}) {
                const std::optional<double> expected = table.Pv(f, b, t);
                const std::optional<double> got = over.At(t);
                ASSERT_EQ(got.has_value(), expected.has_value()) << f << " kHz " << b << " mT " << t << " °C";
                if (expected) {
                    EXPECT_NEAR(*got, *expected, *expected * 1e-12) << f << " kHz " << b << " mT " << t << " °C";
                }
            }
        }
    EXPECT_FALSE(table.OverTemperature(150, 80).At(60).has_value()) << "premise: 60 °C lacks 150 kHz";
}

// Rows come in the catalogue's order, not sorted; of two rows at the same (f, B, T) the later one counts, and a
// frequency measured at one flux density only makes no curve.
TEST(CoreLossTable, RowsInAnyOrderAndTheLastOfARepeatedPoint)
{
    const std::vector<TLossPoint> rows = {
        {100, 100, 25, 40}, {200, 50, 25, 99}, {100, 50, 25, 999}, {100, 50, 25, 10}, {50, 80, 25, 5},
    };
    const TCoreLossTable table(rows);
    EXPECT_NEAR(*table.Pv(100, 50, 25), 10.0, 1e-9);
    // Log-log between 50 mT (10) and 100 mT (40): Pv = 10·(B/50)².
    EXPECT_NEAR(*table.Pv(100, 70, 25), 10.0 * std::pow(70.0 / 50.0, 2.0), 1e-9);
    EXPECT_FALSE(table.Pv(200, 50, 25).has_value()) << "200 kHz has one flux density only";
    EXPECT_FALSE(table.Pv(70, 50, 25).has_value()) << "no curve at 50 kHz to blend with";
}

} // namespace
