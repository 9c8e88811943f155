#include "cli/SlipReader.h"

#include "tests/support/WorkedExample.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace tallimo::cli {
namespace {

RegionalSettings Environment() {
    RegionalSettings region;
    region.decimalSeparator = ",";
    region.thousandsSeparator = ".";
    region.currencySymbol = "€";
    region.currencyLayout = 3;
    region.currencyDigits = 2;
    return region;
}

TEST(SlipReader, ReadsEveryFieldOfTheWorkedExample) {
    const SlipInput slip = ReadSlip(test::kWorkedExampleSlip, Environment());
    EXPECT_EQ(slip.slip.stake, "1");
    EXPECT_EQ(slip.slip.mode, Mode::EachWay);
    const auto& selections = slip.slip.selections;
    ASSERT_TRUE(selections[0] && selections[1]);
    EXPECT_EQ(selections[0]->price, "3/1");
    EXPECT_EQ(selections[1]->price, "1/1");
    EXPECT_EQ(selections[0]->result, Result::Won);
    EXPECT_EQ(selections[1]->result, Result::Placed);
    EXPECT_EQ(selections[0]->terms, PlaceTerms::Quarter);
    EXPECT_EQ(selections[1]->terms, PlaceTerms::Quarter);
    for (std::size_t i = 2; i < kMaxSelections; ++i)
        EXPECT_FALSE(selections[i]) << i;
    EXPECT_EQ(slip.region.currencySymbol, "£");
    EXPECT_EQ(slip.region.currencyLayout, 0);
    EXPECT_EQ(slip.region.currencyDigits, 2);
    EXPECT_EQ(slip.region.thousandsSeparator, ",");
    EXPECT_EQ(slip.region.decimalSeparator, ".");
}

TEST(SlipReader, AnEmptySlipTakesTheDefaultsAndTheWholeEnvironment) {
    const SlipInput slip = ReadSlip("{}", Environment());
    EXPECT_EQ(slip.slip.stake, "0,50"); // the default stake follows the region
    EXPECT_EQ(slip.slip.mode, Mode::WinOnly);
    EXPECT_EQ(EnteredSelections(slip.slip), 0);
    EXPECT_EQ(slip.slip.bet, nullptr);
    EXPECT_EQ(slip.region.decimalSeparator, ",");
    EXPECT_EQ(slip.region.thousandsSeparator, ".");
    EXPECT_EQ(slip.region.currencySymbol, "€");
    EXPECT_EQ(slip.region.currencyLayout, 3);
    EXPECT_EQ(slip.region.currencyDigits, 2);
}

TEST(SlipReader, EachAbsentRegionFieldComesFromTheEnvironment) {
    const SlipInput slip = ReadSlip(R"({"region": {"decimal": ".", "thousands": ""}})", Environment());
    EXPECT_EQ(slip.region.decimalSeparator, ".");
    EXPECT_EQ(slip.region.thousandsSeparator, "");
    EXPECT_EQ(slip.region.currencySymbol, "€");
    EXPECT_EQ(slip.region.currencyLayout, 3);
    EXPECT_EQ(slip.region.currencyDigits, 2);
}

TEST(SlipReader, PricesPassUnchangedAndNullOrEmptyIsNotEntered) {
    const SlipInput slip = ReadSlip(R"({"mode": "win", "selections": [null, {"price": null}, {"price": ""},
        {"price": " "}, {"price": " 5/2 "}, {"price": "NR"}, {}, {"price": "é\u0000x"}]})",
                                    Environment());
    const std::vector<std::string> expected = {"", "", "", " ", " 5/2 ", "NR", "", std::string("é\0x", 4)};
    for (std::size_t i = 0; i < kMaxSelections; ++i) {
        const std::optional<Selection>& selection = slip.slip.selections[i];
        EXPECT_EQ(selection ? selection->price : "", expected[i]) << "selection " << i;
        EXPECT_EQ(selection.has_value(), !expected[i].empty()) << "selection " << i;
    }
    EXPECT_EQ(slip.slip.mode, Mode::WinOnly);
}

TEST(SlipReader, ResultAndTermsDefaultToWonAndOneFifth) {
    const SlipInput slip =
        ReadSlip(R"({"selections": [{"price": "2/1"}, {"price": "2/1", "terms": "1/5"}]})", Environment());
    EXPECT_EQ(slip.slip.selections[0]->result, Result::Won);
    EXPECT_EQ(slip.slip.selections[0]->terms, PlaceTerms::Fifth);
    EXPECT_EQ(slip.slip.selections[1]->terms, PlaceTerms::Fifth);
}

