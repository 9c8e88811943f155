#include "engine/Combinations.h"

#include "engine/Bets.h"
#include "engine/Errors.h"
#include "engine/ResultTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <span>
#include <vector>

namespace tallimo {
namespace {

// The first eight primes: every product of distinct ones is distinct and exact, so a
// return names the combination that it belongs to.
constexpr std::array<double, 8> kPrimes{2, 3, 5, 7, 11, 13, 17, 19};

class CombinationsTest : public testing::Test {
protected:
    void SetOdds(std::initializer_list<double> values) {
        std::size_t i = 0;
        for (const double value : values)
            odds[i++] = value;
    }

    // The k-folds of the first n odds into the k-fold's table; the number written.
    std::size_t Calculate(int k, int n, double stake) {
        return CalculateFolds(k, std::span<const double>(odds).first(static_cast<std::size_t>(n)), stake,
                              Table(k));
    }

    std::span<double> Table(int k) { return tables.table(Pass::Win, k); }

    void Fill(int k, double value) { std::ranges::fill(Table(k), value); }

    std::vector<double> Leading(int k, std::size_t count) {
        const auto table = Table(k);
        return {table.begin(), table.begin() + static_cast<std::ptrdiff_t>(count)};
    }

    std::array<double, 8> odds{};
    ResultTables tables;
};

TEST_F(CombinationsTest, ThreeSelectionsFillSinglesDoublesAndOneTreble) {
    SetOdds({3.5, 2.0, 1.5});
    EXPECT_EQ(Calculate(1, 3, 0.5), 3u);
    EXPECT_EQ(Calculate(2, 3, 0.5), 3u);
    EXPECT_EQ(Calculate(3, 3, 0.5), 1u);
    EXPECT_EQ(Leading(1, 4), (std::vector<double>{1.75, 1.0, 0.75, 0.0}));
    EXPECT_EQ(Leading(2, 4), (std::vector<double>{3.5, 2.625, 1.5, 0.0}));
    EXPECT_EQ(Leading(3, 2), (std::vector<double>{5.25, 0.0}));
    EXPECT_EQ(CountLiveReturns(Table(1)), 3);
    EXPECT_EQ(CountLiveReturns(Table(2)), 3);
    EXPECT_EQ(CountLiveReturns(Table(3)), 1);
}

TEST_F(CombinationsTest, BetsComeInLexicographicOrderOfTheirSelections) {
    SetOdds({2, 3, 5, 7});
    Calculate(2, 4, 1.0);
    Calculate(3, 4, 1.0);
    // (0,1) (0,2) (0,3) (1,2) (1,3) (2,3)
    EXPECT_EQ(Leading(2, 7), (std::vector<double>{6, 10, 14, 15, 21, 35, 0}));
    // (0,1,2) (0,1,3) (0,2,3) (1,2,3)
    EXPECT_EQ(Leading(3, 5), (std::vector<double>{30, 42, 70, 105, 0}));
}

TEST_F(CombinationsTest, EightSelectionsEndWithTheLastFoursFourFoldAndOneEightFold) {
    odds = kPrimes;
    Calculate(4, 8, 1.0);
    Calculate(8, 8, 1.0);
    // The 4-fold of the last four selections, (4, 5, 6, 7), is the last.
    EXPECT_EQ(Table(4)[69], 11.0 * 13 * 17 * 19);
    // The eight-fold's table is its one entry.
    ASSERT_EQ(Table(8).size(), 1u);
    EXPECT_EQ(Table(8)[0], 9699690.0);
}

TEST_F(CombinationsTest, MoreThanEightOddsWriteNothing) {
    const std::array<double, 9> nine{2, 3, 5, 7, 11, 13, 17, 19, 23};
    std::array<double, 9> out{};
    EXPECT_EQ(CalculateFolds(1, nine, 1.0, out), 0u);
    EXPECT_EQ(out[0], 0.0);
}

TEST_F(CombinationsTest, FoldSizesOutsideOneToEightWriteNothing) {
    SetOdds({2, 3});
    std::array<double, 4> out{};
    for (const int k : {0, -1, 9}) {
        EXPECT_EQ(CalculateFolds(k, std::span<const double>(odds).first(2), 1.0, out), 0u) << k;
        EXPECT_EQ(out[0], 0.0) << k;
    }
}

// Every fold size at once gives each size's returns bit for bit as that size alone does, over
// odds whose products round at every step, for each number of selections and a few sets of
// sizes; the sizes not asked for are left alone.
TEST(CalculateFoldSizes, WritesWhatEachFoldSizeWritesAloneBitForBit) {
    std::mt19937_64 random(20240617);
    const std::array<FoldSizes, 3> sizeSets{FoldSizes::Range(1, 8), FoldSizes::Range(2, 3),
                                            FoldSizes::Range(4, 8)};
    for (int round = 0; round < 200; ++round) {
        std::array<double, 8> odds{};
        for (double& value : odds)
            value = 1.0 + std::uniform_int_distribution<int>(1, 400)(random) /
                              static_cast<double>(std::uniform_int_distribution<int>(1, 60)(random));
        const double stake = std::uniform_int_distribution<int>(1, 999)(random) / 7.0;
        for (int n = 1; n <= 8; ++n) {
            const std::span<const double> some =
                std::span<const double>(odds).first(static_cast<std::size_t>(n));
            for (const FoldSizes sizes : sizeSets) {
                ResultTables together;
                ResultTables alone;
                std::array<std::span<double>, 8> out;
                for (int k = 1; k <= 8; ++k) {
                    out[static_cast<std::size_t>(k - 1)] = together.table(Pass::Win, k);
                    std::ranges::fill(together.table(Pass::Win, k), -1.0);
                    std::ranges::fill(alone.table(Pass::Win, k), -1.0);
                }
                const std::array<std::size_t, 8> written = CalculateFoldSizes(sizes, some, stake, out);
                for (int k = 1; k <= 8; ++k) {
                    SCOPED_TRACE(testing::Message() << "n " << n << " k " << k);
                    const std::size_t expected =
                        sizes.contains(k) ? CalculateFolds(k, some, stake, alone.table(Pass::Win, k)) : 0;
                    EXPECT_EQ(written[static_cast<std::size_t>(k - 1)], expected);
                    const std::span<const double> got = together.winTable(k);
                    const std::span<const double> want = alone.winTable(k);
                    for (std::size_t i = 0; i < got.size(); ++i)
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(got[i]), std::bit_cast<std::uint64_t>(want[i]))
                            << i;
                }
            }
        }
    }
}

// Every fold size has a table of its own in each pass: none runs into another.
TEST(ResultTables, EveryTableIsItsOwn) {
    ResultTables tables;
    for (int k = 1; k <= 8; ++k) {
        std::ranges::fill(tables.table(Pass::Win, k), k);
        std::ranges::fill(tables.table(Pass::Place, k), -k);
    }
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(std::ranges::count(tables.winTable(k), k), static_cast<std::ptrdiff_t>(Combinations(8, k)));
        EXPECT_EQ(std::ranges::count(tables.placeTable(k), -k),
                  static_cast<std::ptrdiff_t>(Combinations(8, k)));
    }
}

