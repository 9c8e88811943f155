#include "report/ReturnsReport.h"

#include "engine/Bets.h"
#include "engine/ExactMoney.h"
#include "engine/ResultTables.h"
#include "engine/Settle.h"
#include "report/PlainTextView.h"
#include "report/RegionalSettings.h"
#include "tests/support/WorkedExample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace tallimo {
namespace {

const std::string kPound = "\xC2\xA3";

using test::PoundsRegion;
using test::ShowWorkedExample;

std::vector<std::string> Lines(const PlainTextView& view) {
    std::vector<std::string> lines;
    for (const Paragraph& paragraph : view.document().paragraphs)
        lines.push_back(paragraph.text());
    return lines;
}

// Marks the pass settled over `count` selections at fold sizes 1 to `largest`, with the live
// returns of its tables and their totals.
void Settled(Settlement& settlement, Pass which, int count, int largest) {
    PassSettlement& pass = which == Pass::Win ? settlement.win : settlement.place;
    pass.count = count;
    pass.folds = FoldSizes::Range(1, largest);
    pass.total = 0.0;
    for (int k = 1; k <= largest; ++k) {
        const auto index = static_cast<std::size_t>(k - 1);
        const std::span<const double> table = settlement.tables.table(which, k);
        pass.written[index] = CountLiveReturns(table);
        double total = 0.0;
        for (const double value : table.first(static_cast<std::size_t>(pass.written[index])))
            total += value;
        pass.foldTotals[index] = total;
        pass.total += total;
    }
}

void ExpectWorkedExample(const PlainTextView& view) {
    const auto& expected = test::kWorkedExampleLines;
    const std::vector<Paragraph>& paragraphs = view.document().paragraphs;
    ASSERT_EQ(paragraphs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + std::string(expected[i].text));
        const Paragraph& paragraph = paragraphs[i];
        EXPECT_EQ(paragraph.alignment, Alignment::Centre);
        ASSERT_EQ(paragraph.runs.size(), 1u);
        const TextRun& run = paragraph.runs[0];
        EXPECT_EQ(run.text, expected[i].text);
        EXPECT_EQ(run.format.colour, expected[i].colour);
        EXPECT_EQ(run.format.points, expected[i].points);
        EXPECT_EQ(run.format.style, TextStyle{.bold = true});
    }
}

TEST(WriteReturnsReport, WritesTheWorkedExampleLineByLine) {
    PlainTextView view;
    ShowWorkedExample(view);
    ExpectWorkedExample(view);
    // The report ends by setting plain text, which changes none of its lines.
    EXPECT_EQ(view.currentFormat().style, TextStyle{});
}

// The report writes the totals of the settlement, not sums of its own: a total that the
// tables do not add up to is written as the settlement gives it.
TEST(WriteReturnsReport, WritesTheSettlementsTotals) {
    Settlement settlement = test::WorkedExampleSettlement();
    settlement.win.foldTotals[0] = 40.0;
    settlement.win.total = 41.0;
    settlement.place.foldTotals = {30.0, 21.875};
    settlement.place.total = 51.875;
    settlement.grandTotal = 91.875;
    PlainTextView view;
    WriteReturnsReport(view, settlement, PoundsRegion());
    const std::vector<std::string> lines = Lines(view);
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[4], "Total value of Win Singles: " + kPound + "40.00");
    EXPECT_EQ(lines[6], "Total Win Return: " + kPound + "41.00");
    EXPECT_EQ(lines[10], "Total value of Place Singles: " + kPound + "30.00");
    EXPECT_EQ(lines[14], "Total value of Place Doubles: " + kPound + "21.88");
    EXPECT_EQ(lines[16], "Total Place Return: " + kPound + "51.88");
    EXPECT_EQ(lines[18], "Grand Total: " + kPound + "91.88");
}

// Only the settlement says whether there is a grand total: with both passes settled but
// none given, the report ends at the place total.
TEST(WriteReturnsReport, WritesNoGrandTotalThatTheSettlementHasNot) {
    Settlement settlement = test::WorkedExampleSettlement();
    settlement.grandTotal.reset();
    PlainTextView view;
    WriteReturnsReport(view, settlement, PoundsRegion());
    const std::vector<std::string> lines = Lines(view);
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[16], "Total Place Return: " + kPound + "5.19");
    EXPECT_EQ(view.currentFormat().style, TextStyle{.bold = true});
}