TEST(SlipReader, AnIdIsKeptAsWrittenForJsonAndAsTextForCsv) {
    struct Case {
        std::string json, written, text;
    };
    for (const Case& c :
         std::vector<Case>{{R"("a\"b")", R"("a\"b")", "a\"b"},
                           {R"("\u00a3 1")", "\"\u00a3 1\"", "\u00a3 1"},
                           {"7", "7", "7"},
                           {"-12", "-12", "-12"},
                           {"1.50", "1.50", "1.50"},
                           {"1e3", "1e3", "1e3"},
                           {"18446744073709551616", "18446744073709551616", "18446744073709551616"},
                           {R"(")" + std::string(256, 'x') + R"(")", "\"" + std::string(256, 'x') + "\"",
                            std::string(256, 'x')}}) {
        SCOPED_TRACE(c.json);
        const SlipInput slip = ReadSlip(R"({"id": )" + c.json + "}", Environment());
        ASSERT_TRUE(slip.id);
        EXPECT_EQ(slip.id->json, c.written);
        EXPECT_EQ(slip.id->text, c.text);
    }
    EXPECT_FALSE(ReadSlip("{}", Environment()).id);
}

TEST(SlipReader, AnErrorCarriesTheIdReadBeforeIt) {
    try {
        ReadSlip(R"({"id": "s1", "mode": "place"})", Environment());
        FAIL();
    } catch (const SlipError& error) {
        ASSERT_TRUE(error.id());
        EXPECT_EQ(error.id()->text, "s1");
    }
}

TEST(SlipReader, LayoutAboveThreeIsTakenAsThree) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"0", 0}, {"-0", 0}, {"3", 3}, {"4", 3}, {"2147483648", 3}, {"18446744073709551615", 3}};
    for (const auto& [layout, expected] : cases) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(ReadSlip(R"({"region": {"layout": )" + layout + "}}", Environment()).region.currencyLayout,
                  expected);
    }
}

TEST(SlipReader, SeparatorsCountCharactersNotBytes) {
    const SlipInput slip = ReadSlip(R"({"region": {"decimal": "٫", "thousands": "’"}})", Environment());
    EXPECT_EQ(slip.region.decimalSeparator, "٫");
    EXPECT_EQ(slip.region.thousandsSeparator, "’");
}

TEST(SlipReader, TheDefaultStakeUsesTheSlipsDecimalSeparator) {
    EXPECT_EQ(ReadSlip("{}", RegionalSettings{}).slip.stake, "0.50");
    EXPECT_EQ(ReadSlip(R"({"region": {"decimal": "٫"}})", Environment()).slip.stake, "0٫50");
    EXPECT_EQ(ReadSlip(R"({"region": {"decimal": ",", "thousands": "."}})", RegionalSettings{}).slip.stake,
              "0,50");
    EXPECT_EQ(ReadSlip(R"({"stake": "2"})", Environment()).slip.stake, "2");
}

class AcceptedThousandsTest : public testing::TestWithParam<const char*> {};

TEST_P(AcceptedThousandsTest, SpacesAndPunctuationGroupDigits) {
    const std::string thousands = GetParam();
    const SlipInput slip = ReadSlip(R"({"region": {"thousands": ")" + thousands + R"("}})", Environment());
    EXPECT_EQ(slip.region.thousandsSeparator, thousands);
}

INSTANTIATE_TEST_SUITE_P(Separators, AcceptedThousandsTest,
                         testing::Values("", " ", "\u00a0", "\u202f", "'", "_", "\u2019"));

TEST(SlipReader, MessagesQuoteOnlyAShortPrefixOfTheInput) {
    const std::string longKey(100000, 'k');
    const std::string longToken(100000, 'a');
    for (const std::string& text :
         {R"({")" + longKey + R"(": 1})", R"({"region": {")" + longKey + R"(": 1}})",
          R"({"stake": ")" + longToken + "\t\"}", R"({"stake": "1", ")" + longToken + "\n\": 1}",
          R"({")" + longKey + R"(": 1, ")" + longKey + R"(": 2})",
          // A number of a million digits, beyond a double.
          R"({"selections": [{"rule4": )" + std::string(1000000, '9') + "}]}"}) {
        try {
            ReadSlip(text, Environment());
            ADD_FAILURE() << "accepted";
        } catch (const CliError& error) {
            const std::string message = error.what();
            EXPECT_LT(message.size(), 300u) << message.substr(0, 300);
            EXPECT_NE(message.find("..."), std::string::npos) << message.substr(0, 300);
        }
    }
}

struct BadSlip {
    const char* what;
    std::string json;
    std::string message; // a part of the message that names the problem
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadSlip& value, std::ostream* out) {
    *out << value.what;
}

class SlipReaderError : public testing::TestWithParam<BadSlip> {};

