// Transmissible power as a function of its inputs, against hand calculations from the loss balances
// 0.8·Pv·(f/fref)^1.3·(ΔB/2B)^2.7·Ve = dTFe/Rth and ρ·J²·fCu·An·ln·Rth = dTCu, and P = k·ΔB·f·Ae·An·fCu·J,
// all in SI units (Python).
#include "design/PtransDesign.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Core Ae 100 mm², le 50 mm, An 40 mm², ln 60 mm, Rth 20 K/W; material Pv 100 kW/m³ at 100 kHz and 100 mT,
// Bs 400 mT; f 100 kHz, dTFe = dTCu = 20 K, fCu 0.4, push-pull.
TPtransInputs Reference()
{
    TPtransInputs in;
    in.k = 1;
    in.ae = 100;
    in.le = 50;
    in.an = 40;
    in.ln = 60;
    in.pv = 100;
    in.fref = 100;
    in.bref = 100;
    in.bs = 400;
    in.f = 100;
    in.rth = 20;
    in.dtFe = 20;
    in.dtCu = 20;
    in.fcu = 0.4;
    in.racRdc = 1;
    return in;
}

// The reference power [W]: 0.5 W of specified core loss against 1 W admissible gives ΔB = 2.5^(1/2.7)·200 mT.
constexpr double ReferenceDB = 280.81169054476527;
constexpr double ReferenceJ = 7.0429521227376375;
constexpr double ReferenceP = 316.43892672188787;
} // namespace

TEST(PtransDesign, ConverterCoefficients)
{
    struct TCase {
        int item;
        double k;
    };
    for (const TCase& c : {TCase{0, 1.0}, TCase{1, 0.71}, TCase{2, 0.62}, TCase{-1, 0}, TCase{3, 0}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(ConverterCoefficient(c.item), c.k);
    }
}

TEST(PtransDesign, PowerAgainstTheHandCalculation)
{
    struct TCase {
        const char* name;
        void (*change)(TPtransInputs&);
        double dB, j, p;
    };
    const TCase cases[] = {
        {"push-pull", [](TPtransInputs&) {}, ReferenceDB, ReferenceJ, ReferenceP},
        {"single-ended: 0.71 of push-pull", [](TPtransInputs& in) { in.k = 0.71; }, ReferenceDB, ReferenceJ,
         0.71 * ReferenceP},
        {"flyback: 0.62 of push-pull", [](TPtransInputs& in) { in.k = 0.62; }, ReferenceDB, ReferenceJ,
         0.62 * ReferenceP},
        {"Rac/Rdc 4 halves the power", [](TPtransInputs& in) { in.racRdc = 4; }, ReferenceDB, ReferenceJ,
         ReferenceP / 2},
        {"Rac/Rdc 0 leaves it undivided", [](TPtransInputs& in) { in.racRdc = 0; }, ReferenceDB, ReferenceJ,
         ReferenceP},
        // 25 kHz: (4^1.3 · 2.5)^(1/2.7) · 200 = 547 mT, above saturation.
        {"sweep clipped to Bs", [](TPtransInputs& in) { in.f = 25; }, 400, ReferenceJ, ReferenceP * 400 / ReferenceDB / 4},
        {"no ferrite temperature rise: no sweep, no power", [](TPtransInputs& in) { in.dtFe = 0; }, 0, ReferenceJ, 0},
        // Single-ended at 200 kHz with dTFe 10 K, dTCu 10 K, fCu 0.5.
        {"another operating point",
         [](TPtransInputs& in) {
             in.k = 0.71;
             in.f = 200;
             in.dtFe = 10;
             in.dtCu = 10;
             in.fcu = 0.5;
         },
         155.5901948900485, 4.4543540318737405, 196.8272825876964},
        // Material BA3 of the tab's fixture: Pv 200 kW/m³, Bs 380 mT, dT 15 K each.
        {"higher specified loss",
         [](TPtransInputs& in) {
             in.pv = 200;
             in.bs = 380;
             in.dtFe = 15;
             in.dtCu = 15;
         },
         195.27605235441666, 6.099375455928332, 190.56991373777672},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPtransInputs in = Reference();
        c.change(in);
        const TPtransResult r = TransmissiblePower(in);
        EXPECT_NEAR(r.dB, c.dB, 1e-9 * std::max(1.0, c.dB));
        EXPECT_NEAR(r.j, c.j, 1e-12);
        EXPECT_NEAR(r.p, c.p, 1e-9 * std::max(1.0, c.p));
    }
}

TEST(PtransDesign, NegativeInputsGiveNaNNotAnError)
{
    struct TCase {
        const char* name;
        void (*change)(TPtransInputs&);
        bool dBNaN, jNaN, pNaN;
    };
    const TCase cases[] = {
        {"negative ferrite rise", [](TPtransInputs& in) { in.dtFe = -5; }, true, false, true},
        {"negative copper rise", [](TPtransInputs& in) { in.dtCu = -5; }, false, true, true},
        {"negative Rac/Rdc", [](TPtransInputs& in) { in.racRdc = -1; }, false, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPtransInputs in = Reference();
        c.change(in);
        const TPtransResult r = TransmissiblePower(in);
        EXPECT_EQ(std::isnan(r.dB), c.dBNaN);
        EXPECT_EQ(std::isnan(r.j), c.jNaN);
        EXPECT_EQ(std::isnan(r.p), c.pNaN);
    }
}

TEST(PtransDesign, CoreDataTheTransmissiblePowerNeeds)
{
    struct TCase {
        const char* what;
        double ae, le, an, ln;
        bool valid;
    };
    const TCase cases[] = {
        {"complete", 100, 50, 40, 60, true},     {"no Ae", 0, 50, 40, 60, false},
        {"no le", 100, 0, 40, 60, false},        {"no An", 100, 50, 0, 60, false},
        {"no ln", 100, 50, 40, 0, false},        {"Ae·le underflows", 1e-200, 1e-200, 40, 60, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPtransInputs in;
        in.ae = c.ae;
        in.le = c.le;
        in.an = c.an;
        in.ln = c.ln;
        EXPECT_EQ(PtransCoreDataValid(in), c.valid);
    }
}
