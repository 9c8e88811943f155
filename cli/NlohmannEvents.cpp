// The JSON events of a text through nlohmann's SAX parser, which words a syntax error with
// its place in the text.
#include "cli/CliError.h"
#include "cli/JsonEvents.h"
#include "cli/Quoting.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace tallimo::cli {

namespace {

using nlohmann::json;

// The parser's message without its "[json.exception.parse_error.101] parse error" prefix.
// Besides syntax errors the parser rejects numbers beyond a double ("1e400") with an
// out_of_range exception; both are text that is not a slip.
std::string DescribeParseError(std::string_view what) {
    if (const auto close = what.find("] "); what.starts_with("[json.exception.") && close != what.npos)
        what.remove_prefix(close + 2);
    std::string description;
    if (what.starts_with("parse error ")) {
        what.remove_prefix(std::string_view("parse error ").size());
        description = "invalid JSON " + std::string(what); // "at line 1, column 2: ..."
    } else {
        description = "invalid JSON: " + std::string(what);
    }
    // The parser quotes the token it read, which may be most of the input: keep its short
    // prefix only.
    const std::size_t open = description.find('\'');
    const std::size_t close = description.rfind('\'');
    if (open == std::string::npos || close <= open)
        return description;
    const std::string_view token = std::string_view(description).substr(open + 1, close - open - 1);
    return description.substr(0, open + 1) + ShortPrefix(token) + description.substr(close);
}

// The parser's events handed on as JsonEvents.
class SaxEvents final : public nlohmann::json_sax<json> {
public:
    explicit SaxEvents(JsonEvents& events)
        : m_events(events) {}

    bool null() override { return scalar(JsonScalar{}); }
    bool boolean(bool value) override {
        JsonScalar scalar{};
        scalar.kind = JsonScalar::Kind::Boolean;
        scalar.boolean = value;
        return this->scalar(scalar);
    }
    bool number_integer(number_integer_t value) override {
        JsonScalar scalar{};
        scalar.kind = JsonScalar::Kind::Integer;
        scalar.integer = value;
        scalar.number = static_cast<double>(value);
        scalar.text = digits(value);
        return this->scalar(scalar);
    }
    bool number_unsigned(number_unsigned_t value) override {
        JsonScalar scalar{};
        scalar.kind = JsonScalar::Kind::Unsigned;
        scalar.whole = value;
        scalar.number = static_cast<double>(value);
        scalar.text = digits(value);
        return this->scalar(scalar);
    }
    bool number_float(number_float_t value, const string_t& written) override {
        JsonScalar scalar{};
        scalar.kind = JsonScalar::Kind::Float;
        scalar.number = value;
        scalar.text = written;
        return this->scalar(scalar);
    }
    bool string(string_t& value) override {
        JsonScalar scalar{};
        scalar.kind = JsonScalar::Kind::String;
        scalar.text = value;
        return this->scalar(scalar);
    }
    bool binary(binary_t&) override { return scalar(JsonScalar{}); }
    bool start_object(std::size_t) override {
        m_events.startObject();
        return true;
    }
    bool key(string_t& name) override {
        m_events.key(name);
        return true;
    }
    bool end_object() override {
        m_events.endObject();
        return true;
    }
    bool start_array(std::size_t) override {
        m_events.startArray();
        return true;
    }
    bool end_array() override {
        m_events.endArray();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        throw CliError(DescribeParseError(error.what()), ErrorCode::Json);
    }

private:
    bool scalar(const JsonScalar& value) {
        m_events.scalar(value);
        return true;
    }

    template <typename Whole>
    std::string_view digits(Whole value) {
        const char* const end = std::to_chars(m_digits.data(), m_digits.data() + m_digits.size(), value).ptr;
        return {m_digits.data(), static_cast<std::size_t>(end - m_digits.data())};
    }

    JsonEvents& m_events;
    // A whole number's digits: room for any 64-bit number and its sign.
    std::array<char, 24> m_digits{};
};

} // namespace

void ParseJsonEvents(std::string_view text, JsonEvents& events) {
    SaxEvents sax(events);
    json::sax_parse(text.begin(), text.end(), &sax);
}

} // namespace tallimo::cli