TEST_P(SlipReaderError, NamesTheProblem) {
    const BadSlip& bad = GetParam();
    try {
        ReadSlip(bad.json, Environment());
        FAIL() << "accepted " << bad.json;
    } catch (const CliError& error) {
        EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlipReaderError,
    testing::Values(
        BadSlip{"EmptyText", "", "invalid JSON"}, BadSlip{"Truncated", R"({"stake": "1")", "invalid JSON"},
        BadSlip{"TrailingText", R"({} x)", "invalid JSON"},
        BadSlip{"NulAfterTheSlip", std::string("{}\0{garbage", 11),
                "invalid JSON at byte 3: a NUL character"},
        BadSlip{"NulInBatchLine",
                std::string(R"({"stake": "1"})"
                            "\0",
                            15),
                "a NUL character"},
        BadSlip{"DuplicateKey", R"({"stake": "abc", "stake": "1"})", "field \"stake\" given more than once"},
        BadSlip{"DuplicateSelectionKey", R"({"selections": [{"price": "1", "price": "2"}]})",
                "field \"price\" given more than once"},
        BadSlip{"DuplicateRegionKey", R"({"region": {"decimal": ".", "decimal": ","}})",
                "field \"decimal\" given more than once"},
        BadSlip{"NumberBeyondADouble", R"({"stake": 1e3000})", "invalid JSON"},
        BadSlip{"IllFormedUtf8", "{\"stake\": \"\xff\"}", "invalid JSON"},
        BadSlip{"NotAnObject", "[1, 2]", "a slip must be a JSON object, not array"},
        BadSlip{"UnknownField", R"({"stakes": "1"})", "unknown field \"stakes\""},
        BadSlip{"UnknownSelectionField", R"({"selections": [{"odds": "2/1"}]})",
                "selection 1: unknown field \"odds\""},
        BadSlip{"UnknownRegionField", R"({"region": {"symbol": "$"}})", "region: unknown field \"symbol\""},
        BadSlip{"IdBoolean", R"({"id": true})", "id: must be a string or a number, not boolean"},
        BadSlip{"IdObject", R"({"id": {}})", "id: must be a string or a number, not object"},
        BadSlip{"IdArray", R"({"id": [1]})", "id: must be a string or a number, not array"},
        BadSlip{"IdNull", R"({"id": null})", "id: must be a string or a number, not null"},
        BadSlip{"IdAbove256Bytes", R"({"id": ")" + std::string(257, 'x') + R"("})", "id: at most 256 bytes"},
        BadSlip{"StakeNull", R"({"stake": null})", "stake: must be a string or a number, not null"},
        BadSlip{"ModeUnknown", R"({"mode": "place"})", "mode: must be \"win\" or \"each-way\""},
        BadSlip{"ModeNumber", R"({"mode": 1})", "mode: must be a string, not number"},
        BadSlip{"SelectionsObject", R"({"selections": {}})", "selections: must be an array, not object"},
        BadSlip{"NineSelections", R"({"selections": [null,null,null,null,null,null,null,null,null]})",
                "selections: at most 8 entries"},
        BadSlip{"SelectionArray", R"({"selections": [null, []]})",
                "selection 2: must be null or an object, not array"},
        BadSlip{"SelectionNumber", R"({"selections": [null, 5]})",
                "selection 2: must be null or an object, not number"},
        BadSlip{"PriceNumber", R"({"selections": [{"price": 2.5}]})",
                "selection 1: price must be a string, not number"},
        BadSlip{"ResultUnknown", R"({"selections": [{"result": "lose"}]})",
                "selection 1: result must be \"won\", \"placed\", \"lost\", \"void\" or \"pending\""},
        BadSlip{"TermsUnknown", R"({"selections": [{"terms": "2/5"}]})",
                "selection 1: terms must be one of \"1/1\" to \"1/10\""},
        BadSlip{"RegionArray", R"({"region": []})", "region: must be an object, not array"},
        BadSlip{"DecimalEmpty", R"({"region": {"decimal": ""}})",
                "region.decimal: must be exactly one character"},
        BadSlip{"DecimalTwoCharacters", R"({"region": {"decimal": ".."}})",
                "region.decimal: must be exactly one character"},
        BadSlip{"ThousandsTwoCharacters", R"({"region": {"thousands": "  "}})",
                "region.thousands: must be one character or empty"},
        BadSlip{"DecimalDigit", R"({"region": {"decimal": "5"}})", "region.decimal: must not be a digit"},
        BadSlip{"DecimalPlus", R"({"region": {"decimal": "+"}})", "region.decimal: must not be a digit"},
        BadSlip{"DecimalMinus", R"({"region": {"decimal": "-"}})", "region.decimal: must not be a digit"},
        BadSlip{"DecimalSpace", R"({"region": {"decimal": " "}})", "region.decimal: must not be a digit"},
        BadSlip{"DecimalNoBreakSpace", R"({"region": {"decimal": "\u00a0"}})", "region.decimal: must not"},
        BadSlip{"DecimalLineBreak", R"({"region": {"decimal": "\n"}})", "region.decimal: must not"},
        BadSlip{"DecimalC1Control", R"({"region": {"decimal": "\u0085"}})", "region.decimal: must not"},
        BadSlip{
            "ThousandsDigit", R"({"region": {"thousands": "0"}})",
            "region.thousands: must not be a digit, a sign, a control character or a bidirectional control"},
        BadSlip{"ThousandsMinus", R"({"region": {"thousands": "-"}})", "region.thousands: must not"},
        BadSlip{"ThousandsTab", R"({"region": {"thousands": "\t"}})", "region.thousands: must not"},
        BadSlip{"ThousandsDelete", R"({"region": {"thousands": "\u007f"}})", "region.thousands: must not"},
        BadSlip{"SeparatorsEqual", R"({"region": {"decimal": ",", "thousands": ","}})",
                "region.thousands: the decimal and thousands separators must differ"},
        BadSlip{"DecimalEqualsTheLocalesThousands", R"({"region": {"decimal": "."}})",
                "region.decimal: the decimal and thousands separators must differ"},
        BadSlip{"CurrencyLineBreak", R"({"region": {"currency": "£\nGrand Total: £999"}})",
                "region.currency: must not hold a control character"},
        BadSlip{"CurrencyLineSeparator", R"({"region": {"currency": "£\u2028"}})",
                "region.currency: must not hold a control character"},
        BadSlip{"CurrencyParagraphSeparator", R"({"region": {"currency": "\u2029£"}})",
                "region.currency: must not hold a control character"},
        BadSlip{"CurrencyEscape", R"({"region": {"currency": "\u001b[31m"}})", "region.currency: must not"},
        BadSlip{"CurrencyNumber", R"({"region": {"currency": 1}})", "region.currency: must be a string"},
        BadSlip{"LayoutNegative", R"({"region": {"layout": -1}})", "region.layout: must be a whole number"},
        BadSlip{"LayoutFraction", R"({"region": {"layout": 1.5}})", "region.layout: must be a whole number"},
        BadSlip{"LayoutText", R"({"region": {"layout": "1"}})", "region.layout: must be a whole number"},
        BadSlip{"DigitsNegative", R"({"region": {"digits": -2}})", "region.digits: must be a whole number"},
        BadSlip{"DigitsTooMany", R"({"region": {"digits": 100}})",
                "region.digits: must be a whole number from 0 to 99"},
        BadSlip{"DigitsExponent", R"({"region": {"digits": 2e0}})", "region.digits: must be a whole number"}),
    [](const testing::TestParamInfo<BadSlip>& info) { return std::string(info.param.what); });

// Slips at the edges of what the reader takes, each read into the slip it gives.
struct EdgeSlip {
    const char* what;
    std::string json;
    std::string slip; // Describe of the slip read
};

void PrintTo(const EdgeSlip& value, std::ostream* out) {
    *out << value.what;
}

// The first selection and the region as text, Rule 4 to the bit (a -0 would show in the
// report): "price,format,result,terms,rule4 bits,places,dead heat|decimal|thousands|currency|layout|digits".
std::string Describe(const SlipInput& input) {
    std::string text = input.slip.stake + "|";
    if (const std::optional<Selection>& first = input.slip.selections[0]) {
        text += first->price + "," + std::to_string(static_cast<int>(first->format)) + "," +
                std::to_string(static_cast<int>(first->result)) + "," +
                std::to_string(first->terms.numerator) + "/" + std::to_string(first->terms.denominator) +
                "," + std::to_string(std::bit_cast<std::uint64_t>(first->rule4Pence)) + "," +
                (first->places ? std::to_string(*first->places) : "-") + "," +
                (first->deadHeat
                     ? std::to_string(first->deadHeat->tied) + "/" + std::to_string(first->deadHeat->position)
                     : "-");
    } else {
        text += "-";
    }
    const RegionalSettings& region = input.region;
    return text + "|" + region.decimalSeparator + "|" + region.thousandsSeparator + "|" +
           region.currencySymbol + "|" + std::to_string(region.currencyLayout) + "|" +
           std::to_string(region.currencyDigits);
}

class SlipReaderEdge : public testing::TestWithParam<EdgeSlip> {};

TEST_P(SlipReaderEdge, ReadsTheSlipItHolds) {
    EXPECT_EQ(Describe(ReadSlip(GetParam().json, Environment())), GetParam().slip);
}

constexpr const char* kEnvironmentRegion = "|,|.|€|3|2";

INSTANTIATE_TEST_SUITE_P(
    Table, SlipReaderEdge,
    testing::Values(
        EdgeSlip{"WhiteSpaceEverywhere",
                 " \t\r\n{ \"stake\" :\n\"1\" , \"selections\" : [ null , { } ] }\r\n ",
                 std::string("1|-") + kEnvironmentRegion},
        EdgeSlip{"EmptyObjectsAndArrays", R"({"selections": [], "region": {}})",
                 std::string("0,50|-") + kEnvironmentRegion},
        EdgeSlip{"AmericanPrice", R"({"selections": [{"american": "-200"}]})",
                 std::string("0,50|-200,2,0,1/5,0,-,-") + kEnvironmentRegion},
        EdgeSlip{"Rule4Fraction", R"({"selections": [{"price": "2/1", "rule4": 7.5}]})",
                 std::string("0,50|2/1,0,0,1/5,4620130267728707584,-,-") + kEnvironmentRegion},
        EdgeSlip{"Rule4NegativeZeroFraction", R"({"selections": [{"price": "2/1", "rule4": -0.0}]})",
                 std::string("0,50|2/1,0,0,1/5,9223372036854775808,-,-") + kEnvironmentRegion},
        EdgeSlip{"PlacesNegativeZero", R"({"selections": [{"price": "2/1", "places": -0}]})",
                 std::string("0,50|2/1,0,0,1/5,0,0,-") + kEnvironmentRegion},
        EdgeSlip{
            "EveryDeadHeatField",
            R"({"selections": [{"price": "2/1", "dead_heat": {"position": 2, "tied": 3}, "places": 3}]})",
            std::string("0,50|2/1,0,0,1/5,0,3,3/2") + kEnvironmentRegion},
        EdgeSlip{"StakeAsAWholeNumber", R"({"stake": 1})", std::string("1|-") + kEnvironmentRegion},
        // A JSON number has a "." point whatever the region: the region's separator reads it.
        EdgeSlip{"StakeAsANumberWithTheRegionsPoint", R"({"stake": 0.50})",
                 std::string("0,50|-") + kEnvironmentRegion},
        EdgeSlip{"EscapedValue", R"({"stake": "1\u002e5", "region": {"currency": "\u00a3"}})",
                 "1.5|-|,|.|£|3|2"},
        EdgeSlip{"LayoutClamped", R"({"region": {"layout": 18446744073709551615}})", "0,50|-|,|.|€|3|2"}),
    [](const testing::TestParamInfo<EdgeSlip>& info) { return std::string(info.param.what); });

// ReadSlip reads through simdjson and hands a text it does not take to nlohmann's parser: both
// must give the same slip, or the same message, for slips at the edges of what the first takes.
struct AgreementSlip {
    const char* what;
    std::string json;
};

void PrintTo(const AgreementSlip& value, std::ostream* out) {
    *out << value.what;
}

// Every rule as text.
std::string RulesText(const Rules& rules) {
    std::string text = std::to_string(static_cast<int>(rules.bestOdds)) + "," +
                       std::to_string(rules.rule4CapPence) + "," +
                       std::to_string(rules.rule4WaivedBelowPence) + "," +
                       std::to_string(static_cast<int>(rules.rule4BetweenBands)) +
                       std::to_string(static_cast<int>(rules.rule4WinOnly)) +
                       std::to_string(static_cast<int>(rules.placeTermsByField)) +
                       std::to_string(static_cast<int>(rules.bonusVoidCancels)) + "," + rules.maxPayout +
                       "," + (rules.rounding ? std::to_string(static_cast<int>(*rules.rounding)) : "-") +
                       (rules.eachWayRule ? std::to_string(static_cast<int>(*rules.eachWayRule)) : "-");
    const auto ratio = [](const std::optional<Ratio>& value) {
        return value ? std::to_string(value->numerator) + "/" + std::to_string(value->denominator)
                     : std::string("-");
    };
    for (const LuckyBonus& bonus : rules.luckyBonuses)
        text += "," + ratio(bonus.oneWinner) + ":" + ratio(bonus.allWinnersPercent);
    return text;
}

// Every field of the slip as text, Rule 4 to the bit, or the message.
std::string Outcome(SlipInput (*read)(std::string_view, const RegionalSettings&), const std::string& json) {
    try {
        const SlipInput input = read(json, Environment());
        std::string text = Describe(input) + "|" + std::to_string(static_cast<int>(input.slip.mode)) + "|" +
                           (input.slip.bet != nullptr ? std::string(input.slip.bet->name) : "-") + "|" +
                           (input.id ? input.id->json + "," + input.id->text : "-") + "|" +
                           std::to_string(static_cast<int>(input.slip.stakeIs)) +
                           std::to_string(static_cast<int>(input.slip.freeBet)) +
                           std::to_string(static_cast<int>(input.slip.rounding)) +
                           std::to_string(static_cast<int>(input.slip.eachWayRule)) + "|" +
                           input.paid.value_or("-") + "|" + RulesText(input.slip.rules);
        for (const std::optional<Selection>& selection : input.slip.selections) {
            text += "|";
            if (selection) {
                text += selection->startingPrice + "," + std::to_string(selection->runners.value_or(-1)) +
                        "," + std::to_string(static_cast<int>(selection->handicap)) +
                        std::to_string(static_cast<int>(selection->termsGiven)) + ",";
                for (const std::string& price : selection->withdrawn)
                    text += price + ";";
            }
            if (selection)
                text += selection->price + "," + std::to_string(static_cast<int>(selection->format)) + "," +
                        std::to_string(static_cast<int>(selection->result)) + "," +
                        std::to_string(selection->terms.denominator) + "," +
                        std::to_string(std::bit_cast<std::uint64_t>(selection->rule4Pence)) + "," +
                        (selection->places ? std::to_string(*selection->places) : "-") + "," +
                        (selection->deadHeat ? std::to_string(selection->deadHeat->tied) + "/" +
                                                   std::to_string(selection->deadHeat->position)
                                             : "-");
        }
        return "slip " + text;
    } catch (const SlipError& error) {
        return std::string("error ") + error.what() + (error.id() ? " id " + error.id()->json : "");
    }
}

TEST_P(SlipReaderError, GivesTheParsersMessage) {
    EXPECT_EQ(Outcome(&ReadSlip, GetParam().json), Outcome(&ReadSlipThroughParser, GetParam().json));
}

class SlipReaderAgreement : public testing::TestWithParam<AgreementSlip> {};

TEST_P(SlipReaderAgreement, ReadsAsTheParserDoes) {
    const std::string& json = GetParam().json;
    EXPECT_EQ(Outcome(&ReadSlip, json), Outcome(&ReadSlipThroughParser, json)) << json;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlipReaderAgreement,
    testing::Values(
        AgreementSlip{"WorkedExample", std::string(test::kWorkedExampleSlip)},
        AgreementSlip{
            "EveryField",
            R"({"bet": "double", "stake": "2.50", "mode": "each-way", "selections": [{"price": "5/2",
                 "result": "placed", "terms": "1/4", "rule4": 15, "places": 3, "dead_heat": {"position": 2,
                 "tied": 2}}, {"decimal": "3.5", "result": "won"}], "region": {"currency": "€", "layout": 3,
                 "digits": 0, "thousands": " ", "decimal": ","}})"},
        AgreementSlip{"WhiteSpaceEverywhere",
                      " \t\r\n{ \"stake\" :\n\"1\" , \"selections\" : [ null , { } ] }\r\n "},
        AgreementSlip{"LongerThanAThreadKeeps", "{\"stake\": \"1\"," + std::string(20000, ' ') +
                                                    "\"selections\": [{\"price\": \"2/1\"}]}"},
        AgreementSlip{"LongerThanAThreadKeepsAndWrong", "{\"stake\": \"1\"," + std::string(20000, ' ') + "}"},
        AgreementSlip{"EmptyObjectsAndArrays", R"({"selections": [], "region": {}})"},
        AgreementSlip{"NullAndEmptyPrices", R"({"selections": [{"price": null}, {"american": ""}, null]})"},
        AgreementSlip{"AmericanPrice", R"({"selections": [{"american": "-200"}, {"american": "+250"}]})"},
        AgreementSlip{"Rule4Fraction", R"({"selections": [{"price": "2/1", "rule4": 7.5}]})"},
        AgreementSlip{"Rule4Exponent", R"({"selections": [{"price": "2/1", "rule4": 1.5E1}]})"},
        AgreementSlip{"Rule4Tiny", R"({"selections": [{"price": "2/1", "rule4": 1e-400}]})"},
        AgreementSlip{"Rule4NegativeZero", R"({"selections": [{"price": "2/1", "rule4": -0}]})"},
        AgreementSlip{"Rule4NegativeZeroFraction", R"({"selections": [{"price": "2/1", "rule4": -0.0}]})"},
        AgreementSlip{"Rule4BeyondSixtyFourBits",
                      R"({"selections": [{"price": "2/1", "rule4": 18446744073709551616}]})"},
        AgreementSlip{"Rule4LeadingZero", R"({"selections": [{"price": "2/1", "rule4": 01}]})"},
        AgreementSlip{"Rule4BareFraction", R"({"selections": [{"price": "2/1", "rule4": 1.}]})"},
        AgreementSlip{"LayoutClamped", R"({"region": {"layout": 18446744073709551615}})"},
        AgreementSlip{"LayoutNegativeZero", R"({"region": {"layout": -0}})"},
        AgreementSlip{"PlacesNegativeZero", R"({"selections": [{"price": "2/1", "places": -0}]})"},
        AgreementSlip{"PlacesBeyondAnInt", R"({"selections": [{"price": "2/1", "places": 2147483648}]})"},
        AgreementSlip{"DeadHeatHalf", R"({"selections": [{"price": "2/1", "dead_heat": {"tied": 2}}]})"},
        AgreementSlip{"DeadHeatTwice",
                      R"({"selections": [{"price": "2/1", "dead_heat": {"tied": 2, "tied": 3}}]})"},
        AgreementSlip{"EscapedKey", R"({"st\u0061ke": "1"})"},
        AgreementSlip{"EscapedValue", R"({"stake": "1\u002e5", "region": {"currency": "\u00a3"}})"},
        AgreementSlip{"Utf8Everywhere",
                      "{\"region\": {\"currency\": \"\xf0\x9f\x92\xb0 \xe2\x82\xac \xc2\xa3\"}}"},
        AgreementSlip{"Utf8Surrogate", "{\"region\": {\"currency\": \"\xed\xa0\x80\"}}"},
        AgreementSlip{"Utf8Overlong", "{\"region\": {\"currency\": \"\xe0\x80\xaf\"}}"},
        AgreementSlip{"Utf8BeyondTheLast", "{\"region\": {\"currency\": \"\xf4\x90\x80\x80\"}}"},
        AgreementSlip{"Utf8CutShort", "{\"region\": {\"currency\": \"\xe2\x82\"}}"},
        AgreementSlip{"DeleteInAString", "{\"stake\": \"1\x7f\"}"},
        AgreementSlip{"ByteOrderMark", "\xef\xbb\xbf{\"stake\": \"1\"}"},
        AgreementSlip{"TwoProblemsInOneSelection", R"({"selections": [{"terms": "2/5", "result": "lose"}]})"},
        AgreementSlip{"TwoProblemsInTheSlip",
                      R"({"stake": 1, "mode": "place", "selections": [{"odds": 1}]})"},
        AgreementSlip{"ProblemThenSyntaxError", R"({"mode": "place", "stake": )"},
        AgreementSlip{"DuplicateAfterAProblem", R"({"mode": "place", "mode": "win"})"},
        AgreementSlip{"TwoPrices", R"({"selections": [{"price": "2/1", "decimal": "3"}]})"},
        AgreementSlip{"TwoNullPrices", R"({"selections": [{"price": null, "decimal": null}]})"},
        AgreementSlip{"NineSelections", R"({"selections": [null,null,null,null,null,null,null,null,null]})"},
        AgreementSlip{"TrailingComma", R"({"stake": "1",})"},
        AgreementSlip{"TrailingWhiteSpaceAndText", "{\"stake\": \"1\"} \n x"},
        AgreementSlip{"NullSpelledShort", R"({"selections": [nul]})"},
        AgreementSlip{"TermsWithoutEachWay", R"({"selections": [{"price": "2/1", "terms": "1/4"}]})"},
        AgreementSlip{"BetNeedsMoreSelections", R"({"bet": "trixie", "selections": [{"price": "2/1"}]})"},
        AgreementSlip{"DecimalPriceInTheRegion",
                      R"({"region": {"decimal": ","}, "selections": [{"decimal": "3,5"}]})"},
        AgreementSlip{"SeparatorsEqual", R"({"region": {"decimal": ",", "thousands": ","}})"},
        AgreementSlip{"DuplicateRegionKey", R"({"region": {"decimal": ",", "decimal": ","}})"},
        AgreementSlip{"IdsAndNumberStakes", R"({"id": 12, "stake": 2, "selections": [{"price": "2/1"}]})"},
        AgreementSlip{"IdThenAProblem", R"({"id": "s", "stake": "1", "mode": "x"})"},
        AgreementSlip{"NegativeWholeNumbers", R"({"selections": [{"price": "2/1", "places": -3}]})"},
        AgreementSlip{
            "EighteenAndNineteenDigits",
            R"({"selections": [{"price": "2/1", "places": 123456789012345678, "rule4": 1234567890123456789}]})"}),
    [](const testing::TestParamInfo<AgreementSlip>& info) { return std::string(info.param.what); });

