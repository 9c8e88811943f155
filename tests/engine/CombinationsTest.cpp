#include "engine/Combinations.h"
#include "engine/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace tallimo {
namespace {

using FoldOperation = void (*)(ResultTables&, int, double);

constexpr std::array<FoldOperation, 7> kFolds{CalcSingles,   CalcDoubles,  CalcTrebles,   CalcFourFolds,
                                              CalcFiveFolds, CalcSixFolds, CalcSevenFolds};

// The first eight primes: every product of distinct ones is distinct and exact, so a
// return names the combination that it belongs to.
constexpr std::array<double, 8> kPrimes{2, 3, 5, 7, 11, 13, 17, 19};

void RunFold(ResultTables& tables, int k, int n, double stake) {
    if (k == 8)
        CalcEightFold(tables, stake);
    else
        kFolds[static_cast<std::size_t>(k - 1)](tables, n, stake);
}

class CombinationsTest : public testing::Test {
protected:
    void SetOdds(std::initializer_list<double> odds) {
        std::size_t i = 0;
        for (const double value : odds)
            tables.Odds[i++] = value;
    }

    std::vector<double> Leading(int k, std::size_t count) const {
        const auto table = tables.workingTable(k);
        return {table.begin(), table.begin() + static_cast<std::ptrdiff_t>(count)};
    }

    ResultTables tables;
};

TEST_F(CombinationsTest, ThreeSelectionsFillSinglesDoublesAndOneTreble) {
    SetOdds({3.5, 2.0, 1.5});
    for (int k = 1; k <= 3; ++k)
        RunFold(tables, k, 3, 0.5);
    EXPECT_EQ(Leading(1, 4), (std::vector<double>{1.75, 1.0, 0.75, 0.0}));
    EXPECT_EQ(Leading(2, 4), (std::vector<double>{3.5, 2.625, 1.5, 0.0}));
    EXPECT_EQ(Leading(3, 2), (std::vector<double>{5.25, 0.0}));
    EXPECT_EQ(CountReturns(tables.Singles, 8), 3);
    EXPECT_EQ(CountReturns(tables.Doubles, 29), 3);
    EXPECT_EQ(CountReturns(tables.Trebles, 71), 1);
}

TEST_F(CombinationsTest, BetsComeInLexicographicOrderOfTheirSelections) {
    SetOdds({2, 3, 5, 7});
    CalcDoubles(tables, 4, 1.0);
    CalcTrebles(tables, 4, 1.0);
    // (0,1) (0,2) (0,3) (1,2) (1,3) (2,3)
    EXPECT_EQ(Leading(2, 7), (std::vector<double>{6, 10, 14, 15, 21, 35, 0}));
    // (0,1,2) (0,1,3) (0,2,3) (1,2,3)
    EXPECT_EQ(Leading(3, 5), (std::vector<double>{30, 42, 70, 105, 0}));
}

TEST_F(CombinationsTest, EightSelectionsWriteEveryCombinationInOrder) {
    tables.Odds = kPrimes;
    const std::array<int, 9> expectedCounts{0, 8, 28, 56, 70, 56, 28, 8, 1};
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        RunFold(tables, k, 8, 1.0);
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
        ASSERT_EQ(static_cast<int>(expected.size()), expectedCounts[static_cast<std::size_t>(k)]);
        EXPECT_EQ(Leading(k, expected.size()), expected);
        const auto table = tables.workingTable(k);
        EXPECT_EQ(CountReturns(table, static_cast<int>(table.size()) - 1),
                  expectedCounts[static_cast<std::size_t>(k)]);
    }
    // The 4-fold of the last four selections, (4, 5, 6, 7), is the last.
    EXPECT_EQ(tables.FourFolds[69], 11.0 * 13 * 17 * 19);
    // Of the eight-fold's table only the first entry is written.
    EXPECT_EQ(tables.EightFold[0], 9699690.0);
    for (std::size_t i = 1; i < tables.EightFold.size(); ++i)
        EXPECT_EQ(tables.EightFold[i], 0.0);
}

TEST_F(CombinationsTest, AsManySelectionsAsFoldsGiveOneReturnOfAllOdds) {
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        ResultTables fresh;
        fresh.Odds = kPrimes;
        RunFold(fresh, k, k, 0.5);
        double product = 0.5;
        for (int i = 0; i < k; ++i)
            product *= kPrimes[static_cast<std::size_t>(i)];
        EXPECT_EQ(fresh.workingTable(k)[0], product);
        EXPECT_EQ(CountReturns(fresh.workingTable(k), static_cast<int>(fresh.workingTable(k).size()) - 1), 1);
    }
}

TEST_F(CombinationsTest, WritesOnlyItsOwnEntriesAndNothingWithTooFewSelections) {
    tables.Doubles.fill(-1.0);
    tables.Trebles.fill(-1.0);
    SetOdds({2, 3, 5});
    CalcDoubles(tables, 3, 1.0);
    EXPECT_EQ(Leading(2, 5), (std::vector<double>{6, 10, 15, -1, -1}));
    CalcTrebles(tables, 2, 1.0);
    EXPECT_EQ(tables.Trebles[0], -1.0);
    EXPECT_EQ(tables.Singles[0], 0.0);
}