// One fold size: k, the number of k-folds of eight selections and the table's size.
struct FoldSize {
    const char* name;
    int k;
    int combinationsOfEight;
    std::size_t tableSize;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FoldSize& c, std::ostream* os) {
    *os << c.name;
}

class FoldSizeTest : public CombinationsTest, public testing::WithParamInterface<FoldSize> {};

// Each table holds the returns of eight selections, C(8, k), and no more.
TEST_P(FoldSizeTest, HasItsTableSize) {
    const int k = GetParam().k;
    EXPECT_EQ(tables.table(Pass::Win, k).size(), GetParam().tableSize);
    EXPECT_EQ(tables.table(Pass::Place, k).size(), GetParam().tableSize);
    EXPECT_EQ(tables.winTable(k).size(), GetParam().tableSize);
    EXPECT_EQ(tables.placeTable(k).size(), GetParam().tableSize);
    EXPECT_EQ(kTableCapacities[static_cast<std::size_t>(k - 1)], GetParam().tableSize);
}

TEST_P(FoldSizeTest, EightSelectionsWriteEveryCombinationInOrder) {
    const int k = GetParam().k;
    odds = kPrimes;
    EXPECT_EQ(Calculate(k, 8, 1.0), static_cast<std::size_t>(GetParam().combinationsOfEight));
    // Every k-subset of the eight selections, its indexes ascending, sorted as tuples.
    std::vector<std::vector<int>> tuples;
    for (unsigned mask = 0; mask < 256; ++mask) {
        std::vector<int> tuple;
        for (int i = 0; i < 8; ++i) {
            if (mask & (1u << i))
                tuple.push_back(i);
        }
        if (static_cast<int>(tuple.size()) == k)
            tuples.push_back(tuple);
    }
    std::sort(tuples.begin(), tuples.end());
    std::vector<double> expected;
    for (const auto& tuple : tuples) {
        double product = 1;
        for (const int i : tuple)
            product *= kPrimes[static_cast<std::size_t>(i)];
        expected.push_back(product);
    }
    ASSERT_EQ(static_cast<int>(expected.size()), GetParam().combinationsOfEight);
    EXPECT_EQ(Leading(k, expected.size()), expected);
    EXPECT_EQ(CountLiveReturns(Table(k)), GetParam().combinationsOfEight);
}