// A slip's text with the characters of its strings, keys and values, written as escapes:
// every character, or (as Python's json.dumps writes by default) those beyond ASCII, each
// beyond U+FFFF as a pair of surrogates. Escapes already there stay as they are.
std::string Escaped(std::string_view json, bool everyCharacter) {
    std::string out;
    bool inString = false;
    const auto escape = [&out](unsigned code) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[(code >> shift) & 0xF];
    };
    for (std::size_t i = 0; i < json.size();) {
        const auto byte = static_cast<unsigned char>(json[i]);
        if (!inString || byte == '"') {
            inString = inString != (byte == '"');
            out += json[i++];
            continue;
        }
        if (byte == '\\') {
            out += json.substr(i, json[i + 1] == 'u' ? 6 : 2);
            i += json[i + 1] == 'u' ? 6 : 2;
            continue;
        }
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        unsigned code = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(json[i + k]) & 0x3F);
        if (length == 1 && !everyCharacter) {
            out += json[i];
        } else if (code > 0xFFFF) {
            escape(0xD800 + ((code - 0x10000) >> 10));
            escape(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            escape(code);
        }
        i += length;
    }
    return out;
}

// Slips that give every field of the reader's tables, and slips that each field refuses.
class EscapedSlip : public testing::TestWithParam<AgreementSlip> {};

