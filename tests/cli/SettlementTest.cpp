#include "cli/Output.h"
#include "cli/ProblemText.h"
#include "cli/Settler.h"

#include "engine/PriceParsing.h"
#include "report/Messages.h"
#include "report/ReturnsReport.h"
#include "report/RtfWriter.h"
#include "tests/support/WorkedExample.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace tallimo::cli {
namespace {

using nlohmann::json;

const std::string kWorkedExample(test::kWorkedExampleSlip);

// Settles a slip that must give a report.
struct Settled {
    SlipInput slip;
    SettledSlip returns;
};

Settled SettleGood(const std::string& text) {
    const SlipInput slip = ReadSlip(text, RegionalSettings{});
    SettledSlip settled = SettleSlip(slip);
    EXPECT_FALSE(settled.rejected()) << settled.joinedMessages();
    return {slip, std::move(settled)};
}

json JsonOf(const std::string& text) {
    const Settled settled = SettleGood(text);
    return json::parse(WriteJsonOutput(settled.returns));
}

TEST(JsonOutput, WorkedExampleHasTheCountsReturnsAndTotals) {
    const json result = JsonOf(kWorkedExample);
    EXPECT_EQ(result["win_count"], 1);
    EXPECT_EQ(result["place_count"], 2);
    EXPECT_EQ(result["win"], json::parse(R"({"Singles": [4.0]})"));
    EXPECT_EQ(result["place"], json::parse(R"({"Singles": [1.75, 1.25], "Doubles": [2.1875]})"));
    EXPECT_EQ(result["totals"], json::parse(R"({"win": 4.0, "place": 5.1875, "grand": 9.1875,
                                                     "outlay": 6.0, "profit": 3.1875})"));
    EXPECT_EQ(result["bet"], "all");
    EXPECT_EQ(result["bets"], 6); // three lines of two selections, each way
}

TEST(JsonOutput, WorkedExampleLinesCarryTheReportFormats) {
    const auto& expected = test::kWorkedExampleLines;
    const json lines = JsonOf(kWorkedExample)["lines"];
    ASSERT_EQ(lines.size(), expected.size()) << lines.dump();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const json& line = lines[i];
        EXPECT_EQ(line["text"], std::string(expected[i].text));
        EXPECT_EQ(line["colour"], ColourHex(expected[i].colour));
        EXPECT_EQ(line["points"].get<double>(), expected[i].points);
        EXPECT_EQ(line["bold"], true);
        EXPECT_EQ(line["italic"], false);
        EXPECT_EQ(line["underline"], false);
        EXPECT_EQ(line["strikeout"], false);
        EXPECT_EQ(line["align"], "centre");
        EXPECT_EQ(line.size(), 8u);
    }
}

TEST(JsonOutput, TotalsAreNullWhereTheReportWritesNone) {
    const json winOnly = JsonOf(R"({"selections": [{"price": "2/1"}]})");
    EXPECT_EQ(winOnly["place_count"], 0);
    EXPECT_EQ(winOnly["place"], json::object());
    EXPECT_EQ(winOnly["totals"],
              json::parse(R"({"win": 1.5, "place": null, "grand": null, "outlay": 0.5, "profit": 1.0})"));

    const json noWinner =
        JsonOf(R"({"mode": "each-way", "selections": [{"price": "4/1", "result": "placed"}]})");
    EXPECT_EQ(noWinner["win_count"], 0);
    EXPECT_EQ(noWinner["win"], json::object());
    EXPECT_EQ(noWinner["totals"], json::parse(R"({"win": null, "place": 0.9, "grand": null,
                                                       "outlay": 1.0, "profit": -0.09999999999999998})"));
}

TEST(JsonOutput, EightSelectionsListEveryBetTypeInReportOrder) {
    std::string slip = R"({"mode": "each-way", "stake": "1", "selections": [)";
    for (int i = 0; i < 8; ++i)
        slip += std::string(i ? "," : "") + R"({"price": ")" + std::to_string(i + 2) + R"(/1"})";
    slip += "]}";
    const Settled settled = SettleGood(slip);
    const auto result = nlohmann::ordered_json::parse(WriteJsonOutput(settled.returns));
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"Singles", 8}, {"Doubles", 28}, {"Trebles", 56}, {"4Folds", 70},
        {"5Folds", 56}, {"6Folds", 28},  {"7Folds", 8},   {"8Fold", 1}};
    for (const char* pass : {"win", "place"}) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(result[pass].size(), expected.size());
        std::size_t k = 0;
        for (const auto& [label, entries] : result[pass].items()) {
            EXPECT_EQ(label, expected[k].first);
            EXPECT_EQ(entries.size(), expected[k].second);
            ++k;
        }
    }
    EXPECT_EQ(result["win"]["8Fold"][0].get<double>(), 3.0 * 4 * 5 * 6 * 7 * 8 * 9 * 10);
}

