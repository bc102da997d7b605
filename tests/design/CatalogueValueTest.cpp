// A catalogue value that may be missing: a stored 0 or a negative fringe factor is a value, only NULL (or a
// NaN, which SQLite stores as NULL) is missing; it reads, compares and converts as std::optional<double> does.
#include "design/CatalogueRecords.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
struct TValueCase {
    const char* what;
    TCatalogueValue value;
    bool present;
    double number; // Value(): the value, or 0 when it is missing
};

class CatalogueValue : public ::testing::TestWithParam<TValueCase> {};

TEST_P(CatalogueValue, ReadsAsAnOptionalNumber)
{
    const TValueCase& c = GetParam();
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value.has_value(), c.present);
    EXPECT_EQ(bool(c.value), c.present);
    EXPECT_EQ(Value(c.value), c.number);
    EXPECT_EQ(c.value.value_or(-1.5), c.present ? c.number : -1.5);
    const std::optional<double> asOptional = c.value;
    EXPECT_EQ(asOptional.has_value(), c.present);
    if (c.present) {
        EXPECT_EQ(*c.value, c.number);
        EXPECT_EQ(c.value.value(), c.number);
        EXPECT_EQ(*asOptional, c.number);
    } else {
        EXPECT_THROW((void)c.value.value(), std::bad_optional_access);
        EXPECT_TRUE(c.value == std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueValue,
    ::testing::Values(TValueCase{"default", TCatalogueValue(), false, 0.0},
                      TValueCase{"nullopt", TCatalogueValue(std::nullopt), false, 0.0},
                      TValueCase{"empty optional", TCatalogueValue(std::optional<double>()), false, 0.0},
                      TValueCase{"NaN", TCatalogueValue(std::numeric_limits<double>::quiet_NaN()), false, 0.0},
                      TValueCase{"zero", TCatalogueValue(0.0), true, 0.0},
                      TValueCase{"negative zero", TCatalogueValue(-0.0), true, 0.0},
                      TValueCase{"fringe factor K2", TCatalogueValue(-0.706), true, -0.706},
                      TValueCase{"optional holding Ae", TCatalogueValue(std::optional<double>(13.6)), true, 13.6},
                      TValueCase{"infinity", TCatalogueValue(std::numeric_limits<double>::infinity()), true,
                                 std::numeric_limits<double>::infinity()}));

TEST(CatalogueValueUse, AssignResetAndCompare)
{
    TCatalogueValue v;
    v = 400.0;
    EXPECT_EQ(v, TCatalogueValue(400.0));
    EXPECT_FALSE(v == TCatalogueValue());
    EXPECT_FALSE(TCatalogueValue(0.0) == TCatalogueValue()); // 0 stored is not a missing value
    EXPECT_EQ(TCatalogueValue(), TCatalogueValue(std::nullopt)); // two missing values are equal, unlike two NaNs
    v.reset();
    EXPECT_FALSE(v.has_value());
    v = std::nullopt;
    EXPECT_FALSE(v.has_value());
}

TEST(CatalogueValueUse, HalvesTheCoreRow)
{
    // Fourteen values per core (the twelve numbers and the K-factors' fitted gaps): a large catalogue's core
    // list keeps eight bytes per value, not sixteen.
    static_assert(sizeof(TCatalogueValue) == sizeof(double));
    EXPECT_LE(sizeof(TCoreData), 8 + sizeof(QString) + 14 * sizeof(double) + 16);
}
} // namespace
