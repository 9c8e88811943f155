// A settlement desk's conventions: one money on every page of a named bet, error codes, the
// batch's outcome, numbers read the same on every host, unknown fields, safe CSV, ids, and the
// hostile slips that are refused.
#include "cli/CliApp.h"
#include "cli/CliError.h"
#include "cli/Output.h"
#include "cli/Settler.h"
#include "engine/PriceParsing.h"
#include "report/RegionalSettings.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tallimo::cli {
namespace {

using nlohmann::json;

using test::Lines;
using test::Outcome;

Outcome Settle(const std::vector<std::string>& arguments, const std::string& input,
               const RegionalSettings& environment = {}) {
    return test::RunSlip(arguments, input, environment);
}

// The CSV row's fields, none of them quoted.
std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields;
    std::istringstream stream(row);
    for (std::string field; std::getline(stream, field, ',');)
        fields.push_back(field);
    if (row.ends_with(','))
        fields.emplace_back();
    return fields;
}

// The amount after a caption in the text report, without its "£": "" when the caption is not
// there.
std::string AmountAfter(const std::string& report, std::string_view caption) {
    const std::size_t at = report.find(caption);
    if (at == std::string::npos)
        return "";
    const std::size_t start = report.find("£", at) + std::string_view("£").size();
    return report.substr(start, report.find_first_of(" \n", start) - start);
}

// ---------------------------------------------------------------------------------------
// One money: a named bet's report, its CSV, its JSON money and its row of the comparison give
// the same figures, whatever the rounding.

struct MoneySlip {
    const char* name;
    std::string fields; // the slip's fields before the region
    std::string bet;
};

void PrintTo(const MoneySlip& slip, std::ostream* out) {
    *out << slip.name;
}

class OneMoney : public testing::TestWithParam<std::tuple<MoneySlip, const char*>> {};

TEST_P(OneMoney, ReportCsvJsonAndComparisonAgree) {
    const auto& [slip, rounding] = GetParam();
    const std::string text = "{" + slip.fields + R"(, "rounding": ")" + rounding +
                             R"(", "region": {"currency": "£", "digits": 2, "thousands": ""}})";
    const Outcome report = Settle({}, text);
    ASSERT_EQ(report.status, kExitReport) << report.err;
    const Outcome csv = Settle({"-f", "csv"}, text);
    ASSERT_EQ(csv.status, kExitReport) << csv.err;
    const std::vector<std::string> row = Fields(Lines(csv.out).at(1));
    ASSERT_EQ(row.size(), 12u) << csv.out;
    const json money = json::parse(Settle({"-f", "json"}, text).out)["money"];

    // The totals of the report, the bets line, the CSV and the JSON money.
    const std::string win = AmountAfter(report.out, "Total Win Return: ");
    const std::string place = AmountAfter(report.out, "Total Place Return: ");
    EXPECT_EQ(win.empty() ? "0.00" : win, row[4]) << report.out;
    EXPECT_EQ(place.empty() ? "0.00" : place, row[5]) << report.out;
    EXPECT_EQ(AmountAfter(report.out, "Returns: "), row[6]) << report.out;
    EXPECT_EQ(AmountAfter(report.out, "Outlay: "), row[3]);
    EXPECT_EQ(AmountAfter(report.out, "Profit: "), row[7]);
    EXPECT_EQ(money["returns"], row[6]);
    EXPECT_EQ(money["win"], row[4]);
    EXPECT_EQ(money["place"], row[5]);
    // The grand total is the exact win and place returns added, then rounded: the returns
    // without a bonus or a cap.
    if (!win.empty() && !place.empty()) {
        EXPECT_EQ(AmountAfter(report.out, "Grand Total: "), row[6]) << report.out;
    }

    // The comparison's row of the same bet.
    const json comparison = json::parse(Settle({"--compare", "-f", "json"}, text).out);
    bool found = false;
    for (const json& bet : comparison) {
        if (bet["bet"] != slip.bet)
            continue;
        found = true;
        EXPECT_EQ(bet["money"]["returns"], row[6]);
        EXPECT_EQ(bet["money"]["profit"], row[7]);
    }
    EXPECT_TRUE(found) << slip.bet;
    // The JSON lines are the text report's.
    const json lines = json::parse(Settle({"-f", "json"}, text).out)["lines"];
    std::string joined;
    for (const json& line : lines)
        joined += line["text"].get<std::string>() + "\n";
    EXPECT_EQ(report.out.substr(0, joined.size()), joined);
}

