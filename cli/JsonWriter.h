#pragma once

#include "engine/NumberText.h"
#include "engine/Utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace tallimo::cli {

// The text as a JSON string, quoted and escaped, with every byte that is not UTF-8 replaced.
void AppendJsonString(std::string& out, std::string_view text);

// True when the text goes into a JSON string as it is: valid UTF-8 without a control
// character, a quote or a backslash, which is what AppendJsonString copies unchanged.
inline bool IsVerbatim(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == '"' || byte == '\\')
                return false;
            ++i;
        } else if (const std::optional<Utf8Character> character = DecodeUtf8(text, i)) {
            i += character->length;
        } else {
            return false;
        }
    }
    return true;
}

// One line of JSON, written as it is built at the end of the caller's buffer: the result of an
// eight-selection slip holds 510 returns and as many again in its lines, and a batch writes
// thousands of them into one buffer that it reuses, so no document is built first. Numbers come from
// std::to_chars, whose shortest form reads back as the same double; a text of plain ASCII is copied and any
// other text is escaped by AppendJsonString, which also replaces bytes that are not UTF-8 (the locale's
// currency symbol may be in another encoding).
class JsonWriter {
public:
    explicit JsonWriter(std::string& out)
        : m_out(out) {}

    JsonWriter& raw(std::string_view text) {
        m_out += text;
        return *this;
    }

    JsonWriter& key(std::string_view name) {
        text(name);
        m_out += ':';
        m_needComma = false;
        return *this;
    }

    // The number, or null when there is no such amount.
    JsonWriter& amount(const std::optional<double>& value) { return value ? number(*value) : null(); }

    JsonWriter& open(char bracket) {
        separate();
        m_out += bracket;
        m_needComma = false;
        return *this;
    }

    JsonWriter& close(char bracket) {
        m_out += bracket;
        m_needComma = true;
        return *this;
    }

    JsonWriter& text(std::string_view value) {
        separate();
        if (IsVerbatim(value)) {
            m_out += '"';
            m_out += value;
            m_out += '"';
        } else {
            AppendJsonString(m_out, value);
        }
        m_needComma = true;
        return *this;
    }

    JsonWriter& number(double value) {
        separate();
        if (!std::isfinite(value)) {
            m_out += "null"; // never reached: an overflow rejects the slip first
        } else {
            std::array<char, 32> buffer;
            const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
            const std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
            m_out += digits;
            // Whole values keep a fraction so that every return reads as a floating-point number.
            if (digits.find_first_of(".e") == std::string_view::npos)
                m_out += ".0";
        }
        m_needComma = true;
        return *this;
    }

    JsonWriter& number(int value) {
        separate();
        AppendWholeNumber(m_out, value);
        m_needComma = true;
        return *this;
    }

    JsonWriter& boolean(bool value) {
        separate();
        m_out += value ? "true" : "false";
        m_needComma = true;
        return *this;
    }

    JsonWriter& null() {
        separate();
        m_out += "null";
        m_needComma = true;
        return *this;
    }

private:
    void separate() {
        if (m_needComma)
            m_out += ',';
    }

    std::string& m_out;
    bool m_needComma = false;
};

} // namespace tallimo::cli
