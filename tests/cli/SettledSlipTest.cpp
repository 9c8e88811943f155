// Slips that settle a named bet, with losers and voids, Rule 4, dead heats, any place terms
// and decimal or American prices; and today's slips, which must give today's outputs.
#include "cli/CliApp.h"
#include "cli/CliError.h"
#include "cli/Output.h"
#include "cli/Settler.h"
#include "cli/SlipReader.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tallimo::cli {
namespace {

using nlohmann::json;

const std::string kDataDir = TALLIMO_CLI_DATA_DIR;

using test::Outcome;
using test::RunSlip;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const std::string kPounds =
    R"("region": {"currency": "£", "layout": 0, "digits": 2, "thousands": ",", "decimal": "."})";

// ---------------------------------------------------------------------------------------
// Published settlement examples (their sources are in tests/engine/SettlementExamplesTest.cpp)
// as slips, through the slip reader, the calculation and the report's totals.

struct SettledExample {
    const char* name;
    std::string slip;
    double grand;
    int bets;
    double outlay;
    double profit;
};

void PrintTo(const SettledExample& example, std::ostream* out) {
    *out << example.name;
}

class SettledExamples : public testing::TestWithParam<SettledExample> {};

TEST_P(SettledExamples, GiveThePublishedFigures) {
    const SettledExample& example = GetParam();
    const SettledSlip settled = SettleSlip(ReadSlip(example.slip, RegionalSettings{}));
    ASSERT_FALSE(settled.rejected()) << settled.joinedMessages();
    const json result = json::parse(WriteJsonOutput(settled));
    EXPECT_NEAR(result["totals"]["grand"].get<double>(), example.grand, 1e-9) << result["totals"];
    EXPECT_EQ(result["bets"], example.bets);
    EXPECT_NEAR(result["totals"]["outlay"].get<double>(), example.outlay, 1e-9);
    EXPECT_NEAR(result["totals"]["profit"].get<double>(), example.profit, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettledExamples,
    testing::Values(
        // oddsworks.uk: Lucky 15, a winner, a winner under a 40p Rule 4, a non-runner, a loser.
        SettledExample{"Lucky15WithRule4VoidAndLoser",
                       R"({"stake": "1", "bet": "lucky15", "selections": [{"price": "3/1"},
                          {"price": "5/1", "rule4": 40}, {"price": "10/1", "result": "void"},
                          {"price": "2/1", "result": "lost"}]})",
                       49.0, 15, 15.0, 34.0},
        // marathonbet.co.uk: the Yankee of Evens, 5/2, 3/1 and 1/2 in American odds, and with
        // the 1.50 a loser in decimal odds.
        SettledExample{"YankeeInAmericanOdds",
                       R"({"stake": "1", "bet": "yankee", "selections": [{"american": "+100"},
                          {"american": "+250"}, {"american": "300"}, {"american": "-200"}]})",
                       156.75, 11, 11.0, 145.75},
        SettledExample{"YankeeInDecimalOddsWithLoser",
                       R"({"stake": "1", "bet": "yankee", "selections": [{"decimal": "2.00"},
                          {"decimal": "3.50"}, {"decimal": "4"}, {"decimal": "1.50", "result": "lost"}]})",
                       57.0, 11, 11.0, 46.0},
        // support.betfair.com: £10 each way at 7/4 under a 35p Rule 4.
        SettledExample{"Rule4EachWayWon",
                       R"({"stake": "10", "mode": "each-way", "bet": "singles",
                          "selections": [{"price": "7/4", "rule4": 35}]})",
                       33.65, 2, 20.0, 13.65},
        // helpcenter.paddypower.com: £10 at 10/1 in a dead heat of two for the win.
        SettledExample{"WinDeadHeat",
                       R"({"stake": "10", "bet": "singles",
                          "selections": [{"price": "10/1", "dead_heat": {"tied": 2, "position": 1}}]})",
                       55.0, 1, 10.0, 45.0},
        // help.daznbet.com: £20 each way at 16/1, 1/4 three places, joint third of two, and
        // the same under a 20p Rule 4.
        SettledExample{
            "PlaceDeadHeat",
            R"({"stake": "20", "mode": "each-way", "bet": "singles", "selections": [{"price": "16/1",
                          "result": "placed", "terms": "1/4", "places": 3, "dead_heat": {"tied": 2, "position": 3}}]})",
            50.0, 2, 40.0, 10.0},
        SettledExample{
            "PlaceDeadHeatWithRule4",
            R"({"stake": "20", "mode": "each-way", "bet": "singles", "selections": [{"price": "16/1",
                          "result": "placed", "terms": "1/4", "places": 3, "rule4": 20,
                          "dead_heat": {"tied": 2, "position": 3}}]})",
            42.0, 2, 40.0, 2.0},
        // Hammond: a £1 each-way double on two 10/1 selections, one only placed.
        SettledExample{"EachWayDoubleOnePlaced",
                       R"({"stake": "1", "mode": "each-way", "bet": "accumulator",
                          "selections": [{"price": "10/1"}, {"price": "10/1", "result": "placed"}]})",
                       9.0, 2, 2.0, 7.0}),
    [](const testing::TestParamInfo<SettledExample>& info) { return std::string(info.param.name); });

