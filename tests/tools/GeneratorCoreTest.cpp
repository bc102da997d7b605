// Core constants of the generator against published figures: effective parameters (IEC 60205) of the
// check table of the catalogue notes, coil formers, K-factors of the gapped AL value, thermal resistance,
// and the distortion factor's effect in the harmonic-distortion calculation.
#include "tools/generator/CoreCalculator.h"
#include "tools/generator/CoreCatalogue.h"
#include "tools/generator/StandardShapes.h"
#include "design/MasDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {
// The listed row of a core name, or its low-profile variant.
const TCoreShape& Shape(const std::string& name, bool lowProfileVariant = false)
{
    static const std::vector<TCoreShape> cores = TCoreCatalogue::DevelopmentCores();
    for (const TCoreShape& s : cores)
        if (s.Name == name && (lowProfileVariant ? s.Valid != 1 && s.LowProfile : s.Valid == 1))
            return s;
    throw std::out_of_range("no core " + name);
}

double Deviation(double value, double reference)
{
    return (value - reference) / reference;
}

// Published effective parameters of the standard shapes (le mm, Ae mm², Ve mm³, Amin mm²; amin 0 where
// none is quoted), each from the maker's data sheet named beside it:
//   FXC: Ferroxcube, "Soft Ferrites and Accessories" data handbook 2013, the core's page;
//   TDK: TDK (EPCOS) ferrite data book, the core's page;
//   notes: the check table of the development catalogue's notes (from the same makers' published pages).
// The computation takes the mean dimensions of the IEC 62317 drawings.
// Not in the table, as the decomposition from these dimensions lies outside 3 % of the published figures:
//   PQ (E-type zones of IEC 60205, round post, legs hollowed by the window and cut at G): le −6 to +6 % against
//     FXC (PQ 20/16 le 37.4 Ae 62.0, 20/20 45.7/62.6, 26/20 45.0/121, 26/25 54.3/120, 32/20 55.5/170,
//     32/30 74.7/161, 35/35 87.9/190, 40/40 102/201, 50/50 113/328; TDK gives the same le and Ae for PQ 20/16
//     and 32/20). What bounds it, from the published figures alone: (1) two sets of one size differ only by the
//     longer post and legs (2·ΔD each), so their difference in C1 = le/Ae and C2 = le/Ae² gives the areas of the
//     post and of the legs without any model of the plates: PQ 20/16–20/20 63 mm² each, 26/20–26/25 114 mm²,
//     32/20–32/30 142.5 mm², i.e. legs as large as the post (πF²/4 = 60.8, 113.1, 142.1 mm²), where the
//     IEC 62317 dimensions (A, C, E, G) give legs of 62.8, 128.7 and 168.1 mm² (+0, +13, +18 %); the legs' area
//     moves 7 to 11 % per 0.5 mm of E, so the makers' drawings differ from these means in E (or the legs' outline).
//     (2) PQ 20/16 and PQ 32/20 have the same proportions but the window height (E, F, G, C, B − D over A within
//     2.5 %); with post and legs from these dimensions, any model of the plates that scales with the shape leaves
//     at least 5.6 % on one of the two (the plates' A·C1 agree within 2.5 %, their A³·C2 differ by 19 %). (3) With
//     legs as large as the post, the plates' equivalent lengths the figures leave are 2.2 to 2.3 times
//     (E − F)/2 + (B − D) for PQ 20, 26 and 50 but 3.0 to 3.3 times for PQ 32, 35 and 40: no single geometry gives
//     both groups within 3 %;
//   EQ 30/8/20 (FXC le 46.0 mm: +3.3 %), RM 6 (FXC RM6S/I le 29.2 mm: −5.8 %), RM 8 (FXC RM8/I Ae 63.0 mm²:
//     +4.2 %) and RM 14 (FXC RM14/I le 70.0 mm: −4.9 %), where RM 10 and RM 12 of like proportions agree within
//     3 %; P 18/11 (TDK and FXC Ae 43.3 mm²: +3.4 %, its Amin 36.1 mm² of the post within 0.2 %).
struct TPublishedCore {
    const char* Name;
    bool Plate;
    double Le, Ae, Ve, Amin;
};

class PublishedEffectiveParameters : public ::testing::TestWithParam<TPublishedCore>
{
};

