#include "report/NumberFormat.h"
#include "report/RegionalSettings.h"
#include "tests/support/WorkedExample.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace tallimo {
namespace {

using test::PoundsRegion;

struct FixedCase {
    double value;
    const char* expected;
};

TEST(FormatFixed, RoundsTheExactValueHalfUpToTwoDecimals) {
    const FixedCase cases[] = {
        {4, "4.00"},
        {0, "0.00"},
        {1234.5, "1234.50"},
        {0.004, "0.00"},
        {0.005, "0.01"}, // stored just above 0.005
        {0.125, "0.13"},
        {2.675, "2.67"}, // stored just below 2.675
        {9.999, "10.00"},
        {2.1875, "2.19"},
        {1.75, "1.75"},
        {0.994999, "0.99"},
        {0.995, "0.99"},  // 0.99499999999999999556: 18 digits still end in ...4999996
        {1.005, "1.00"},  // stored just below 1.005
        {1e-300, "0.00"}, // far below a hundredth
        {std::numeric_limits<double>::denorm_min(), "0.00"},
        {123456789012345.67, "123456789012345.67"},
        // 1011.00499999999999545: to 18 digits 1011.00500000000000, and only then to 1011.01.
        {1011.005, "1011.01"},
        {1234567890123456.7, "1234567890123456.75"}, // the nearest double
        {999999999999999872.0, "999999999999999872.00"},
        // 562949953421311.9375 holds 19 digits: the 18-digit rounding gives ...311.938, then .94.
        {562949953421311.9375, "562949953421311.94"},
        // A 5 in the 19th digit on the exact value rounds up to 18 digits: 1E18.
        {999999999999999999.5, "1E18"},
        {1e18, "1E18"},
        {1.5e20, "1.5E20"},
        {1e20, "1E20"},
        {123456789012345678901.0, "1.23456789012345684E20"}, // stored as ...683968
        {1.7976931348623157e308, "1.79769313486231571E308"},
    };
    const RegionalSettings region = PoundsRegion();
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatFixed(c.value, region), c.expected);
    }
}

TEST(FormatFixed, UsesTheDecimalSeparatorButNeverGroups) {
    RegionalSettings region = PoundsRegion();
    region.decimalSeparator = ",";
    region.thousandsSeparator = ".";
    EXPECT_EQ(FormatFixed(1234567.891, region), "1234567,89");
    EXPECT_EQ(FormatFixed(1.5e20, region), "1,5E20");
}

struct MoneyCase {
    const char* name;
    double value;
    int layout;
    int digits;
    const char* thousands;
    const char* expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.name;
}

const MoneyCase kMoneyCases[] = {
    {"layout 0", 1234.5, 0, 2, ",",
     "\xC2\xA3"
     "1,234.50"},
    {"layout 1", 1234.5, 1, 2, ",", "1,234.50\xC2\xA3"},
    {"layout 2", 1234.5, 2, 2, ",", "\xC2\xA3 1,234.50"},
    {"layout 3", 1234.5, 3, 2, ",", "1,234.50 \xC2\xA3"},
    {"layout above 3 is 3", 1234.5, 7, 2, ",", "1,234.50 \xC2\xA3"},
    {"no decimals, no separator", 1234.5, 0, 0, ",",
     "\xC2\xA3"
     "1,235"},
    {"three decimals", 2.1875, 0, 3, ",",
     "\xC2\xA3"
     "2.188"},
    {"decimals past 18 digits are zeros", 0.1, 0, 20, ",",
     "\xC2\xA3"
     "0.10000000000000000600"},
    {"empty separator", 1234567.5, 0, 2, "",
     "\xC2\xA3"
     "1234567.50"},
    {"groups of three from the right", 1234567890.0, 0, 2, ",",
     "\xC2\xA3"
     "1,234,567,890.00"},
    {"no group for three digits", 999.994, 0, 2, ",",
     "\xC2\xA3"
     "999.99"},
    {"carry makes a new group", 999.995, 0, 2, ",",
     "\xC2\xA3"
     "1,000.00"},
    {"zero", 0.0, 0, 2, ",",
     "\xC2\xA3"
     "0.00"},
    {"below one", 0.125, 0, 2, ",",
     "\xC2\xA3"
     "0.13"},
    {"1E18 without symbol or grouping", 1e18, 0, 2, ",", "1E18"},
    {"1.5E20 without symbol", 1.5e20, 3, 2, ",", "1.5E20"},
    {"a multi-byte separator", 1234.5, 0, 2, "\xC2\xA0",
     "\xC2\xA3"
     "1\xC2\xA0"
     "234.50"},
};

