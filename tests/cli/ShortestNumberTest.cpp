// The shortest texts of the JSON output's numbers against std::to_chars, whose text they are,
// and the "%f" texts taken from them against WriteFixed.
#include "cli/ShortestNumber.h"
#include "report/NumberFormat.h"
#include "report/RegionalSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace tallimo::cli {
namespace {

std::string WrittenShortest(double value) {
    std::array<char, kMaxShortestLength> buffer;
    return {buffer.data(), WriteShortest(buffer.data(), value)};
}

std::string ToCharsShortest(double value) {
    std::array<char, 64> buffer;
    return {buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr};
}

TEST(WriteShortest, WritesWhatToCharsWritesAtTheEdgesOfEachForm) {
    const double cases[] = {
        0.001,
        0.0015,
        0.00099999999999999,
        0.1,
        0.5,
        1.0,
        1.5,
        10.0,
        100.0,
        5000000.0,
        1234500.0,
        123456789012345.0,
        1e15,
        1e16,
        0x1p52,
        0x1p53 - 1,
        0x1p53,
        0x1p-10,
        0x1p-9,
        2.675,
        12.275,
        0.30000000000000004,
        9007199254740991.5 / 2,
        1e-5,
        0.0,
        -0.0,
        -1.25,
        1e300,
        5e-324,
        std::numeric_limits<double>::infinity(),
        std::nextafter(1.0, 0.0),
        std::nextafter(1.0, 2.0),
        std::nextafter(0x1p40, 0.0),
        std::nextafter(1e15, 0.0),
        std::nextafter(1e15, 2e15),
    };
    for (const double value : cases)
        EXPECT_EQ(WrittenShortest(value), ToCharsShortest(value)) << std::hexfloat << value;
}

TEST(WriteShortest, AgreesWithToCharsOnReturnsOfEveryMagnitude) {
    std::mt19937_64 random(20240617);
    for (int n = 0; n < 300000; ++n) {
        double value = 0;
        switch (n % 4) {
        case 0: // any bits of a magnitude a return may have
            value = std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(random),
                               std::uniform_int_distribution<int>(-12, 56)(random));
            break;
        case 1: // few binary places: short decimals, ties, whole numbers with trailing zeros
            value = std::ldexp(
                static_cast<double>(random() >> std::uniform_int_distribution<int>(20, 63)(random)),
                -std::uniform_int_distribution<int>(0, 12)(random));
            break;
        case 2: // powers of two and their neighbours, where the lower half unit is shorter
            value = std::nextafter(std::ldexp(1.0, std::uniform_int_distribution<int>(-12, 54)(random)),
                                   n % 8 < 4 ? 0.0 : 1e300);
            if (n % 8 == 2)
                value = std::ldexp(1.0, std::uniform_int_distribution<int>(-12, 54)(random));
            break;
        default: // products of odds and stakes, as the folds make them
            value = 0.5;
            for (int k = std::uniform_int_distribution<int>(1, 8)(random); k > 0; --k)
                value *= 1.0 + std::uniform_int_distribution<int>(1, 40)(random) /
                                   static_cast<double>(std::uniform_int_distribution<int>(1, 20)(random));
            break;
        }
        ASSERT_EQ(WrittenShortest(value), ToCharsShortest(value)) << std::hexfloat << value;
    }
}

// The "%f" text of a return from its shortest decimal, where CentsOfShortest gives it, as
// WriteFixed writes it from its bits.
std::string CentsText(double value, const RegionalSettings& region) {
    std::uint64_t cents = 0;
    if (!CentsOfShortest(value, ShortestOf(value), cents))
        return FormatFixed(value, region);
    std::array<char, 64> buffer;
    return {buffer.data(), WriteCents(buffer.data(), cents, region)};
}

TEST(CentsOfShortest, GivesWhatWriteFixedWritesAtTheHalfCents) {
    RegionalSettings region;
    region.decimalSeparator = ",";
    const double cases[] = {
        0x1p-8,
        0.005,
        0.015,
        0.025,
        2.675,
        2.665,
        1.005,
        1.115,
        12.345,
        0.125,
        0.375,
        1234.5675,
        1e12 + 0.005,
        std::nextafter(2.675, 0.0),
        std::nextafter(2.675, 3.0),
        std::nextafter(0x1p40, 0.0),
        0x1p40,
        1e-3,
        1.0,
        0.994999999999999,
        0.995,
        99.995,
    };
    for (const double value : cases)
        EXPECT_EQ(CentsText(value, region), FormatFixed(value, region)) << std::hexfloat << value;
}

TEST(CentsOfShortest, GivesWhatWriteFixedWritesOnReturnsOfEveryMagnitude) {
    const RegionalSettings region;
    std::mt19937_64 random(20261217);
    int derived = 0;
    for (int n = 0; n < 300000; ++n) {
        double value = 0;
        switch (n % 3) {
        case 0: // any bits of a magnitude a return may have
            value = std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(random),
                               std::uniform_int_distribution<int>(-9, 41)(random));
            break;
        case 1: // near a half cent: a whole number of half cents and a few units of the last place
            value =
                static_cast<double>(std::uniform_int_distribution<std::int64_t>(1, 2'000'000'000)(random)) /
                200;
            for (int step = std::uniform_int_distribution<int>(-3, 3)(random); step != 0;
                 step += step > 0 ? -1 : 1)
                value = std::nextafter(value, step > 0 ? 1e300 : 0.0);
            break;
        default: // products of odds and stakes, as the folds make them
            value = 0.5;
            for (int k = std::uniform_int_distribution<int>(1, 8)(random); k > 0; --k)
                value *= 1.0 + std::uniform_int_distribution<int>(1, 40)(random) /
                                   static_cast<double>(std::uniform_int_distribution<int>(1, 20)(random));
            break;
        }
        std::uint64_t cents = 0;
        derived += CentsOfShortest(value, ShortestOf(value), cents) ? 1 : 0;
        ASSERT_EQ(CentsText(value, region), FormatFixed(value, region)) << std::hexfloat << value;
    }
    // Nearly every return takes its cents from its shortest decimal.
    EXPECT_GT(derived, 280000);
}

} // namespace
} // namespace tallimo::cli