TEST_P(FoldSizeTest, AsManySelectionsAsFoldsGiveOneReturnOfAllOdds) {
    const int k = GetParam().k;
    odds = kPrimes;
    EXPECT_EQ(Calculate(k, k, 0.5), 1u);
    // Half the product of the first k primes.
    constexpr std::array<double, 9> kHalfPrimorials{0, 1, 3, 15, 105, 1155, 15015, 255255, 4849845};
    EXPECT_EQ(Table(k)[0], kHalfPrimorials[static_cast<std::size_t>(k)]);
    EXPECT_EQ(CountLiveReturns(Table(k)), 1);
}

TEST_P(FoldSizeTest, FewerSelectionsThanFoldsWriteNothing) {
    const int k = GetParam().k;
    Fill(k, -1.0);
    odds = kPrimes;
    EXPECT_EQ(Calculate(k, k - 1, 1.0), 0u);
    EXPECT_EQ(Table(k)[0], -1.0);
}

TEST_P(FoldSizeTest, TooLittleRoomWritesNothing) {
    const int k = GetParam().k;
    odds = kPrimes;
    std::vector<double> out(kTableCapacities[static_cast<std::size_t>(k - 1)] - 1, -1.0);
    EXPECT_EQ(CalculateFolds(k, odds, 1.0, out), 0u);
    EXPECT_EQ(std::ranges::count(out, -1.0), static_cast<std::ptrdiff_t>(out.size()));
}

INSTANTIATE_TEST_SUITE_P(BetTypes, FoldSizeTest,
                         testing::Values(FoldSize{"Singles", 1, 8, 8}, FoldSize{"Doubles", 2, 28, 28},
                                         FoldSize{"Trebles", 3, 56, 56}, FoldSize{"FourFolds", 4, 70, 70},
                                         FoldSize{"FiveFolds", 5, 56, 56}, FoldSize{"SixFolds", 6, 28, 28},
                                         FoldSize{"SevenFolds", 7, 8, 8}, FoldSize{"EightFold", 8, 1, 1}),
                         [](const testing::TestParamInfo<FoldSize>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CombinationsTest, WritesOnlyItsOwnEntriesAndNothingWithTooFewSelections) {
    Fill(2, -1.0);
    Fill(3, -1.0);
    SetOdds({2, 3, 5});
    Calculate(2, 3, 1.0);
    EXPECT_EQ(Leading(2, 5), (std::vector<double>{6, 10, 15, -1, -1}));
    Calculate(3, 2, 1.0);
    EXPECT_EQ(Table(3)[0], -1.0);
    EXPECT_EQ(Table(1)[0], 0.0);
}

TEST_F(CombinationsTest, NonRunnerLeavesTheRestOfTheProduct) {
    SetOdds({3.5, 1.0});
    Calculate(2, 2, 1.0);
    EXPECT_EQ(Table(2)[0], 3.5);
}

TEST_F(CombinationsTest, RejectedSelectionZeroesEveryBetThatIncludesIt) {
    SetOdds({3.5, 0.0, 1.5});
    for (int k = 1; k <= 3; ++k)
        Calculate(k, 3, 1.0);
    EXPECT_EQ(Leading(1, 3), (std::vector<double>{3.5, 0.0, 1.5}));
    EXPECT_EQ(Leading(2, 3), (std::vector<double>{0.0, 5.25, 0.0}));
    EXPECT_EQ(Table(3)[0], 0.0);
    EXPECT_EQ(CountLiveReturns(Table(1)), 1);
    EXPECT_EQ(CountLiveReturns(Table(2)), 0);
    EXPECT_EQ(CountLiveReturns(Table(3)), 0);
}

TEST_F(CombinationsTest, RejectedLastSelectionCutsEachCountToSelectionsMinusFolds) {
    SetOdds({2, 3, 5, 7, 0});
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        Calculate(k, 5, 1.0);
        const auto table = Table(k);
        EXPECT_EQ(CountLiveReturns(table), 5 - k);
    }
}

