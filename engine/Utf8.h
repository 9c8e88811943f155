#pragma once

#include <cstddef>
#include <optional>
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

} // namespace tallimo
