#include "cli/SlipReader.h"

#include "cli/Quoting.h"
#include "engine/NamedBets.h"
#include "engine/NumberText.h"
#include "engine/SettlementTerms.h"
#include "engine/Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// Builds the document from the parser's events, as json::parse does, and refuses an object
// with a key given twice (the parser alone keeps the last one) at the key itself.
class SlipDocumentBuilder final : public nlohmann::json_sax<json> {
public:
    explicit SlipDocumentBuilder(json& root)
        : m_root(root) {}

    bool null() override {
        Add(nullptr);
        return true;
    }
    bool boolean(bool value) override {
        Add(value);
        return true;
    }
    bool number_integer(number_integer_t value) override {
        Add(value);
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        Add(value);
        return true;
    }
    bool number_float(number_float_t value, const string_t&) override {
        Add(value);
        return true;
    }
    bool string(string_t& value) override {
        Add(value);
        return true;
    }
    bool binary(binary_t& value) override {
        Add(json::binary(value));
        return true;
    }
    bool start_object(std::size_t) override {
        m_open.push_back(Add(json::value_t::object));
        return true;
    }
    bool key(string_t& key) override {
        auto& object = m_open.back()->get_ref<json::object_t&>();
        const auto [field, added] = object.emplace(key, nullptr);
        if (!added)
            throw DuplicateKey{key};
        m_field = &field->second;
        return true;
    }
    bool end_object() override {
        m_open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        m_open.push_back(Add(json::value_t::array));
        return true;
    }
    bool end_array() override {
        m_open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        throw error;
    }

private:
    // The value in its place: the whole document, the next element of the array open, or
    // the value of the key just read.
    template <typename Value>
    json* Add(Value&& value) {
        if (m_open.empty()) {
            m_root = json(std::forward<Value>(value));
            return &m_root;
        }
        if (json& open = *m_open.back(); open.is_array()) {
            auto& array = open.get_ref<json::array_t&>();
            array.emplace_back(std::forward<Value>(value));
            return &array.back();
        }
        *m_field = json(std::forward<Value>(value));
        return m_field;
    }

    json& m_root;
    std::vector<json*> m_open;
    json* m_field = nullptr;
};

// The whole text parsed as one JSON value, refusing an object with a key given twice and a
// NUL byte (the parser takes one as the end of the input and would ignore whatever follows
// it).
json ParseSlipText(std::string_view text) {
    if (const std::size_t nul = text.find('\0'); nul != text.npos)
        throw CliError("invalid JSON at byte " + WholeNumberText(static_cast<long long>(nul) + 1) +
                       ": a NUL character");
    json document;
    SlipDocumentBuilder builder(document);
    try {
        json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const json::exception& error) {
        throw CliError(DescribeParseError(error));
    } catch (const DuplicateKey& duplicate) {
        throw CliError("field " + QuoteInput(duplicate.key) + " given more than once");
    }
    return document;
}

[[noreturn]] void WrongType(const std::string& path, std::string_view expected, const json& value) {
    throw CliError(path + ": must be " + std::string(expected) + ", not " + value.type_name());
}