TEST_P(PublishedEffectiveParameters, AgreeWithinThreePercent)
{
    const TPublishedCore& c = GetParam();
    const TEffectiveParameters p = TCoreCalculator::Effective(Shape(c.Name, c.Plate));
    EXPECT_NEAR(Deviation(p.Le, c.Le), 0, 0.03) << "le " << p.Le << " mm, published " << c.Le;
    EXPECT_NEAR(Deviation(p.Ae, c.Ae), 0, 0.03) << "Ae " << p.Ae << " mm², published " << c.Ae;
    // A published Ve may itself differ from the published le·Ae by the rounding of le and Ae (RM 12: 8340
    // against 56.6·146 = 8264 mm³); that much is allowed on top.
    const double ownRounding = std::fabs(Deviation(c.Le * c.Ae, c.Ve));
    EXPECT_NEAR(Deviation(p.Ve, c.Ve), 0, 0.03 + ownRounding) << "Ve " << p.Ve << " mm³, published " << c.Ve;
    if (c.Amin > 0) {
        EXPECT_NEAR(Deviation(p.Amin, c.Amin), 0, 0.03) << "Amin " << p.Amin << " mm², published " << c.Amin;
    }
    // The definitions tie the constants together.
    EXPECT_NEAR(p.Le, p.C1 * p.C1 / p.C2, 1e-9 * p.Le);
    EXPECT_NEAR(p.Ve, p.Le * p.Ae, 1e-9 * p.Ve);
    EXPECT_LE(p.Amin, p.Ae * (1 + 1e-12));
}

