// AL value design against hand calculations (µ0 = 4π·10⁻⁷ H/m).
//
// Ideal gap, core Ae = 64 mm², le = 80 mm, µi = 2500:
//   µe(AL) = AL·le/(µ0·Ae) = AL[nH]·10⁻⁹ · 0.08 m / (4π·10⁻⁷ · 64·10⁻⁶ m²) = 0.994718·AL[nH]
//   s(AL)  = le·(µi − µe)/((µi − 1)·µe)
//   µe(s)  = 1/((1 − s/le)/µi + s/le),  AL(s) = µ0·µe(s)·Ae/le
// Fringe flux, core Ae = 52 mm², le = 57 mm, K1 = 150, K2 = −0.8: AL = K1·s^K2, s = (AL/K1)^(1/K2),
//   µe(AL) = AL·le/(µ0·Ae) = 0.872292·AL[nH].
#include "design/AlValueDesign.h"
#include "design/InputRange.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

const char* StatusName(TAlValueStatus status)
{
    switch (status) {
    case TAlValueStatus::Done:
        return "Done";
    case TAlValueStatus::NoInput:
        return "NoInput";
    case TAlValueStatus::InvalidCore:
        return "InvalidCore";
    case TAlValueStatus::NoKFactors:
        return "NoKFactors";
    case TAlValueStatus::NotKFactorMaterial:
        return "NotKFactorMaterial";
    case TAlValueStatus::GapOutOfRange:
        return "GapOutOfRange";
    case TAlValueStatus::ZeroOutput:
        return "ZeroOutput";
    }
    return "?";
}

// Expected result: status, output as shown and its decimals, µe (relative tolerance 1e-6; ignored unless Done).
struct TExpected {
    TAlValueStatus status;
    double output;
    int decimals;
    double mue;
};

void ExpectResult(const TAlValueResult& r, const TExpected& e)
{
    ASSERT_EQ(StatusName(r.status), std::string(StatusName(e.status)));
    if (e.status == TAlValueStatus::NoInput || e.status == TAlValueStatus::NoKFactors ||
        e.status == TAlValueStatus::NotKFactorMaterial || e.status == TAlValueStatus::GapOutOfRange ||
        (e.status == TAlValueStatus::InvalidCore && e.decimals < 0))
        return;
    EXPECT_EQ(r.outputDecimals, e.decimals);
    EXPECT_DOUBLE_EQ(r.output, e.output);
    if (e.status == TAlValueStatus::Done) {
        EXPECT_NEAR(r.mue, e.mue, std::fabs(e.mue) * 1e-6);
    }
}

struct TAirGapCase {
    const char* name;
    int item;
    double value, ae, le;
    TExpected expected;
};

const TAirGapCase AirGapCases[] = {
    // µe(160 nH) = 159.155, s = 80·2340.845/(2499·159.155) = 0.470843 → 0.47; µe(0.47 mm) = 159.4223
    {"Al160", agAl, 160, 64, 80, {TAlValueStatus::Done, 0.47, 2, 159.4222538}},
    // µe(1500 nH) = 1492.078, s = 0.0216252 → 0.02; µe from the shown 0.02 mm = 1/(0.99975/2500 + 0.00025)
    // = 1538.698 (from the unrounded gap it would be 1492)
    {"Al1500GapRoundedFirst", agAl, 1500, 64, 80, {TAlValueStatus::Done, 0.02, 2, 1538.698261}},
    // s = 1 mm: µe = 1/(0.9875/2500 + 0.0125) = 77.54944, AL = 4π·10⁻⁷·77.549·64·10⁻⁶/0.08 = 77.961 nH → 78.0
    {"Gap1", agAirGap, 1.0, 64, 80, {TAlValueStatus::Done, 78.0, 1, 77.54943777}},
    // s = 0.3 mm: µe = 1/(0.99625/2500 + 0.00375) = 241.0510, AL = 242.331 → 242.3
    {"Gap03", agAirGap, 0.3, 64, 80, {TAlValueStatus::Done, 242.3, 1, 241.0509823}},
    // no gap: µe = µi, AL = µ0·2500·64·10⁻⁶/0.08 = 2513.274 nH → 2513.3
    {"GapZeroUngapped", agAirGap, 0.0, 64, 80, {TAlValueStatus::Done, 2513.3, 1, 2500}},
    {"NoAe", agAl, 160, 0, 80, {TAlValueStatus::InvalidCore, 0, -1, 0}},
    {"NoLe", agAirGap, 1.0, 64, 0, {TAlValueStatus::InvalidCore, 0, -1, 0}},
    {"UnknownItem", -1, 160, 64, 80, {TAlValueStatus::NoInput, 0, -1, 0}},
};

