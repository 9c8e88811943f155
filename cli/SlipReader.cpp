#include "cli/SlipReader.h"

#include "engine/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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
constexpr std::array<Word<Result>, 2> kResults{{{"won", Result::Won}, {"placed", Result::Placed}}};
constexpr std::array<Word<PlaceTerms>, 2> kTerms{{{"1/4", PlaceTerms::Quarter}, {"1/5", PlaceTerms::Fifth}}};

void ReadSelection(const json& value, std::size_t index, CalcInputs& inputs) {
    const std::string path = "selections[" + WholeNumberText(static_cast<long long>(index)) + "]";
    if (value.is_null())
        return; // not entered
    if (!value.is_object())
        WrongType(path, "null or an object", value);
    for (const auto& [key, field] : value.items()) {
        const std::string fieldPath = path + "." + key;
        if (key == "price") {
            // null and "" are both a selection not entered; any other text goes on as typed.
            if (!field.is_null())
                inputs.prices[index] = RequireString(field, fieldPath);
        } else if (key == "result") {
            inputs.results[index] = RequireChoice(field, fieldPath, kResults, "\"won\" or \"placed\"");
        } else if (key == "terms") {
            inputs.placeTerms[index] = RequireChoice(field, fieldPath, kTerms, "\"1/4\" or \"1/5\"");
        } else {
            UnknownField(path, key);
        }
    }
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
    for (const auto& [key, value] : document.items()) {
        if (key == "stake") {
            slip.inputs.stake = RequireString(value, "stake");
        } else if (key == "mode") {
            slip.inputs.mode = RequireChoice(value, "mode", kModes, "\"win\" or \"each-way\"");
        } else if (key == "selections") {
            ReadSelections(value, slip.inputs);
        } else if (key == "region") {
            ReadRegion(value, slip.region);
        } else {
            UnknownField("", key);
        }
    }
    return slip;
}

} // namespace tallimo::cli