TEST_F(CombinationsTest, NonRunnerLeavesTheRestOfTheProduct) {
    SetOdds({3.5, 1.0});
    CalcDoubles(tables, 2, 1.0);
    EXPECT_EQ(tables.Doubles[0], 3.5);
}

TEST_F(CombinationsTest, RejectedSelectionZeroesEveryBetThatIncludesIt) {
    SetOdds({3.5, 0.0, 1.5});
    for (int k = 1; k <= 3; ++k)
        RunFold(tables, k, 3, 1.0);
    EXPECT_EQ(Leading(1, 3), (std::vector<double>{3.5, 0.0, 1.5}));
    EXPECT_EQ(Leading(2, 3), (std::vector<double>{0.0, 5.25, 0.0}));
    EXPECT_EQ(tables.Trebles[0], 0.0);
    EXPECT_EQ(CountReturns(tables.Singles, 8), 1);
    EXPECT_EQ(CountReturns(tables.Doubles, 29), 0);
    EXPECT_EQ(CountReturns(tables.Trebles, 71), 0);
}

TEST_F(CombinationsTest, RejectedLastSelectionCutsEachCountToSelectionsMinusFolds) {
    SetOdds({2, 3, 5, 7, 0});
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        RunFold(tables, k, 5, 1.0);
        const auto table = tables.workingTable(k);
        EXPECT_EQ(CountReturns(table, static_cast<int>(table.size()) - 1), 5 - k);
    }
}

TEST_F(CombinationsTest, ZeroOrNegativeStakeGivesNoLiveReturns) {
    SetOdds({2, 3});
    for (const double stake : {0.0, -1.0}) {
        SCOPED_TRACE(stake);
        CalcSingles(tables, 2, stake);
        CalcDoubles(tables, 2, stake);
        EXPECT_EQ(CountReturns(tables.Singles, 8), 0);
        EXPECT_EQ(CountReturns(tables.Doubles, 29), 0);
    }
}

TEST_F(CombinationsTest, ProductIsFormedInExtendedPrecisionAndRoundedOnce) {
    // Win odds of 1/2 and 3/7 at a stake of 0.7: in doubles, step by step, the double
    // comes to 0x1.7ffffffffffffp+0; held in extended precision it rounds to exactly 1.5.
    const double threeSevenths = static_cast<double>(3.0L / 7.0L + 1.0L);
    SetOdds({1.5, threeSevenths});
    CalcDoubles(tables, 2, 0.7);
    EXPECT_EQ(tables.Doubles[0], 0x1.8p+0);
    volatile double left = 1.5;
    EXPECT_EQ(left * threeSevenths * 0.7, 0x1.7ffffffffffffp+0);

    // The stake comes last: 0.1 * 1.5 * (4/7 + 1) ordered otherwise rounds elsewhere.
    SetOdds({1.5, static_cast<double>(4.0L / 7.0L + 1.0L)});
    CalcDoubles(tables, 2, 0.1);
    EXPECT_EQ(tables.Doubles[0], 0x1.e2be2be2be2bep-3);
}

TEST_F(CombinationsTest, ReturnBeyondADoubleThrowsAtItsStoreKeepingTheEarlierOnes) {
    SetOdds({2.0, 1e200, 1e200});
    CalcSingles(tables, 3, 1.0);
    EXPECT_THROW(CalcDoubles(tables, 3, 1.0), FloatingPointOverflow);
    EXPECT_EQ(Leading(2, 3), (std::vector<double>{2e200, 2e200, 0.0}));
}

TEST_F(CombinationsTest, ReturnTooSmallForADoubleIsStoredWithoutError) {
    SetOdds({1e-200, 1e-120, 1e-200});
    CalcDoubles(tables, 3, 1.0);
    EXPECT_EQ(std::fpclassify(tables.Doubles[0]), FP_SUBNORMAL);
    EXPECT_EQ(tables.Doubles[1], 0.0);
    EXPECT_EQ(std::fpclassify(tables.Doubles[2]), FP_SUBNORMAL);
}

struct CountCase {
    std::vector<double> table;
    int highIndex;
    int count;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    for (const double entry : c.table)
        *os << entry << ' ';
    *os << "to " << c.highIndex;
}

class CountReturnsTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountReturnsTest, CountsLeadingEntriesStrictlyAboveZero) {
    EXPECT_EQ(CountReturns(GetParam().table, GetParam().highIndex), GetParam().count);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Tables, CountReturnsTest,
                         testing::Values(CountCase{{2.0, 0.0, 3.0}, 2, 1}, CountCase{{0.0, 1.0, 1.0}, 2, 0},
                                         CountCase{{1.0, -1.0, 1.0}, 2, 1},
                                         CountCase{{1.0, 1.0, kNaN, 1.0}, 3, 2},
                                         CountCase{{1.0, -0.0, 1.0}, 2, 1},
                                         CountCase{{4.9e-324, 1.0, 0.0}, 2, 2},
                                         CountCase{{1.0, 1.0, 1.0}, 1, 2}, CountCase{{1.0, 1.0, 1.0}, 2, 3}));

} // namespace
} // namespace tallimo
