#include "cli/SlipReader.h"

#include "engine/NamedBets.h"
#include "engine/NumberText.h"
#include "engine/SettlementTerms.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tallimo::cli {

namespace {

using nlohmann::json;

// The parser's message without its "[json.exception.parse_error.101] parse error" prefix.
// Besides syntax errors the parser rejects numbers beyond a double ("1e400") with an
// out_of_range exception; both are text that is not a slip.
std::string DescribeParseError(const json::exception& error) {
    std::string_view what = error.what();
    if (const auto close = what.find("] "); what.starts_with("[json.exception.") && close != what.npos)
        what.remove_prefix(close + 2);
    if (what.starts_with("parse error ")) {
        what.remove_prefix(std::string_view("parse error ").size());
        return "invalid JSON " + std::string(what); // "at line 1, column 2: ..."
    }
    return "invalid JSON: " + std::string(what);
}

// A field name as JSON writes it, quoted and escaped, so that any text shows safely.
std::string Quoted(const std::string& text) {
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

[[noreturn]] void WrongType(const std::string& path, std::string_view expected, const json& value) {
    throw CliError(path + ": must be " + std::string(expected) + ", not " + value.type_name());
}

[[noreturn]] void UnknownField(const std::string& where, const std::string& key) {
    throw CliError((where.empty() ? std::string() : where + ": ") + "unknown field " + Quoted(key));
}

const std::string& RequireString(const json& value, const std::string& path) {
    if (!value.is_string())
        WrongType(path, "a string", value);
    return value.get_ref<const std::string&>();
}

// A slip's word for one of the engine's values.
template <typename Value>
struct Word {
    std::string_view text;
    Value value;
};

// The value of the one of the given words that the text is.
template <typename Value, std::size_t N>
Value RequireChoice(const json& value, const std::string& path, const std::array<Word<Value>, N>& words,
                    std::string_view expected) {
    const std::string& text = RequireString(value, path);
    const auto found =
        std::find_if(words.begin(), words.end(), [&](const Word<Value>& word) { return word.text == text; });
    if (found == words.end())
        throw CliError(path + ": must be " + std::string(expected));
    return found->value;
}

// A whole number of 0 or more, as JSON writes it (no fraction, no exponent), up to limit:
// anything above it is taken as limit when clampAbove, otherwise rejected.
int RequireCount(const json& value, const std::string& path, int limit, bool clampAbove,
                 std::string_view expected) {
    if (!value.is_number_integer())
        throw CliError(path + ": must be " + std::string(expected));
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(limit))
            return static_cast<int>(number);
        if (clampAbove)
            return limit;
        throw CliError(path + ": must be " + std::string(expected));
    }
    // The parser keeps signed integers for negative numbers only, but "-0" is one too.
    if (value.get<std::int64_t>() == 0)
        return 0;
    throw CliError(path + ": must be " + std::string(expected));
}

// The slip's words for the engine's values, in the one place that maps them.
constexpr std::array<Word<Mode>, 2> kModes{{{"win", Mode::WinOnly}, {"each-way", Mode::EachWay}}};
constexpr std::array<Word<Result>, 4> kResults{
    {{"won", Result::Won}, {"placed", Result::Placed}, {"lost", Result::Lost}, {"void", Result::Void}}};
constexpr std::array<Word<PriceFormat>, 3> kPriceFields{{{"price", PriceFormat::Fractional},
                                                         {"decimal", PriceFormat::Decimal},
                                                         {"american", PriceFormat::American}}};

constexpr int kMostWholeNumber = std::numeric_limits<int>::max();

// A whole number of at least `least`, as JSON writes it.
int RequireWholeNumber(const json& value, const std::string& path, int least) {
    const std::string expected = "a whole number of " + WholeNumberText(least) + " or more";
    const int number = RequireCount(value, path, kMostWholeNumber, false, expected);
    if (number < least)
        throw CliError(path + ": must be " + expected);
    return number;
}

DeadHeat ReadDeadHeat(const json& value, const std::string& path) {
    if (!value.is_object())
        WrongType(path, "an object", value);
    std::optional<int> tied;
    std::optional<int> position;
    for (const auto& [key, field] : value.items()) {
        if (key == "tied")
            tied = RequireWholeNumber(field, path + ".tied", 0);
        else if (key == "position")
            position = RequireWholeNumber(field, path + ".position", 0);
        else
            UnknownField(path, key);
    }
    if (!tied)
        throw CliError(path + ".tied: missing: a dead heat gives the runners tied");
    if (!position)
        throw CliError(path + ".position: missing: a dead heat gives the position shared");
    return DeadHeat{.tied = *tied, .position = *position};
}