TEST(JsonOutput, NumbersReadBackAsTheSameDouble) {
    const Settled settled = SettleGood(R"({"stake": "0.1", "mode": "each-way",
        "selections": [{"price": "1/3"}, {"price": "7/9"}, {"price": "13/17"}, {"price": "1.1"}]})");
    const json result = json::parse(WriteJsonOutput(settled.returns));
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    for (int k = 1; k <= 4; ++k) {
        const std::string label{kBetTypeLabels[static_cast<std::size_t>(k - 1)]};
        const json& win = result["win"][label];
        const json& place = result["place"][label];
        for (std::size_t i = 0; i < win.size(); ++i) {
            EXPECT_TRUE(same(win[i].get<double>(), settled.returns.settlement.tables.winTable(k)[i]))
                << label << i;
            EXPECT_TRUE(same(place[i].get<double>(), settled.returns.settlement.tables.placeTable(k)[i]))
                << label << i;
        }
    }
}

TEST(JsonOutput, TheSlipRegionGovernsReadingAndFormats) {
    const json result = JsonOf(R"({"stake": "1,5", "selections": [{"price": "2,50"}],
        "region": {"decimal": ",", "thousands": ".", "currency": "€", "layout": 3, "digits": 2}})");
    EXPECT_EQ(result["win"]["Singles"][0], 5.25);
    EXPECT_EQ(result["lines"][3]["text"], "5,25");
    EXPECT_EQ(result["lines"][4]["text"], "Total value of Win Singles: 5,25 €");
}

TEST(TextOutput, WritesTheReportLinesOnePerLine) {
    const Settled settled = SettleGood(kWorkedExample);
    EXPECT_EQ(WriteTextOutput(settled.returns.report), "RETURNS\n"
                                                       "\n"
                                                       "Singles (1)\n"
                                                       "4.00\n"
                                                       "Total value of Win Singles: £4.00\n"
                                                       "\n"
                                                       "Total Win Return: £4.00\n"
                                                       "\n"
                                                       "Singles (2)\n"
                                                       "1.75 + 1.25\n"
                                                       "Total value of Place Singles: £3.00\n"
                                                       "\n"
                                                       "Doubles (1)\n"
                                                       "2.19\n"
                                                       "Total value of Place Doubles: £2.19\n"
                                                       "\n"
                                                       "Total Place Return: £5.19\n"
                                                       "\n"
                                                       "Grand Total: £9.19\n");
}

TEST(RtfOutput, IsAnRtfDocumentOfTheReport) {
    const Settled settled = SettleGood(kWorkedExample);
    const std::string rtf = WriteRtf(settled.returns.report);
    EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf.substr(0, 40);
    EXPECT_NE(rtf.find("Grand Total: "), std::string::npos);
}

struct Rejection {
    const char* what;
    std::string slip;
    std::vector<std::string> messages;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Rejection& value, std::ostream* out) {
    *out << value.what;
}

class SettlementRejection : public testing::TestWithParam<Rejection> {};

