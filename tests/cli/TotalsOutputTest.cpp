// -f totals and -f csv take a slip's money and totals from its exact money, without the tables:
// over a desk's mix of slips, and the slips that take the report's way, the totals output must
// give the full report's money to the character, its doubles within 1e-12 of the value, and
// reject what the report rejects with the same message.
#include "cli/Output.h"
#include "cli/Settler.h"
#include "cli/SlipReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tallimo::cli {
namespace {

using nlohmann::json;

// A desk's mix, as scripts/bench-slips.sh --desk writes it: of every 20 slips 6 singles, 6
// doubles, 3 Yankees, 2 Lucky 15s, a Super Yankee, a Heinz and a Goliath, half each way, with
// losers, voids, placed selections and Rule 4 deductions.
std::string DeskSlip(int n) {
    static constexpr const char* kBets[] = {"singles", "singles", "singles",      "singles", "singles",
                                            "singles", "doubles", "doubles",      "doubles", "doubles",
                                            "doubles", "doubles", "yankee",       "yankee",  "yankee",
                                            "lucky15", "lucky15", "super-yankee", "heinz",   "goliath"};
    static constexpr int kSizes[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 5, 6, 8};
    const int r = n % 20;
    std::string slip = R"({"id": "slip-)" + std::to_string(n) + R"(", "bet": ")" + kBets[r] +
                       R"(", "stake": ")" + (n % 3 != 0 ? "0.50" : "2") + R"(", "mode": ")" +
                       (n % 2 != 0 ? "each-way" : "win") + R"(", "selections": [)";
    for (int i = 0; i < kSizes[r]; ++i) {
        const int k = (n * 3 + i * 7) % 23;
        const char* result = k == 0 ? "lost" : k == 1 ? "void" : k % 4 == 2 ? "placed" : "won";
        slip += i != 0 ? ", " : "";
        slip += R"({"price": ")" + std::to_string(1 + (n * 7 + i * 13) % 19) + "/" +
                std::to_string(1 + (n + i) % 4) + R"(", "result": ")" + result + R"(", "terms": ")" +
                ((n + i) % 2 != 0 ? "1/4" : "1/5") + "\"";
        if ((n + i) % 9 == 4)
            slip += R"(, "rule4": )" + std::to_string(5 * (1 + (n + i) % 5));
        slip += "}";
    }
    return slip + R"(], "region": {"currency": "£", "layout": 0, "digits": 2}})";
}

// The slips beside the mix that take the report's way, or its edges: a free bet, stakes
// about, all each way, decimal and American prices, Rule 4 in half pence, a total stake,
// rounding down, an outlay of fractions of a penny, other digits, a profit of 0, an unreadable
// price, and amounts beyond 128 bits.
const std::vector<std::string> kOtherSlips{
    R"({"free_bet": true, "stake": "5", "bet": "lucky15", "mode": "each-way", "selections": [{"price": "5/2"},
        {"price": "1/3", "result": "placed", "places": 3}, {"price": "evens"}, {"price": "9/4"}]})",
    R"({"free_bet": true, "stake": "5", "bet": "yankee", "selections": [{"price": "5/2"}, {"price": "1/3"},
        {"price": "7/1"}, {"price": "9/4"}]})",
    R"({"stake": "1", "bet": "stakes-about", "mode": "each-way", "selections": [{"price": "5/2"},
        {"price": "1/3", "result": "placed"}, {"price": "7/1"}]})",
    R"({"stake": "0.50", "each_way_rule": "all-each-way", "bet": "yankee", "mode": "each-way", "selections":
        [{"price": "5/2"}, {"price": "6/4", "result": "placed"}, {"price": "11/10"}, {"price": "9/1"}]})",
    R"({"free_bet": true, "stake": "2", "each_way_rule": "all-each-way", "bet": "goliath", "mode": "each-way",
        "selections": [{"price": "5/2"}, {"price": "6/4", "result": "placed"}, {"price": "1/5"}, {"price": "9/1"},
        {"price": "4/6", "result": "placed"}, {"price": "nr"}, {"price": "3/1", "result": "lost"}, {"price": "2/1"}]})",
    R"({"free_bet": true, "stake": "5", "bet": "doubles", "mode": "each-way", "selections": [{"price": "1/2",
        "dead_heat": {"tied": 3, "position": 1}, "places": 3}, {"price": "1/3"}]})",
    R"({"stake": "1", "bet": "lucky15", "rules": "double-odds-lucky", "selections": [{"price": "5/2"},
        {"price": "6/4", "result": "lost"}, {"price": "11/10", "result": "lost"}, {"price": "9/1", "result": "lost"}]})",
    R"({"stake": "2.25", "bet": "patent", "selections": [{"decimal": "3.35"}, {"american": "-110"},
        {"american": "+275"}]})",
    R"({"stake": "1", "mode": "each-way", "selections": [{"price": "7/2", "rule4": 7.5}, {"price": "2/1"}]})",
    R"({"total_stake": "10", "bet": "heinz", "rounding": "down", "selections": [{"price": "5/2"},
        {"price": "6/4"}, {"price": "11/10"}, {"price": "9/1"}, {"price": "1/5"}, {"price": "3/1"}]})",
    R"({"total_stake": "7", "bet": "trixie", "selections": [{"price": "5/2"}, {"price": "6/4"}, {"price": "11/10"}],
        "region": {"digits": 3}})",
    R"({"stake": "3", "selections": [{"price": "5/2"}, {"price": "6/4"}], "region": {"digits": 0}})",
    R"({"stake": "0.125", "rounding": "down", "bet": "doubles", "selections": [{"price": "5/2"}, {"price": "6/4"},
        {"price": "11/10", "result": "lost"}]})",
    R"({"stake": "1", "selections": [{"price": "5/2", "result": "void"}]})",
    R"({"stake": "1", "selections": [{"price": "5/2"}], "region": {"digits": 25}})",
    R"({"stake": "1", "selections": [{"price": "5/2"}, {"price": "6/4x"}]})",
    R"({"stake": "0.01", "mode": "each-way", "selections": [{"price": "2147483646/2147483647"},
        {"price": "2147483647/3"}, {"price": "2147483647/7"}, {"price": "2147483647/11"},
        {"price": "2147483647/13"}, {"price": "2147483647/17"}, {"price": "2147483647/19"},
        {"price": "2147483647/23"}]})",
    R"({"stake": "123456789012345678.99", "selections": [{"price": "2147483647/2"}, {"price": "2147483647/3"}]})",
    R"({"stake": "1e300", "selections": [{"price": "2147483647/1"}, {"price": "2147483647/1"}]})",
    R"({"stake": "0.50", "mode": "each-way", "selections": [{"price": "nr"}, {"price": "5/2", "result": "void"},
        {"price": "6/4", "result": "lost"}]})",
};

