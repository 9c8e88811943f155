// Slips of the bets beyond the full covers and of the stake and settlement rules beyond
// today's, through the slip reader, Settle and the outputs.
#include "cli/CliApp.h"
#include "cli/Output.h"
#include "cli/Settler.h"
#include "cli/SlipReader.h"
#include "engine/Bets.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace tallimo::cli {
namespace {

using nlohmann::json;

using test::Outcome;
using test::RunSlip;

const std::string kEuros =
    R"("region": {"currency": "€", "layout": 0, "digits": 2, "thousands": ",", "decimal": "."})";
const std::string kPounds =
    R"("region": {"currency": "£", "layout": 0, "digits": 2, "thousands": ",", "decimal": "."})";

// ---------------------------------------------------------------------------------------
// Stakes about: a section of its own after the fold sizes of its pass.

TEST(StakesAboutSlip, ReportsItsLinesInASectionAfterTheFoldSizes) {
    // €1 Round Robin at 2.50, 3.00 and 4.00, all won (tests/engine/MoreBetsTest.cpp works
    // out its €91.50).
    const Outcome text =
        RunSlip({}, R"({"stake": "1", "bet": "round-robin", "selections": [{"decimal": "2.50"},
        {"decimal": "3.00"}, {"decimal": "4.00"}], )" +
                        kEuros + "}");
    ASSERT_EQ(text.status, kExitReport) << text.err;
    EXPECT_EQ(text.out, "RETURNS\n\n"
                        "Doubles (3)\n7.50 + 10.00 + 12.00\nTotal value of Win Doubles: €29.50\n\n"
                        "Trebles (1)\n30.00\nTotal value of Win Trebles: €30.00\n\n"
                        "Stakes About (6)\n4.50 + 4.50 + 5.50 + 5.50 + 6.00 + 6.00\n"
                        "Total value of Win Stakes About: €32.00\n\n"
                        "Total Win Return: €91.50\n\n"
                        "Bets: 10  Outlay: €10.00  Returns: €91.50  Profit: €81.50\n");
}

TEST(StakesAboutSlip, GivesItsReturnsUnderTheirOwnKeyInEachPass) {
    const Outcome outcome =
        RunSlip({"-f", "json"}, R"({"stake": "10", "mode": "each-way", "bet": "stakes-about",
        "selections": [{"price": "3/1"}, {"price": "2/1", "result": "placed"}]})");
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    const json result = json::parse(outcome.out);
    // Win: 3/1 returns 40, pays 30 and carries 10 on to the loser; the line from the loser
    // returns nothing. Place at 1.6 and 1.4: 6 + 14 and 4 + 16.
    EXPECT_EQ(result["win"], json::parse(R"({"Stakes About": [30.0]})"));
    EXPECT_EQ(result["place"], json::parse(R"({"Stakes About": [20.0, 20.0]})"));
    EXPECT_EQ(result["bets"], 4);
    EXPECT_EQ(result["totals"]["grand"], 70.0);
}

TEST(StakesAboutSlip, SectionIsLeftOutOfEveryOtherBet) {
    const Outcome outcome = RunSlip({}, R"({"stake": "1", "bet": "trixie", "selections": [{"price": "2/1"},
        {"price": "3/1"}, {"price": "4/1"}]})");
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    EXPECT_EQ(outcome.out.find("Stakes About"), std::string::npos);
}