TEST_P(SettlementRejection, GivesNoReturnsAndTheProgramsMessages) {
    const SettledSlip settled = SettleSlip(ReadSlip(GetParam().slip, RegionalSettings{}));
    EXPECT_TRUE(settled.rejected());
    EXPECT_EQ(settled.messages, GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettlementRejection,
    testing::Values(Rejection{"StakeText",
                              R"({"stake": "abc", "selections": [{"price": "abc"}]})",
                              {std::string(kStakeMessage)}},
                    Rejection{"StakeEmpty",
                              R"({"stake": "", "selections": [{"price": "2/1"}]})",
                              {std::string(kStakeMessage)}},
                    Rejection{"StakeWithThePointWhereTheRegionWritesAComma",
                              R"({"stake": "0.50", "region": {"decimal": ",", "thousands": "."},)"
                              R"( "selections": [{"price": "2/1"}]})",
                              {"You must enter the Stake in the following format: for 50p enter: 0,50"}},
                    Rejection{"StakeZero",
                              R"({"stake": "0", "selections": [{"price": "2/1"}]})",
                              {std::string(kStakeMessage)}},
                    Rejection{"StakeBelowZero",
                              R"({"stake": "-2", "bet": "singles", "selections": [{"price": "2/1"}]})",
                              {std::string(kStakeMessage)}},
                    Rejection{"PriceUnreadable",
                              R"({"selections": [{"price": "2/1"}, {"price": "abc"}]})",
                              {"selection 2: " + std::string(kCliPriceMessage)}},
                    Rejection{"PriceUnreadableInBothPasses",
                              R"({"mode": "each-way", "selections": [{"price": "5 /2"}]})",
                              {"selection 1: " + std::string(kCliPriceMessage)}},
                    Rejection{"EachUnreadablePriceNamedOnce",
                              R"({"mode": "each-way", "selections": [{"price": "-5/2"}, {"price": "2/1"},)"
                              R"( {"price": "x", "result": "placed"}, {"price": "5/-2"}]})",
                              {"selection 1: " + std::string(kCliPriceMessage),
                               "selection 4: " + std::string(kCliPriceMessage),
                               "selection 3: " + std::string(kCliPriceMessage)}},
                    Rejection{"StakeBeyondADouble",
                              R"({"stake": "1e400", "selections": [{"price": "2/1"}]})",
                              {std::string(kOverflowMessage)}},
                    Rejection{"ReturnBeyondADouble",
                              R"({"stake": "1e300", "selections": [{"price": "1e10"}, {"price": "1e10"}]})",
                              {std::string(kOverflowMessage)}},
                    Rejection{"PassTotalBeyondADouble",
                              R"({"stake": "6e307", "selections": [{"price": "0.1"}, {"price": "0.1"}]})",
                              {std::string(kOverflowMessage)}},
                    Rejection{"GrandTotalBeyondADouble",
                              R"({"stake": "1e308", "mode": "each-way", "selections": [{"price": "0.7"}]})",
                              {std::string(kOverflowMessage)}},
                    Rejection{"NoPriceEntered",
                              R"({"mode": "each-way", "selections": [null, {"price": ""}]})",
                              {std::string(kNothingCountsMessage)}},
                    Rejection{"WinOnlyAllPlaced",
                              R"({"selections": [{"price": "2/1", "result": "placed"}]})",
                              {std::string(kNothingCountsMessage)}}),
    [](const testing::TestParamInfo<Rejection>& info) { return std::string(info.param.what); });

TEST(JsonOutput, AnOutlayBeyondADoubleIsNullWhileTheReturnsAreSettled) {
    // A 309-digit stake each way at 1.50 placed: the place return, 1.3E308, is in range, the
    // outlay of twice the stake is not.
    const std::string stake = "1e308";
    const json result =
        JsonOf(R"({"stake": ")" + stake +
               R"(", "mode": "each-way", "selections": [{"price": "1.50", "result": "placed"}]})");
    EXPECT_EQ(result["place"]["Singles"][0].get<double>(), 1.3e308);
    EXPECT_TRUE(result["totals"]["outlay"].is_null());
    EXPECT_TRUE(result["totals"]["profit"].is_null());
}

TEST(JsonOutput, StaysValidWhenTheLocaleCurrencyIsNotUtf8) {
    RegionalSettings latin1;
    latin1.currencySymbol = "\xA3"; // £ in ISO 8859-1
    const SlipInput slip = ReadSlip(R"({"selections": [{"price": "2/1"}]})", latin1);
    const SettledSlip settled = SettleSlip(slip);
    ASSERT_FALSE(settled.rejected());
    const json result = json::parse(WriteJsonOutput(settled));
    EXPECT_EQ(result["lines"][4]["text"], "Total value of Win Singles: \uFFFD1.50");
}

TEST(JsonError, EscapesTheMessage) {
    EXPECT_EQ(json::parse(WriteJsonError("a \"b\"\nc")),
              json::parse(R"({"error_code": "usage", "error": "a \"b\"\nc"})"));
}

} // namespace
} // namespace tallimo::cli