void ReadSelection(const json& value, std::size_t index, CalcInputs& inputs) {
    const std::string path = SelectionPath(static_cast<int>(index));
    if (value.is_null())
        return; // not entered
    if (!value.is_object())
        WrongType(path, "null or an object", value);
    int pricesGiven = 0;
    for (const auto& [key, field] : value.items()) {
        const std::string fieldPath = path + "." + key;
        const auto priceField = std::ranges::find(kPriceFields, key, &Word<PriceFormat>::text);
        if (priceField != kPriceFields.end()) {
            // null and "" are both a selection not entered; any other text goes on as typed.
            if (!field.is_null())
                inputs.prices[index] = RequireString(field, fieldPath);
            inputs.priceFormats[index] = priceField->value;
            ++pricesGiven;
        } else if (key == "result") {
            inputs.results[index] =
                RequireChoice(field, fieldPath, kResults, "\"won\", \"placed\", \"lost\" or \"void\"");
        } else if (key == "terms") {
            const Reading<PlaceTerms> terms = ReadPlaceTerms(RequireString(field, fieldPath), fieldPath);
            if (!terms)
                throw CliError(terms.message);
            inputs.placeTerms[index] = *terms.value;
        } else if (key == "rule4") {
            if (!field.is_number())
                throw CliError(fieldPath + ": must be a number of pence from 0 to 90");
            inputs.rule4Pence[index] = field.get<double>();
        } else if (key == "places") {
            inputs.places[index] = RequireWholeNumber(field, fieldPath, 1);
        } else if (key == "dead_heat") {
            inputs.deadHeats[index] = ReadDeadHeat(field, fieldPath);
        } else {
            UnknownField(path, key);
        }
    }
    if (const auto problem = CheckPriceCount(pricesGiven, path))
        throw CliError(*problem);
}

// The checks that need the whole slip: the terms of each selection against the mode, the
// decimal and American prices in the slip's region, and the named bet against the number of
// selections entered.
void CheckSlip(const Slip& slip, const std::optional<std::string>& betName) {
    const CalcInputs& inputs = slip.inputs;
    for (std::size_t i = 0; i < kMaxSelections; ++i) {
        const std::string path = SelectionPath(static_cast<int>(i));
        if (const auto problem = CheckSelectionTerms(TermsOf(inputs, i), path, inputs.mode == Mode::EachWay))
            throw CliError(*problem);
        const std::string& price = inputs.prices[i];
        if (price.empty())
            continue;
        Reading<Extended> reading{.value = Extended{}, .message = {}};
        if (inputs.priceFormats[i] == PriceFormat::Decimal)
            reading = ReadDecimalOdds(price, slip.region.decimalSeparator, path + ".decimal");
        else if (inputs.priceFormats[i] == PriceFormat::American)
            reading = ReadAmericanOdds(price, path + ".american");
        if (!reading)
            throw CliError(reading.message);
    }
    if (!betName)
        return;
    if (FindBet(*betName) == nullptr)
        throw CliError("bet: unknown bet " + Quoted(*betName) + "; must be one of " + BetNameList());
    if (const auto problem = CheckBet(*betName, EnteredSelections(inputs)))
        throw CliError(*problem);
}

void ReadSelections(const json& value, CalcInputs& inputs) {
    if (!value.is_array())
        WrongType("selections", "an array", value);
    if (value.size() > static_cast<std::size_t>(kMaxSelections))
        throw CliError("selections: " + WholeNumberText(static_cast<long long>(value.size())) +
                       " selections, more than the " + WholeNumberText(kMaxSelections) + " a slip holds");
    for (std::size_t i = 0; i < value.size(); ++i)
        ReadSelection(value[i], i, inputs);
}

void ReadRegion(const json& value, RegionalSettings& region) {
    if (!value.is_object())
        WrongType("region", "an object", value);
    for (const auto& [key, field] : value.items()) {
        const std::string path = "region." + key;
        if (key == "decimal") {
            const std::string& text = RequireString(field, path);
            if (!IsSingleCharacter(text))
                throw CliError(path + ": must be exactly one character");
            region.decimalSeparator = text;
        } else if (key == "thousands") {
            const std::string& text = RequireString(field, path);
            if (!text.empty() && !IsSingleCharacter(text))
                throw CliError(path + ": must be one character or empty");
            region.thousandsSeparator = text;
        } else if (key == "currency") {
            region.currencySymbol = RequireString(field, path);
        } else if (key == "layout") {
            region.currencyLayout = RequireCount(field, path, 3, true, "a whole number of 0 or more");
        } else if (key == "digits") {
            region.currencyDigits =
                RequireCount(field, path, kMaxCurrencyDigits, false,
                             "a whole number from 0 to " + WholeNumberText(kMaxCurrencyDigits));
        } else {
            UnknownField("region", key);
        }
    }
}

} // namespace

Slip ReadSlip(std::string_view text, const RegionalSettings& environment) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        throw CliError(DescribeParseError(error));
    }
    if (!document.is_object())
        throw CliError(std::string("a slip must be a JSON object, not ") + document.type_name());

    Slip slip{.inputs = {}, .region = environment};
    std::optional<std::string> betName;
    for (const auto& [key, value] : document.items()) {
        if (key == "stake") {
            slip.inputs.stake = RequireString(value, "stake");
        } else if (key == "mode") {
            slip.inputs.mode = RequireChoice(value, "mode", kModes, "\"win\" or \"each-way\"");
        } else if (key == "selections") {
            ReadSelections(value, slip.inputs);
        } else if (key == "region") {
            ReadRegion(value, slip.region);
        } else if (key == "bet") {
            betName = RequireString(value, "bet");
        } else {
            UnknownField("", key);
        }
    }
    CheckSlip(slip, betName);
    if (betName)
        slip.inputs.bet = FindBet(*betName);
    return slip;
}

} // namespace tallimo::cli