// The JSON line of one slip settled for the format.
json Line(const std::string& text, OutputFormat format) {
    std::string out;
    try {
        const SlipInput input = ReadSlip(text, RegionalSettings{});
        Settler settler;
        const SettledSlip& settled = settler.settle(input, SettledForFormat(format));
        if (settled.rejected())
            AppendErrorLine(out, format, settled.joinedMessages(), input.id, settled.code);
        else
            AppendResultLine(out, format, settled, input);
    } catch (const SlipError& error) {
        AppendErrorLine(out, format, error.what(), error.id(), error.code().value_or(ErrorCode::Usage));
    }
    return json::parse(out);
}

// Whether a totals double is the report's within 1e-12 of the value, with its sign: of the
// outlay too for the profit, which may be the small difference of two large amounts.
bool Near(const json& totals, const json& report, const std::string& field, const json& all) {
    if (totals.is_null() || report.is_null())
        return totals.is_null() && report.is_null();
    const double value = report.get<double>();
    double scale = std::fabs(value);
    if (field == "profit" && !all["outlay"].is_null())
        scale = std::max(scale, std::fabs(all["outlay"].get<double>()));
    return std::fabs(totals.get<double>() - value) <= 1e-12 * scale &&
           std::signbit(totals.get<double>()) == std::signbit(value);
}

void ExpectTotalsOfTheReport(const std::string& slip) {
    SCOPED_TRACE(slip);
    const json totals = Line(slip, OutputFormat::Totals);
    const json report = Line(slip, OutputFormat::Json);
    if (report.contains("error")) {
        EXPECT_EQ(totals, report);
        return;
    }
    for (const char* field : {"bet", "bets", "win_count", "place_count", "money"})
        EXPECT_EQ(totals[field], report[field]) << field;
    ASSERT_EQ(totals["totals"].size(), report["totals"].size());
    for (const auto& [field, value] : report["totals"].items())
        EXPECT_TRUE(Near(totals["totals"][field], value, field, report["totals"]))
            << field << ": " << totals["totals"][field] << " against " << value;
}

TEST(TotalsOutput, GivesTheReportsMoneyAndTotalsOverADesksMix) {
    for (int n = 0; n < 2000; ++n)
        ExpectTotalsOfTheReport(DeskSlip(n));
}

TEST(TotalsOutput, GivesTheReportsMoneyAllEachWayAndAsAFreeBetOverADesksMix) {
    // The each-way slips of the mix, their multiples all each way, as they stand and free.
    for (int n = 1; n < 400; n += 2) {
        const std::string slip = DeskSlip(n);
        ExpectTotalsOfTheReport(R"({"each_way_rule": "all-each-way", )" + slip.substr(1));
        ExpectTotalsOfTheReport(R"({"each_way_rule": "all-each-way", "free_bet": true, )" + slip.substr(1));
    }
}

TEST(TotalsOutput, GivesTheReportsMoneyAndTotalsForSlipsThatTakeTheReportsWay) {
    for (const std::string& slip : kOtherSlips)
        ExpectTotalsOfTheReport(slip);
}

TEST(TotalsOutput, CsvRowsHoldTheSameMoney) {
    for (int n = 0; n < 200; ++n) {
        const std::string slip = DeskSlip(n);
        const SlipInput input = ReadSlip(slip, RegionalSettings{});
        const SettledSlip totals = SettleSlip(input, SettledFor::Totals);
        const SettledSlip report = SettleSlip(input, SettledFor::Json);
        std::string fromTotals;
        std::string fromReport;
        AppendCsvRow(fromTotals, totals, input);
        AppendCsvRow(fromReport, report, input);
        EXPECT_EQ(fromTotals, fromReport) << slip;
    }
}

} // namespace
} // namespace tallimo::cli