TEST(WriteReturnsReport, ASecondReportLooksTheSameAsTheFirst) {
    PlainTextView view;
    ShowWorkedExample(view);
    ShowWorkedExample(view);
    ExpectWorkedExample(view);
}

// A view reuses the storage of the lines it cleared and of a document swapped in: the report
// after a longer one, in another format, is the report a new view gets.
TEST(WriteReturnsReport, AReportIntoReusedStorageIsTheReportOfANewView) {
    PlainTextView fresh;
    ShowWorkedExample(fresh);

    PlainTextView reused;
    reused.appendLine("a typed line longer than any line of the report that follows it");
    Document handedOut;
    reused.swapDocument(handedOut);
    reused.swapDocument(handedOut);
    reused.setHeightPixels(40);
    reused.setStyle(TextStyle{.italic = true});
    for (int i = 0; i < 50; ++i)
        reused.appendLine(std::string(200, 'x'));
    ShowWorkedExample(reused);
    EXPECT_EQ(reused.document(), fresh.document());

    Document report;
    reused.swapDocument(report);
    EXPECT_EQ(report, fresh.document());
    ShowWorkedExample(reused);
    EXPECT_EQ(reused.document(), fresh.document());
}

TEST(WriteReturnsReport, ReplacesTextTypedIntoTheView) {
    PlainTextView view;
    view.setHeightPixels(30);
    view.setStyle(TextStyle{.italic = true});
    view.appendLine("typed by the user");
    ShowWorkedExample(view);
    ExpectWorkedExample(view);
}

TEST(WriteReturnsReport, TurnsHeightsIntoPointsAtTheViewsPixelsPerInch) {
    PlainTextView view(120);
    ShowWorkedExample(view);
    const std::vector<Paragraph>& paragraphs = view.document().paragraphs;
    ASSERT_EQ(paragraphs.size(), 19u);
    EXPECT_EQ(paragraphs[0].runs[0].format.points, 8);  // 13 px: 7.8 pt
    EXPECT_EQ(paragraphs[6].runs[0].format.points, 10); // 16 px
    EXPECT_EQ(paragraphs[8].runs[0].format.points, 8);  // 14 px: 8.4 pt
}

TEST(WriteReturnsReport, WorkedExampleThroughTheEngine) {
    const Settlement settlement = Settle(test::WorkedExampleSlip());
    ASSERT_TRUE(settlement.problems.empty());
    EXPECT_EQ(settlement.place.count, test::kWorkedPlaceCount);
    EXPECT_EQ(settlement.win.count, test::kWorkedWinCount);
    EXPECT_EQ(settlement.win.total, 4.0);
    EXPECT_EQ(settlement.place.total, 5.1875);
    EXPECT_EQ(settlement.grandTotal, 9.1875);

    PlainTextView view;
    WriteReturnsReport(view, settlement, PoundsRegion());
    ExpectWorkedExample(view);

    // The settlement written out by hand for the other tests is the engine's.
    const Settlement byHand = test::WorkedExampleSettlement();
    for (int k = 1; k <= kMaxSelections; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(std::ranges::equal(settlement.tables.winTable(k), byHand.tables.winTable(k)));
        EXPECT_TRUE(std::ranges::equal(settlement.tables.placeTable(k), byHand.tables.placeTable(k)));
    }
    for (const auto& [engine, hand] :
         {std::pair(&settlement.win, &byHand.win), std::pair(&settlement.place, &byHand.place)}) {
        EXPECT_EQ(engine->count, hand->count);
        EXPECT_EQ(engine->folds, hand->folds);
        EXPECT_EQ(engine->written, hand->written);
        EXPECT_EQ(engine->foldTotals, hand->foldTotals);
        EXPECT_EQ(engine->total, hand->total);
    }
    EXPECT_EQ(settlement.bets, byHand.bets);
    EXPECT_EQ(settlement.stake, byHand.stake);
    EXPECT_EQ(settlement.outlay, byHand.outlay);
    EXPECT_EQ(settlement.profit, byHand.profit);
}