TEST(BetList, GivesTheRangesOfDoublesAndTrebles) {
    const std::string list = BetListText(OutputFormat::Text);
    EXPECT_NE(list.find("doubles                   Doubles           2 to 8 selections, 1 to 28 lines\n"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("round-robin               Round Robin       3 selections, 10 lines\n"),
              std::string::npos);
    const json bets = json::parse(BetListText(OutputFormat::Json));
    for (const json& bet : bets) {
        if (bet["bet"] == "trebles") {
            EXPECT_EQ(bet["selections"], json::parse("[3, 4, 5, 6, 7, 8]"));
            EXPECT_EQ(bet["lines"], json::parse("[1, 4, 10, 20, 35, 56]"));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Rule 4 as a list: the deductions add up, capped at 90.

double Rule4Of(const std::string& rule4) {
    const std::string slip = R"({"selections": [{"price": "2/1", "rule4": )" + rule4 + "}]}";
    const SlipInput read = ReadSlip(slip, RegionalSettings{});
    EXPECT_EQ(ReadSlipThroughParser(slip, RegionalSettings{}).slip.selections[0]->rule4Pence,
              read.slip.selections[0]->rule4Pence);
    return read.slip.selections[0]->rule4Pence;
}

TEST(Rule4List, AddsUpCappedAtNinety) {
    EXPECT_EQ(Rule4Of("[25, 10]"), 35.0);
    EXPECT_EQ(Rule4Of("[25]"), 25.0);
    EXPECT_EQ(Rule4Of("[]"), 0.0);
    EXPECT_EQ(Rule4Of("[60, 50]"), 90.0);
    EXPECT_EQ(Rule4Of("[12.5, 7.5]"), 20.0);
    EXPECT_EQ(Rule4Of("[90, 90, 90]"), 90.0);
}

TEST(Rule4List, SettlesAsItsTotal) {
    // support.betfair.com: £10 each way at 7/4 under a 35p Rule 4 returns £33.65; here the
    // 35p are two deductions of 25p and 10p.
    const SettledSlip settled = SettleSlip(ReadSlip(
        R"({"stake": "10", "mode": "each-way", "bet": "singles", "selections": [{"price": "7/4", "rule4": [25, 10]}]})",
        RegionalSettings{}));
    ASSERT_FALSE(settled.rejected()) << settled.joinedMessages();
    EXPECT_NEAR(settled.settlement.returned(), 33.65, 1e-9);
}

struct BadRule4 {
    const char* name;
    const char* rule4;
};

void PrintTo(const BadRule4& row, std::ostream* out) {
    *out << row.name;
}

class BadRule4Lists : public testing::TestWithParam<BadRule4> {};

TEST_P(BadRule4Lists, AreUsageErrorsOfTheSelectionsRule4) {
    const std::string slip =
        std::string(R"({"selections": [null, {"price": "2/1", "rule4": )") + GetParam().rule4 + "}]}";
    const Outcome outcome = RunSlip({}, slip);
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.err, "tallimo-cli: selection 2: rule4 must be a number of pence from 0 to 90\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadRule4Lists,
    testing::Values(BadRule4{"DeductionAboveNinety", "[10, 91]"}, BadRule4{"NegativeDeduction", "[-5]"},
                    BadRule4{"DeductionAsText", R"(["10"])"}, BadRule4{"NullDeduction", "[null]"},
                    BadRule4{"ListInAList", "[[10]]"}, BadRule4{"ObjectInAList", R"([{"pence": 10}])"}),
    [](const testing::TestParamInfo<BadRule4>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Stakes: a total split over the lines, and free bets.

TEST(TotalStake, IsSplitOverTheLines) {
    // £10 over a Yankee at 2.00, 3.50, 4.00 and 1.50, all won (marathonbet.co.uk's €1 Yankee
    // returns 156.75; tests/engine/MoreBetsTest.cpp).
    const Outcome outcome =
        RunSlip({}, R"({"total_stake": 10, "bet": "yankee", "selections": [{"decimal": "2.00"},
        {"decimal": "3.50"}, {"decimal": "4.00"}, {"decimal": "1.50"}], )" +
                        kPounds + "}");
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    EXPECT_NE(
        outcome.out.find(
            "Total Win Return: £142.50\n\nBets: 11  Outlay: £10.00  Returns: £142.50  Profit: £132.50\n"),
        std::string::npos)
        << outcome.out;
}

TEST(FreeBet, HasNoOutlayAndListsWhatEachLinePays) {
    const Outcome outcome = RunSlip(
        {}, R"({"stake": "25", "free_bet": true, "bet": "singles", "selections": [{"price": "2/1"}], )" +
                kPounds + "}");
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    EXPECT_EQ(outcome.out,
              "RETURNS\n\nSingles (1)\n50.00\nTotal value of Win Singles: £50.00\n\n"
              "Total Win Return: £50.00\n\nBets: 1  Outlay: £0.00  Returns: £50.00  Profit: £50.00\n");
    const Outcome stakeReturned =
        RunSlip({"-f", "totals"},
                R"({"stake": "25", "free_bet": false, "bet": "singles", "selections": [{"price": "2/1"}]})");
    EXPECT_EQ(json::parse(stakeReturned.out)["totals"]["grand"], 75.0);
}

class StakeFieldErrors : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(StakeFieldErrors, AreUsageErrors) {
    const Outcome outcome = RunSlip({}, GetParam().first);
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.err, std::string("tallimo-cli: ") + GetParam().second + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, StakeFieldErrors,
    testing::Values(
        std::pair{R"({"stake": "1", "total_stake": "10"})",
                  R"(total_stake: "stake" and "total_stake" both given: a slip gives one or the other)"},
        std::pair{R"({"total_stake": 10, "stake": 1})",
                  R"(stake: "stake" and "total_stake" both given: a slip gives one or the other)"},
        std::pair{R"({"total_stake": true})", "total_stake: must be a string or a number, not boolean"},
        std::pair{R"({"free_bet": "yes"})", "free_bet: must be true or false, not string"},
        std::pair{R"({"free_bet": 1})", "free_bet: must be true or false, not number"}));

// ---------------------------------------------------------------------------------------
// Money to the penny: exact, rounded to the region's digits as the slip asks.

json MoneyOf(const std::string& slip, const std::vector<std::string>& arguments = {"-f", "json"}) {
    const Outcome outcome = RunSlip(arguments, slip);
    EXPECT_EQ(outcome.status, kExitReport) << outcome.err;
    return json::parse(outcome.out)["money"];
}

// support.betfair.com: £10 each way at 7/4, 1/5 the odds, under a 35p Rule 4: won, the
// doubles give a profit of 13.649999999999999; placed, the place line returns 12.275
// exactly, 12.28 to the nearest and 12.27 as bookmakers pay, fractions of a penny dropped
// (tickerdossier.com, "Bookmaking": "Fractions of pence in total winnings are invariably
// rounded down by bookmakers").
const std::string kRule4Slip =
    R"("stake": "10", "mode": "each-way", "bet": "singles", "selections": [{"price": "7/4",
    "rule4": 35)";

TEST(Money, IsExactWithTheRegionsDigits) {
    EXPECT_EQ(MoneyOf("{" + kRule4Slip + "}]}"),
              json::parse(R"({"outlay": "20.00", "returns": "33.65", "profit": "13.65", "win": "21.38",
                              "place": "12.28"})"));
    EXPECT_EQ(MoneyOf("{" + kRule4Slip + R"(, "result": "placed"}]})"),
              json::parse(R"({"outlay": "20.00", "returns": "12.28", "profit": "-7.72", "win": "0.00",
                              "place": "12.28"})"));
    EXPECT_EQ(MoneyOf("{" + kRule4Slip + R"(, "result": "placed"}], "rounding": "down"})"),
              json::parse(R"({"outlay": "20.00", "returns": "12.27", "profit": "-7.73", "win": "0.00",
                              "place": "12.27"})"));
    EXPECT_EQ(
        MoneyOf("{" + kRule4Slip + R"(, "result": "placed"}], "region": {"digits": 3}})", {"-f", "totals"}),
        json::parse(R"({"outlay": "20.000", "returns": "12.275", "profit": "-7.725", "win": "0.000",
                              "place": "12.275"})"));
}

// The CSV's amounts are the exact money's, rounded as the slip asks: placed, the 12.275 return
// is 12.28 to the nearest and 12.27 rounded down, whatever a double of it would round to.
struct CsvMoneyRow {
    const char* name;
    const char* result;
    const char* rounding;
    const char* row;
};

void PrintTo(const CsvMoneyRow& row, std::ostream* out) {
    *out << row.name;
}

class CsvMoney : public testing::TestWithParam<CsvMoneyRow> {};

TEST_P(CsvMoney, ComesFromTheExactMoneyWithTheSlipsRounding) {
    const CsvMoneyRow& row = GetParam();
    const Outcome outcome = RunSlip({"-f", "csv"}, "{" + kRule4Slip + R"(, "result": ")" + row.result +
                                                       R"("}], "rounding": ")" + row.rounding + R"("})");
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    EXPECT_EQ(outcome.out, std::string(kCsvHeader) + row.row + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rule4EachWay, CsvMoney,
    testing::Values(
        CsvMoneyRow{"PlacedNearest", "placed", "nearest", ",singles,2,20.00,0.00,12.28,12.28,-7.72,,,,"},
        CsvMoneyRow{"PlacedDown", "placed", "down", ",singles,2,20.00,0.00,12.27,12.27,-7.73,,,,"},
        CsvMoneyRow{"WonNearest", "won", "nearest", ",singles,2,20.00,21.38,12.28,33.65,13.65,,,,"},
        CsvMoneyRow{"WonDown", "won", "down", ",singles,2,20.00,21.37,12.27,33.65,13.65,,,,"}),
    [](const testing::TestParamInfo<CsvMoneyRow>& info) { return std::string(info.param.name); });

