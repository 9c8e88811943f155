#include "report/RtfWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tallimo {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The next code point of UTF-8 text; a byte that does not begin a valid sequence (or a
// truncated, overlong or surrogate sequence) gives U+FFFD and moves one byte on.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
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
        ++pos;
        return kReplacement;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    if (codePoint < minimum || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return codePoint;
}

void AppendNumber(std::string& out, long value) {
    std::array<char, 24> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// \uN takes a signed 16-bit number; "?" is the fallback a reader without Unicode shows.
void AppendUnicodeUnit(std::string& out, std::uint16_t unit) {
    out += "\\u";
    AppendNumber(out, static_cast<std::int16_t>(unit));
    out += '?';
}

// Writes text so that every character reads back as it was: the RTF specials escaped, tabs
// and line breaks as their control words, everything outside printable ASCII as Unicode
// escapes (UTF-16, surrogate pairs beyond U+FFFF). The other C0 control characters cannot
// be held by a word processor's document and are left out. A space that follows a space
// comes after an empty group: LibreOffice reads a row of spaces as spaces mixed with
// six-per-em spaces, but spaces one at a time as they are.
void AppendText(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    bool afterSpace = false;
    while (pos < text.size()) {
        const char32_t c = NextCodePoint(text, pos);
        const bool space = c == ' ';
        if (space && afterSpace)
            out += "{}";
        afterSpace = space;
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == '\r') {
            // CR LF or a lone CR: one line break.
            if (pos < text.size() && text[pos] == '\n')
                ++pos;
            out += "\\line ";
        } else if (c == '\n' || c == 0x2028) {
            out += "\\line ";
        } else if (c < 0x20) {
            // left out
        } else if (c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c <= 0xFFFF) {
            AppendUnicodeUnit(out, static_cast<std::uint16_t>(c));
        } else {
            const char32_t v = c - 0x10000;
            AppendUnicodeUnit(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            AppendUnicodeUnit(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
}

// Font sizes are in half-points, a whole number from 1 to the largest RTF allows.
long HalfPoints(double points) {
    if (!(points > 0))
        return 1;
    return std::clamp(std::lround(std::min(points, 1e6) * 2), 1L, 32767L);
}

class ColourTable {
public:
    explicit ColourTable(const Document& document) {
        for (const Paragraph& paragraph : document.paragraphs)
            for (const TextRun& run : paragraph.runs)
                if (std::find(m_colours.begin(), m_colours.end(), run.format.colour) == m_colours.end())
                    m_colours.push_back(run.format.colour);
    }

    // \cfN index: 0 is the reader's automatic colour, so ours count from 1.
    long index(Colour colour) const {
        return static_cast<long>(std::find(m_colours.begin(), m_colours.end(), colour) - m_colours.begin()) +
               1;
    }

    void write(std::string& out) const {
        out += "{\\colortbl;";
        for (const Colour& colour : m_colours) {
            out += "\\red";
            AppendNumber(out, colour.red);
            out += "\\green";
            AppendNumber(out, colour.green);
            out += "\\blue";
            AppendNumber(out, colour.blue);
            out += ';';
        }
        out += "}\n";
    }

private:
    std::vector<Colour> m_colours;
};

std::string_view AlignmentWord(Alignment alignment) {
    switch (alignment) {
    case Alignment::Centre:
        return "\\qc";
    case Alignment::Right:
        return "\\qr";
    case Alignment::Left:
        break;
    }
    return "\\ql";
}

} // namespace

std::string WriteRtf(const Document& document) {
    std::string out;
    out.reserve(256 + 64 * document.paragraphs.size());
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";

    // A ";" inside the name would end the table entry early: write it as a hex escape.
    out += "{\\fonttbl{\\f0\\fswiss ";
    std::string fontName;
    AppendText(fontName, document.fontFamily);
    for (char c : fontName) {
        if (c == ';')
            out += "\\'3b";
        else
            out += c;
    }
    out += ";}}\n";

    const ColourTable colours(document);
    colours.write(out);

    for (const Paragraph& paragraph : document.paragraphs) {
        out += "\\pard";
        out += AlignmentWord(paragraph.alignment);
        for (const TextRun& run : paragraph.runs) {
            const TextFormat& format = run.format;
            out += "\\plain\\f0\\cf";
            AppendNumber(out, colours.index(format.colour));
            out += "\\fs";
            AppendNumber(out, HalfPoints(format.points));
            if (format.style.bold)
                out += "\\b";
            if (format.style.italic)
                out += "\\i";
            if (format.style.underline)
                out += "\\ul";
            if (format.style.strikeOut)
                out += "\\strike";
            out += ' ';
            AppendText(out, run.text);
        }
        // The paragraph mark takes the last run's format, so an empty line keeps its height.
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

} // namespace tallimo