INSTANTIATE_TEST_SUITE_P(
    CheckTable, PublishedEffectiveParameters,
    ::testing::Values(
        // E cores (IEC 62317-8)
        TPublishedCore{"E 13/7/4", false, 29.6, 12.4, 368, 0},     // FXC E13/7/4
        TPublishedCore{"E 16/8/5", false, 37.6, 20.1, 750, 0},     // FXC E16/8/5
        TPublishedCore{"E 20/10/6", false, 46.0, 32.0, 1490, 0},   // FXC E20/10/6
        TPublishedCore{"E 25/13/7", false, 57.5, 52.0, 2990, 0},   // FXC E25/13/7
        TPublishedCore{"E 30/15/7", false, 67.0, 60.0, 4000, 49},  // FXC E30/15/7
        TPublishedCore{"E 42/21/15", false, 97.0, 178, 17300, 0},  // notes; FXC E42/21/15
        TPublishedCore{"E 42/21/20", false, 97.0, 233, 22700, 0},  // FXC E42/21/20
        TPublishedCore{"E 55/28/21", false, 124, 353, 43900, 0},   // FXC E55/28/21
        TPublishedCore{"E 65/32/27", false, 147, 540, 79000, 0},   // FXC E65/32/27
        // planar E (IEC 62317-9), with the plate as low-profile variant
        TPublishedCore{"E 14/3.5/5", false, 20.7, 14.5, 300, 0},   // notes; FXC E14/3.5/5
        TPublishedCore{"E 14/3.5/5", true, 16.7, 14.5, 240, 0},    // notes; FXC E14/3.5/5 with PLT14/5/1.5
        TPublishedCore{"E 22/6/16", false, 32.5, 78.5, 2550, 0},   // notes; FXC E22/6/16
        TPublishedCore{"E 32/6/20", false, 41.4, 129, 5380, 0},    // notes; FXC E32/6/20
        TPublishedCore{"E 58/11/38", false, 80.6, 305, 24600, 0},  // notes; FXC E58/11/38
        TPublishedCore{"E 64/10/50", false, 79.9, 511, 40700, 0},  // notes; FXC E64/10/50
        // ETD (IEC 61185)
        TPublishedCore{"ETD 29", false, 72.0, 76.0, 5470, 71.0},   // notes; FXC ETD29/16/10
        TPublishedCore{"ETD 34", false, 78.6, 97.1, 7640, 91.6},   // FXC ETD34/17/11
        TPublishedCore{"ETD 39", false, 92.2, 125, 11500, 123},    // FXC ETD39/20/13
        TPublishedCore{"ETD 44", false, 103, 173, 17800, 172},     // FXC ETD44/22/15
        TPublishedCore{"ETD 49", false, 114, 211, 24000, 209},     // FXC ETD49/25/16
        TPublishedCore{"ETD 54", false, 127, 280, 35500, 280},     // notes; FXC ETD54/28/19
        TPublishedCore{"ETD 59", false, 139, 368, 51500, 360},     // FXC ETD59/31/22
        // EFD (IEC 62317-8)
        TPublishedCore{"EFD 15/8/5", false, 34.0, 15.0, 510, 0},  // FXC EFD15/8/5
        TPublishedCore{"EFD 20/10/7", false, 47.0, 31.0, 1460, 0}, // FXC EFD20/10/7
        TPublishedCore{"EFD 25/13/9", false, 57.0, 58.0, 3300, 0}, // FXC EFD25/13/9
        TPublishedCore{"EFD 30/15/9", false, 68.0, 69.0, 4700, 0}, // FXC EFD30/15/9
        // ER
        TPublishedCore{"ER 32/6/25", false, 38.2, 141, 5400, 121},  // notes; FXC ER32/6/25
        // RM without centre hole (IEC 62317-4)
        TPublishedCore{"RM 10", false, 44.6, 98.0, 4310, 89.1},     // FXC RM10/I
        TPublishedCore{"RM 12", false, 56.6, 146, 8340, 125},       // notes; FXC RM12/I
        // pot cores with centre hole (IEC 62317-2)
        TPublishedCore{"P 22/13", false, 31.5, 63.4, 2000, 51.3},   // FXC P22/13
        TPublishedCore{"P 26/16", false, 37.5, 93.9, 3530, 76.5},   // FXC P26/16
        TPublishedCore{"P 30/19", false, 45.0, 137, 6160, 115},     // FXC P30/19
        TPublishedCore{"P 36/22", false, 53.2, 202, 10700, 172},    // FXC P36/22
        TPublishedCore{"P 11/7", false, 15.5, 16.2, 251, 0},        // TDK P 11 x 7 (Σl/A 0.96 mm⁻¹)
        TPublishedCore{"P 14/8", false, 19.8, 25.1, 495, 0},        // TDK P 14 x 8 (Σl/A 0.79 mm⁻¹)
        // ring cores: the closed form, as the makers compute it
        TPublishedCore{"R 25/15/10", false, 60.18, 48.9, 2943, 0},  // notes; FXC T25/15/10
        TPublishedCore{"R 20/10/7", false, 43.6, 33.6, 1465, 0}),   // FXC T20/10/7
    [](const ::testing::TestParamInfo<TPublishedCore>& info) {
        std::string name = std::string(info.param.Name) + (info.param.Plate ? "_plate" : "");
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The shapes outside the 3 % table (see above), against the same makers' figures: each stays within the bound
// its analysis gives, so that a fault in their model (an EQ built with half its height gave le −32 %) still shows;
// one that comes within 3 % belongs in the table above. le mm, Ae mm²; 0: not checked.
struct TBoundedCore {
    const char* Name;
    double Le, Ae;
    double Bound; // the largest deviation the analysis above allows
};

class OutsideThreePercent : public ::testing::TestWithParam<TBoundedCore>
{
};

TEST_P(OutsideThreePercent, WithinTheirBound)
{
    const TBoundedCore& c = GetParam();
    const TEffectiveParameters p = TCoreCalculator::Effective(Shape(c.Name));
    double worst = 0;
    if (c.Le > 0) {
        EXPECT_NEAR(Deviation(p.Le, c.Le), 0, c.Bound) << "le " << p.Le << " mm, published " << c.Le;
        worst = std::max(worst, std::fabs(Deviation(p.Le, c.Le)));
    }
    if (c.Ae > 0) {
        EXPECT_NEAR(Deviation(p.Ae, c.Ae), 0, c.Bound) << "Ae " << p.Ae << " mm², published " << c.Ae;
        worst = std::max(worst, std::fabs(Deviation(p.Ae, c.Ae)));
    }
    EXPECT_GT(worst, 0.03) << c.Name << " now agrees within 3 %: move it into the CheckTable";
}

INSTANTIATE_TEST_SUITE_P(
    Bounded, OutsideThreePercent,
    ::testing::Values(
        // PQ (IEC 62317-13 means): up to 9.2 % (Ae of PQ 26/20), bounded by the figures themselves (see above)
        TBoundedCore{"PQ 20/16", 37.4, 62.0, 0.10},  // FXC PQ20/16; TDK PQ 20/16 the same
        TBoundedCore{"PQ 20/20", 45.7, 62.6, 0.10},  // FXC PQ20/20
        TBoundedCore{"PQ 26/20", 45.0, 121, 0.10},   // FXC PQ26/20
        TBoundedCore{"PQ 26/25", 54.3, 120, 0.10},   // FXC PQ26/25
        TBoundedCore{"PQ 32/20", 55.5, 170, 0.10},   // FXC PQ32/20; TDK PQ 32/20 the same
        TBoundedCore{"PQ 32/30", 74.7, 161, 0.10},   // FXC PQ32/30
        TBoundedCore{"PQ 35/35", 87.9, 190, 0.10},   // FXC PQ35/35
        TBoundedCore{"PQ 40/40", 102, 201, 0.10},    // FXC PQ40/40
        TBoundedCore{"PQ 50/50", 113, 328, 0.10},    // FXC PQ50/50
        TBoundedCore{"EQ 30/8/20", 46.0, 108, 0.04}, // FXC EQ30/8/20: le +3.3 %
        TBoundedCore{"RM 6", 29.2, 0, 0.065},        // FXC RM6S/I: le −5.8 %
        TBoundedCore{"RM 8", 38.4, 63.0, 0.05},      // FXC RM8/I: Ae +4.2 %
        TBoundedCore{"RM 14", 70.0, 0, 0.055},       // FXC RM14/I: le −4.9 %
        TBoundedCore{"P 18/11", 25.8, 43.3, 0.04}),  // TDK P 18 x 11, FXC P18/11: Ae +3.4 %
    [](const ::testing::TestParamInfo<TBoundedCore>& info) {
        std::string name = info.param.Name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(StandardShapes, MeansOfTheDrawingsLimits)
{
    // E 20/10/6 (IEC 62317-8): D 7.0 to 7.4 mm, B 9.8 to 10.2 mm; the table holds metres, the means come in mm.
    const TShapeDimensions& e20 = TStandardShapes::Get("E 20/10/6");
    EXPECT_NEAR(e20.At("D"), 7.2, 1e-9);
    EXPECT_NEAR(e20.At("B"), 10.0, 1e-9);
    EXPECT_EQ(e20.Family, "e");
    // A letter given by one limit only takes that limit: RM 8's slot G (minimum 9.5 mm).
    EXPECT_NEAR(TStandardShapes::Get("RM 8").At("G"), 9.5, 1e-9);
    EXPECT_FALSE(e20.Has("G"));
    EXPECT_THROW(e20.At("G"), std::out_of_range);
    EXPECT_EQ(TStandardShapes::Find("E 99/99/99"), nullptr);
    EXPECT_THROW(TStandardShapes::Get("E 99/99/99"), std::out_of_range);
}

// The faults found in the hand-typed dimensions, against the drawings' means read by hand from the table: the
// EQ cores were built with half their height (B is the height of one half: EQ 30/8/20 B 7.85 to 8.15 mm, D 5.1
// to 5.5 mm), E 20/10/6 had D = 6.4 mm, and "ER 28/17/11" carried ER 28/14/11 (B 14.0, D 9.6 mm).
TEST(StandardShapes, CataloguedShapesCarryTheirDrawingsDimensions)
{
    const TCoreShape& eq30 = Shape("EQ 30/8/20");
    EXPECT_NEAR(eq30.B, 8.0, 1e-9);
    EXPECT_NEAR(eq30.D, 5.3, 1e-9);
    EXPECT_NEAR(eq30.G, 19.45, 1e-9);
    EXPECT_NEAR(Shape("EQ 20/6.3/14").B, 6.3, 1e-9);
    EXPECT_NEAR(Shape("E 20/10/6").D, 7.2, 1e-9);
    const TCoreShape& er28 = Shape("ER 28/17/11");
    EXPECT_NEAR(er28.B, 16.9, 1e-9);
    EXPECT_NEAR(er28.D, 12.5, 1e-9);
    // RM variants follow their own drawings: RM 8/ILP window height 2·3.05 mm, RM 8 hole 4.5 mm.
    const TCoreShape& rm8lp = Shape("RM 8", true);
    EXPECT_NEAR(rm8lp.WindowHeight, 6.1, 1e-9);
    EXPECT_NEAR(rm8lp.Height, 11.5, 1e-9);
}

// One IEC 60205 computation (design/CoreGeometry): the MAS import of a shape's dimensions gives the catalogue's
// parameters of the same shape, for every E pair and ring core of the development catalogue.
TEST(Iec60205, MasImportComputesAsTheCatalogue)
{
    int compared = 0;
    for (const TCoreShape& s : TCoreCatalogue::DevelopmentCores()) {
        std::optional<TIecEffective> imported;
        if (s.Family == TCoreFamily::cfE && s.Radius == 0)
            imported = IecEffectiveECore(s.A, s.B, s.C, s.D, s.E, s.F);
        else if (s.Family == TCoreFamily::cfRing)
            imported = IecEffectiveRing(s.OuterDiameter, s.InnerDiameter, s.RingHeight);
        else
            continue;
        SCOPED_TRACE(s.Name);
        ASSERT_TRUE(imported);
        const TEffectiveParameters p = TCoreCalculator::Effective(s);
        EXPECT_DOUBLE_EQ(imported->le, p.Le);
        EXPECT_DOUBLE_EQ(imported->ae, p.Ae);
        EXPECT_DOUBLE_EQ(imported->ve, p.Ve);
        EXPECT_DOUBLE_EQ(imported->amin, p.Amin);
        EXPECT_DOUBLE_EQ(imported->c1, p.C1);
        ++compared;
    }
    EXPECT_GE(compared, 15);
}

TEST(RingCore, ClosedFormByHand)
{
    // 25/15/10: ln(25/15) = 0.510826; le = π·25·15·0.510826/10 = 60.18 mm; Ae = 10·375·0.260943/20 = 48.93 mm².
    const TEffectiveParameters p = TCoreCalculator::Effective(Shape("R 25/15/10"));
    EXPECT_NEAR(p.Le, 60.181, 0.01);
    EXPECT_NEAR(p.Ae, 48.927, 0.01);
    EXPECT_NEAR(p.Ve, 2944.6, 0.5);
}

TEST(ECore, SetIsTwiceTheHalfAndPlateShortensThePath)
{
    // An E pair of halves against the same E closed by a plate as thick as its back: the plate side has no
    // legs, so the path loses exactly the two leg lengths 2·D; the sections are the same.
    TCoreShape pair = Shape("E 22/6/16");
    TCoreShape plate = pair;
    plate.Family = TCoreFamily::cfEPlate;
    plate.Plate = pair.B - pair.D;
    const TEffectiveParameters a = TCoreCalculator::Effective(pair), b = TCoreCalculator::Effective(plate);
    const double legs = pair.D / pair.C / pair.F + pair.D / (pair.C * (pair.A - pair.E)); // l/A of one half's legs
    EXPECT_NEAR(a.C1 - b.C1, legs, 1e-9);
}

struct TPublishedWindow {
    const char* Name;
    double An, Ln;
};

class PublishedCoilFormers : public ::testing::TestWithParam<TPublishedWindow>
{
};

TEST_P(PublishedCoilFormers, WindingWindowWithinFivePercent)
{
    const TPublishedWindow& c = GetParam();
    const TWindingWindow w = TCoreCalculator::Window(Shape(c.Name));
    EXPECT_NEAR(Deviation(w.An, c.An), 0, 0.05) << "An " << w.An << " mm²";
    EXPECT_NEAR(Deviation(w.Ln, c.Ln), 0, 0.05) << "lN " << w.Ln << " mm";
}

INSTANTIATE_TEST_SUITE_P(Published, PublishedCoilFormers,
                         ::testing::Values(TPublishedWindow{"ETD 29", 91, 52.8}, TPublishedWindow{"ETD 34", 121, 60.9},
                                           TPublishedWindow{"ETD 44", 211, 78.1}, TPublishedWindow{"RM 8", 36.5, 41.9}),
                         [](const ::testing::TestParamInfo<TPublishedWindow>& info) {
                             std::string name = info.param.Name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(CoilFormer, RoundWindowFormula)
{
    // An = h2·(d1 − d2)/2, lN = π(d1 + d2)/2 with d2 = post + 2·wall, d1 = window − 2·clearance,
    // h2 = window height − 2·flange; ETD 29 (IEC 61185 means: post 9.5, window 22.7, window height 2·11.0,
    // width 29.8): d2 = 12.1, d1 = 21.508, h2 = 19.1.
    const TCoreShape& s = Shape("ETD 29");
    const TWindingWindow w = TCoreCalculator::Window(s);
    const double d2 = 9.5 + 2 * 1.3, d1 = 22.7 - 2 * 0.596, h2 = 22.0 - 2 * 1.45;
    EXPECT_NEAR(w.An, h2 * (d1 - d2) / 2, 1e-9);
    EXPECT_NEAR(w.Ln, std::numbers::pi * (d1 + d2) / 2, 1e-9);
    EXPECT_NEAR(w.Height, (d1 - d2) / 2, 1e-9);
}

// The coil former's winding width along the centre leg (COR_HWICKEL), by hand from the drawings' figures, and
// the winding cross-section it spans with the build: An = width × build.
struct TWindingWidth {
    const char* Name;
    double Width; // mm
};

class CoilFormerWidth : public ::testing::TestWithParam<TWindingWidth>
{
};

TEST_P(CoilFormerWidth, AxialWidthNotTheBuild)
{
    const TWindingWidth& c = GetParam();
    const TWindingWindow w = TCoreCalculator::Window(Shape(c.Name));
    EXPECT_NEAR(w.Width, c.Width, 1e-9);
    EXPECT_NEAR(w.An, w.Width * w.Height, 1e-9 * w.An);
    EXPECT_GT(w.Width, w.Height) << "a coil former is wider along the leg than its winding is deep";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CoilFormerWidth,
    ::testing::Values(
        // E 42/21/15: window height 2·15.15 = 30.3 mm (IEC 62317-8 mean) less two flanges of 1.0 mm.
        TWindingWidth{"E 42/21/15", 30.3 - 2 * 1.0},
        // ETD 29: window height 2·11.0 = 22.0 mm (IEC 61185 mean) less two flanges of 1.45 mm (the published
        // former: about 19 mm).
        TWindingWidth{"ETD 29", 22.0 - 2 * 1.45},
        // R 25/15/10: the winding's mean circumference, radius 3/8 of the 15 mm hole: 0.75·π·15 = 35.34 mm.
        TWindingWidth{"R 25/15/10", 0.75 * std::numbers::pi * 15}),
    [](const ::testing::TestParamInfo<TWindingWidth>& info) {
        std::string name = info.param.Name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

struct TPublishedGap {
    const char* Name;
    double K1, K2;
};

class PublishedGapFactors : public ::testing::TestWithParam<TPublishedGap>
{
};

// The fringing model (McLyman's factor round the centre leg) meets the E core's fit closely; round posts in
// the nearly closed RM shell fringe more than the model gives, so K1 comes out about 10 % low there.
TEST_P(PublishedGapFactors, FitOfTheFringingModel)
{
    const TPublishedGap& c = GetParam();
    const TCoreShape& s = Shape(c.Name);
    const TGapFactors k = TCoreCalculator::GapFactors(s, TCoreCalculator::Effective(s));
    EXPECT_NEAR(Deviation(k.K1, c.K1), 0, 0.15) << "K1 " << k.K1;
    EXPECT_NEAR(k.K2, c.K2, 0.05);
    // Between the valid gaps AL falls more slowly than 1/s because of the fringe flux.
    EXPECT_GT(k.K2, -1.0);
}

INSTANTIATE_TEST_SUITE_P(Published, PublishedGapFactors,
                         ::testing::Values(TPublishedGap{"E 42/21/15", 281, -0.767}, TPublishedGap{"RM 8", 108, -0.817},
                                           TPublishedGap{"RM 12", 230, -0.828}),
                         [](const ::testing::TestParamInfo<TPublishedGap>& info) {
                             std::string name = info.param.Name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(GapFactors, McLymanFringingFactorByHand)
{
    // E 42/21/15 at s = 1 mm: centre leg 11.95 × 14.95 mm (IEC 62317-8 means) = 178.65 mm², window height
    // G = 2·15.15 = 30.3 mm; F = 1 + 1/√178.65·ln(60.6) = 1.30707 (McLyman, Transformer and Inductor Design
    // Handbook, 3rd ed., ch. 8). AL = µ0·Ae/(s·(1 − 1/µ)/F + le/µ) with µ = 2300, in nH 1.2566·Ae/(mm).
    const TCoreShape& s = Shape("E 42/21/15");
    const TEffectiveParameters p = TCoreCalculator::Effective(s);
    const double f = 1 + 1 / std::sqrt(11.95 * 14.95) * std::log(2 * 30.3 / 1.0);
    EXPECT_NEAR(f, 1.30707, 1e-5);
    EXPECT_NEAR(TCoreCalculator::FringeFactor(s, 1.0), f, 1e-9);
    const double al = 4e-7 * std::numbers::pi * 1e6 * p.Ae / ((1 - 1 / 2300.0) / f + p.Le / 2300);
    EXPECT_NEAR(TCoreCalculator::GappedAl(s, p, 1.0), al, 1e-9 * al);
    // The published fit of this core (catalogue notes: 281 nH at 1 mm) lies within 5 % of the model.
    EXPECT_NEAR(al, 281, 0.05 * 281);
    // Fringing vanishes as the gap closes: F → 1, AL → the ungapped µ0·µ·Ae/le.
    EXPECT_NEAR(TCoreCalculator::FringeFactor(s, 1e-6), 1, 1e-4);
    EXPECT_NEAR(TCoreCalculator::GappedAl(s, p, 1e-9), 4e-7 * std::numbers::pi * 1e6 * 2300 * p.Ae / p.Le, 1e-3 * al * 10);
}

// Every shape's K-factors against the model they are fitted to and against the ideal gap: fringing only adds
// permeance, so K1·s^K2 is at least the AL without fringe flux (Ae, le, s·(1 − 1/µi) + le/µi) of both K-factor
// grades (QA1 µi 2300, QA2 2200) at every valid gap (0.1 to 3.5 mm), and within 2 % of the model over the
// gaps of the fit. Found before: PQ 32/20 at 0.1 mm gave 0.84 of the ideal AL; RM 8, ETD 29, E 64/10/50 at
// 0.1 to 0.25 mm fell below it too.
TEST(GapFactors, FitFollowsTheModelAndNeverUndercutsTheIdealGap)
{
    int shapes = 0;
    for (const TCoreShape& s : TCoreCatalogue::DevelopmentCores()) {
        if (!TCoreCalculator::HasGapFactors(s))
            continue;
        ++shapes;
        const TEffectiveParameters p = TCoreCalculator::Effective(s);
        const TGapFactors k = TCoreCalculator::GapFactors(s, p);
        const std::string what = s.Name + (s.LowProfile ? " (low profile)" : "") + (s.Hole ? " (hole)" : "");
        for (int i = 0; i <= 100; ++i) {
            const double gap = 0.1 * std::pow(35.0, i / 100.0);
            const double fit = k.K1 * std::pow(gap, k.K2);
            for (const double mu : {2300.0, 2200.0}) {
                const double ideal = 4e-7 * std::numbers::pi * 1e6 * p.Ae / (gap * (1 - 1 / mu) + p.Le / mu);
                EXPECT_GE(fit, ideal) << what << " at " << gap << " mm, µi " << mu;
            }
            if (gap >= k.FittedFrom && gap <= k.FittedTo) {
                const double model = TCoreCalculator::GappedAl(s, p, gap);
                EXPECT_NEAR(fit / model, 1, 0.02) << what << " at " << gap << " mm";
            }
        }
        // The fit covers a useful range: at least a decade of gaps, from at most 0.3 mm.
        EXPECT_GE(k.FittedTo / k.FittedFrom, 10) << what;
        EXPECT_LE(k.FittedFrom, 0.3) << what;
        EXPECT_LE(k.FittedTo, std::min(3.5, TCoreCalculator::LargestFittedGap(s)) + 1e-9) << what;
    }
    EXPECT_GT(shapes, 80);
}

TEST(ThermalResistance, PublishedECoreFigures)
{
    // Published Rth of E cores against 65 K/W/√(Ve/cm³) with our computed Ve. The relation is a fit: the
    // figures scatter about it by up to ±40 % (E 30/15/7 is the outlier), the fit has no bias.
    struct TRth {
        const char* Name;
        double Rth;
    };
    const TRth published[] = {{"E 20/10/6", 46},  {"E 25/13/7", 40},  {"E 30/15/7", 23},  {"E 32/16/9", 22},
                              {"E 42/21/15", 19}, {"E 42/21/20", 15}, {"E 55/28/21", 11}, {"E 65/32/27", 6.5}};
    double sumLog = 0;
    for (const TRth& r : published) {
        const double rth = TCoreCalculator::ThermalResistance(TCoreCalculator::Effective(Shape(r.Name)).Ve);
        EXPECT_NEAR(std::log(rth / r.Rth), 0, std::log(1.45)) << r.Name << ": " << rth << " K/W";
        sumLog += std::log(rth / r.Rth);
    }
    EXPECT_NEAR(sumLog / std::size(published), 0, std::log(1.10));
    EXPECT_NEAR(TCoreCalculator::ThermalResistance(1000), 65, 1e-12);
    EXPECT_NEAR(TCoreCalculator::ThermalResistance(17300), 65 / std::sqrt(17.3), 1e-12);
}

TEST(DistortionFactor, ScalesWithSizeToTheMinusFourPointFive)
{
    // le·ln^1.5/(Ae²·An^1.5) is a length^-4.5: a core scaled by 2 in every dimension has 2^-4.5 of it.
    TCoreShape big = Shape("RM 8");
    for (double* d : {&big.Across, &big.Side, &big.Slot, &big.WindowDiameter, &big.PostDiameter, &big.Height,
                      &big.WindowHeight, &big.Wall, &big.Clearance, &big.Flange})
        *d *= 2;
    const TCoreShape& small = Shape("RM 8");
    const double a = TCoreCalculator::DistortionFactor(TCoreCalculator::Effective(small), TCoreCalculator::Window(small));
    const double b = TCoreCalculator::DistortionFactor(TCoreCalculator::Effective(big), TCoreCalculator::Window(big));
    EXPECT_NEAR(b / a, std::pow(2.0, -4.5), 1e-9);
}

TEST(DistortionFactor, SmallSignalTransformerAttenuation)
{
    // The third-harmonic attenuation of the harmonic-distortion calculation (design from N1:N2, L1, R1, R2,
    // fCu, then k3) for line transformers on RM 8 in a signal grade (ηB = 0.4e-6/mT) must land in the range
    // real transformers show, -60 to -100 dB. The formula is the program's, written out here.
    const TCoreShape& s = Shape("RM 8");
    const TEffectiveParameters p = TCoreCalculator::Effective(s);
    const TWindingWindow w = TCoreCalculator::Window(s);
    const double cdf = TCoreCalculator::DistortionFactor(p, w);
    const double mu0 = 4e-7 * std::numbers::pi, rho = 17.2, pi = std::numbers::pi;
    struct TCase {
        double F, U, L1, R, Rs;
    };
    for (const TCase& c : {TCase{1, 1, 50, 10, 600}, TCase{1, 1, 10, 5, 600}, TCase{0.3, 1, 100, 20, 600},
                           TCase{10, 1, 5, 2, 600}}) {
        const double n = 1, fcu = 0.5;
        const double n1 = std::sqrt(fcu * w.An * 1e6 / (w.Ln * rho) / (n * n / c.R + 1 / c.R));
        const double m = 0.6 / (mu0 * 1e7) * 0.4 * c.U / (2 * pi * c.F) * c.L1;
        const double wf = std::pow(rho / fcu * (1 / c.R + n * n / c.R), 1.5);
        const double q = m * wf * cdf * 0.01;
        const double v = std::hypot(6 * pi * c.F * c.L1 * (1 / c.Rs + n * n / c.Rs), 1.0);
        const double k3 = 20 * std::log10(q / v);
        EXPECT_GT(n1, 50);
        EXPECT_LT(k3, -60) << "f " << c.F << " kHz, L1 " << c.L1 << " mH";
        EXPECT_GT(k3, -100) << "f " << c.F << " kHz, L1 " << c.L1 << " mH";
    }
}
} // namespace