class FormatMoneyTest : public testing::TestWithParam<MoneyCase> {};

TEST_P(FormatMoneyTest, GroupsAndPlacesTheSymbolByLayout) {
    const MoneyCase& c = GetParam();
    RegionalSettings region = PoundsRegion();
    region.currencyLayout = c.layout;
    region.currencyDigits = c.digits;
    region.thousandsSeparator = c.thousands;
    EXPECT_EQ(FormatMoney(c.value, region), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatMoneyTest, testing::ValuesIn(kMoneyCases),
                         [](const testing::TestParamInfo<MoneyCase>& info) {
                             return test::CaseName(info.param.name);
                         });

TEST(FormatMoney, CommaRegionSwapsTheSeparators) {
    RegionalSettings region;
    region.decimalSeparator = ",";
    region.thousandsSeparator = ".";
    region.currencySymbol = "\xE2\x82\xAC"; // €
    region.currencyLayout = 3;
    region.currencyDigits = 2;
    EXPECT_EQ(FormatMoney(1234567.5, region), "1.234.567,50 \xE2\x82\xAC");
    EXPECT_EQ(FormatMoney(2.5e19, region), "2,5E19");
}

TEST(NumberFormats, WriteNonFiniteValuesAsWords) {
    const RegionalSettings region = PoundsRegion();
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), region), "INF");
    EXPECT_EQ(FormatMoney(-std::numeric_limits<double>::infinity(), region), "-INF");
    EXPECT_EQ(FormatFixed(std::nan(""), region), "NAN");
}

// The two roundings done the slow way, on every digit of the exact expansion.
std::string ReferenceFixed(double value) {
    std::array<char, 1500> buffer;
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1074)
            .ptr;
    std::string text(buffer.data(), end);
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    int intDigits = static_cast<int>(point);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0.00";
    digits.erase(0, first);
    intDigits -= static_cast<int>(first);
    auto round = [&](int keep) {
        if (keep < 0) {
            digits.clear();
            return;
        }
        if (static_cast<int>(digits.size()) <= keep)
            return;
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        int i = keep - 1;
        for (; up && i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (up && i < 0) {
            digits.insert(digits.begin(), '1');
            ++intDigits;
        } else if (up) {
            ++digits[static_cast<std::size_t>(i)];
        }
    };
    round(18);
    if (intDigits > 18)
        return {}; // scientific, not compared here
    round(intDigits + 2);
    auto digit = [&](int i) {
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
    };
    std::string out = intDigits <= 0 ? "0" : "";
    for (int i = 0; i < intDigits; ++i)
        out += digit(i);
    out += '.';
    out += digit(intDigits);
    out += digit(intDigits + 1);
    return out;
}

TEST(FormatFixed, AgreesWithRoundingEveryDigitOfTheExactValue) {
    std::mt19937_64 random(20240601);
    const RegionalSettings region;
    for (int n = 0; n < 20000; ++n) {
        double value = 0;
        switch (n % 3) {
        case 0: // any magnitude a return may have
            value = std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(random),
                               std::uniform_int_distribution<int>(-20, 59)(random));
            break;
        case 1: // few binary places: ties at the 19th digit and at the third decimal
            value = std::ldexp(
                static_cast<double>(random() >> std::uniform_int_distribution<int>(11, 40)(random)),
                -std::uniform_int_distribution<int>(1, 12)(random));
            break;
        default: // prices times stakes
            value = std::uniform_int_distribution<int>(1, 400)(random) / 8.0 *
                    std::uniform_int_distribution<int>(1, 1000)(random) / 100.0;
            break;
        }
        const std::string expected = ReferenceFixed(value);
        if (expected.empty())
            continue;
        ASSERT_EQ(FormatFixed(value, region), expected) << std::hexfloat << value;
    }
}

} // namespace
} // namespace tallimo
