// A bookmaker's rules, the explanation of a paid amount and a slip still running, through
// tallimo-cli: the profiles by name, from a file and in the slip, their errors, and what each
// output says of them.
#include "cli/CliApp.h"
#include "cli/RuleProfiles.h"
#include "cli/SlipReader.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace tallimo::cli {
namespace {

using nlohmann::json;
using test::Outcome;
using test::RunSlip;

const std::string kPounds =
    R"("region": {"currency": "£", "layout": 0, "digits": 2, "thousands": ",", "decimal": "."})";

// A slip of the fields given, in pounds.
std::string Slip(const std::string& fields) {
    return "{" + fields + ", " + kPounds + "}";
}

// The lines of the text after the bets line.
std::string AfterBetsLine(const std::string& text) {
    const std::size_t bets = text.find("\nBets: ");
    if (bets == std::string::npos)
        return {};
    const std::size_t end = text.find('\n', bets + 1);
    return text.substr(end + 1);
}

// A profile's file in a folder of the test's own.
class ProfileFile {
public:
    explicit ProfileFile(const std::string& text)
        : m_path(std::filesystem::temp_directory_path() /
                 ("tallimo-rules-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".json")) {
        std::ofstream(m_path) << text;
    }
    ~ProfileFile() { std::filesystem::remove(m_path); }
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// ---------------------------------------------------------------------------------------
// The published figures, in the text each front end shows.

struct TextCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string slip;
    std::string afterBetsLine;
};

std::ostream& operator<<(std::ostream& out, const TextCase& row) {
    return out << row.name;
}

class RulesText : public testing::TestWithParam<TextCase> {};

TEST_P(RulesText, SaysEachRuleAfterTheBetsLine) {
    const TextCase& row = GetParam();
    const Outcome outcome = RunSlip(row.arguments, Slip(row.slip));
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    EXPECT_EQ(AfterBetsLine(outcome.out), row.afterBetsLine) << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RulesText,
    testing::Values(
        TextCase{"Rule4FromAThreeToOneWithdrawn",
                 {},
                 R"("stake": "10", "bet": "singles", "selections": [{"price": "8/1", "withdrawn": ["3/1"]}])",
                 "Rule 4: selection 1, 25p (3/1 withdrawn)\n"},
        TextCase{"BestOddsByName",
                 {},
                 R"("stake": "10", "bet": "singles", "rules": "best-odds",
                    "selections": [{"price": "3/1", "sp": "4/1"}])",
                 "Best odds: selection 1 paid at the SP 4/1\n"},
        TextCase{"BestOddsFromTheCommandLine",
                 {"--rules", "best-odds"},
                 R"("stake": "10", "bet": "singles", "selections": [{"price": "5/1", "sp": "8/1"}])",
                 "Best odds: selection 1 paid at the SP 8/1\n"},
        TextCase{"StandardTermsOfAnEightRunnerHandicap",
                 {"--rules", "standard"},
                 R"("stake": "10", "mode": "each-way", "bet": "singles",
                    "selections": [{"price": "20/1", "result": "placed", "runners": 8, "handicap": true}])",
                 "Place terms: selection 1, 1/5 the odds for 3 places (8 runners, a handicap)\n"},
        TextCase{"DoubleOddsForALoneLucky15Winner",
                 {},
                 R"("stake": "1", "bet": "lucky15", "rules": "double-odds-lucky",
                    "selections": [{"price": "2/1", "result": "lost"}, {"price": "5/1", "result": "lost"},
                                   {"price": "6/1"}, {"price": "4/1", "result": "lost"}])",
                 "Bonus: double odds on the lone winner (selection 3)\n"},
        TextCase{"CappedInTheSlip",
                 {},
                 R"("stake": "100", "bet": "singles", "rules": {"max_payout": "10000.00"},
                    "selections": [{"price": "200/1"}])",
                 "Capped at the maximum payout of £10,000.00\n"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(RulesText, TheBetsLineTakesTheMoneyTheRulesLeave) {
    // £10 at 8/1 with a 3/1 withdrawn: £70, as published.
    const Outcome outcome = RunSlip(
        {},
        Slip(R"("stake": "10", "bet": "singles", "selections": [{"price": "8/1", "withdrawn": ["3/1"]}])"));
    EXPECT_NE(outcome.out.find("Bets: 1  Outlay: £10.00  Returns: £70.00  Profit: £60.00\n"),
              std::string::npos)
        << outcome.out;
}

TEST(RulesJson, ListsTheRulesAppliedWithTheirFigures) {
    const Outcome outcome = RunSlip({"-f", "json"}, Slip(R"("stake": "10", "bet": "singles",
                                "selections": [{"price": "9/1", "withdrawn": ["3/1", "14/1"]}])"));
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    const json result = json::parse(outcome.out);
    EXPECT_EQ(
        result["rules_applied"],
        json::parse(R"([{"rule": "rule4", "selection": 1, "pence": 30, "total_pence": 30, "capped": false,
                               "waived": false, "withdrawn": ["3/1", "14/1"]}])"));
    EXPECT_EQ(result["money"]["returns"], "73.00");
    // A slip that uses no rule says none.
    const Outcome plain = RunSlip({"-f", "json"}, Slip(R"("stake": "10", "selections": [{"price": "9/1"}])"));
    EXPECT_FALSE(json::parse(plain.out).contains("rules_applied"));
}

TEST(RulesTotals, CarryTheRulesAppliedAndTheBonusInTheMoney) {
    const Outcome outcome =
        RunSlip({"-f", "totals"}, Slip(R"("stake": "1", "bet": "lucky15", "rules": "double-odds-lucky",
                    "selections": [{"price": "1/1"}, {"price": "1/1"}, {"price": "1/1"}, {"price": "1/1"}])"));
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    const json result = json::parse(outcome.out);
    ASSERT_EQ(result["rules_applied"].size(), 1u);
    EXPECT_EQ(result["rules_applied"][0]["bonus"], "all_winners");
    // 80 returned on 15 staked, and 10% of the 65 won.
    EXPECT_EQ(result["rules_applied"][0]["amount"], "6.50");
    EXPECT_EQ(result["money"]["returns"], "86.50");
}

// ---------------------------------------------------------------------------------------
// The profiles: by name, in a file, in the slip, laid one over another; and their errors.

TEST(RuleProfiles, InstalledOnesAreFoundByNameAndNamesAreNoPaths) {
    const std::vector<std::string> names = InstalledRuleProfiles();
    for (const char* name : {"standard", "best-odds", "double-odds-lucky", "rule4-capped-at-75p",
                             "rule4-5p-waived", "all-each-way", "fractions-dropped"})
        EXPECT_NE(std::ranges::find(names, name), names.end()) << name;
    for (const char* name : {"../standard", "/etc/passwd", ".hidden", "", "a b"})
        EXPECT_FALSE(IsProfileName(name)) << name;
    std::string message;
    EXPECT_FALSE(LoadRuleProfile("../standard", message));
    EXPECT_NE(message.find("no such profile"), std::string::npos) << message;
}

TEST(RuleProfiles, EveryShippedProfileReads) {
    for (const std::string& name : InstalledRuleProfiles()) {
        std::string message;
        EXPECT_TRUE(LoadRuleProfile(name, message)) << name << ": " << message;
    }
}

TEST(RuleProfiles, LayTheCommandLinesThenTheSlipsThenItsOwnFields) {
    ProfileFile file(R"({"rule4_cap": 50, "rounding": "down", "best_odds": true})");
    // The file's cap and rounding; the slip's "rules" turn best odds off; its own rounding wins.
    const std::string slip = Slip(R"("stake": "1", "bet": "singles", "rounding": "nearest",
        "rules": {"best_odds": false}, "selections": [{"price": "1/3", "rule4": 60, "sp": "1/2"}])");
    const Outcome outcome = RunSlip({"-f", "json", "--rules", file.path()}, slip);
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    const json result = json::parse(outcome.out);
    // 1/3 less 50p: 1 + 1/6 = 1.1666..., to the nearest penny 1.17.
    EXPECT_EQ(result["money"]["returns"], "1.17");
    EXPECT_EQ(result["rules_applied"][0]["pence"], 50);
}

struct ProfileError {
    const char* name;
    std::vector<std::string> arguments;
    std::string slip;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const ProfileError& row) {
    return out << row.name;
}

class ProfileErrors : public testing::TestWithParam<ProfileError> {};

TEST_P(ProfileErrors, AreUsageErrorsNamingTheProfileAndTheField) {
    const ProfileError& row = GetParam();
    const Outcome outcome = RunSlip(row.arguments, row.slip);
    EXPECT_EQ(outcome.status, kExitUsage);
    // The message on the first line (a usage line may follow an option's).
    EXPECT_TRUE(outcome.err.starts_with("tallimo-cli: " + row.message)) << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ProfileErrors,
    testing::Values(
        ProfileError{
            "UnknownField", {}, R"({"rules": {"best_odd": true}})", "rules: unknown field \"best_odd\""},
        ProfileError{"WrongType",
                     {},
                     R"({"rules": {"best_odds": "yes"}})",
                     "rules.best_odds: must be true or false, not string"},
        ProfileError{"CapOutOfRange",
                     {},
                     R"({"rules": {"rule4_cap": 95}})",
                     "rules.rule4_cap: must be a whole number of pence from 0 to 90"},
        ProfileError{"BonusMultipleOfOne",
                     {},
                     R"({"rules": {"bonus": {"lucky15": {"one_winner": 1}}}})",
                     "rules.bonus.lucky15.one_winner: must be a number more than 1 and at most 100"},
        ProfileError{"BonusOfAnotherBet",
                     {},
                     R"({"rules": {"bonus": {"yankee": {"one_winner": 2}}}})",
                     "rules.bonus: unknown field \"yankee\""},
        ProfileError{
            "NegativeCap",
            {},
            R"({"rules": {"max_payout": "-5"}})",
            "rules.max_payout: must be an amount of 0 or more, such as \"10.50\", with a \".\" point"},
        ProfileError{
            "NoSuchProfile", {}, R"({"rules": "generous"})", "rules \"generous\": no such profile in"},
        ProfileError{"NoSuchProfileOnTheCommandLine",
                     {"--rules", "generous"},
                     "{}",
                     "rules \"generous\": no such profile in"},
        ProfileError{"BadPaid",
                     {},
                     R"({"paid": "lots"})",
                     "paid: must be an amount of 0 or more, such as \"10.50\", with a \".\" point"},
        ProfileError{"NegativePaid",
                     {"--paid", "-1"},
                     "{}",
                     "--paid must be an amount of 0 or more, such as 33.64, with a \".\" point, not \"-1\""},
        ProfileError{"WithdrawnNotAList",
                     {},
                     R"({"selections": [{"price": "2/1", "withdrawn": "3/1"}]})",
                     "selection 1: withdrawn must be a list of prices, not string"},
        ProfileError{"WithdrawnAndRule4",
                     {},
                     R"({"selections": [{"price": "2/1", "rule4": 10, "withdrawn": ["3/1"]}]})",
                     "selection 1: withdrawn and rule4 both given: a selection gives one or the other"},
        ProfileError{"OneRunner",
                     {},
                     R"({"selections": [{"price": "2/1", "runners": 1}]})",
                     "selection 1: runners must be a whole number of 2 or more"}),
    [](const testing::TestParamInfo<ProfileError>& info) { return std::string(info.param.name); });

TEST(ProfileErrors, InAFileNameTheFileAndTheField) {
    ProfileFile file(R"({"place_terms": "by-runners"})");
    const Outcome outcome = RunSlip({"--rules", file.path()}, "{}");
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.err, "tallimo-cli: rules file \"" + file.path() +
                               "\": place_terms must be \"as-given\" or \"by-field\"\n");
    ProfileFile notJson("{\"best_odds\": tru}");
    const Outcome broken = RunSlip({"--rules", notJson.path()}, "{}");
    EXPECT_EQ(broken.status, kExitUsage);
    EXPECT_TRUE(broken.err.starts_with("tallimo-cli: rules file \"" + notJson.path() + "\": invalid JSON"))
        << broken.err;
}

// ---------------------------------------------------------------------------------------
// Explaining a paid amount.

const std::string kSevenToFour =
    R"("stake": "10", "mode": "each-way", "bet": "singles",
       "selections": [{"price": "7/4", "terms": "1/5", "places": 3, "rule4": 35}])";