TEST(Money, MakesTheBetsLineAddUpAsPrinted) {
    // A £2.50 single at evens with no decimal digits: the doubles print an outlay of £3 and a
    // profit of £3 under a £5 return; the exact money shows £3 and £2.
    const Outcome outcome = RunSlip(
        {},
        R"({"stake": "2.50", "bet": "singles", "selections": [{"price": "1/1"}], "region": {"currency": "£",
            "layout": 0, "digits": 0, "thousands": ","}})");
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    EXPECT_NE(outcome.out.find("Total Win Return: £5\n\nBets: 1  Outlay: £3  Returns: £5  Profit: £2\n"),
              std::string::npos)
        << outcome.out;
    // Placed, rounded down: the return shown is 12.27, so the loss is 20.00 - 12.27.
    const Outcome down =
        RunSlip({}, "{" + kRule4Slip + R"(, "result": "placed"}], "rounding": "down", )" + kPounds + "}");
    EXPECT_NE(down.out.find("Bets: 2  Outlay: £20.00  Returns: £12.27  Profit: -£7.73\n"), std::string::npos)
        << down.out;
    // The region's grouping and layout.
    const Outcome grouped = RunSlip(
        {},
        R"({"stake": "1000", "bet": "singles", "selections": [{"price": "1/1"}], "region": {"currency": "EUR",
            "layout": 3, "digits": 2, "thousands": ".", "decimal": ","}})");
    EXPECT_NE(
        grouped.out.find("Bets: 1  Outlay: 1.000,00 EUR  Returns: 2.000,00 EUR  Profit: 1.000,00 EUR\n"),
        std::string::npos)
        << grouped.out;
}