class StakeWithoutReturnsTest : public CombinationsTest, public testing::WithParamInterface<double> {};

TEST_P(StakeWithoutReturnsTest, GivesNoLiveReturns) {
    SetOdds({2, 3});
    Calculate(1, 2, GetParam());
    Calculate(2, 2, GetParam());
    EXPECT_EQ(CountLiveReturns(Table(1)), 0);
    EXPECT_EQ(CountLiveReturns(Table(2)), 0);
}

INSTANTIATE_TEST_SUITE_P(Stakes, StakeWithoutReturnsTest, testing::Values(0.0, -1.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return info.param == 0.0 ? std::string("Zero") : std::string("Negative");
                         });

TEST_F(CombinationsTest, ProductIsFormedInExtendedPrecisionAndRoundedOnce) {
    // Win odds of 1/2 and 3/7 at a stake of 0.7: in doubles, step by step, the double
    // comes to 0x1.7ffffffffffffp+0; held in extended precision it rounds to exactly 1.5.
    const double threeSevenths = static_cast<double>(3.0L / 7.0L + 1.0L);
    SetOdds({1.5, threeSevenths});
    Calculate(2, 2, 0.7);
    EXPECT_EQ(Table(2)[0], 0x1.8p+0);

    // The stake comes last: 0.1 * 1.5 * (4/7 + 1) ordered otherwise rounds elsewhere.
    SetOdds({1.5, static_cast<double>(4.0L / 7.0L + 1.0L)});
    Calculate(2, 2, 0.1);
    EXPECT_EQ(Table(2)[0], 0x1.e2be2be2be2bep-3);
}

TEST_F(CombinationsTest, ReturnBeyondADoubleThrowsAtItsStoreKeepingTheEarlierOnes) {
    SetOdds({2.0, 1e200, 1e200});
    Calculate(1, 3, 1.0);
    EXPECT_THROW(Calculate(2, 3, 1.0), FloatingPointOverflow);
    EXPECT_EQ(Leading(2, 3), (std::vector<double>{2e200, 2e200, 0.0}));
}

TEST_F(CombinationsTest, ReturnTooSmallForADoubleIsStoredWithoutError) {
    SetOdds({1e-200, 1e-120, 1e-200});
    Calculate(2, 3, 1.0);
    EXPECT_EQ(std::fpclassify(Table(2)[0]), FP_SUBNORMAL);
    EXPECT_EQ(Table(2)[1], 0.0);
    EXPECT_EQ(std::fpclassify(Table(2)[2]), FP_SUBNORMAL);
}

// A table, of which the first `length` entries are counted.
struct CountCase {
    const char* name;
    std::vector<double> table;
    std::size_t length;
    int count;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class CountLiveReturnsTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountLiveReturnsTest, CountsLeadingEntriesStrictlyAboveZero) {
    EXPECT_EQ(CountLiveReturns(std::span(GetParam().table).first(GetParam().length)), GetParam().count);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Tables, CountLiveReturnsTest,
                         testing::Values(CountCase{"StopsAtZero", {2.0, 0.0, 3.0}, 3, 1},
                                         CountCase{"LeadingZeroCountsNothing", {0.0, 1.0, 1.0}, 3, 0},
                                         CountCase{"StopsAtANegative", {1.0, -1.0, 1.0}, 3, 1},
                                         CountCase{"StopsAtNaN", {1.0, 1.0, kNaN, 1.0}, 4, 2},
                                         CountCase{"StopsAtNegativeZero", {1.0, -0.0, 1.0}, 3, 1},
                                         CountCase{"CountsASubnormal", {4.9e-324, 1.0, 0.0}, 3, 2},
                                         CountCase{"StopsAtTheEndOfTheTable", {1.0, 1.0, 1.0}, 2, 2},
                                         CountCase{"CountsToTheEndOfTheTable", {1.0, 1.0, 1.0}, 3, 3},
                                         CountCase{"EmptyTableCountsNothing", {1.0}, 0, 0}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tallimo
