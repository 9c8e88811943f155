#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallimo {

// One character of UTF-8 text: its code point and the bytes it takes.
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// The character that begins at pos, or nothing when the bytes there are not a valid UTF-8
// sequence: a byte that cannot lead one, a sequence cut short or broken by a byte that does
// not continue it, an overlong form, a surrogate, or a code point beyond U+10FFFF. Nothing
// too at the end of the text. Inline, as the RTF writer reads every character through it.
inline std::optional<Utf8Character> DecodeUtf8(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return Utf8Character{lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (length > text.size() - pos)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0) != 0x80)
            return std::nullopt;
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    if (codePoint < minimum || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return std::nullopt;
    return Utf8Character{codePoint, length};
}

// A control character: C0 (below U+0020), DEL or C1 (U+0080 to U+009F).
constexpr bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// A bidirectional control, which reorders the text around it as a terminal or a spreadsheet
// shows it: the Arabic letter mark, the left-to-right and right-to-left marks, the embeddings,
// overrides and their end, and the isolates.
constexpr bool IsBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The text with each byte that begins no valid UTF-8 character (DecodeUtf8) written as U+FFFD,
// the replacement character; valid text as it is.
inline void AppendValidUtf8(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (const std::optional<Utf8Character> character = DecodeUtf8(text, i)) {
            out.append(text.substr(i, character->length));
            i += character->length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
}

} // namespace tallimo
