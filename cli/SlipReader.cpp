#include "cli/SlipReader.h"

#include "cli/Quoting.h"
#include "engine/NamedBets.h"
#include "engine/NumberText.h"
#include "engine/SettlementTerms.h"
#include "engine/Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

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
    std::string description;
    if (what.starts_with("parse error ")) {
        what.remove_prefix(std::string_view("parse error ").size());
        description = "invalid JSON " + std::string(what); // "at line 1, column 2: ..."
    } else {
        description = "invalid JSON: " + std::string(what);
    }
    // The parser quotes the token it last read, which may be most of the input: keep its
    // short prefix only.
    constexpr std::string_view kLastRead = "last read: '";
    const std::size_t start = description.find(kLastRead);
    if (start == std::string::npos)
        return description;
    const std::size_t tokenStart = start + kLastRead.size();
    std::size_t tokenEnd = description.rfind("'; expected ");
    if (tokenEnd == std::string::npos || tokenEnd < tokenStart)
        tokenEnd = description.ends_with('\'') ? description.size() - 1 : description.size();
    if (tokenEnd < tokenStart)
        return description;
    const std::string_view token = std::string_view(description).substr(tokenStart, tokenEnd - tokenStart);
    return description.substr(0, tokenStart) + ShortPrefix(token) + description.substr(tokenEnd);
}

// Raised inside the parser when an object holds the same key twice.
struct DuplicateKey {
    std::string key;
};

// The whole text parsed as one JSON value, refusing an object with a key given twice (the
// parser alone keeps the last one) and a NUL byte (the parser takes one as the end of the
// input and would ignore whatever follows it).
json ParseSlipText(std::string_view text) {
    if (const std::size_t nul = text.find('\0'); nul != text.npos)
        throw CliError("invalid JSON at byte " + WholeNumberText(static_cast<long long>(nul) + 1) +
                       ": a NUL character");
    std::vector<std::unordered_set<std::string>> openObjects;
    const json::parser_callback_t checkKeys = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            openObjects.emplace_back();
            break;
        case json::parse_event_t::object_end:
            if (!openObjects.empty())
                openObjects.pop_back();
            break;
        case json::parse_event_t::key:
            if (!openObjects.empty() && !openObjects.back().insert(parsed.get<std::string>()).second)
                throw DuplicateKey{parsed.get<std::string>()};
            break;
        default:
            break;
        }
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), checkKeys);
    } catch (const json::exception& error) {
        throw CliError(DescribeParseError(error));
    } catch (const DuplicateKey& duplicate) {
        throw CliError("field " + QuoteInput(duplicate.key) + " given more than once");
    }
}

// A field name or value as JSON writes it, quoted and escaped and cut short, so that any
// text shows safely.
std::string Quoted(const std::string& text) {
    return QuoteInput(text);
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
        std::string fieldPath = path;
        fieldPath += '.';
        fieldPath += key;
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

// Kinds of character that would corrupt the numbers as a separator, or the report's lines
// as part of the currency symbol.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool IsDigitOrSign(char32_t c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

bool IsWhiteSpace(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The one character of a separator (IsSingleCharacter has been checked).
char32_t CodePointOf(const std::string& text) {
    return DecodeUtf8(text, 0)->codePoint;
}

bool HoldsControl(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::optional<Utf8Character> character = DecodeUtf8(text, pos);
        if (!character || IsControl(character->codePoint))
            return true;
        pos += character->length;
    }
    return false;
}

void ReadRegion(const json& value, RegionalSettings& region) {
    if (!value.is_object())
        WrongType("region", "an object", value);
    bool separatorGiven = false;
    std::string lastSeparator;
    for (const auto& [key, field] : value.items()) {
        const std::string path = "region." + key;
        if (key == "decimal") {
            const std::string& text = RequireString(field, path);
            if (!IsSingleCharacter(text))
                throw CliError(path + ": must be exactly one character");
            const char32_t c = CodePointOf(text);
            if (IsDigitOrSign(c) || IsWhiteSpace(c) || IsControl(c))
                throw CliError(path + ": must not be a digit, a sign, white space or a control character");
            region.decimalSeparator = text;
            separatorGiven = true;
            lastSeparator = path;
        } else if (key == "thousands") {
            const std::string& text = RequireString(field, path);
            if (!text.empty() && !IsSingleCharacter(text))
                throw CliError(path + ": must be one character or empty");
            // Spaces, the no-break space and the narrow no-break space group digits in many
            // regions; only a digit, a sign or a control character corrupts the numbers.
            if (!text.empty() && (IsDigitOrSign(CodePointOf(text)) || IsControl(CodePointOf(text))))
                throw CliError(path + ": must not be a digit, a sign or a control character");
            region.thousandsSeparator = text;
            separatorGiven = true;
            lastSeparator = path;
        } else if (key == "currency") {
            const std::string& text = RequireString(field, path);
            if (HoldsControl(text))
                throw CliError(path + ": must not hold a control character");
            region.currencySymbol = text;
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
    // The locale's own pair is never refused; a pair the slip makes equal would print
    // amounts such as "2,000,00".
    if (separatorGiven && region.decimalSeparator == region.thousandsSeparator)
        throw CliError(lastSeparator + ": the decimal and thousands separators must differ");
}

} // namespace

Slip ReadSlip(std::string_view text, const RegionalSettings& environment) {
    const json document = ParseSlipText(text);
    if (!document.is_object())
        throw CliError(std::string("a slip must be a JSON object, not ") + document.type_name());

    Slip slip{.inputs = {}, .region = environment};
    bool stakeGiven = false;
    std::optional<std::string> betName;
    for (const auto& [key, value] : document.items()) {
        if (key == "stake") {
            slip.inputs.stake = RequireString(value, "stake");
            stakeGiven = true;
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
    if (!stakeGiven)
        slip.inputs.stake = DefaultStake(slip.region.decimalSeparator);
    CheckSlip(slip, betName);
    if (betName)
        slip.inputs.bet = FindBet(*betName);
    return slip;
}

} // namespace tallimo::cli