TEST(WriteReturnsReport, OnePassThroughTheEngineHasNoGrandTotal) {
    Slip slip = test::WorkedExampleSlip();
    slip.mode = Mode::WinOnly;
    const Settlement settlement = Settle(slip);
    ASSERT_TRUE(settlement.problems.empty());
    EXPECT_EQ(settlement.win.total, 4.0);
    EXPECT_FALSE(settlement.place.settled());
    EXPECT_FALSE(settlement.grandTotal.has_value());
    EXPECT_EQ(settlement.returned(), 4.0);
    PlainTextView view;
    WriteReturnsReport(view, settlement, PoundsRegion());
    EXPECT_EQ(Lines(view).back(), "");
    EXPECT_EQ(Lines(view).size(), 8u);
}

TEST(WriteReturnsReport, WinOnlyWithOneSelection) {
    Settlement settlement;
    settlement.tables.table(Pass::Win, 1)[0] = 4.0;
    Settled(settlement, Pass::Win, 1, 1);
    PlainTextView view;
    WriteReturnsReport(view, settlement, PoundsRegion());
    const std::vector<std::string> expected = {
        "RETURNS",
        "",
        "Singles (1)",
        "4.00",
        "Total value of Win Singles: " + kPound + "4.00",
        "",
        "Total Win Return: " + kPound + "4.00",
        "",
    };
    EXPECT_EQ(Lines(view), expected);
    // The last line is the empty one after the win total, at 14 px, still bold.
    EXPECT_EQ(view.document().paragraphs.back().runs[0].format.points, 11);
    EXPECT_EQ(view.currentFormat().style, TextStyle{.bold = true});
}

TEST(WriteReturnsReport, EachWayWithNoWinnerWritesOnlyThePlaceSectionsInTheBaseHeight) {
    Settlement settlement = test::WorkedExampleSettlement();
    settlement.tables.table(Pass::Win, 1)[0] = 0.0;
    settlement.win = PassSettlement{};
    settlement.grandTotal.reset();
    PlainTextView view;
    WriteReturnsReport(view, settlement, PoundsRegion());
    const std::vector<std::string> expected = {
        "RETURNS",
        "",
        "Singles (2)",
        "1.75 + 1.25",
        "Total value of Place Singles: " + kPound + "3.00",
        "",
        "Doubles (1)",
        "2.19",
        "Total value of Place Doubles: " + kPound + "2.19",
        "",
        "Total Place Return: " + kPound + "5.19",
        "",
    };
    EXPECT_EQ(Lines(view), expected);
    const std::vector<Paragraph>& paragraphs = view.document().paragraphs;
    EXPECT_EQ(paragraphs[2].runs[0].format, (TextFormat{kRed, 10, TextStyle{.bold = true}}));
    EXPECT_EQ(paragraphs[11].runs[0].format, (TextFormat{kGreen, 12, TextStyle{.bold = true}}));
    EXPECT_EQ(view.currentFormat().style, TextStyle{.bold = true}); // no grand total, no style change
}

