// The quantity parser of corvana-calc: numbers with SI prefixes and units, read into the pages' units.
#include "cli/Quantity.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
struct TQuantityCase {
    const char* name;
    const char* text;
    TQuantityKind kind;
    double expected; // in the page's unit
};

class QuantityParse : public ::testing::TestWithParam<TQuantityCase>
{};

TEST_P(QuantityParse, ReadsIntoThePageUnit)
{
    const TQuantityCase& c = GetParam();
    std::string error;
    const std::optional<double> value = ParseQuantity(c.text, c.kind, &error);
    ASSERT_TRUE(value.has_value()) << c.text << ": " << error;
    EXPECT_NEAR(*value, c.expected, std::fabs(c.expected) * 1e-12) << c.text;
}

using K = TQuantityKind;
INSTANTIATE_TEST_SUITE_P(
    Table, QuantityParse,
    ::testing::Values(
        TQuantityCase{"bare_inductance_is_mH", "2.2", K::Inductance, 2.2},
        TQuantityCase{"mH", "1mH", K::Inductance, 1},
        TQuantityCase{"mH_with_space", " 2.2 mH ", K::Inductance, 2.2},
        TQuantityCase{"H", "0.0022H", K::Inductance, 2.2},
        TQuantityCase{"uH", "470uH", K::Inductance, 0.47},
        TQuantityCase{"micro_sign_uH", "470\xC2\xB5H", K::Inductance, 0.47},
        TQuantityCase{"greek_mu_uH", "470\xCE\xBCH", K::Inductance, 0.47},
        TQuantityCase{"nH_as_AL", "250nH", K::AlValue, 250},
        TQuantityCase{"uH_as_AL", "2.5uH", K::AlValue, 2500},
        TQuantityCase{"bare_AL_is_nH", "160", K::AlValue, 160},
        TQuantityCase{"A", "2A", K::Current, 2},
        TQuantityCase{"mA", "150mA", K::Current, 0.15},
        TQuantityCase{"kHz", "100kHz", K::Frequency, 100},
        TQuantityCase{"MHz", "0.1MHz", K::Frequency, 100},
        TQuantityCase{"Hz", "50Hz", K::Frequency, 0.05},
        TQuantityCase{"exponent_Hz", "2.5e5Hz", K::Frequency, 250},
        TQuantityCase{"mT", "200mT", K::FluxDensity, 200},
        TQuantityCase{"T", "0.35T", K::FluxDensity, 350},
        TQuantityCase{"A_per_m", "25A/m", K::FieldStrength, 25},
        TQuantityCase{"kA_per_m", "1.5kA/m", K::FieldStrength, 1500},
        TQuantityCase{"C", "100C", K::Temperature, 100},
        TQuantityCase{"degree_C", "-40\xC2\xB0" "C", K::Temperature, -40},
        TQuantityCase{"degC", "25degC", K::Temperature, 25},
        TQuantityCase{"kelvin_absolute", "373.15K", K::Temperature, 100},
        TQuantityCase{"rise_K", "40K", K::TemperatureRise, 40},
        TQuantityCase{"rise_C", "40C", K::TemperatureRise, 40},
        TQuantityCase{"mm", "0.5mm", K::Length, 0.5},
        TQuantityCase{"um", "250um", K::Length, 0.25},
        TQuantityCase{"m", "0.001m", K::Length, 1},
        TQuantityCase{"Ohm", "2Ohm", K::Resistance, 2},
        TQuantityCase{"mOhm", "150mOhm", K::Resistance, 0.15},
        TQuantityCase{"omega", "1.5k\xCE\xA9", K::Resistance, 1500},
        TQuantityCase{"K_per_W", "20K/W", K::ThermalResistance, 20},
        TQuantityCase{"percent", "10%", K::Percent, 10},
        TQuantityCase{"kW_per_m3", "300kW/m3", K::LossDensity, 300},
        TQuantityCase{"MW_per_m_cubed", "0.25MW/m\xC2\xB3", K::LossDensity, 250},
        TQuantityCase{"W_per_m3", "50000W/m3", K::LossDensity, 50},
        TQuantityCase{"bare_loss_is_kW_per_m3", "150", K::LossDensity, 150},
        TQuantityCase{"plus_sign", "+3", K::Number, 3},
        TQuantityCase{"negative", "-0.25mm", K::Length, -0.25}),
    [](const ::testing::TestParamInfo<TQuantityCase>& info) { return std::string(info.param.name); });

TEST(QuantityParse, MilliPrefixKeepsTypedDigitsExact)
{
    // One multiplication or division by a power of ten: 1 mH is exactly 1, 2.2 mH exactly 2.2.
    EXPECT_EQ(*ParseQuantity("1mH", K::Inductance), 1.0);
    EXPECT_EQ(*ParseQuantity("2.2mH", K::Inductance), 2.2);
    EXPECT_EQ(*ParseQuantity("100kHz", K::Frequency), 100.0);
}

struct TRejectCase {
    const char* name;
    const char* text;
    TQuantityKind kind;
    const char* reasonPart;
};

class QuantityReject : public ::testing::TestWithParam<TRejectCase>
{};

TEST_P(QuantityReject, GivesNoValueAndAReason)
{
    const TRejectCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(ParseQuantity(c.text, c.kind, &error).has_value()) << c.text;
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuantityReject,
    ::testing::Values(TRejectCase{"empty", "", K::Inductance, "missing"},
                      TRejectCase{"blank", "   ", K::Current, "missing"},
                      TRejectCase{"no_number", "mH", K::Inductance, "not a number"},
                      TRejectCase{"wrong_unit", "1kg", K::Inductance, "not a unit"},
                      TRejectCase{"unit_of_other_quantity", "100mT", K::Frequency, "not a unit"},
                      TRejectCase{"prefix_on_temperature", "10mC", K::Temperature, "not a unit"},
                      TRejectCase{"unknown_prefix", "3xH", K::Inductance, "not a unit"},
                      TRejectCase{"loss_per_mass_for_loss_per_volume", "100mW/g", K::LossDensity, "not a unit"},
                      TRejectCase{"unit_on_plain_number", "3A", K::Number, "plain number"},
                      TRejectCase{"overflow", "1e400", K::Current, "not"},
                      TRejectCase{"scaled_overflow", "1e306GHz", K::Frequency, "out of range"},
                      TRejectCase{"nan", "nan", K::Current, "finite"},
                      TRejectCase{"two_numbers", "1 2", K::Current, "not a unit"}),
    [](const ::testing::TestParamInfo<TRejectCase>& info) { return std::string(info.param.name); });

TEST(QuantityParse, MegaHenryAsAlIsAValueNotAMistake)
{
    // "1MH" is a megahenry: 1e15 nH, read as typed (a case the table above must not count as a rejection).
    EXPECT_EQ(*ParseQuantity("1MH", K::AlValue), 1e15);
}

TEST(QuantityParse, PageUnitsNameTheUnitsOfTheFields)
{
    EXPECT_EQ(PageUnit(K::Inductance), "mH");
    EXPECT_EQ(PageUnit(K::AlValue), "nH");
    EXPECT_EQ(PageUnit(K::Frequency), "kHz");
    EXPECT_EQ(PageUnit(K::FluxDensity), "mT");
    EXPECT_EQ(PageUnit(K::LossDensity), "kW/m\xC2\xB3");
    EXPECT_EQ(PageUnit(K::Number), "");
}
} // namespace
