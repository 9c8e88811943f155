#include "cli/SlipReader.h"

#include "tests/support/WorkedExample.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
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
    const Slip slip = ReadSlip(test::kWorkedExampleSlip, Environment());
    EXPECT_EQ(slip.inputs.stake, "1");
    EXPECT_EQ(slip.inputs.mode, Mode::EachWay);
    EXPECT_EQ(slip.inputs.prices[0], "3/1");
    EXPECT_EQ(slip.inputs.prices[1], "1/1");
    EXPECT_EQ(slip.inputs.results[0], Result::Won);
    EXPECT_EQ(slip.inputs.results[1], Result::Placed);
    EXPECT_EQ(slip.inputs.placeTerms[0], PlaceTerms::Quarter);
    EXPECT_EQ(slip.inputs.placeTerms[1], PlaceTerms::Quarter);
    for (std::size_t i = 2; i < kMaxSelections; ++i) {
        EXPECT_EQ(slip.inputs.prices[i], "") << i;
        EXPECT_EQ(slip.inputs.placeTerms[i], PlaceTerms::Fifth) << i;
    }
    EXPECT_EQ(slip.region.currencySymbol, "£");
    EXPECT_EQ(slip.region.currencyLayout, 0);
    EXPECT_EQ(slip.region.currencyDigits, 2);
    EXPECT_EQ(slip.region.thousandsSeparator, ",");
    EXPECT_EQ(slip.region.decimalSeparator, ".");
}

TEST(SlipReader, AnEmptySlipTakesTheDefaultsAndTheWholeEnvironment) {
    const Slip slip = ReadSlip("{}", Environment());
    const CalcInputs defaults;
    EXPECT_EQ(slip.inputs.stake, "0,50"); // the default stake follows the region
    EXPECT_EQ(slip.inputs.mode, Mode::WinOnly);
    EXPECT_EQ(slip.inputs.prices, defaults.prices);
    EXPECT_EQ(slip.inputs.results, defaults.results);
    EXPECT_EQ(slip.inputs.placeTerms, defaults.placeTerms);
    EXPECT_EQ(slip.region.decimalSeparator, ",");
    EXPECT_EQ(slip.region.thousandsSeparator, ".");
    EXPECT_EQ(slip.region.currencySymbol, "€");
    EXPECT_EQ(slip.region.currencyLayout, 3);
    EXPECT_EQ(slip.region.currencyDigits, 2);
}

TEST(SlipReader, EachAbsentRegionFieldComesFromTheEnvironment) {
    const Slip slip = ReadSlip(R"({"region": {"decimal": ".", "thousands": ""}})", Environment());
    EXPECT_EQ(slip.region.decimalSeparator, ".");
    EXPECT_EQ(slip.region.thousandsSeparator, "");
    EXPECT_EQ(slip.region.currencySymbol, "€");
    EXPECT_EQ(slip.region.currencyLayout, 3);
    EXPECT_EQ(slip.region.currencyDigits, 2);
}

TEST(SlipReader, PricesPassUnchangedAndNullOrEmptyIsNotEntered) {
    const Slip slip = ReadSlip(R"({"mode": "win", "selections": [null, {"price": null}, {"price": ""},
        {"price": " "}, {"price": " 5/2 "}, {"price": "NR"}, {}, {"price": "é\u0000x"}]})",
                               Environment());
    const std::vector<std::string> expected = {"", "", "", " ", " 5/2 ", "NR", "", std::string("é\0x", 4)};
    for (std::size_t i = 0; i < kMaxSelections; ++i)
        EXPECT_EQ(slip.inputs.prices[i], expected[i]) << "selection " << i;
    EXPECT_EQ(slip.inputs.mode, Mode::WinOnly);
}

TEST(SlipReader, ResultAndTermsDefaultToWonAndOneFifth) {
    const Slip slip =
        ReadSlip(R"({"selections": [{"price": "2/1"}, {"price": "2/1", "terms": "1/5"}]})", Environment());
    EXPECT_EQ(slip.inputs.results[0], Result::Won);
    EXPECT_EQ(slip.inputs.placeTerms[0], PlaceTerms::Fifth);
    EXPECT_EQ(slip.inputs.placeTerms[1], PlaceTerms::Fifth);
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
    const Slip slip = ReadSlip(R"({"region": {"decimal": "٫", "thousands": "’"}})", Environment());
    EXPECT_EQ(slip.region.decimalSeparator, "٫");
    EXPECT_EQ(slip.region.thousandsSeparator, "’");
}