const std::vector<AgreementSlip> kEscapedSlips{
    {"EveryField",
     R"({"id": "slip £1", "stake": "2.50", "mode": "each-way", "bet": "doubles", "rounding": "down",
         "each_way_rule": "all-each-way", "free_bet": false,
         "selections": [{"price": "5/2", "result": "placed", "terms": "1/4", "rule4": 15, "places": 3,
                         "dead_heat": {"tied": 2, "position": 2}}, {"decimal": "3.5"}],
         "region": {"currency": "£", "layout": 1, "digits": 2, "thousands": " ", "decimal": ","}})"},
    {"TotalStakeAndAmerican",
     R"({"id": 7, "total_stake": "10", "free_bet": true,
         "selections": [{"american": "+250", "result": "void"}, null, {"price": "nr", "result": "lost"}]})"},
    {"FarCharacters",
     R"({"id": "€ 💰 \"q\"", "region": {"currency": "💰", "thousands": " ", "decimal": "·"}})"},
    {"Rule4List", R"({"selections": [{"price": "11/10", "rule4": [25, 10.5]}]})"},
    {"EveryRule",
     R"({"bet": "lucky15", "paid": "12.50",
         "rules": {"best_odds": true, "rule4_cap": 75, "rule4_waived_below": 10,
                   "rule4_between_bands": "larger-deduction", "rule4_win_only": true, "place_terms": "by-field",
                   "bonus": {"lucky15": {"one_winner": 2, "all_winners": 12.5}, "lucky31": {"one_winner": 1.5},
                             "lucky63": {"all_winners": 10}},
                   "bonus_void_cancels": false, "max_payout": "10000.00", "rounding": "down",
                   "each_way_rule": "all-each-way"},
         "selections": [{"price": "5/2", "sp": "3/1", "withdrawn": ["3/1", "14/1"], "runners": 8,
                         "handicap": true, "result": "pending"}]})"},
    {"UnknownField", R"({"stake": "1", "stäke": "2"})"},
    {"FieldTwice", R"({"region": {"currency": "£", "currency": "€"}})"},
    {"WordNotAllowed", R"({"mode": "each way £"})"},
    {"UnknownBet", R"({"bet": "Lücky 15"})"},
    {"BadSeparator", R"({"region": {"decimal": "£1"}})"},
    {"BadTerms", R"({"selections": [{"price": "2/1", "terms": "1/½"}]})"},
    {"DeadHeatWithoutPosition", R"({"selections": [{"price": "2/1", "dead_heat": {"tied": 2}}]})"},
};

