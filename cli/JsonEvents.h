#pragma once

// A JSON text as the events of its values, in the order they are written: what the slip's
// builder takes. Two readers give the same events for any text: simdjson's On-Demand reader,
// which reads every slip, and nlohmann's parser, which words the syntax errors of a text that
// the first did not take.

#include <cstdint>
#include <string_view>

namespace tallimo::cli {

// A scalar value as the readers give it.
struct JsonScalar {
    // A number without a fraction or an exponent is Integer when it is negative (and "-0") and
    // fits 64 bits, Unsigned when it is not negative and fits 64 bits, and Float otherwise.
    enum class Kind { Null, Boolean, Integer, Unsigned, Float, String } kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t whole = 0;
    double number = 0.0;
    // A string's text, unescaped; a Float as written; an Integer's or Unsigned's digits as
    // std::to_chars writes its value.
    std::string_view text;

    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float; }
    bool isWhole() const { return kind == Kind::Integer || kind == Kind::Unsigned; }
    std::string_view typeName() const {
        switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Boolean:
            return "boolean";
        case Kind::String:
            return "string";
        default:
            return "number";
        }
    }
};

// What takes the events. Each may throw to stop the reading; the texts they are given last
// only for the call.
class JsonEvents {
public:
    virtual void startObject() = 0;
    virtual void key(std::string_view name) = 0;
    virtual void endObject() = 0;
    virtual void startArray() = 0;
    virtual void endArray() = 0;
    virtual void scalar(const JsonScalar& value) = 0;

protected:
    ~JsonEvents() = default;
};

// Reads the text, a JSON object, with simdjson's On-Demand reader and hands each value to
// events as it comes. Gives false, with nothing thrown, when the text is not a JSON object
// that this reader takes (any syntax error, a number beyond a double, and a top-level value
// that is not an object): some events may have been given by then. What events throw goes
// through.
bool ReadJsonEvents(std::string_view text, JsonEvents& events);

// Parses the text with nlohmann's parser and hands each value to events as it comes; throws
// CliError "invalid JSON at line 1, column 2: ..." at a syntax error, with the parser's words.
void ParseJsonEvents(std::string_view text, JsonEvents& events);

} // namespace tallimo::cli