TEST(NamedBet, WhoseSelectionsAllLostIsSettledWithNothingToPay) {
    const std::string slip =
        R"({"stake": "1.50", "bet": "trixie", "selections": [{"price": "2/1", "result": "lost"},
        {"price": "3/1", "result": "lost"}, {"price": "4/1", "result": "lost"}], )" +
        kPounds + "}";
    const Outcome json = RunSlip({"--format", "json"}, slip);
    ASSERT_EQ(json.status, kExitReport) << json.err;
    const auto result = json::parse(json.out);
    EXPECT_EQ(result["bet"], "trixie");
    EXPECT_EQ(result["bets"], 4);
    EXPECT_EQ(result["win"], json::object());
    EXPECT_EQ(result["totals"], json::parse(R"({"win": 0.0, "place": 0.0, "grand": 0.0, "outlay": 6.0,
                                                "profit": -6.0})"));

    const Outcome text = RunSlip({}, slip);
    ASSERT_EQ(text.status, kExitReport) << text.err;
    EXPECT_EQ(text.out, "RETURNS\n\nBets: 4  Outlay: £6.00  Returns: £0.00  Profit: -£6.00\n");
}

TEST(NamedBet, TextGivesTheBetsLineAfterTheReportOnlyWhenTheSlipNamesABet) {
    const std::string selections = R"("stake": "1", "selections": [{"price": "2/1"}, {"price": "3/1"},
        {"price": "4/1", "result": "lost"}], )" +
                                   kPounds;
    const Outcome named = RunSlip({}, R"({"bet": "trixie", )" + selections + "}");
    EXPECT_EQ(named.out,
              "RETURNS\n\nDoubles (1)\n12.00\nTotal value of Win Doubles: £12.00\n\n"
              "Total Win Return: £12.00\n\nBets: 4  Outlay: £4.00  Returns: £12.00  Profit: £8.00\n");
    const Outcome all = RunSlip({}, "{" + selections + "}");
    EXPECT_EQ(all.out.find("Bets:"), std::string::npos) << all.out;
}

TEST(NamedBet, ASlipWithoutABetInWhichNothingCountsIsStillRejected) {
    const Outcome outcome = RunSlip({}, R"({"selections": [{"price": "2/1", "result": "lost"}]})");
    EXPECT_EQ(outcome.status, kExitRejected);
    EXPECT_EQ(outcome.err, "tallimo-cli: " + std::string(kNothingCountsMessage) + "\n");
    EXPECT_EQ(outcome.out, "");
}

TEST(NamedBet, BatchCarriesTheSettlementLineByLine) {
    const Outcome outcome = RunSlip({"--batch"}, R"({"bet": "singles", "selections": [{"decimal": "3"}]})"
                                                 "\n"
                                                 R"({"bet": "yankee", "selections": [{"price": "2/1"}]})"
                                                 "\n");
    ASSERT_EQ(outcome.status, kExitRejected);
    EXPECT_EQ(outcome.err, "tallimo-cli: 1 of 2 lines rejected\n");
    std::istringstream lines(outcome.out);
    std::string first;
    std::string second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(json::parse(first)["totals"]["profit"], 1.0);
    EXPECT_EQ(json::parse(second)["error"], "bet: \"yankee\" needs exactly 4 selections, not 1");
}