TEST(WriteReturnsReport, EightSelectionsInOnePassWriteEightSections) {
    const int counts[] = {8, 28, 56, 70, 56, 28, 8, 1};
    Settlement settlement;
    for (int k = 1; k <= 8; ++k)
        std::ranges::fill(settlement.tables.table(Pass::Win, k), 2.0);
    Settled(settlement, Pass::Win, 8, 8);
    PlainTextView view;
    WriteReturnsReport(view, settlement, PoundsRegion());
    const std::vector<std::string> lines = Lines(view);
    ASSERT_EQ(lines.size(), 2u + 8 * 4 + 2);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const std::size_t header = 2 + 4 * static_cast<std::size_t>(k - 1);
        const std::string label(kBetTypeLabels[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(lines[header], label + " (" + std::to_string(counts[k - 1]) + ")");
        std::string list = "2.00";
        for (int i = 1; i < counts[k - 1]; ++i)
            list += " + 2.00";
        EXPECT_EQ(lines[header + 1], list);
    }
    EXPECT_EQ(lines[30], "8Fold (1)");
    EXPECT_EQ(lines[32], "Total value of Win 8Fold: " + kPound + "2.00");
    EXPECT_EQ(lines[34], "Total Win Return: " + kPound + "510.00");
}

// A fold size settled without a live return, as of a price that could not be read (odds 0),
// still has its section, with a count of 0 and an empty list.
TEST(WriteReturnsReport, FoldSizeWithoutLiveReturnsWritesItsSectionWithCountZero) {
    Settlement settlement; // tables all zero
    Settled(settlement, Pass::Win, 3, 3);
    PlainTextView view;
    WriteReturnsReport(view, settlement, PoundsRegion());
    const std::vector<std::string> expected = {
        "RETURNS",
        "",
        "Singles (0)",
        "",
        "Total value of Win Singles: " + kPound + "0.00",
        "",
        "Doubles (0)",
        "",
        "Total value of Win Doubles: " + kPound + "0.00",
        "",
        "Trebles (0)",
        "",
        "Total value of Win Trebles: " + kPound + "0.00",
        "",
        "Total Win Return: " + kPound + "0.00",
        "",
    };
    EXPECT_EQ(Lines(view), expected);
    EXPECT_EQ(view.document().paragraphs[3].runs[0].format.colour, kBlue);
}

struct SectionCase {
    const char* name;
    std::vector<double> table;
    const char* header;
    const char* list;
    const char* total;
    double sum; // the total the section is given
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SectionCase& c, std::ostream* os) {
    *os << c.name;
}

class BetTypeSectionTest : public testing::TestWithParam<SectionCase> {};

TEST_P(BetTypeSectionTest, ListsCountsAndTotalsTheLiveReturns) {
    const SectionCase& c = GetParam();
    PlainTextView view;
    WriteBetTypeSection(view, PoundsRegion(), "Win", "Doubles", c.table, c.sum);
    const std::vector<std::string> expected = {c.header, c.list, c.total, ""};
    EXPECT_EQ(Lines(view), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, BetTypeSectionTest,
    testing::Values(
        SectionCase{"OneReturnAlone",
                    {4.0},
                    "Doubles (1)",
                    "4.00",
                    "Total value of Win Doubles: \xC2\xA3"
                    "4.00",
                    4.0},
        SectionCase{"AZeroEndsTheList",
                    {3.0, 0.0, 5.0},
                    "Doubles (1)",
                    "3.00",
                    "Total value of Win Doubles: \xC2\xA3"
                    "3.00",
                    3.0},
        SectionCase{"FormatsEachReturnGroupsTheTotal",
                    {1234.5, 0.125},
                    "Doubles (2)",
                    "1234.50 + 0.13",
                    "Total value of Win Doubles: \xC2\xA3"
                    "1,234.63",
                    1234.625},
        SectionCase{
            "ScientificFrom1E18", {1e20}, "Doubles (1)", "1E20", "Total value of Win Doubles: 1E20", 1e20}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

TEST(WriteBetTypeSection, WritesThePassLabelInItsTotal) {
    PlainTextView view;
    const std::vector<double> table = {1.5, 2.5};
    WriteBetTypeSection(view, PoundsRegion(), "Place", "Singles", table, 4.0);
    EXPECT_EQ(Lines(view)[2], "Total value of Place Singles: " + kPound + "4.00");
}

// ---------------------------------------------------------------------------------------
// A named bet's report from the exact money.

struct ExactLinesCase {
    const char* name;
    const char* stake;
    PriceFormat format;
    std::vector<const char*> prices; // all won
    Rounding rounding;
    // The fold sizes, from singles up, whose lines fit 128 bits.
    int foldsIn128Bits;
};

// A decimal text with a "." point as a fraction.
Exact DecimalValue(std::string text) {
    const std::size_t point = text.find('.');
    std::string denominator = "1";
    if (point != std::string::npos) {
        denominator += std::string(text.size() - point - 1, '0');
        text.erase(point, 1);
    }
    Exact value(text + "/" + denominator, 10);
    value.canonicalize();
    return value;
}

void PrintTo(const ExactLinesCase& c, std::ostream* out) {
    *out << c.name;
}

// The k-fold lines' exact returns over the odds from `first` on, times `product`, in the
// order the tables list them.
void FoldReturns(const std::vector<Exact>& odds, int k, std::size_t first, const Exact& product,
                 std::vector<Exact>& lines) {
    for (std::size_t i = first; i + static_cast<std::size_t>(k) <= odds.size(); ++i) {
        const Exact running = product * odds[i];
        if (k == 1)
            lines.push_back(running);
        else
            FoldReturns(odds, k - 1, i + 1, running, lines);
    }
}

class ExactLinesReport : public testing::TestWithParam<ExactLinesCase> {};

// Each line shows its exact return rounded and each section total the exact sum of its lines
// rounded, whether the lines are worked out in 128 bits or, where the odds together pass them,
// in GMP's numbers: the report is held to lines worked out here one by one.
TEST_P(ExactLinesReport, ShowsEachLineAndEachSectionsSumRoundedFromTheExactMoney) {
    const ExactLinesCase& c = GetParam();
    Slip slip;
    slip.stake = c.stake;
    slip.bet = FindBet(c.prices.size() == 6 ? "lucky63" : "lucky15");
    slip.rounding = c.rounding;
    std::vector<Exact> odds;
    for (std::size_t i = 0; i < c.prices.size(); ++i) {
        Selection& selection = slip.selections[i].emplace();
        selection.price = c.prices[i];
        selection.format = c.format;
        if (c.format == PriceFormat::Decimal) {
            odds.push_back(DecimalValue(c.prices[i]));
        } else {
            Exact price(c.prices[i], 10);
            price.canonicalize();
            odds.push_back(price + 1);
        }
    }
    Settlement settlement;
    Settle(slip, settlement, SettleMode::ExactReport);
    ASSERT_TRUE(settlement.problems.empty());
    // The lines of the first fold sizes are kept in 128 bits, the rest as GMP's numbers.
    for (int k = 1; k <= static_cast<int>(c.prices.size()); ++k)
        EXPECT_EQ(settlement.lineMoney.wideTable(Pass::Win, k) != nullptr, k <= c.foldsIn128Bits) << k;
    PlainTextView view;
    WriteSettlementReport(view, settlement, PoundsRegion(), c.rounding, {});
    const std::vector<std::string> lines = Lines(view);

    const Exact stake = DecimalValue(c.stake);
    const auto shown = [&](const Exact& amount) { return UnitsText(RoundToUnits(amount, 2, c.rounding), 2); };
    auto next = lines.begin();
    for (int k = 1; k <= static_cast<int>(odds.size()); ++k) {
        SCOPED_TRACE(k);
        std::vector<Exact> returns;
        FoldReturns(odds, k, 0, stake, returns);
        std::string expected;
        Exact sum = 0;
        for (const Exact& line : returns) {
            expected += (expected.empty() ? "" : " + ") + shown(line);
            sum += line;
        }
        next = std::find(next, lines.end(), expected);
        ASSERT_NE(next, lines.end()) << expected;
        ASSERT_NE(next + 1, lines.end());
        // The total is grouped in thousands.
        std::string total = next[1];
        std::erase(total, ',');
        EXPECT_TRUE(total.ends_with(": " + kPound + shown(sum))) << next[1];
    }
}

INSTANTIATE_TEST_SUITE_P(
    NamedBet, ExactLinesReport,
    testing::Values(ExactLinesCase{"SmallOddsNearest",
                                   "0.37",
                                   PriceFormat::Fractional,
                                   {"21/20", "5/2", "11/8", "100/30", "1/3", "13/8"},
                                   Rounding::Nearest,
                                   6},
                    ExactLinesCase{"SmallOddsDown",
                                   "0.37",
                                   PriceFormat::Fractional,
                                   {"21/20", "5/2", "11/8", "100/30", "1/3", "13/8"},
                                   Rounding::Down,
                                   6},
                    // Each odds fits 64 bits, but their denominators together pass 128.
                    ExactLinesCase{"OddsPast128BitsTogether",
                                   "1.25",
                                   PriceFormat::Decimal,
                                   {"1.2345678901234567", "3.7654321098765433", "2.0000000000000001",
                                    "9.9999999999999997", "1.5", "4.1111111111111119"},
                                   Rounding::Nearest,
                                   0},
                    // The singles fit 128 bits; the products of two and more such odds pass them.
                    ExactLinesCase{
                        "LargeStakeAndLongOdds",
                        "123456789012.34",
                        PriceFormat::Decimal,
                        {"1000000000000.5", "999999999999.25", "777777777777.75", "666666666666.125"},
                        Rounding::Down,
                        1}),
    [](const testing::TestParamInfo<ExactLinesCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tallimo