INSTANTIATE_TEST_SUITE_P(
    Slips, OneMoney,
    testing::Combine(
        testing::Values(MoneySlip{"TwentyOneTwenty",
                                  R"("stake": "0.50", "bet": "singles", "selections": [{"price": "21/20"}])",
                                  "singles"},
                        MoneySlip{"Rule4EachWayWon",
                                  R"("stake": "10", "mode": "each-way", "bet": "singles",
                         "selections": [{"price": "7/4", "rule4": 35}])",
                                  "singles"},
                        MoneySlip{"TotalStakeYankee",
                                  R"("total_stake": "10", "bet": "yankee", "selections": [{"price": "5/4"},
                         {"price": "11/8"}, {"price": "2/7"}, {"price": "13/9", "result": "lost"}])",
                                  "yankee"},
                        MoneySlip{"EachWayPatentThirds",
                                  R"("stake": "0.33", "mode": "each-way", "bet": "patent", "selections": [
                         {"price": "7/3", "terms": "1/3"}, {"price": "9/7", "result": "placed"},
                         {"price": "2.15", "result": "placed", "terms": "1/6"}])",
                                  "patent"},
                        MoneySlip{"FreeBetTrixie",
                                  R"("stake": "0.35", "free_bet": true, "bet": "trixie", "selections": [
                         {"price": "5/6"}, {"price": "4/7"}, {"price": "21/20"}])",
                                  "trixie"},
                        MoneySlip{"StakesAbout",
                                  R"("stake": "0.55", "bet": "stakes-about", "selections": [{"price": "4/9"},
                         {"price": "13/8"}])",
                                  "stakes-about"},
                        MoneySlip{"AllEachWayDouble",
                                  R"("stake": "0.45", "mode": "each-way", "each_way_rule": "all-each-way",
                         "bet": "doubles", "selections": [{"price": "11/4", "result": "placed"},
                         {"price": "7/2", "terms": "1/4"}])",
                                  "doubles"}),
        testing::Values("nearest", "down")),
    [](const testing::TestParamInfo<OneMoney::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
    });

TEST(OneMoney, TheTwentyOneTwentySingleShowsItsExactReturnRounded) {
    const std::string slip = R"({"stake": "0.50", "bet": "singles", "selections": [{"price": "21/20"}],)";
    const std::string region = R"("region": {"currency": "£", "digits": 2}})";
    EXPECT_EQ(Settle({}, slip + region).out,
              "RETURNS\n\nSingles (1)\n1.03\nTotal value of Win Singles: £1.03\n\n"
              "Total Win Return: £1.03\n\n"
              "Bets: 1  Outlay: £0.50  Returns: £1.03  Profit: £0.53\n");
    EXPECT_EQ(Settle({}, slip + R"("rounding": "down", )" + region).out,
              "RETURNS\n\nSingles (1)\n1.02\nTotal value of Win Singles: £1.02\n\n"
              "Total Win Return: £1.02\n\nBets: 1  Outlay: £0.50  Returns: £1.02  Profit: £0.52\n");
    // The RTF of a named bet ends with the bets line too.
    EXPECT_NE(Settle({"-f", "rtf"}, slip + region).out.find("Returns: "), std::string::npos);
}

TEST(OneMoney, AReportWithoutABetNamedStaysTheCalculatorsOwn) {
    // The double nearest 1.025 lies below it: the calculator's "%f" shows 1.02.
    const Outcome outcome = Settle({}, R"({"stake": "0.50", "selections": [{"price": "21/20"}],
                                        "region": {"currency": "£", "digits": 2}})");
    EXPECT_EQ(outcome.out, "RETURNS\n\nSingles (1)\n1.02\nTotal value of Win Singles: £1.02\n\n"
                           "Total Win Return: £1.02\n\n");
}

// ---------------------------------------------------------------------------------------
// Numbers read the same on every host.

// The regional settings of a German locale: a decimal comma, a thousands point.
RegionalSettings GermanRegion() {
    return RegionalSettingsFromLocale(LocaleValues{.decimalPoint = ",",
                                                   .thousandsSeparator = ".",
                                                   .currencySymbol = "€",
                                                   .currencyPrecedes = 0,
                                                   .separatedBySpace = 1,
                                                   .fractionDigits = 2});
}

