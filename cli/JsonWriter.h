#pragma once

#include "cli/ShortestNumber.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace tallimo::cli {

// The text as a JSON string, quoted and escaped, with every byte that is not UTF-8 replaced.
void AppendJsonString(std::string& out, std::string_view text);

// True when the text goes into a JSON string as it is: valid UTF-8 without a control
// character, a quote or a backslash, which is what AppendJsonString copies unchanged. Plain
// ASCII is checked eight bytes at a time, as the lists of returns are long.
inline bool IsVerbatim(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    // Whether a byte of the word is zero, and whether a byte is below n (for words of ASCII).
    const auto hasZero = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
    const auto hasBelow = [](std::uint64_t word, std::uint64_t n) {
        return (word - kOnes * n) & ~word & kHighBits;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & kHighBits) == 0 && !hasBelow(word, 0x20) && !hasZero(word ^ (kOnes * '"')) &&
                !hasZero(word ^ (kOnes * '\\'))) {
                i += 8;
                continue;
            }
        }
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

// One line of JSON, written as it is built at the end of the caller's text: the result of an
// eight-selection slip holds 510 returns and as many again in its lines, and a batch writes
// thousands of them into one buffer that it reuses, so no document is built first. The
// writer gathers small pieces in a buffer of its own and hands them on in blocks, when it is
// full and when the writer is destroyed.
//
// Numbers come in std::to_chars's shortest form, which reads back as the same double, written
// by WriteShortest straight into the writer's buffer; a text
// that IsVerbatim is copied and any other text is escaped by AppendJsonString, which also
// replaces bytes that are not UTF-8 (the locale's currency symbol may be in another encoding).
class JsonWriter {
public:
    explicit JsonWriter(std::string& out)
        : m_out(out) {}
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // A field name of the program's own: plain ASCII that needs no escaping. A name written
    // in the code is copied with its quotes and colon in one piece of a known size.
    template <std::size_t N>
    JsonWriter& key(const char (&name)[N]) {
        static_assert(N > 1 && N < 64);
        separate();
        reserve(N + 2);
        char* const start = m_buffer.data() + m_used;
        start[0] = '"';
        std::memcpy(start + 1, name, N - 1);
        start[N] = '"';
        start[N + 1] = ':';
        m_used += N + 2;
        m_needComma = false;
        return *this;
    }

    JsonWriter& key(std::string_view name) {
        assert(IsVerbatim(name));
        separate();
        put('"');
        append(name);
        put('"');
        put(':');
        m_needComma = false;
        return *this;
    }

    // JSON written before that ends with a whole value, such as a field list with its comma
    // in front, copied as it is.
    JsonWriter& raw(std::string_view json) {
        append(json);
        m_needComma = true;
        return *this;
    }

    // The number, or null when there is no such amount.
    JsonWriter& amount(const std::optional<double>& value) { return value ? number(*value) : null(); }

    JsonWriter& open(char bracket) {
        separate();
        put(bracket);
        m_needComma = false;
        return *this;
    }

    JsonWriter& close(char bracket) {
        put(bracket);
        m_needComma = true;
        return *this;
    }

    // A text of the program's own, such as a colour or an alignment: plain ASCII as key's.
    JsonWriter& word(std::string_view value) {
        assert(IsVerbatim(value));
        separate();
        put('"');
        append(value);
        put('"');
        m_needComma = true;
        return *this;
    }

    JsonWriter& text(std::string_view value) {
        separate();
        if (IsVerbatim(value)) {
            put('"');
            append(value);
            put('"');
        } else {
            flush();
            AppendJsonString(m_out, value);
        }
        m_needComma = true;
        return *this;
    }

    JsonWriter& number(double value) { return number(value, ShortestOf(value)); }

    // The number from its ShortestOf.
    JsonWriter& number(double value, const ShortestDecimal& decimal) {
        separate();
        if (!std::isfinite(value)) {
            append("null"); // never reached: an overflow rejects the slip first
        } else {
            reserve(kMaxShortestLength);
            char* const start = m_buffer.data() + m_used;
            char* const end = WriteShortest(start, value, decimal);
            const std::string_view digits(start, static_cast<std::size_t>(end - start));
            m_used += digits.size();
            // Whole values keep a fraction so that every return reads as a floating-point number.
            if (std::none_of(digits.begin(), digits.end(), [](char c) { return c == '.' || c == 'e'; }))
                append(".0");
        }
        m_needComma = true;
        return *this;
    }

    // A text that write puts at the pointer it is given, at most `most` bytes, and that goes
    // into JSON as it is (IsVerbatim): write gives the end of what it wrote.
    template <typename Write>
    JsonWriter& verbatimText(std::size_t most, const Write& write) {
        separate();
        put('"');
        if (most <= kBufferSize - 1) {
            reserve(most + 1);
            char* const start = m_buffer.data() + m_used;
            m_used += static_cast<std::size_t>(write(start) - start);
        } else {
            flush();
            const std::size_t start = m_out.size();
            m_out.resize(start + most);
            m_out.resize(static_cast<std::size_t>(write(m_out.data() + start) - m_out.data()));
        }
        put('"');
        m_needComma = true;
        return *this;
    }

    JsonWriter& number(int value) {
        separate();
        reserve(16);
        char* const start = m_buffer.data() + m_used;
        m_used += static_cast<std::size_t>(std::to_chars(start, start + 16, value).ptr - start);
        m_needComma = true;
        return *this;
    }

    JsonWriter& boolean(bool value) {
        separate();
        append(value ? "true" : "false");
        m_needComma = true;
        return *this;
    }

    JsonWriter& null() {
        separate();
        append("null");
        m_needComma = true;
        return *this;
    }

private:
    // Room for the longest line of a report, 255 returns, in one piece.
    static constexpr std::size_t kBufferSize = 16384;

    void separate() {
        if (m_needComma)
            put(',');
    }

    void flush() {
        m_out.append(m_buffer.data(), m_used);
        m_used = 0;
    }

    // Makes room for size bytes in the buffer (size well below its size).
    void reserve(std::size_t size) {
        if (kBufferSize - m_used < size)
            flush();
    }

    void put(char c) {
        reserve(1);
        m_buffer[m_used++] = c;
    }

    void append(std::string_view text) {
        if (text.size() > kBufferSize / 4) {
            flush();
            m_out += text;
            return;
        }
        reserve(text.size());
        std::memcpy(m_buffer.data() + m_used, text.data(), text.size());
        m_used += text.size();
    }

    std::string& m_out;
    std::array<char, kBufferSize> m_buffer;
    std::size_t m_used = 0;
    bool m_needComma = false;
};

} // namespace tallimo::cli