TEST(Money, RoundingIsAWordOfItsOwn) {
    const Outcome outcome = RunSlip({}, R"({"rounding": "up"})");
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.err, "tallimo-cli: rounding: must be \"nearest\" or \"down\"\n");
}

// ---------------------------------------------------------------------------------------
// All each way (Hammond's double of two 10/1 shots: tests/engine/MoreBetsTest.cpp).

TEST(AllEachWaySlip, SettlesTheMultiplesAllEachWay) {
    const std::string slip =
        R"({"stake": "1", "mode": "each-way", "each_way_rule": "all-each-way", "bet": "accumulator",
        "selections": [{"price": "10/1"}, {"price": "10/1", "result": "placed"}], )" +
        kPounds + "}";
    const Outcome text = RunSlip({}, slip);
    ASSERT_EQ(text.status, kExitReport) << text.err;
    EXPECT_EQ(text.out,
              "RETURNS\n\nDoubles (1)\n21.00\nTotal value of Place Doubles: £21.00\n\n"
              "Total Place Return: £21.00\n\nBets: 2  Outlay: £2.00  Returns: £21.00  Profit: £19.00\n");
    const json both = json::parse(
        RunSlip({"-f", "totals"}, R"({"stake": "1", "mode": "each-way", "each_way_rule": "all-each-way",
            "bet": "accumulator", "selections": [{"price": "10/1"}, {"price": "10/1"}]})")
            .out);
    EXPECT_EQ(both["money"]["returns"], "98.00");
    const json winAndPlace = json::parse(
        RunSlip({"-f", "totals"}, R"({"stake": "1", "mode": "each-way", "each_way_rule": "win-and-place",
            "bet": "accumulator", "selections": [{"price": "10/1"}, {"price": "10/1"}]})")
            .out);
    EXPECT_EQ(winAndPlace["money"]["returns"], "130.00");
}