TEST(HostIndependence, AJsonNumberAndDecimalOddsWithAPointReadTheSameUnderDeDeAndC) {
    const RegionalSettings c = RegionalSettingsFromLocale(LocaleValues{});
    for (const std::string& slip :
         {std::string(R"({"id": 1, "stake": 2.5, "bet": "singles", "selections": [{"decimal": "3.50"}]})"),
          std::string(R"({"id": 2, "total_stake": 2.5, "bet": "doubles", "selections": [{"american": "+250"},
                          {"price": "2/1", "sp": "5/2"}]})"),
          std::string(R"({"id": 3, "stake": 1e1, "bet": "singles", "selections": [{"decimal": "1.25"}]})")}) {
        SCOPED_TRACE(slip);
        const Outcome german = Settle({"-f", "totals"}, slip, GermanRegion());
        const Outcome plain = Settle({"-f", "totals"}, slip, c);
        ASSERT_EQ(german.status, kExitReport) << german.err;
        ASSERT_EQ(plain.status, kExitReport) << plain.err;
        EXPECT_EQ(json::parse(german.out)["money"], json::parse(plain.out)["money"]);
    }
    // The region's own separator still reads them.
    const Outcome comma = Settle(
        {"-f", "totals"}, R"({"bet": "singles", "selections": [{"decimal": "3,50"}]})", GermanRegion());
    EXPECT_EQ(json::parse(comma.out)["money"]["returns"], "1.75");
    // A stake as text keeps the region's reading, as the window types it.
    EXPECT_EQ(Settle({}, R"({"stake": "2.5", "selections": [{"price": "2/1"}]})", GermanRegion()).status,
              kExitRejected);
}

// ---------------------------------------------------------------------------------------
// Unknown fields.

TEST(IgnoreUnknown, LetsADesksOwnFieldsPassAtTheTopAndInTheSelections) {
    const std::string slip = R"({"bookmaker": {"name": "x", "shops": [1, {"a": [2]}]}, "stake": "1", )"
                             R"("selections": [{"tip": [[]], "price": "2/1", "note": null}], "desk": 7, )"
                             R"("bet": "singles"})";
    const Outcome refused = Settle({"--batch"}, slip + "\n");
    EXPECT_EQ(refused.status, kExitRejected);
    EXPECT_EQ(json::parse(refused.out)["error_code"], "usage");
    EXPECT_NE(refused.out.find(R"(unknown field \"bookmaker\")"), std::string::npos) << refused.out;

    const Outcome passed = Settle({"--ignore-unknown", "-f", "totals"}, slip);
    ASSERT_EQ(passed.status, kExitReport) << passed.err;
    EXPECT_EQ(json::parse(passed.out)["money"]["returns"], "3.00");
    // Elsewhere an unknown field is still refused, and so is a known one given twice.
    EXPECT_EQ(Settle({"--ignore-unknown"}, R"({"region": {"colour": "red"}})").status, kExitUsage);
    EXPECT_EQ(Settle({"--ignore-unknown"}, R"({"stake": "1", "stake": "2"})").status, kExitUsage);
}

// ---------------------------------------------------------------------------------------
// Error codes, in a batch's JSON and CSV lines.

struct CodedLine {
    std::string line;
    std::string code;
};