TEST(SlipReader, TheDefaultStakeUsesTheSlipsDecimalSeparator) {
    EXPECT_EQ(ReadSlip("{}", RegionalSettings{}).inputs.stake, "0.50");
    EXPECT_EQ(ReadSlip(R"({"region": {"decimal": "٫"}})", Environment()).inputs.stake, "0٫50");
    EXPECT_EQ(ReadSlip(R"({"region": {"decimal": ",", "thousands": "."}})", RegionalSettings{}).inputs.stake,
              "0,50");
    EXPECT_EQ(ReadSlip(R"({"stake": "2"})", Environment()).inputs.stake, "2");
}

class AcceptedThousandsTest : public testing::TestWithParam<const char*> {};

TEST_P(AcceptedThousandsTest, SpacesAndPunctuationGroupDigits) {
    const std::string thousands = GetParam();
    const Slip slip = ReadSlip(R"({"region": {"thousands": ")" + thousands + R"("}})", Environment());
    EXPECT_EQ(slip.region.thousandsSeparator, thousands);
}

INSTANTIATE_TEST_SUITE_P(Separators, AcceptedThousandsTest,
                         testing::Values("", " ", "\u00a0", "\u202f", "'", "_", "\u2019"));

TEST(SlipReader, MessagesQuoteOnlyAShortPrefixOfTheInput) {
    const std::string longKey(100000, 'k');
    const std::string longToken(100000, 'a');
    for (const std::string& text :
         {R"({")" + longKey + R"(": 1})", R"({"region": {")" + longKey + R"(": 1}})",
          "[\"" + longToken + "\t\"]", R"({"stake": "1", ")" + longToken + "\n\": 1}",
          R"({")" + longKey + R"(": 1, ")" + longKey + R"(": 2})"}) {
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
        BadSlip{"NumberBeyondADouble", R"({"stake": [1e3000]})", "invalid JSON"},
        BadSlip{"IllFormedUtf8", "{\"stake\": \"\xff\"}", "invalid JSON"},
        BadSlip{"NotAnObject", "[1, 2]", "a slip must be a JSON object, not array"},
        BadSlip{"UnknownField", R"({"stakes": "1"})", "unknown field \"stakes\""},
        BadSlip{"UnknownSelectionField", R"({"selections": [{"odds": "2/1"}]})",
                "selections[0]: unknown field \"odds\""},
        BadSlip{"UnknownRegionField", R"({"region": {"symbol": "$"}})", "region: unknown field \"symbol\""},
        BadSlip{"StakeNumber", R"({"stake": 1})", "stake: must be a string, not number"},
        BadSlip{"StakeNull", R"({"stake": null})", "stake: must be a string, not null"},
        BadSlip{"ModeUnknown", R"({"mode": "place"})", "mode: must be \"win\" or \"each-way\""},
        BadSlip{"ModeNumber", R"({"mode": 1})", "mode: must be a string, not number"},
        BadSlip{"SelectionsObject", R"({"selections": {}})", "selections: must be an array, not object"},
        BadSlip{"NineSelections", R"({"selections": [null,null,null,null,null,null,null,null,null]})",
                "selections: 9 selections, more than the 8"},
        BadSlip{"SelectionNumber", R"({"selections": [null, 5]})",
                "selections[1]: must be null or an object, not number"},
        BadSlip{"PriceNumber", R"({"selections": [{"price": 2.5}]})",
                "selections[0].price: must be a string, not number"},
        BadSlip{"ResultUnknown", R"({"selections": [{"result": "lose"}]})",
                "selections[0].result: must be \"won\", \"placed\", \"lost\" or \"void\""},
        BadSlip{"TermsUnknown", R"({"selections": [{"terms": "2/5"}]})",
                "selections[0].terms: must be one of \"1/1\" to \"1/10\""},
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
        BadSlip{"ThousandsDigit", R"({"region": {"thousands": "0"}})",
                "region.thousands: must not be a digit, a sign or a control character"},
        BadSlip{"ThousandsMinus", R"({"region": {"thousands": "-"}})", "region.thousands: must not"},
        BadSlip{"ThousandsTab", R"({"region": {"thousands": "\t"}})", "region.thousands: must not"},
        BadSlip{"ThousandsDelete", R"({"region": {"thousands": "\u007f"}})", "region.thousands: must not"},
        BadSlip{"SeparatorsEqual", R"({"region": {"decimal": ",", "thousands": ","}})",
                "region.thousands: the decimal and thousands separators must differ"},
        BadSlip{"DecimalEqualsTheLocalesThousands", R"({"region": {"decimal": "."}})",
                "region.decimal: the decimal and thousands separators must differ"},
        BadSlip{"CurrencyLineBreak", R"({"region": {"currency": "£\nGrand Total: £999"}})",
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

// ReadSlip reads the common slips by itself and hands every other text to
// ReadSlipFromDocument: both must give the same slip, or the same message, for slips at the
// edges of what the first one takes.
struct EdgeSlip {
    const char* what;
    std::string json;
};

void PrintTo(const EdgeSlip& value, std::ostream* out) {
    *out << value.what;
}

// The slip as text, every field, Rule 4 to the bit (a -0 would show in the report).
std::string Describe(const Slip& slip) {
    const CalcInputs& in = slip.inputs;
    std::string text = in.stake + "|" + std::to_string(static_cast<int>(in.mode)) + "|" +
                       (in.bet != nullptr ? std::string(in.bet->name) : "-");
    for (std::size_t i = 0; i < kMaxSelections; ++i) {
        text += "|" + in.prices[i] + "," + std::to_string(static_cast<int>(in.priceFormats[i])) + "," +
                std::to_string(static_cast<int>(in.results[i])) + "," +
                std::to_string(in.placeTerms[i].numerator) + "/" +
                std::to_string(in.placeTerms[i].denominator) + "," +
                std::to_string(std::bit_cast<std::uint64_t>(in.rule4Pence[i])) + "," +
                (in.places[i] ? std::to_string(*in.places[i]) : "-") + "," +
                (in.deadHeats[i]
                     ? std::to_string(in.deadHeats[i]->tied) + "/" + std::to_string(in.deadHeats[i]->position)
                     : "-");
    }
    const RegionalSettings& region = slip.region;
    return text + "|" + region.decimalSeparator + "|" + region.thousandsSeparator + "|" +
           region.currencySymbol + "|" + std::to_string(region.currencyLayout) + "|" +
           std::to_string(region.currencyDigits);
}

std::string Outcome(Slip (*read)(std::string_view, const RegionalSettings&), const std::string& json) {
    try {
        return "slip " + Describe(read(json, Environment()));
    } catch (const CliError& error) {
        return std::string("error ") + error.what();
    }
}

TEST_P(SlipReaderError, GivesTheDocumentReadersMessage) {
    EXPECT_EQ(Outcome(&ReadSlip, GetParam().json), Outcome(&ReadSlipFromDocument, GetParam().json));
}

class SlipReaderAgreement : public testing::TestWithParam<EdgeSlip> {};

TEST_P(SlipReaderAgreement, ReadsAsTheDocumentReaderDoes) {
    const std::string& json = GetParam().json;
    EXPECT_EQ(Outcome(&ReadSlip, json), Outcome(&ReadSlipFromDocument, json)) << json;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlipReaderAgreement,
    testing::Values(
        EdgeSlip{"WorkedExample", std::string(test::kWorkedExampleSlip)},
        EdgeSlip{"EveryField",
                 R"({"bet": "double", "stake": "2.50", "mode": "each-way", "selections": [{"price": "5/2",
                 "result": "placed", "terms": "1/4", "rule4": 15, "places": 3, "dead_heat": {"position": 2,
                 "tied": 2}}, {"decimal": "3.5", "result": "won"}], "region": {"currency": "€", "layout": 3,
                 "digits": 0, "thousands": " ", "decimal": ","}})"},
        EdgeSlip{"WhiteSpaceEverywhere",
                 " \t\r\n{ \"stake\" :\n\"1\" , \"selections\" : [ null , { } ] }\r\n "},
        EdgeSlip{"EmptyObjectsAndArrays", R"({"selections": [], "region": {}})"},
        EdgeSlip{"NullAndEmptyPrices", R"({"selections": [{"price": null}, {"american": ""}, null]})"},
        EdgeSlip{"AmericanPrice", R"({"selections": [{"american": "-200"}, {"american": "+250"}]})"},
        EdgeSlip{"Rule4Fraction", R"({"selections": [{"price": "2/1", "rule4": 7.5}]})"},
        EdgeSlip{"Rule4Exponent", R"({"selections": [{"price": "2/1", "rule4": 1.5E1}]})"},
        EdgeSlip{"Rule4Tiny", R"({"selections": [{"price": "2/1", "rule4": 1e-400}]})"},
        EdgeSlip{"Rule4NegativeZero", R"({"selections": [{"price": "2/1", "rule4": -0}]})"},
        EdgeSlip{"Rule4NegativeZeroFraction", R"({"selections": [{"price": "2/1", "rule4": -0.0}]})"},
        EdgeSlip{"Rule4BeyondSixtyFourBits",
                 R"({"selections": [{"price": "2/1", "rule4": 18446744073709551616}]})"},
        EdgeSlip{"Rule4LeadingZero", R"({"selections": [{"price": "2/1", "rule4": 01}]})"},
        EdgeSlip{"Rule4BareFraction", R"({"selections": [{"price": "2/1", "rule4": 1.}]})"},
        EdgeSlip{"LayoutClamped", R"({"region": {"layout": 18446744073709551615}})"},
        EdgeSlip{"LayoutNegativeZero", R"({"region": {"layout": -0}})"},
        EdgeSlip{"PlacesNegativeZero", R"({"selections": [{"price": "2/1", "places": -0}]})"},
        EdgeSlip{"PlacesBeyondAnInt", R"({"selections": [{"price": "2/1", "places": 2147483648}]})"},
        EdgeSlip{"DeadHeatHalf", R"({"selections": [{"price": "2/1", "dead_heat": {"tied": 2}}]})"},
        EdgeSlip{"DeadHeatTwice",
                 R"({"selections": [{"price": "2/1", "dead_heat": {"tied": 2, "tied": 3}}]})"},
        EdgeSlip{"EscapedKey", R"({"st\u0061ke": "1"})"},
        EdgeSlip{"EscapedValue", R"({"stake": "1\u002e5", "region": {"currency": "\u00a3"}})"},
        EdgeSlip{"Utf8Everywhere",
                 "{\"region\": {\"currency\": \"\xf0\x9f\x92\xb0 \xe2\x82\xac \xc2\xa3\"}}"},
        EdgeSlip{"Utf8Surrogate", "{\"region\": {\"currency\": \"\xed\xa0\x80\"}}"},
        EdgeSlip{"Utf8Overlong", "{\"region\": {\"currency\": \"\xe0\x80\xaf\"}}"},
        EdgeSlip{"Utf8BeyondTheLast", "{\"region\": {\"currency\": \"\xf4\x90\x80\x80\"}}"},
        EdgeSlip{"Utf8CutShort", "{\"region\": {\"currency\": \"\xe2\x82\"}}"},
        EdgeSlip{"DeleteInAString", "{\"stake\": \"1\x7f\"}"},
        EdgeSlip{"ByteOrderMark", "\xef\xbb\xbf{\"stake\": \"1\"}"},
        EdgeSlip{"TwoProblemsInOneSelection", R"({"selections": [{"terms": "2/5", "result": "lose"}]})"},
        EdgeSlip{"TwoProblemsInTheSlip", R"({"stake": 1, "mode": "place", "selections": [{"odds": 1}]})"},
        EdgeSlip{"ProblemThenSyntaxError", R"({"mode": "place", "stake": )"},
        EdgeSlip{"DuplicateAfterAProblem", R"({"mode": "place", "mode": "win"})"},
        EdgeSlip{"TwoPrices", R"({"selections": [{"price": "2/1", "decimal": "3"}]})"},
        EdgeSlip{"TwoNullPrices", R"({"selections": [{"price": null, "decimal": null}]})"},
        EdgeSlip{"NineSelections", R"({"selections": [null,null,null,null,null,null,null,null,null]})"},
        EdgeSlip{"TrailingComma", R"({"stake": "1",})"},
        EdgeSlip{"TrailingWhiteSpaceAndText", "{\"stake\": \"1\"} \n x"},
        EdgeSlip{"NullSpelledShort", R"({"selections": [nul]})"},
        EdgeSlip{"TermsWithoutEachWay", R"({"selections": [{"price": "2/1", "terms": "1/4"}]})"},
        EdgeSlip{"BetNeedsMoreSelections", R"({"bet": "trixie", "selections": [{"price": "2/1"}]})"},
        EdgeSlip{"DecimalPriceInTheRegion",
                 R"({"region": {"decimal": ","}, "selections": [{"decimal": "3,5"}]})"},
        EdgeSlip{"SeparatorsEqual", R"({"region": {"decimal": ",", "thousands": ","}})"},
        EdgeSlip{"DuplicateRegionKey", R"({"region": {"decimal": ",", "decimal": ","}})"}),
    [](const testing::TestParamInfo<EdgeSlip>& info) { return std::string(info.param.what); });

} // namespace
} // namespace tallimo::cli