class TAlAirGapTest : public ::testing::TestWithParam<TAirGapCase>
{
};

TEST_P(TAlAirGapTest, MatchesHandCalculation)
{
    const TAirGapCase& c = GetParam();
    TAlAirGapInput in;
    in.item = c.item;
    in.value = c.value;
    in.ae = c.ae;
    in.le = c.le;
    in.mui = 2500;
    ExpectResult(AlAirGapDesign(in), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TAlAirGapTest, ::testing::ValuesIn(AirGapCases),
                         [](const ::testing::TestParamInfo<TAirGapCase>& info) { return std::string(info.param.name); });

struct TInductanceCase {
    const char* name;
    int item;
    double value, n, ae, le;
    TExpected expected;
};

const TInductanceCase InductanceCases[] = {
    // L = 400 nH · 25² = 250 000 nH = 0.25 mH; µe = 0.994718·400 = 397.8874
    {"Al400N25", aiAl, 400, 25, 64, 80, {TAlValueStatus::Done, 0.25, 3, 397.8873577}},
    // L = 2.2 nH·3² = 19.8 nH = 0.0000198 mH → 0.000 as shown; µe still from the typed AL: 2.188380
    {"SmallInductance", aiAl, 2.2, 3, 64, 80, {TAlValueStatus::Done, 0.0, 3, 2.188380467}},
    // AL = 1 mH / 30² = 1.1111 µH = 1111.11 nH → 1111.1; µe from the shown AL: 0.994718·1111.1 = 1105.232
    {"L1N30", aiInductance, 1.0, 30, 64, 80, {TAlValueStatus::Done, 1111.1, 1, 1105.231608}},
    // AL = 0.0123456 mH / 49 = 251.951 nH → 252.0; µe = 0.994718·252.0 = 250.6690
    {"L00123N7", aiInductance, 0.0123456, 7, 64, 80, {TAlValueStatus::Done, 252.0, 1, 250.6690354}},
    // no positive number of turns: skipped before the core is looked at
    {"NoTurns", aiAl, 400, 0, 0, 0, {TAlValueStatus::NoInput, 0, -1, 0}},
    {"NegativeTurns", aiInductance, 1.0, -3, 64, 80, {TAlValueStatus::NoInput, 0, -1, 0}},
    {"NanTurns", aiAl, 400, Nan, 64, 80, {TAlValueStatus::NoInput, 0, -1, 0}},
    {"NoLe", aiAl, 400, 10, 64, 0, {TAlValueStatus::InvalidCore, 0, -1, 0}},
    {"NoAe", aiInductance, 1.0, 10, 0, 80, {TAlValueStatus::InvalidCore, 0, -1, 0}},
};

class TAlInductanceTest : public ::testing::TestWithParam<TInductanceCase>
{
};

TEST_P(TAlInductanceTest, MatchesHandCalculation)
{
    const TInductanceCase& c = GetParam();
    TAlInductanceInput in;
    in.item = c.item;
    in.value = c.value;
    in.n = c.n;
    in.ae = c.ae;
    in.le = c.le;
    ExpectResult(AlInductanceDesign(in), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TAlInductanceTest, ::testing::ValuesIn(InductanceCases),
                         [](const ::testing::TestParamInfo<TInductanceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(AlFromInductanceTest, InvertsLEqualsAlTimesTurnsSquared)
{
    struct TCase {
        double l, n, al;
    };
    // AL [nH] = L [mH]·10⁶ / N²
    const TCase cases[] = {
        {2.5, 50, 1000},      // 2.5 mH / 2500 = 1 µH
        {0.1, 20, 250},       // 0.1 mH / 400 = 250 nH
        {0.0025, 1, 2500},    // a single turn: AL = L
        {4.0, 200, 100},      // 4 mH / 40 000 = 100 nH
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(AlFromInductance(c.l, c.n), c.al, c.al * 1e-12) << c.l << " mH, " << c.n << " turns";
    EXPECT_TRUE(std::isinf(AlFromInductance(1.0, 0.0))); // no turns: no finite AL
}

struct TFringeCase {
    const char* name;
    int item;
    double value, k1, k2;
    const char* material;
    double le;
    TExpected expected;
};

const TFringeCase FringeCases[] = {
    // s = (200/150)^(−1.25) = e^(−1.25·0.287682) = 0.697954 → 0.70; µe from the typed AL: 0.872292·200 = 174.4583
    {"Al200", agAl, 200, 150, -0.8, "QA2", 57, {TAlValueStatus::Done, 0.70, 2, 174.458303}},
    // a gap from AL is not checked against the measured range: (5000/150)^(−1.25) = 0.012485 → 0.01;
    // µe = 0.872292·5000 = 4361.458
    {"Al5000GapNotChecked", agAl, 5000, 150, -0.8, "QA1", 57, {TAlValueStatus::Done, 0.01, 2, 4361.457575}},
    // (10⁶/150)^(−1.25) = 1.66·10⁻⁵ mm shows as 0.00: nothing to derive µe from
    {"Al1e6ZeroGap", agAl, 1e6, 150, -0.8, "QA1", 57, {TAlValueStatus::ZeroOutput, 0.0, 2, 0}},
    // AL = 150·1^−0.8 = 150.0; µe = 0.872292·150 = 130.8437
    {"Gap1", agAirGap, 1.0, 150, -0.8, "QA1", 57, {TAlValueStatus::Done, 150.0, 1, 130.8437273}},
    // bounds included: AL = 150·0.1^−0.8 = 150·6.309573 = 946.436 → 946.4, µe = 0.872292·946.4 = 825.5367
    {"Gap01", agAirGap, 0.1, 150, -0.8, "QA1", 57, {TAlValueStatus::Done, 946.4, 1, 825.5366898}},
    // AL = 150·3.5^−0.8 = 150·0.367067 = 55.060 → 55.1, µe = 0.872292·55.1 = 48.06326
    {"Gap35", agAirGap, 3.5, 150, -0.8, "QA2", 57, {TAlValueStatus::Done, 55.1, 1, 48.06326248}},
    {"Gap00999", agAirGap, 0.0999, 150, -0.8, "QA1", 57, {TAlValueStatus::GapOutOfRange, 0, -1, 0}},
    {"Gap35001", agAirGap, 3.5001, 150, -0.8, "QA1", 57, {TAlValueStatus::GapOutOfRange, 0, -1, 0}},
    {"NoK1", agAl, 200, 0, -0.8, "QA1", 57, {TAlValueStatus::NoKFactors, 0, -1, 0}},
    {"NoK2", agAl, 200, 150, 0, "QA1", 57, {TAlValueStatus::NoKFactors, 0, -1, 0}},
    // the core is checked before the material
    {"NoKFactorsOtherMaterial", agAl, 200, 0, 0, "QB9", 57, {TAlValueStatus::NoKFactors, 0, -1, 0}},
    {"LowerCaseMaterial", agAl, 200, 150, -0.8, "qa1", 57, {TAlValueStatus::NotKFactorMaterial, 0, -1, 0}},
    {"OtherMaterial", agAirGap, 1.0, 150, -0.8, "QB9", 57, {TAlValueStatus::NotKFactorMaterial, 0, -1, 0}},
    // the material is checked before the gap's range
    {"OtherMaterialGapOutOfRange", agAirGap, 9, 150, -0.8, "QB9", 57,
     {TAlValueStatus::NotKFactorMaterial, 0, -1, 0}},
    // no positive input: nothing is checked at all
    {"ZeroInput", agAl, 0, 0, 0, "QB9", 57, {TAlValueStatus::NoInput, 0, -1, 0}},
    {"NegativeInput", agAirGap, -1, 150, -0.8, "QA1", 57, {TAlValueStatus::NoInput, 0, -1, 0}},
    {"UnknownItem", 2, 200, 150, -0.8, "QA1", 57, {TAlValueStatus::NoInput, 0, -1, 0}},
    // without le the gap is still given, µe is not
    {"NoLe", agAl, 200, 150, -0.8, "QA1", 0, {TAlValueStatus::InvalidCore, 0.70, 2, 0}},
};

class TAlFringeFluxTest : public ::testing::TestWithParam<TFringeCase>
{
};

TEST_P(TAlFringeFluxTest, MatchesHandCalculation)
{
    const TFringeCase& c = GetParam();
    TAlFringeFluxInput in;
    in.item = c.item;
    in.value = c.value;
    in.k1 = c.k1;
    in.k2 = c.k2;
    in.materialName = QString::fromLatin1(c.material);
    in.ae = 52;
    in.le = c.le;
    ExpectResult(AlFringeFluxDesign(in), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TAlFringeFluxTest, ::testing::ValuesIn(FringeCases),
                         [](const ::testing::TestParamInfo<TFringeCase>& info) { return std::string(info.param.name); });

// A core's own fitted range bounds the typed gap (E 20/10/6's K-factors hold to 1.55 mm only); the range is the
// catalogue's pair where it is one, the general 0.1 to 3.5 mm otherwise.
TEST(KFactorGapRange, TheCoresFittedRangeBoundsTheTypedGap)
{
    TAlFringeFluxInput in;
    in.item = agAirGap;
    in.k1 = 150;
    in.k2 = -0.8;
    in.materialName = QStringLiteral("QA1");
    in.ae = 52;
    in.le = 57;
    in.gaps = {0.1, 1.55};
    in.value = 1.55; // AL = 150·1.55^−0.8 = 150·0.704260 = 105.639 → 105.6
    TAlValueResult r = AlFringeFluxDesign(in);
    EXPECT_EQ(r.status, TAlValueStatus::Done);
    EXPECT_DOUBLE_EQ(r.output, 105.6);
    in.value = 1.56; // within the general 3.5 mm, beyond this core's fit
    EXPECT_EQ(AlFringeFluxDesign(in).status, TAlValueStatus::GapOutOfRange);
    in.gaps = {};
    EXPECT_EQ(AlFringeFluxDesign(in).status, TAlValueStatus::Done);
    EXPECT_EQ(KFactorGapRefusal(QStringLiteral("E 20/10/6"), QStringLiteral("QA1"), 0.1, 1.55),
              QStringLiteral("The air gap s must lie between 0.1 and 1.55 mm for the K-factors of E 20/10/6 in QA1."));

    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        TCatalogueValue lo, hi;
        double expectLo, expectHi;
    } cases[] = {
        {"stored", 0.1, 2.67, 0.1, 2.67},
        {"narrower start", 0.25, 1.2, 0.25, 1.2},
        {"missing (older catalogue)", std::nullopt, std::nullopt, 0.1, 3.5},
        {"half missing", 0.1, std::nullopt, 0.1, 3.5},
        {"inverted", 2.0, 1.0, 0.1, 3.5},
        {"empty", 1.0, 1.0, 0.1, 3.5},
        {"zero start", 0.0, 2.0, 0.1, 3.5},
        {"negative", -1.0, 2.0, 0.1, 3.5},
        {"infinite end", 0.1, inf, 0.1, 3.5},
        {"beyond any core (damaged row)", 0.1, 1e300, 0.1, 3.5},
        {"not a number", nan, 2.0, 0.1, 3.5},
    };
    for (const auto& c : cases) {
        TCoreData core;
        core.kGapMin = c.lo;
        core.kGapMax = c.hi;
        const TKFactorGapRange range = KFactorGapRangeOf(&core);
        EXPECT_DOUBLE_EQ(range.lo, c.expectLo) << c.name;
        EXPECT_DOUBLE_EQ(range.hi, c.expectHi) << c.name;
    }
    EXPECT_DOUBLE_EQ(KFactorGapRangeOf(nullptr).hi, 3.5); // no core chosen
}

TEST(KFactorsApplyTest, OnlyCoreAndMaterialRefusalsWarn)
{
    const struct {
        TAlValueStatus status;
        bool apply;
    } cases[] = {
        {TAlValueStatus::Done, true},          {TAlValueStatus::NoKFactors, false},
        {TAlValueStatus::NotKFactorMaterial, false}, {TAlValueStatus::GapOutOfRange, true},
        {TAlValueStatus::ZeroOutput, true},    {TAlValueStatus::InvalidCore, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KFactorsApply(c.status), c.apply) << StatusName(c.status);
}

} // namespace
