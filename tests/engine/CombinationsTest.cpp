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

// The first eight primes: every product of distinct ones is distinct and exact, so a
// return names the combination that it belongs to.
constexpr std::array<double, 8> kPrimes{2, 3, 5, 7, 11, 13, 17, 19};

class CombinationsTest : public testing::Test {
protected:
    void SetOdds(std::initializer_list<double> odds) {
        std::size_t i = 0;
        for (const double value : odds)
            tables.odds[i++] = value;
    }

    void Fill(int k, double value) {
        const auto table = tables.workingTable(k);
        std::fill(table.begin(), table.end(), value);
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
        CalculateFolds(k, tables, 3, 0.5);
    EXPECT_EQ(Leading(1, 4), (std::vector<double>{1.75, 1.0, 0.75, 0.0}));
    EXPECT_EQ(Leading(2, 4), (std::vector<double>{3.5, 2.625, 1.5, 0.0}));
    EXPECT_EQ(Leading(3, 2), (std::vector<double>{5.25, 0.0}));
    EXPECT_EQ(CountLiveReturns(tables.workingTable(1)), 3);
    EXPECT_EQ(CountLiveReturns(tables.workingTable(2)), 3);
    EXPECT_EQ(CountLiveReturns(tables.workingTable(3)), 1);
}

TEST_F(CombinationsTest, BetsComeInLexicographicOrderOfTheirSelections) {
    SetOdds({2, 3, 5, 7});
    CalculateFolds(2, tables, 4, 1.0);
    CalculateFolds(3, tables, 4, 1.0);
    // (0,1) (0,2) (0,3) (1,2) (1,3) (2,3)
    EXPECT_EQ(Leading(2, 7), (std::vector<double>{6, 10, 14, 15, 21, 35, 0}));
    // (0,1,2) (0,1,3) (0,2,3) (1,2,3)
    EXPECT_EQ(Leading(3, 5), (std::vector<double>{30, 42, 70, 105, 0}));
}

TEST_F(CombinationsTest, EightSelectionsEndWithTheLastFoursFourFoldAndOneEightFold) {
    tables.odds = kPrimes;
    CalculateFolds(4, tables, 8, 1.0);
    CalculateFolds(8, tables, 8, 1.0);
    // The 4-fold of the last four selections, (4, 5, 6, 7), is the last.
    EXPECT_EQ(tables.workingTable(4)[69], 11.0 * 13 * 17 * 19);
    // Of the eight-fold's table only the first entry is written.
    EXPECT_EQ(tables.workingTable(8)[0], 9699690.0);
    for (std::size_t i = 1; i < tables.workingTable(8).size(); ++i)
        EXPECT_EQ(tables.workingTable(8)[i], 0.0);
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

TEST_P(FoldSizeTest, HasItsTableSize) {
    EXPECT_EQ(tables.workingTable(GetParam().k).size(), GetParam().tableSize);
    EXPECT_EQ(tables.winTable(GetParam().k).size(), GetParam().tableSize);
}

TEST_P(FoldSizeTest, EightSelectionsWriteEveryCombinationInOrder) {
    const int k = GetParam().k;
    tables.odds = kPrimes;
    CalculateFolds(k, tables, 8, 1.0);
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
    EXPECT_EQ(CountLiveReturns(tables.workingTable(k)), GetParam().combinationsOfEight);
}

TEST_P(FoldSizeTest, AsManySelectionsAsFoldsGiveOneReturnOfAllOdds) {
    const int k = GetParam().k;
    tables.odds = kPrimes;
    CalculateFolds(k, tables, k, 0.5);
    // Half the product of the first k primes.
    constexpr std::array<double, 9> kHalfPrimorials{0, 1, 3, 15, 105, 1155, 15015, 255255, 4849845};
    EXPECT_EQ(tables.workingTable(k)[0], kHalfPrimorials[static_cast<std::size_t>(k)]);
    EXPECT_EQ(CountLiveReturns(tables.workingTable(k)), 1);
}

TEST_P(FoldSizeTest, FewerSelectionsThanFoldsWriteNothing) {
    const int k = GetParam().k;
    Fill(k, -1.0);
    tables.odds = kPrimes;
    CalculateFolds(k, tables, k - 1, 1.0);
    EXPECT_EQ(tables.workingTable(k)[0], -1.0);
}

INSTANTIATE_TEST_SUITE_P(BetTypes, FoldSizeTest,
                         testing::Values(FoldSize{"Singles", 1, 8, 9}, FoldSize{"Doubles", 2, 28, 30},
                                         FoldSize{"Trebles", 3, 56, 72}, FoldSize{"FourFolds", 4, 70, 72},
                                         FoldSize{"FiveFolds", 5, 56, 72}, FoldSize{"SixFolds", 6, 28, 30},
                                         FoldSize{"SevenFolds", 7, 8, 9}, FoldSize{"EightFold", 8, 1, 9}),
                         [](const testing::TestParamInfo<FoldSize>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CombinationsTest, WritesOnlyItsOwnEntriesAndNothingWithTooFewSelections) {
    Fill(2, -1.0);
    Fill(3, -1.0);
    SetOdds({2, 3, 5});
    CalculateFolds(2, tables, 3, 1.0);
    EXPECT_EQ(Leading(2, 5), (std::vector<double>{6, 10, 15, -1, -1}));
    CalculateFolds(3, tables, 2, 1.0);
    EXPECT_EQ(tables.workingTable(3)[0], -1.0);
    EXPECT_EQ(tables.workingTable(1)[0], 0.0);
}

TEST_F(CombinationsTest, NonRunnerLeavesTheRestOfTheProduct) {
    SetOdds({3.5, 1.0});
    CalculateFolds(2, tables, 2, 1.0);
    EXPECT_EQ(tables.workingTable(2)[0], 3.5);
}

TEST_F(CombinationsTest, RejectedSelectionZeroesEveryBetThatIncludesIt) {
    SetOdds({3.5, 0.0, 1.5});
    for (int k = 1; k <= 3; ++k)
        CalculateFolds(k, tables, 3, 1.0);
    EXPECT_EQ(Leading(1, 3), (std::vector<double>{3.5, 0.0, 1.5}));
    EXPECT_EQ(Leading(2, 3), (std::vector<double>{0.0, 5.25, 0.0}));
    EXPECT_EQ(tables.workingTable(3)[0], 0.0);
    EXPECT_EQ(CountLiveReturns(tables.workingTable(1)), 1);
    EXPECT_EQ(CountLiveReturns(tables.workingTable(2)), 0);
    EXPECT_EQ(CountLiveReturns(tables.workingTable(3)), 0);
}

TEST_F(CombinationsTest, RejectedLastSelectionCutsEachCountToSelectionsMinusFolds) {
    SetOdds({2, 3, 5, 7, 0});
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        CalculateFolds(k, tables, 5, 1.0);
        const auto table = tables.workingTable(k);
        EXPECT_EQ(CountLiveReturns(table), 5 - k);
    }
}

class StakeWithoutReturnsTest : public CombinationsTest, public testing::WithParamInterface<double> {};

TEST_P(StakeWithoutReturnsTest, GivesNoLiveReturns) {
    SetOdds({2, 3});
    CalculateFolds(1, tables, 2, GetParam());
    CalculateFolds(2, tables, 2, GetParam());
    EXPECT_EQ(CountLiveReturns(tables.workingTable(1)), 0);
    EXPECT_EQ(CountLiveReturns(tables.workingTable(2)), 0);
}

INSTANTIATE_TEST_SUITE_P(Stakes, StakeWithoutReturnsTest, testing::Values(0.0, -1.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return info.param == 0.0 ? std::string("Zero") : std::string("Negative");
                         });

TEST(ResultTables, ClearingZeroesTheWorkingTablesOfSinglesToSevenFoldsOnly) {
    ResultTables tables;
    tables.odds.fill(2.0);
    for (int k = 1; k <= 8; ++k) {
        for (const auto table : {tables.workingTable(k), tables.winTable(k)})
            std::fill(table.begin(), table.end(), 3.0);
    }
    tables.clearWorkingTables();
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const auto working = tables.workingTable(k);
        const auto win = tables.winTable(k);
        EXPECT_EQ(std::count(working.begin(), working.end(), k == 8 ? 3.0 : 0.0),
                  static_cast<std::ptrdiff_t>(working.size()));
        EXPECT_EQ(std::count(win.begin(), win.end(), 3.0), static_cast<std::ptrdiff_t>(win.size()));
    }
    EXPECT_EQ(tables.odds[7], 2.0);
}

TEST_F(CombinationsTest, ProductIsFormedInExtendedPrecisionAndRoundedOnce) {
    // Win odds of 1/2 and 3/7 at a stake of 0.7: in doubles, step by step, the double
    // comes to 0x1.7ffffffffffffp+0; held in extended precision it rounds to exactly 1.5.
    const double threeSevenths = static_cast<double>(3.0L / 7.0L + 1.0L);
    SetOdds({1.5, threeSevenths});
    CalculateFolds(2, tables, 2, 0.7);
    EXPECT_EQ(tables.workingTable(2)[0], 0x1.8p+0);

    // The stake comes last: 0.1 * 1.5 * (4/7 + 1) ordered otherwise rounds elsewhere.
    SetOdds({1.5, static_cast<double>(4.0L / 7.0L + 1.0L)});
    CalculateFolds(2, tables, 2, 0.1);
    EXPECT_EQ(tables.workingTable(2)[0], 0x1.e2be2be2be2bep-3);
}

TEST_F(CombinationsTest, ReturnBeyondADoubleThrowsAtItsStoreKeepingTheEarlierOnes) {
    SetOdds({2.0, 1e200, 1e200});
    CalculateFolds(1, tables, 3, 1.0);
    EXPECT_THROW(CalculateFolds(2, tables, 3, 1.0), FloatingPointOverflow);
    EXPECT_EQ(Leading(2, 3), (std::vector<double>{2e200, 2e200, 0.0}));
}

TEST_F(CombinationsTest, ReturnTooSmallForADoubleIsStoredWithoutError) {
    SetOdds({1e-200, 1e-120, 1e-200});
    CalculateFolds(2, tables, 3, 1.0);
    EXPECT_EQ(std::fpclassify(tables.workingTable(2)[0]), FP_SUBNORMAL);
    EXPECT_EQ(tables.workingTable(2)[1], 0.0);
    EXPECT_EQ(std::fpclassify(tables.workingTable(2)[2]), FP_SUBNORMAL);
}

struct CountCase {
    const char* name;
    std::vector<double> table;
    int highIndex;
    int count;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class CountLiveReturnsTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountLiveReturnsTest, CountsLeadingEntriesStrictlyAboveZero) {
    EXPECT_EQ(CountLiveReturns(GetParam().table, GetParam().highIndex), GetParam().count);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Tables, CountLiveReturnsTest,
                         testing::Values(CountCase{"StopsAtZero", {2.0, 0.0, 3.0}, 2, 1},
                                         CountCase{"LeadingZeroCountsNothing", {0.0, 1.0, 1.0}, 2, 0},
                                         CountCase{"StopsAtANegative", {1.0, -1.0, 1.0}, 2, 1},
                                         CountCase{"StopsAtNaN", {1.0, 1.0, kNaN, 1.0}, 3, 2},
                                         CountCase{"StopsAtNegativeZero", {1.0, -0.0, 1.0}, 2, 1},
                                         CountCase{"CountsASubnormal", {4.9e-324, 1.0, 0.0}, 2, 2},
                                         CountCase{"StopsAfterTheHighIndex", {1.0, 1.0, 1.0}, 1, 2},
                                         CountCase{"CountsUpToTheHighIndex", {1.0, 1.0, 1.0}, 2, 3}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tallimo