TEST_P(EscapedSlip, ReadsAsItsPlainText) {
    const std::string& plain = GetParam().json;
    const std::string outcome = Outcome(&ReadSlip, plain);
    EXPECT_EQ(outcome, Outcome(&ReadSlipThroughParser, plain));
    EXPECT_EQ(Outcome(&ReadSlip, Escaped(plain, false)), outcome) << Escaped(plain, false);
    EXPECT_EQ(Outcome(&ReadSlip, Escaped(plain, true)), outcome) << Escaped(plain, true);
    EXPECT_EQ(Outcome(&ReadSlipThroughParser, Escaped(plain, true)), outcome);
}

INSTANTIATE_TEST_SUITE_P(Table, EscapedSlip, testing::ValuesIn(kEscapedSlips),
                         [](const testing::TestParamInfo<AgreementSlip>& info) {
                             return std::string(info.param.what);
                         });

TEST(EscapedSlip, TheTableGivesEveryFieldAndItsSlipsAreRead) {
    std::string given;
    for (const AgreementSlip& slip : kEscapedSlips)
        given += slip.json;
    std::istringstream names(SlipFieldNames());
    for (std::string name; std::getline(names, name);)
        EXPECT_NE(given.find("\"" + name + "\":"), std::string::npos) << name;
    for (const AgreementSlip& slip : std::span(kEscapedSlips).first(4))
        EXPECT_TRUE(Outcome(&ReadSlip, slip.json).starts_with("slip ")) << Outcome(&ReadSlip, slip.json);
}

} // namespace
} // namespace tallimo::cli