TEST(PaidText, FollowsTheReportWithEachSetThatPaysIt) {
    const Outcome outcome = RunSlip({}, Slip(kSevenToFour + R"(, "paid": "33.64")"));
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    EXPECT_EQ(AfterBetsLine(outcome.out),
              "Paid: £33.64\n"
              "£33.64 is this slip with the fractions of a penny dropped from each part (rounding each part "
              "down).\n");
    const Outcome asWritten = RunSlip({"--paid", "33.65"}, Slip(kSevenToFour));
    EXPECT_EQ(AfterBetsLine(asWritten.out), "Paid: £33.65\n£33.65 is this slip as written.\n");
}

TEST(PaidJson, GivesTheMatchesWithTheirConventionsByName) {
    const Outcome outcome = RunSlip({"-f", "json"}, Slip(R"("stake": "25", "bet": "singles", "paid": 50,
        "selections": [{"price": "2/1"}])"));
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    const json explanation = json::parse(outcome.out)["explanation"];
    EXPECT_EQ(explanation["paid"], "50.00");
    EXPECT_EQ(explanation["as_written"], "75.00");
    ASSERT_FALSE(explanation["matches"].empty());
    EXPECT_EQ(explanation["matches"][0],
              json::parse(R"({"conventions": {"free_bet": true}, "returns": "50.00"})"));
    EXPECT_TRUE(explanation["closest"].empty());
}

TEST(PaidJson, WithoutAMatchGivesTheThreeClosestAndTheirDifferences) {
    const Outcome outcome = RunSlip({"-f", "totals"}, Slip(R"("stake": "10", "bet": "singles", "paid": "58",
        "mode": "each-way", "selections": [{"price": "3/1"}])"));
    const json explanation = json::parse(outcome.out)["explanation"];
    EXPECT_TRUE(explanation["matches"].empty());
    ASSERT_EQ(explanation["closest"].size(), 3u);
    EXPECT_EQ(explanation["closest"][0], json::parse(R"({"conventions": {"terms": "1/4"}, "returns": "57.50",
        "difference": "-0.50"})"));
    EXPECT_EQ(explanation["closest"][1], json::parse(R"({"conventions": {}, "returns": "56.00",
        "difference": "-2.00"})"));
}

TEST(PaidCsv, GivesThePaidAmountAndTheFirstMatchsNames) {
    const Outcome outcome = RunSlip({"-f", "csv"}, Slip(kSevenToFour + R"(, "id": "a", "paid": "33.64")"));
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    EXPECT_EQ(outcome.out, "id,bet,bets,outlay,win,place,returns,profit,paid,explained_by,error_code,error\n"
                           "a,singles,2,20.00,21.38,12.28,33.65,13.65,33.64,rounding=down-each-part,,\n");
    const Outcome unexplained =
        RunSlip({"-f", "csv", "--paid", "1"}, Slip(R"("stake": "10", "selections": [{"price": "3/1"}])"));
    EXPECT_TRUE(unexplained.out.ends_with(",1.00,,,\n")) << unexplained.out;
}

// ---------------------------------------------------------------------------------------
// Bets still running.

TEST(PendingText, GivesTheReturnsSoFarAndTheRange) {
    // A double of 2/1 won and 5/2 to run, £1: nothing yet; £10.50 if it wins.
    const Outcome outcome = RunSlip({}, Slip(R"("stake": "1", "bet": "doubles",
        "selections": [{"price": "2/1"}, {"price": "5/2", "result": "pending"}])"));
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    EXPECT_EQ(AfterBetsLine(outcome.out),
              "Still to run: 1 selection. Returns from £0.00 to £10.50; £10.50 if all win.\n");
    EXPECT_NE(outcome.out.find("Bets: 1  Outlay: £1.00  Returns: £0.00  Profit: -£1.00\n"), std::string::npos)
        << outcome.out;
}

TEST(PendingText, EveryOneToRunGivesTheLineAlone) {
    const Outcome outcome = RunSlip({}, Slip(R"("stake": "1", "mode": "each-way",
        "selections": [{"price": "4/1", "result": "pending", "terms": "1/4"}])"));
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    // Lost, 0; placed, 1 x (1 + 1); won, 5 + 2.
    EXPECT_EQ(outcome.out, "Still to run: 1 selection. Returns from £0.00 to £7.00; £7.00 if all win.\n");
}

TEST(PendingJson, GivesTheRange) {
    const Outcome outcome = RunSlip({"-f", "json"}, Slip(R"("stake": "2", "bet": "trixie",
        "selections": [{"price": "1/1"}, {"price": "2/1", "result": "pending"}, {"price": "3/1", "result": "pending"}])"));
    ASSERT_EQ(outcome.status, kExitReport) << outcome.err;
    EXPECT_EQ(json::parse(outcome.out)["pending"],
              json::parse(R"({"selections": 2, "least": "0.00", "most": "100.00", "all_win": "100.00"})"));
}

} // namespace
} // namespace tallimo::cli
