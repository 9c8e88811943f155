#include "report/RtfWriter.h"

#include "engine/NumberText.h"
#include "engine/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tallimo {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The next code point of UTF-8 text; a byte that does not begin a valid sequence gives
// U+FFFD and moves one byte on.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    if (const std::optional<Utf8Character> c = DecodeUtf8(text, pos)) {
        pos += c->length;
        return c->codePoint;
    }
    ++pos;
    return kReplacement;
}

// \uN takes a signed 16-bit number; "?" is the fallback a reader without Unicode shows.
void AppendUnicodeUnit(std::string& out, std::uint16_t unit) {
    out += "\\u";
    AppendWholeNumber(out, static_cast<std::int16_t>(unit));
    out += '?';
}

// Writes text so that every character reads back as it was: the RTF specials escaped, tabs
// and line breaks as their control words, everything outside printable ASCII as Unicode
// escapes (UTF-16, surrogate pairs beyond U+FFFF). The other C0 control characters cannot
// be held by a word processor's document and are left out, so the characters either side of
// them meet as if they had never been there. A space that follows a space comes after an
// empty group: LibreOffice reads a row of spaces as spaces mixed with six-per-em spaces, but
// spaces one at a time as they are.
void AppendText(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    bool afterSpace = false;
    while (pos < text.size()) {
        const char32_t c = NextCodePoint(text, pos);
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n')
            continue;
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
            AppendWholeNumber(out, colour.red);
            out += "\\green";
            AppendWholeNumber(out, colour.green);
            out += "\\blue";
            AppendWholeNumber(out, colour.blue);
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
            AppendWholeNumber(out, colours.index(format.colour));
            out += "\\fs";
            AppendWholeNumber(out, HalfPoints(format.points));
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