TEST(ErrorCodes, EachRejectedLineCarriesItsCode) {
    const std::vector<CodedLine> cases = {
        {"{", "json"},
        {"[1]", "json"},
        {"  ", "blank"},
        {R"({"colour": 1})", "usage"},
        {R"({"mode": "both"})", "usage"},
        {R"({"id": "a\u0007b"})", "id"},
        {R"({"id": "a\u202Eb"})", "id"},
        {R"({"stake": "50p", "selections": [{"price": "2/1"}]})", "stake"},
        {R"({"stake": "1)" + std::string(41, '0') + R"(", "selections": [{"price": "2/1"}]})", "stake"},
        {R"({"selections": [{"price": "abc"}]})", "price"},
        {R"({"selections": [{"decimal": "0.5"}]})", "price"},
        {R"({"bet": "yankee", "selections": [{"price": "2/1"}]})", "bet"},
        {R"({"bet": "nap"})", "bet"},
        {R"({"bet": "singles", "selections": [{"price": ""}]})", "selections"},
        {R"({"selections": [{"price": "2/1", "result": "lost"}]})", "selections"},
        {R"({"selections": [1]})", "selections"},
        {R"({"selections": [{"price": "2/1", "result": "maybe"}]})", "result"},
        {R"({"mode": "each-way", "selections": [{"price": "2/1", "terms": "1/11"}]})", "terms"},
        {R"({"selections": [{"price": "2/1", "places": 0}]})", "places"},
        {R"({"selections": [{"price": "2/1", "rule4": 95}]})", "rule4"},
        {R"({"selections": [{"price": "2/1", "dead_heat": {"tied": 1, "position": 1}}]})", "dead-heat"},
        {R"({"selections": [{"price": "2/1", "sp": "x"}]})", "sp"},
        {R"({"selections": [{"price": "2/1", "withdrawn": ["x"]}]})", "withdrawn"},
        {R"({"selections": [{"price": "2/1", "runners": 1}]})", "runners"},
        {R"({"region": {"currency": "12345678901234567"}})", "region"},
        {R"({"rules": "no-such-profile"})", "rules"},
        {R"({"paid": "x"})", "paid"},
        {R"({"stake": "1e400", "selections": [{"price": "2"}]})", "overflow"},
    };
    std::string input;
    for (const CodedLine& coded : cases)
        input += coded.line + "\n";
    const Outcome json = Settle({"--batch", "--jobs", "2"}, input);
    const Outcome csv = Settle({"--batch", "-f", "csv"}, input);
    EXPECT_EQ(json.status, kExitRejected);
    EXPECT_EQ(json.err, "tallimo-cli: " + std::to_string(cases.size()) + " of " +
                            std::to_string(cases.size()) + " lines rejected\n");
    const std::vector<std::string> jsonLines = Lines(json.out);
    const std::vector<std::string> csvLines = Lines(csv.out);
    ASSERT_EQ(jsonLines.size(), cases.size());
    ASSERT_EQ(csvLines.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        const nlohmann::json result = nlohmann::json::parse(jsonLines[i]);
        EXPECT_EQ(result["error_code"], cases[i].code) << result["error"];
        // One line, without the window's end of the program.
        const std::string message = result["error"];
        EXPECT_EQ(message.find('\n'), std::string::npos);
        EXPECT_EQ(message.find("terminate"), std::string::npos);
        EXPECT_NE(csvLines[i + 1].find(",,,,,,,,,," + cases[i].code + ","), std::string::npos)
            << csvLines[i + 1];
    }
}

TEST(ErrorCodes, SeveralProblemsAreJoinedOnOneLine) {
    const Outcome outcome =
        Settle({"--batch", "-f", "csv"}, R"({"selections": [{"price": "x"}, {"price": "y"}]})"
                                         "\n");
    const std::vector<std::string> lines = Lines(outcome.out);
    ASSERT_EQ(lines.size(), 2u) << outcome.out;
    EXPECT_NE(lines[1].find("selection 1: You must enter the Sp in this format, (e.g. for 6/4) enter: 6/4, "
                            "6-4, or 1.50; selection 2: "),
              std::string::npos)
        << lines[1];
}

TEST(BatchOutcome, EverySlipSettledExitsWithNothingOnStandardError) {
    const Outcome outcome = Settle({"--batch"}, R"({"selections": [{"price": "2/1"}]})"
                                                "\n"
                                                R"({"stake": 1, "selections": [{"price": "1/1"}]})"
                                                "\n");
    EXPECT_EQ(outcome.status, kExitReport);
    EXPECT_EQ(outcome.err, "");
}

// ---------------------------------------------------------------------------------------
// Safe CSV.