// ---------------------------------------------------------------------------------------
// Usage errors: each names the selection and the field.

struct UsageError {
    const char* name;
    std::string slip;
    std::string message;
};

void PrintTo(const UsageError& error, std::ostream* out) {
    *out << error.name;
}

class SettledUsageErrors : public testing::TestWithParam<UsageError> {};

TEST_P(SettledUsageErrors, ExitWithTheUsageStatusAndNameTheField) {
    const UsageError& error = GetParam();
    const Outcome outcome = RunSlip({}, error.slip);
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "tallimo-cli: " + error.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettledUsageErrors,
    testing::Values(
        UsageError{"BetWithTooFewSelections",
                   R"({"bet": "trixie", "selections": [{"price": "2/1"}, {"price": "3/1"}]})",
                   "bet: \"trixie\" needs exactly 3 selections, not 2"},
        UsageError{
            "UnknownBet", R"({"bet": "Double\n", "selections": [{"price": "2/1"}]})",
            "bet: unknown bet \"Double\\n\"; must be one of \"singles\", \"accumulator\", \"trixie\", "
            "\"patent\", \"yankee\", \"lucky15\", \"canadian\", \"super-yankee\", \"lucky31\", \"heinz\", "
            "\"lucky63\", \"super-heinz\", \"goliath\", \"doubles\", \"trebles\", \"stakes-about\", "
            "\"round-robin\", \"flag\", \"super-flag\", \"alphabet\", \"lucky127\", \"lucky255\", \"all\""},
        UsageError{"DoublesOfOne", R"({"bet": "doubles", "selections": [{"price": "2/1"}]})",
                   "bet: \"doubles\" needs 2 to 8 selections, not 1"},
        UsageError{"BetNotText", R"({"bet": 4})", "bet: must be a string, not number"},
        UsageError{"Rule4AboveNinety", R"({"selections": [{"price": "2/1"}, {"price": "2/1", "rule4": 91}]})",
                   "selection 2: rule4 must be a number of pence from 0 to 90"},
        UsageError{"Rule4Negative", R"({"selections": [{"price": "2/1", "rule4": -5}]})",
                   "selection 1: rule4 must be a number of pence from 0 to 90"},
        UsageError{"Rule4Text", R"({"selections": [{"price": "2/1", "rule4": "10"}]})",
                   "selection 1: rule4 must be a number of pence from 0 to 90"},
        UsageError{"DeadHeatOfOne",
                   R"({"selections": [{"price": "2/1", "dead_heat": {"tied": 1, "position": 1}}]})",
                   "selection 1: dead_heat.tied must be 2 or more: a dead heat needs 2 or more runners"},
        UsageError{"DeadHeatWithoutPosition",
                   R"({"selections": [{"price": "2/1", "dead_heat": {"tied": 2}}]})",
                   "selection 1: dead_heat.position missing: a dead heat gives the position shared"},
        UsageError{"PlaceDeadHeatWithoutPlaces",
                   R"({"mode": "each-way", "selections": [{"price": "2/1", "result": "placed",
                      "dead_heat": {"tied": 2, "position": 3}}]})",
                   "selection 1: places missing: a dead heat in the place pass needs the places paid"},
        UsageError{"DeadHeatBeyondThePlaces",
                   R"({"mode": "each-way", "selections": [{"price": "2/1", "result": "placed", "places": 3,
                      "dead_heat": {"tied": 2, "position": 4}}]})",
                   "selection 1: dead_heat.position 4 is beyond the 3 places paid"},
        UsageError{
            "WinDeadHeatOnAPlacedSelection",
            R"({"selections": [{"price": "2/1", "result": "placed", "dead_heat": {"tied": 2, "position": 1}}]})",
            "selection 1: dead_heat.position is 1, a dead heat for the win, but the selection is marked "
            "\"placed\""},
        UsageError{
            "LowerDeadHeatOnAWinner",
            R"({"selections": [{"price": "2/1", "places": 3, "dead_heat": {"tied": 2, "position": 2}}]})",
            "selection 1: dead_heat.position must be 1: the selection is marked \"won\""},
        UsageError{"PlacesZero", R"({"selections": [{"price": "2/1", "places": 0}]})",
                   "selection 1: places must be a whole number of 1 or more"},
        UsageError{"TwoPrices", R"({"selections": [null, {"price": "2/1", "decimal": "3.0"}]})",
                   "selection 2: at most one of \"price\", \"decimal\" and \"american\""},
        UsageError{"DecimalBelowOne", R"({"selections": [{"decimal": "0.90"}]})",
                   "selection 1: decimal odds below 1"},
        UsageError{"DecimalInAnotherRegion",
                   R"({"selections": [{"decimal": "2;50"}], "region": {"decimal": ",", "thousands": "."}})",
                   "selection 1: decimal must be decimal odds of 1 or more, such as \"3,50\""},
        UsageError{
            "AmericanBelowAHundred", R"({"selections": [{"american": "+99"}]})",
            "selection 1: american must be American odds of 100 or more with an optional sign, such as "
            "\"+250\" or \"-200\""},
        UsageError{"DecimalTooLarge", R"({"selections": [{"decimal": "1.8e308"}]})",
                   "selection 1: decimal odds too large"},
        UsageError{"AmericanTooLarge", R"({"selections": [{"american": "+99999999999999999999"}]})",
                   "selection 1: american odds too large"},
        UsageError{"PlacesTooLarge", R"({"selections": [{"price": "2/1", "places": 2147483648}]})",
                   "selection 1: places too large"},
        UsageError{"DuplicateKeyInASelection",
                   R"({"selections": [null, {"price": "2/1", "rule4": 1, "rule4": 2}]})",
                   "selection 2: field \"rule4\" given more than once"},
        UsageError{"UnknownTerms", R"({"selections": [{"price": "2/1", "terms": "1/11"}]})",
                   "selection 1: terms must be one of \"1/1\" to \"1/10\""}),
    [](const testing::TestParamInfo<UsageError>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Today's slips: their text and RTF byte for byte, and their JSON fields with their values,
// as the program gave them before slips could settle a named bet (tests/data/cli/today).

class TodaysSlips : public testing::TestWithParam<const char*> {};

TEST_P(TodaysSlips, GiveTodaysOutputs) {
    const std::string base = kDataDir + "/today/" + GetParam();
    const std::string slip = ReadFile(base + ".json");
    const Outcome text = RunSlip({"--format", "text"}, slip);
    EXPECT_EQ(text.status, kExitReport) << text.err;
    EXPECT_EQ(text.out, ReadFile(base + ".txt"));
    const Outcome rtf = RunSlip({"--format", "rtf"}, slip);
    EXPECT_EQ(rtf.out, ReadFile(base + ".rtf"));

    json result = json::parse(RunSlip({"--format", "json"}, slip).out);
    EXPECT_EQ(result["bet"], "all");
    EXPECT_TRUE(result["bets"].is_number_integer());
    EXPECT_TRUE(result["totals"]["outlay"].is_number());
    EXPECT_TRUE(result["totals"]["profit"].is_number());
    EXPECT_TRUE(result["money"]["returns"].is_string());
    // Without the new fields, exactly today's.
    result.erase("bet");
    result.erase("bets");
    result.erase("money");
    result["totals"].erase("outlay");
    result["totals"].erase("profit");
    EXPECT_EQ(result, json::parse(ReadFile(base + ".out.json")));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TodaysSlips,
                         testing::Values("worked-example", "eight-each-way", "comma-region", "win-non-runner",
                                         "each-way-placed"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c != '\0'; ++c) {
                                 if (*c != '-')
                                     name += *c;
                             }
                             return name;
                         });

} // namespace
} // namespace tallimo::cli
