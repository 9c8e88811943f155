// The JSON events of a text through simdjson's On-Demand reader: the text indexed at once,
// then every value visited in order, escapes and all.
#include "cli/JsonEvents.h"

#include <simdjson.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>

namespace tallimo::cli {

namespace {

namespace ondemand = simdjson::ondemand;
using simdjson::error_code;
using simdjson::SUCCESS;

// A number's text as JSON writes it: an optional '-', a whole part without leading zeros,
// then an optional fraction and exponent. Gives whether it has neither.
bool IsJsonNumber(std::string_view text, bool& whole) {
    std::size_t i = 0;
    const auto digits = [&text, &i] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    if (i == text.size())
        return false;
    if (text[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    whole = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        whole = false;
        if (digits() == 0)
            return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        whole = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

// Whether a number of JSON's form beyond a double's range lies below it (it rounds to 0) rather
// than above it: whether the power of ten of its first digit other than 0 is below 0.
bool IsBelowDoubles(std::string_view text) {
    if (text.starts_with('-'))
        text.remove_prefix(1);
    const std::size_t exponentAt = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exponentAt);
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return true;
    // The power of ten of the first digit, before the exponent.
    const std::size_t wholeDigits = point == std::string_view::npos ? mantissa.size() : point;
    const long long place = first < wholeDigits ? static_cast<long long>(wholeDigits - first) - 1
                                                : -static_cast<long long>(first - wholeDigits);
    if (exponentAt == std::string_view::npos)
        return place < 0;
    std::string_view exponent = text.substr(exponentAt + 1);
    const bool negative = exponent.starts_with('-');
    if (exponent.starts_with('-') || exponent.starts_with('+'))
        exponent.remove_prefix(1);
    // Beyond a double's range the exponent alone decides, past a few digits of it.
    long long power = 0;
    for (const char digit : exponent) {
        power = power * 10 + (digit - '0');
        if (power > 1'000'000)
            break;
    }
    return place + (negative ? -power : power) < 0;
}

// A whole number's digits as std::to_chars writes them, into digits.
template <typename Whole>
std::string_view Digits(Whole value, std::array<char, 24>& digits) {
    const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

// A number as the parser gives it: a whole number of 64 bits as one, any other as a double.
// False for a text that is no number of JSON's, or that lies beyond a double's range.
bool NumberOf(std::string_view token, JsonScalar& scalar, std::array<char, 24>& digits) {
    while (!token.empty() &&
           (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    bool whole = false;
    if (!IsJsonNumber(token, whole))
        return false;
    const char* const first = token.data();
    const char* const last = token.data() + token.size();
    if (whole && token.front() == '-') {
        std::int64_t value = 0;
        if (const auto [end, error] = std::from_chars(first, last, value);
            error == std::errc{} && end == last) {
            scalar.kind = JsonScalar::Kind::Integer;
            scalar.integer = value;
            scalar.number = static_cast<double>(value);
            scalar.text = Digits(value, digits);
            return true;
        }
    } else if (whole) {
        std::uint64_t value = 0;
        if (const auto [end, error] = std::from_chars(first, last, value);
            error == std::errc{} && end == last) {
            scalar.kind = JsonScalar::Kind::Unsigned;
            scalar.whole = value;
            scalar.number = static_cast<double>(value);
            scalar.text = Digits(value, digits);
            return true;
        }
    }
    // A fraction, an exponent or a whole number beyond 64 bits: a double, read as strtod would
    // read it in the C locale. Beyond a double's range the parser refuses the number; below it,
    // it reads as 0.
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        if (!IsBelowDoubles(token))
            return false;
        value = token.front() == '-' ? -0.0 : 0.0;
    } else if (error != std::errc{} || end != last) {
        return false;
    }
    scalar.kind = JsonScalar::Kind::Float;
    scalar.number = value;
    scalar.text = token;
    return true;
}

class Reader {
public:
    explicit Reader(JsonEvents& events)
        : m_events(events) {}

    error_code object(ondemand::object object) {
        m_events.startObject();
        for (auto field : object) {
            std::string_view name;
            if (const error_code error = field.unescaped_key().get(name))
                return error;
            m_events.key(name);
            ondemand::value inner;
            if (const error_code error = field.value().get(inner))
                return error;
            if (const error_code error = value(inner))
                return error;
        }
        m_events.endObject();
        return SUCCESS;
    }

private:
    error_code value(ondemand::value& value) {
        ondemand::json_type type{};
        if (const error_code error = value.type().get(type))
            return error;
        JsonScalar scalar{};
        switch (type) {
        case ondemand::json_type::object: {
            ondemand::object inner;
            if (const error_code error = value.get_object().get(inner))
                return error;
            return object(inner);
        }
        case ondemand::json_type::array: {
            ondemand::array inner;
            if (const error_code error = value.get_array().get(inner))
                return error;
            return array(inner);
        }
        case ondemand::json_type::string:
            scalar.kind = JsonScalar::Kind::String;
            if (const error_code error = value.get_string().get(scalar.text))
                return error;
            break;
        case ondemand::json_type::boolean:
            scalar.kind = JsonScalar::Kind::Boolean;
            if (const error_code error = value.get_bool().get(scalar.boolean))
                return error;
            break;
        case ondemand::json_type::null: {
            bool isNull = false;
            if (const error_code error = value.is_null().get(isNull))
                return error;
            if (!isNull)
                return simdjson::INCORRECT_TYPE;
            break;
        }
        case ondemand::json_type::number:
            if (!NumberOf(value.raw_json_token(), scalar, m_digits))
                return simdjson::NUMBER_ERROR;
            break;
        }
        m_events.scalar(scalar);
        return SUCCESS;
    }

    error_code array(ondemand::array array) {
        m_events.startArray();
        for (auto element : array) {
            ondemand::value inner;
            if (const error_code error = element.get(inner))
                return error;
            if (const error_code error = value(inner))
                return error;
        }
        m_events.endArray();
        return SUCCESS;
    }

    JsonEvents& m_events;
    std::array<char, 24> m_digits{};
};

// The text copied with simdjson's padding after it, in a buffer kept for the next text.
class PaddedText {
public:
    simdjson::padded_string_view of(std::string_view text) {
        const std::size_t capacity = text.size() + simdjson::SIMDJSON_PADDING;
        if (m_capacity < capacity) {
            m_buffer = std::make_unique<char[]>(capacity);
            m_capacity = capacity;
        }
        std::memcpy(m_buffer.get(), text.data(), text.size());
        std::memset(m_buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return simdjson::padded_string_view(m_buffer.get(), text.size(), capacity);
    }

private:
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
};

// Texts up to this size, far beyond a slip of eight selections, are read by each thread's own
// parser and buffer, which keep their storage (about six times the text's size); a larger one,
// rare, by a parser of its own, so that a batch of many jobs keeps little for each.
constexpr std::size_t kKeptBytes = std::size_t{16} * 1024;

bool Read(std::string_view text, JsonEvents& events, ondemand::parser& parser, PaddedText& padded) {
    ondemand::document document;
    if (parser.iterate(padded.of(text)).get(document) != SUCCESS)
        return false;
    ondemand::json_type type{};
    if (document.type().get(type) != SUCCESS || type != ondemand::json_type::object)
        return false;
    ondemand::object object;
    if (document.get_object().get(object) != SUCCESS || Reader(events).object(object) != SUCCESS)
        return false;
    // Nothing may follow the object.
    return document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

} // namespace

bool ReadJsonEvents(std::string_view text, JsonEvents& events) {
    if (text.size() > kKeptBytes) {
        ondemand::parser parser;
        PaddedText padded;
        return Read(text, events, parser, padded);
    }
    thread_local ondemand::parser parser;
    thread_local PaddedText padded;
    return Read(text, events, parser, padded);
}

} // namespace tallimo::cli