TEST(AllEachWaySlip, RuleIsAWordOfItsOwn) {
    const Outcome outcome = RunSlip({}, R"({"each_way_rule": "all"})");
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.err, "tallimo-cli: each_way_rule: must be \"win-and-place\" or \"all-each-way\"\n");
}

// ---------------------------------------------------------------------------------------
// --compare: the slip's selections as every bet that fits their number.

const std::string kThreeSelections = R"({"stake": "1", "bet": "trixie", "selections": [{"decimal": "2.50"},
    {"decimal": "3.00"}, {"decimal": "4.00", "result": "lost"}], )" +
                                     kPounds + "}";

TEST(Compare, WritesOneRowABetThatFitsTheSelections) {
    const Outcome outcome = RunSlip({"--compare"}, kThreeSelections);
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    // The Round Robin: the double 7.50 and the ups and downs 4.50 + 4.50 + 1.50 + 2.
    EXPECT_EQ(outcome.out, "Bet          Lines  Outlay  Returns  Profit\n"
                           "singles          3   £3.00    £5.50   £2.50\n"
                           "accumulator      1   £1.00    £0.00  -£1.00\n"
                           "trixie           4   £4.00    £7.50   £3.50\n"
                           "patent           7   £7.00   £13.00   £6.00\n"
                           "doubles          3   £3.00    £7.50   £4.50\n"
                           "trebles          1   £1.00    £0.00  -£1.00\n"
                           "round-robin     10  £10.00   £20.00  £10.00\n"
                           "all              7   £7.00   £13.00   £6.00\n");
}

TEST(Compare, InJsonGivesEachBetsTotalsAndMoney) {
    const Outcome outcome = RunSlip({"--compare", "-f", "json"}, kThreeSelections);
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    const json rows = json::parse(outcome.out);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[6], json::parse(R"({"bet": "round-robin", "bets": 10, "outlay": 10.0, "returns": 20.0,
        "profit": 10.0, "money": {"outlay": "10.00", "returns": "20.00", "profit": "10.00", "win": "20.00",
        "place": "0.00"}})"));
    for (const json& row : rows) {
        const BetDefinition* bet = FindBet(row["bet"].get<std::string>());
        ASSERT_NE(bet, nullptr);
        EXPECT_TRUE(TakesSelections(*bet, 3)) << row["bet"];
    }
}

TEST(Compare, StopsAtTheSlipsProblem) {
    const Outcome outcome =
        RunSlip({"--compare"}, R"({"selections": [{"price": "2/1"}, {"price": "2/1", "rule4": 95}]})");
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "tallimo-cli: selection 2: rule4 must be a number of pence from 0 to 90\n");
    const Outcome none = RunSlip({"--compare"}, "{}");
    EXPECT_EQ(none.status, kExitRejected);
}

TEST(Compare, IsForOneSlipInTextOrJson) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--compare", "--batch"},
                                                      std::vector<std::string>{"--compare", "-f", "csv"},
                                                      std::vector<std::string>{"--compare", "-f", "rtf"}}) {
        const Outcome outcome = RunSlip(arguments, kThreeSelections);
        EXPECT_EQ(outcome.status, kExitUsage) << arguments.back();
        EXPECT_EQ(outcome.out, "");
    }
}

} // namespace
} // namespace tallimo::cli