TEST(SafeCsv, FormulaPrefixesAreQuotedAwayAndNumbersKept) {
    const std::string slips = R"j({"id": "=HYPERLINK(\"x\")", "stake": "1"})j"
                              "\n"
                              R"({"id": "+1", "stake": "1"})"
                              "\n"
                              R"({"id": "-2", "stake": "1"})"
                              "\n"
                              R"({"id": "@sum", "stake": "1"})"
                              "\n"
                              R"({"id": -3, "stake": "1"})"
                              "\n"
                              R"({"id": "plain", "stake": "1"})"
                              "\n";
    const Outcome csv = Settle({"--batch", "-f", "csv"}, slips);
    const std::vector<std::string> lines = Lines(csv.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(lines[1].starts_with(R"j("'=HYPERLINK(""x"")",)j")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("'+1,")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("'-2,")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("'@sum,")) << lines[4];
    EXPECT_TRUE(lines[5].starts_with("-3,")) << lines[5];
    EXPECT_TRUE(lines[6].starts_with("plain,")) << lines[6];
    // The JSON keeps the id as given.
    EXPECT_EQ(json::parse(Lines(Settle({"--batch", "-f", "totals"}, slips).out)[0])["id"],
              "=HYPERLINK(\"x\")");
}

TEST(SafeCsv, InvalidUtf8IsWrittenAsTheReplacementCharacter) {
    const std::string slip = "{\"id\": \"a\", \"stake\": \"\xff\xfe\"}\n";
    const Outcome csv = Settle({"--batch", "-f", "csv"}, slip);
    EXPECT_EQ(csv.out.find('\xff'), std::string::npos);
    EXPECT_NE(csv.out.find("\xEF\xBF\xBD"), std::string::npos) << csv.out;
    EXPECT_EQ(Lines(csv.out).size(), 2u);
    const Outcome single = Settle({}, slip);
    EXPECT_EQ(single.err.find('\xff'), std::string::npos);
    EXPECT_NE(single.err.find("\xEF\xBF\xBD"), std::string::npos) << single.err;
}

TEST(SafeCsv, NoHeaderLeavesOutTheHeaderAndNothingElse) {
    const std::string slip = R"({"id": 1, "selections": [{"price": "2/1"}]})";
    const Outcome with = Settle({"--batch", "-f", "csv"}, slip + "\n");
    const Outcome without = Settle({"--batch", "-f", "csv", "--no-header"}, slip + "\n");
    EXPECT_EQ(with.out, std::string(kCsvHeader) + without.out);
    EXPECT_EQ(Settle({"-f", "csv", "--no-header"}, slip).out, without.out);
    EXPECT_EQ(Settle({"--no-header"}, slip).status, kExitUsage);
    EXPECT_EQ(Settle({"--batch", "--no-header"}, slip).status, kExitUsage);
    // An empty batch is the header alone: one for blocks joined after it.
    EXPECT_EQ(Settle({"--batch", "-f", "csv"}, "").out, kCsvHeader);
}

// ---------------------------------------------------------------------------------------
// Ids.

TEST(Ids, AreFoundPastABadFieldAndEchoedAsWritten) {
    struct Case {
        std::string line;
        std::string id; // as the JSON line writes it
    };
    const std::vector<Case> cases = {
        {R"({"stake": "x", "selections": [{"price": "2/1"}], "id": "late"})", R"("late")"},
        {R"({"bookmaker": 1, "id": 7})", "7"},
        {R"({"region": {"digits": -1}, "selections": [], "id": "after"})", R"("after")"},
        {R"({"id": -0, "stake": "x"})", "-0"},
        {R"({"id": 1.50, "stake": "x"})", "1.50"},
        {R"({"id": 1e3, "stake": "x"})", "1e3"},
        {R"({"id": 18446744073709551616, "stake": "x"})", "18446744073709551616"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = Lines(Settle({"--batch"}, c.line + "\n").out).at(0);
        EXPECT_TRUE(line.starts_with(R"({"id":)" + c.id + ",")) << line;
    }
    // The same for a slip settled: the number as written.
    EXPECT_TRUE(Settle({"-f", "totals"}, R"({"id": -0.0, "selections": [{"price": "1/1"}]})")
                    .out.starts_with(R"({"id":-0.0,)"));
}

TEST(Ids, WithAControlOrBidirectionalCharacterAreUsageErrors) {
    for (const char* id :
         {R"("a\u0000")", R"("a\u001f")", R"("a\u007f")", R"("\u200e1")", R"("\u2066x")", R"("\u061c")"}) {
        SCOPED_TRACE(id);
        const Outcome outcome = Settle({}, std::string(R"({"id": )") + id + "}");
        EXPECT_EQ(outcome.status, kExitUsage);
        EXPECT_NE(outcome.err.find("id: must not hold a control character or a bidirectional control"),
                  std::string::npos)
            << outcome.err;
    }
}

TEST(Ids, CompareCarriesTheIdInJson) {
    const json rows =
        json::parse(Settle({"--compare", "-f", "json"},
                           R"({"id": "c1", "selections": [{"price": "2/1"}, {"price": "3/1"}]})")
                        .out);
    ASSERT_FALSE(rows.empty());
    for (const json& row : rows)
        EXPECT_EQ(row["id"], "c1");
}

// ---------------------------------------------------------------------------------------
// Hostile slips, the CLI's part.

TEST(Hostile, ANamedBetWithNoSelectionEnteredIsRefused) {
    for (const std::string& slip :
         {std::string(R"({"total_stake": "10", "bet": "singles", "selections": [{"price": ""}]})"),
          std::string(R"({"total_stake": "10", "bet": "singles"})")}) {
        const Outcome outcome = Settle({}, slip);
        EXPECT_EQ(outcome.status, kExitRejected);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "tallimo-cli: " + std::string(kNoSelectionMessage) + "\n");
    }
    // A named bet whose selections all lost is a losing bet, still settled.
    EXPECT_EQ(Settle({}, R"({"bet": "singles", "selections": [{"price": "2/1", "result": "lost"}]})").status,
              kExitReport);
}

TEST(Hostile, ANumberOfMoreDigitsThanTheBoundIsRefusedNamingItsField) {
    const std::string digits(kMaxNumberDigits + 1, '1');
    const std::string atTheBound(kMaxNumberDigits, '1');
    const std::string tooMany = "more than 40 digits: a number is read with at most 40";
    EXPECT_EQ(Settle({}, R"({"stake": ")" + digits + R"("})").err, "tallimo-cli: stake: " + tooMany + "\n");
    EXPECT_EQ(Settle({}, R"({"stake": 1.)" + digits + "}").err, "tallimo-cli: stake: " + tooMany + "\n");
    EXPECT_EQ(Settle({}, R"({"selections": [{"decimal": "1.)" + digits + R"("}]})").err,
              "tallimo-cli: selection 1: decimal has " + tooMany + "\n");
    EXPECT_EQ(Settle({}, R"({"selections": [{"price": "1.)" + digits + R"("}]})").err,
              "tallimo-cli: selection 1: price has " + tooMany + "\n");
    EXPECT_EQ(Settle({}, R"({"selections": [{"price": "2/1", "sp": "0.)" + digits + R"("}]})").err,
              "tallimo-cli: selection 1: sp has " + tooMany + "\n");
    EXPECT_EQ(Settle({}, R"({"stake": ")" + atTheBound + R"(", "selections": [{"price": "2/1"}]})").status,
              kExitReport);
}

TEST(Hostile, RegionTextsAreBounded) {
    EXPECT_EQ(Settle({}, R"({"region": {"currency": "1234567890123456"}, "selections": [{"price": "1/1"}]})")
                  .status,
              kExitReport);
    const Outcome longer = Settle({}, R"({"region": {"currency": "12345678901234567"}})");
    EXPECT_EQ(longer.status, kExitUsage);
    EXPECT_NE(longer.err.find("region.currency: must be at most 16 characters"), std::string::npos);
    for (const std::string& region :
         {std::string(R"({"currency": "\u202E$"})"), std::string(R"({"decimal": "\u200F"})"),
          std::string(R"({"thousands": "\u2067"})"), std::string(R"({"currency": "\u0085"})")})
        EXPECT_EQ(Settle({}, R"({"region": )" + region + "}").status, kExitUsage) << region;
}

TEST(Hostile, ListBetsTakesNoSlipAndNoTable) {
    EXPECT_EQ(Settle({"--list-bets", "-f", "json"}, "").status, kExitReport);
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--list-bets", "-f", "csv"},
                                                      std::vector<std::string>{"--list-bets", "slip.json"},
                                                      std::vector<std::string>{"--list-bets", "--compare"}})
        EXPECT_EQ(Settle(arguments, "").status, kExitUsage) << arguments.back();
}

TEST(Help, SaysWhatIsRoundedAndHowToListTheBets) {
    const std::string help = HelpText();
    EXPECT_NE(help.find("--list-bets [-f json]"), std::string::npos);
    EXPECT_NE(help.find("\"returns\" is the exact total rounded"), std::string::npos);
    EXPECT_NE(help.find("at most 40 digits"), std::string::npos);
    EXPECT_NE(help.find("141"), std::string::npos);
    for (const ErrorCode code : kErrorCodes)
        EXPECT_NE(help.find("\"" + std::string(ErrorCodeName(code)) + "\""), std::string::npos)
            << ErrorCodeName(code);
}

} // namespace
} // namespace tallimo::cli