[[noreturn]] void UnknownField(const std::string& where, const std::string& key) {
    throw CliError((where.empty() ? std::string() : where + ": ") + "unknown field " + QuoteInput(key));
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
        throw CliError("bet: unknown bet " + QuoteInput(*betName) + "; must be one of " + BetNameList());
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
char32_t CodePointOf(std::string_view text) {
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

// What is wrong with each region text, or nothing when it may be used.
const char* DecimalSeparatorProblem(std::string_view text) {
    if (!IsSingleCharacter(text))
        return "must be exactly one character";
    const char32_t c = CodePointOf(text);
    if (IsDigitOrSign(c) || IsWhiteSpace(c) || IsControl(c))
        return "must not be a digit, a sign, white space or a control character";
    return nullptr;
}

const char* ThousandsSeparatorProblem(std::string_view text) {
    if (!text.empty() && !IsSingleCharacter(text))
        return "must be one character or empty";
    // Spaces, the no-break space and the narrow no-break space group digits in many
    // regions; only a digit, a sign or a control character corrupts the numbers.
    if (!text.empty() && (IsDigitOrSign(CodePointOf(text)) || IsControl(CodePointOf(text))))
        return "must not be a digit, a sign or a control character";
    return nullptr;
}

const char* CurrencySymbolProblem(std::string_view text) {
    return HoldsControl(text) ? "must not hold a control character" : nullptr;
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
            if (const char* problem = DecimalSeparatorProblem(text))
                throw CliError(path + ": " + problem);
            region.decimalSeparator = text;
            separatorGiven = true;
            lastSeparator = path;
        } else if (key == "thousands") {
            const std::string& text = RequireString(field, path);
            if (const char* problem = ThousandsSeparatorProblem(text))
                throw CliError(path + ": " + problem);
            region.thousandsSeparator = text;
            separatorGiven = true;
            lastSeparator = path;
        } else if (key == "currency") {
            const std::string& text = RequireString(field, path);
            if (const char* problem = CurrencySymbolProblem(text))
                throw CliError(path + ": " + problem);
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

// Reads the slips of the common shape straight into a Slip, without building a document:
// strings without escapes, whole numbers of 0 or more, and a Rule 4 deduction as any
// number of 0 or more. Read gives nothing for any text it does not take as it is, from
// text that is not JSON or a field with a problem to a field it is not sure of, and
// ReadSlipFromDocument then reads the text again from the start; so each of those messages,
// and the problem named first when there are several, comes from that one reader. What it
// takes, it takes exactly as that reader does, and it runs the same checks of the whole
// slip (CheckSlip) on the same slip.
class QuickSlipReader {
public:
    explicit QuickSlipReader(std::string_view text)
        : m_next(text.data())
        , m_end(text.data() + text.size()) {}

    std::optional<Slip> Read(const RegionalSettings& environment) {
        Slip slip{.inputs = {}, .region = environment};
        bool stakeGiven = false;
        std::optional<std::string_view> betName;
        unsigned seen = 0;
        const bool read = Object([&](std::string_view key) {
            if (key == "stake") {
                std::string_view stake;
                if (!Once(seen, 1u) || !String(stake))
                    return false;
                slip.inputs.stake = stake;
                stakeGiven = true;
                return true;
            }
            if (key == "mode") {
                std::string_view mode;
                if (!Once(seen, 2u) || !String(mode))
                    return false;
                const auto found = std::ranges::find(kModes, mode, &Word<Mode>::text);
                if (found == kModes.end())
                    return false;
                slip.inputs.mode = found->value;
                return true;
            }
            if (key == "bet") {
                std::string_view bet;
                if (!Once(seen, 4u) || !String(bet))
                    return false;
                betName = bet;
                return true;
            }
            if (key == "selections")
                return Once(seen, 8u) && Selections(slip.inputs);
            if (key == "region")
                return Once(seen, 16u) && Region(slip.region);
            return false;
        });
        SkipSpace();
        if (!read || m_next != m_end)
            return std::nullopt;
        if (!stakeGiven)
            slip.inputs.stake = DefaultStake(slip.region.decimalSeparator);
        std::optional<std::string> bet;
        if (betName)
            bet.emplace(*betName);
        CheckSlip(slip, bet);
        if (bet)
            slip.inputs.bet = FindBet(*bet);
        return slip;
    }

private:
    // Whether the field with this bit has not been seen before in its object, noting it.
    static bool Once(unsigned& seen, unsigned bit) {
        if ((seen & bit) != 0)
            return false;
        seen |= bit;
        return true;
    }

    void SkipSpace() {
        while (m_next != m_end && (*m_next == ' ' || *m_next == '\n' || *m_next == '\r' || *m_next == '\t'))
            ++m_next;
    }

    // The next character after any white space, taken when it is c.
    bool Take(char c) {
        SkipSpace();
        if (m_next == m_end || *m_next != c)
            return false;
        ++m_next;
        return true;
    }

    bool Continues(std::size_t count, unsigned char least = 0x80, unsigned char most = 0xBF) {
        if (static_cast<std::size_t>(m_end - m_next) < count)
            return false;
        for (std::size_t i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(m_next[i]);
            if (byte < (i == 0 ? least : 0x80) || byte > (i == 0 ? most : 0xBF))
                return false;
        }
        m_next += count;
        return true;
    }

    // A string without escapes, as the bytes between its quotes: printable characters and
    // well-formed UTF-8, as the JSON parser takes them.
    bool String(std::string_view& text) {
        if (!Take('"'))
            return false;
        const char* const start = m_next;
        while (m_next != m_end) {
            const auto byte = static_cast<unsigned char>(*m_next);
            if (byte == '"') {
                text = std::string_view(start, static_cast<std::size_t>(m_next - start));
                ++m_next;
                return true;
            }
            if (byte < 0x20 || byte == '\\')
                return false;
            ++m_next;
            if (byte < 0x80)
                continue;
            bool continued = false;
            if (byte >= 0xC2 && byte <= 0xDF)
                continued = Continues(1);
            else if (byte == 0xE0)
                continued = Continues(2, 0xA0, 0xBF);
            else if ((byte >= 0xE1 && byte <= 0xEC) || byte == 0xEE || byte == 0xEF)
                continued = Continues(2);
            else if (byte == 0xED)
                continued = Continues(2, 0x80, 0x9F);
            else if (byte == 0xF0)
                continued = Continues(3, 0x90, 0xBF);
            else if (byte >= 0xF1 && byte <= 0xF3)
                continued = Continues(3);
            else if (byte == 0xF4)
                continued = Continues(3, 0x80, 0x8F);
            if (!continued)
                return false;
        }
        return false;
    }

    bool Digit() const { return m_next != m_end && *m_next >= '0' && *m_next <= '9'; }

    // A number of 0 or more as JSON writes it, as the parser reads it: a whole number
    // (integer, no fraction or exponent) exactly, any other as the nearest double.
    bool Number(std::uint64_t& whole, double& value, bool& isWhole) {
        SkipSpace();
        const char* const start = m_next;
        if (!Digit())
            return false;
        if (*m_next == '0')
            ++m_next;
        else
            while (Digit())
                ++m_next;
        isWhole = true;
        if (m_next != m_end && *m_next == '.') {
            ++m_next;
            if (!Digit())
                return false;
            while (Digit())
                ++m_next;
            isWhole = false;
        }
        if (m_next != m_end && (*m_next == 'e' || *m_next == 'E')) {
            ++m_next;
            if (m_next != m_end && (*m_next == '+' || *m_next == '-'))
                ++m_next;
            if (!Digit())
                return false;
            while (Digit())
                ++m_next;
            isWhole = false;
        }
        if (isWhole) {
            const auto [end, error] = std::from_chars(start, m_next, whole);
            if (error != std::errc{} || end != m_next)
                return false; // beyond 64 bits: the parser takes it as a double
            value = static_cast<double>(whole);
            return true;
        }
        const auto [end, error] = std::from_chars(start, m_next, value);
        return error == std::errc{} && end == m_next && std::isfinite(value);
    }

    // A whole number from least to most.
    bool Count(int least, int most, int& count) {
        std::uint64_t whole = 0;
        double value = 0;
        bool isWhole = false;
        if (!Number(whole, value, isWhole) || !isWhole || whole < static_cast<std::uint64_t>(least) ||
            whole > static_cast<std::uint64_t>(most))
            return false;
        count = static_cast<int>(whole);
        return true;
    }

    bool Null() {
        SkipSpace();
        if (m_end - m_next < 4 || std::string_view(m_next, 4) != "null")
            return false;
        m_next += 4;
        return true;
    }

    bool NullNext() {
        SkipSpace();
        return m_next != m_end && *m_next == 'n';
    }

    // An object, each field read by field(key) once its key and colon are read.
    template <typename Field>
    bool Object(Field&& field) {
        if (!Take('{'))
            return false;
        if (Take('}'))
            return true;
        do {
            std::string_view key;
            if (!String(key) || !Take(':') || !field(key))
                return false;
        } while (Take(','));
        return Take('}');
    }

    bool Selections(CalcInputs& inputs) {
        if (!Take('['))
            return false;
        if (Take(']'))
            return true;
        std::size_t index = 0;
        do {
            if (index == kMaxSelections || !Selection(index, inputs))
                return false;
            ++index;
        } while (Take(','));
        return Take(']');
    }

    bool Selection(std::size_t index, CalcInputs& inputs) {
        if (NullNext())
            return Null(); // not entered
        int pricesGiven = 0;
        unsigned seen = 0;
        return Object([&](std::string_view key) {
                   const auto priceField = std::ranges::find(kPriceFields, key, &Word<PriceFormat>::text);
                   if (priceField != kPriceFields.end()) {
                       if (++pricesGiven > 1)
                           return false;
                       // null and "" are both a selection not entered.
                       if (NullNext()) {
                           if (!Null())
                               return false;
                       } else {
                           std::string_view price;
                           if (!String(price))
                               return false;
                           inputs.prices[index] = price;
                       }
                       inputs.priceFormats[index] = priceField->value;
                       return true;
                   }
                   if (key == "result") {
                       std::string_view result;
                       if (!Once(seen, 1u) || !String(result))
                           return false;
                       const auto found = std::ranges::find(kResults, result, &Word<Result>::text);
                       if (found == kResults.end())
                           return false;
                       inputs.results[index] = found->value;
                       return true;
                   }
                   if (key == "terms") {
                       std::string_view text;
                       if (!Once(seen, 2u) || !String(text))
                           return false;
                       const Reading<PlaceTerms> terms = ReadPlaceTerms(text, {});
                       if (!terms)
                           return false;
                       inputs.placeTerms[index] = *terms.value;
                       return true;
                   }
                   if (key == "rule4") {
                       std::uint64_t whole = 0;
                       bool isWhole = false;
                       return Once(seen, 4u) && Number(whole, inputs.rule4Pence[index], isWhole);
                   }
                   if (key == "places") {
                       int places = 0;
                       if (!Once(seen, 8u) || !Count(1, kMostWholeNumber, places))
                           return false;
                       inputs.places[index] = places;
                       return true;
                   }
                   if (key == "dead_heat")
                       return Once(seen, 16u) && DeadHeatObject(inputs.deadHeats[index]);
                   return false;
               }) &&
               pricesGiven <= 1;
    }

    bool DeadHeatObject(std::optional<DeadHeat>& deadHeat) {
        std::optional<int> tied;
        std::optional<int> position;
        const bool read = Object([&](std::string_view key) {
            std::optional<int>& number = key == "tied" ? tied : position;
            if ((key != "tied" && key != "position") || number)
                return false;
            int count = 0;
            if (!Count(0, kMostWholeNumber, count))
                return false;
            number = count;
            return true;
        });
        if (!read || !tied || !position)
            return false;
        deadHeat = DeadHeat{.tied = *tied, .position = *position};
        return true;
    }

    bool Region(RegionalSettings& region) {
        bool separatorGiven = false;
        unsigned seen = 0;
        const bool read = Object([&](std::string_view key) {
            std::string_view text;
            if (key == "decimal") {
                if (!Once(seen, 1u) || !String(text) || DecimalSeparatorProblem(text) != nullptr)
                    return false;
                region.decimalSeparator = text;
                separatorGiven = true;
                return true;
            }
            if (key == "thousands") {
                if (!Once(seen, 2u) || !String(text) || ThousandsSeparatorProblem(text) != nullptr)
                    return false;
                region.thousandsSeparator = text;
                separatorGiven = true;
                return true;
            }
            if (key == "currency") {
                if (!Once(seen, 4u) || !String(text) || CurrencySymbolProblem(text) != nullptr)
                    return false;
                region.currencySymbol = text;
                return true;
            }
            if (key == "layout") {
                std::uint64_t whole = 0;
                double value = 0;
                bool isWhole = false;
                if (!Once(seen, 8u) || !Number(whole, value, isWhole) || !isWhole)
                    return false;
                region.currencyLayout = static_cast<int>(std::min<std::uint64_t>(whole, 3));
                return true;
            }
            if (key == "digits")
                return Once(seen, 16u) && Count(0, kMaxCurrencyDigits, region.currencyDigits);
            return false;
        });
        return read && !(separatorGiven && region.decimalSeparator == region.thousandsSeparator);
    }

    const char* m_next;
    const char* m_end;
};

} // namespace

Slip ReadSlipFromDocument(std::string_view text, const RegionalSettings& environment) {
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

Slip ReadSlip(std::string_view text, const RegionalSettings& environment) {
    if (std::optional<Slip> slip = QuickSlipReader(text).Read(environment))
        return *std::move(slip);
    return ReadSlipFromDocument(text, environment);
}

} // namespace tallimo::cli
