// Any text in any runs and paragraphs through the RTF writer: the document is ASCII with
// balanced groups, and reading it back gives every paragraph's alignment, every run's
// colour, size and styles, and every character of text that is valid UTF-8.
#include "report/Document.h"
#include "report/RtfWriter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tallimo;

[[noreturn]] void Fail(const char* what, const std::string& rtf) {
    std::fprintf(stderr, "%s\n--- rtf ---\n%s\n", what, rtf.c_str());
    std::abort();
}

void Check(bool ok, const char* what, const std::string& rtf) {
    if (!ok)
        Fail(what, rtf);
}

// The code points of valid UTF-8, or false.
bool DecodeUtf8(std::string_view text, std::u32string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            return false;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 2)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < minimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// What a reader should see of a run's text: line breaks as "\n", tabs kept, the other C0
// control characters gone.
std::u32string ExpectedText(const std::u32string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.push_back('\n');
        } else if (c == 0x2028) {
            out.push_back('\n');
        } else if (c >= 0x20 || c == '\t' || c == '\n') {
            out.push_back(c);
        }
    }
    return out;
}

struct ReadRun {
    std::u32string text;
    long colourIndex = 0;
    long halfPoints = 0;
    TextStyle style;
};

struct ReadParagraph {
    Alignment alignment = Alignment::Left;
    std::vector<ReadRun> runs;
};

struct ReadDocument {
    std::vector<Colour> colours; // index 0 is the automatic colour
    std::vector<ReadParagraph> paragraphs;
};

// A reader of exactly the RTF the writer produces.
ReadDocument ReadRtf(const std::string& rtf) {
    ReadDocument doc;
    std::size_t i = 0;
    int depth = 0;
    std::string group; // "fonttbl", "colortbl" or "" for the body
    int groupDepth = 0;
    Colour colour;
    ReadParagraph paragraph;
    bool inParagraph = false;
    char16_t highSurrogate = 0;
    auto text = [&](char32_t c) {
        Check(inParagraph, "text outside a paragraph", rtf);
        if (paragraph.runs.empty())
            Fail("text before any run format", rtf);
        paragraph.runs.back().text.push_back(c);
    };
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            ++i;
            continue;
        }
        if (c == '}') {
            --depth;
            Check(depth >= 0, "unbalanced closing brace", rtf);
            if (!group.empty() && depth < groupDepth)
                group.clear();
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (group == "colortbl") {
                Check(c == ';', "stray text in the colour table", rtf);
                doc.colours.push_back(colour);
                colour = {};
            } else if (group.empty() && depth == 1) {
                text(static_cast<unsigned char>(c));
            }
            ++i;
            continue;
        }
        // A control symbol or word.
        ++i;
        Check(i < rtf.size(), "backslash at the end", rtf);
        const char first = rtf[i];
        if (first == '\\' || first == '{' || first == '}') {
            if (group.empty())
                text(static_cast<unsigned char>(first));
            ++i;
            continue;
        }
        if (first == '\'') {
            i += 3; // hex escape, only in the font name
            continue;
        }
        std::string word;
        while (i < rtf.size() && rtf[i] >= 'a' && rtf[i] <= 'z')
            word += rtf[i++];
        Check(!word.empty(), "unknown control symbol", rtf);
        bool hasNumber = false;
        long number = 0;
        const bool negative = i < rtf.size() && rtf[i] == '-';
        if (negative)
            ++i;
        while (i < rtf.size() && rtf[i] >= '0' && rtf[i] <= '9') {
            hasNumber = true;
            number = number * 10 + (rtf[i++] - '0');
        }
        if (negative)
            number = -number;
        if (i < rtf.size() && rtf[i] == ' ')
            ++i;

        if (word == "fonttbl" || word == "colortbl") {
            group = word;
            groupDepth = depth;
            continue;
        }
        if (group == "colortbl") {
            if (word == "red")
                colour.red = static_cast<std::uint8_t>(number);
            else if (word == "green")
                colour.green = static_cast<std::uint8_t>(number);
            else if (word == "blue")
                colour.blue = static_cast<std::uint8_t>(number);
            continue;
        }
        if (!group.empty())
            continue;
        if (word == "u") {
            Check(hasNumber && i < rtf.size() && rtf[i] == '?', "\\u without its fallback", rtf);
            ++i;
            const auto unit = static_cast<char16_t>(static_cast<std::uint16_t>(number));
            if (unit >= 0xD800 && unit < 0xDC00) {
                Check(highSurrogate == 0, "two high surrogates", rtf);
                highSurrogate = unit;
            } else if (unit >= 0xDC00 && unit < 0xE000) {
                Check(highSurrogate != 0, "low surrogate alone", rtf);
                text(0x10000 + ((static_cast<char32_t>(highSurrogate) - 0xD800) << 10) + (unit - 0xDC00));
                highSurrogate = 0;
            } else {
                Check(highSurrogate == 0, "high surrogate alone", rtf);
                text(unit);
            }
            continue;
        }
        Check(highSurrogate == 0, "high surrogate alone", rtf);
        if (word == "pard") {
            Check(!inParagraph, "paragraph inside a paragraph", rtf);
            paragraph = {};
            inParagraph = true;
        } else if (word == "ql" || word == "qc" || word == "qr") {
            paragraph.alignment = word == "ql"   ? Alignment::Left
                                  : word == "qc" ? Alignment::Centre
                                                 : Alignment::Right;
        } else if (word == "plain") {
            paragraph.runs.push_back({});
        } else if (word == "cf") {
            paragraph.runs.back().colourIndex = number;
        } else if (word == "fs") {
            paragraph.runs.back().halfPoints = number;
        } else if (word == "b") {
            paragraph.runs.back().style.bold = true;
        } else if (word == "i") {
            paragraph.runs.back().style.italic = true;
        } else if (word == "ul") {
            paragraph.runs.back().style.underline = true;
        } else if (word == "strike") {
            paragraph.runs.back().style.strikeOut = true;
        } else if (word == "tab") {
            text('\t');
        } else if (word == "line") {
            text('\n');
        } else if (word == "par") {
            Check(inParagraph, "paragraph mark outside a paragraph", rtf);
            doc.paragraphs.push_back(paragraph);
            inParagraph = false;
        }
    }
    Check(depth == 0, "unbalanced opening brace", rtf);
    Check(!inParagraph, "paragraph without a mark", rtf);
    Check(rtf.size() >= 2 && rtf.compare(rtf.size() - 2, 2, "}\n") == 0, "text after the document", rtf);
    return doc;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Document document;
    if (input.ConsumeBool())
        document.fontFamily = input.ConsumeRandomLengthString(16);
    while (input.remaining_bytes() > 0 && document.paragraphs.size() < 64) {
        Paragraph paragraph;
        paragraph.alignment = static_cast<Alignment>(input.ConsumeIntegralInRange(0, 2));
        const int runs = input.ConsumeIntegralInRange(0, 4);
        for (int r = 0; r < runs; ++r) {
            TextRun run;
            run.format.colour = {input.ConsumeIntegral<std::uint8_t>(), input.ConsumeIntegral<std::uint8_t>(),
                                 input.ConsumeIntegral<std::uint8_t>()};
            run.format.points = input.ConsumeIntegralInRange(1, 400) / 4.0;
            const auto styles = input.ConsumeIntegral<std::uint8_t>();
            run.format.style = {(styles & 1) != 0, (styles & 2) != 0, (styles & 4) != 0, (styles & 8) != 0};
            run.text = input.ConsumeRandomLengthString(80);
            paragraph.runs.push_back(std::move(run));
        }
        document.paragraphs.push_back(std::move(paragraph));
    }

    const std::string rtf = WriteRtf(document);
    for (char c : rtf)
        Check(static_cast<unsigned char>(c) < 0x80, "a byte outside ASCII", rtf);

    const ReadDocument read = ReadRtf(rtf);
    Check(read.paragraphs.size() == document.paragraphs.size(), "paragraph count", rtf);
    for (std::size_t p = 0; p < document.paragraphs.size(); ++p) {
        const Paragraph& written = document.paragraphs[p];
        const ReadParagraph& back = read.paragraphs[p];
        Check(back.alignment == written.alignment, "alignment", rtf);
        Check(back.runs.size() == written.runs.size(), "run count", rtf);
        for (std::size_t r = 0; r < written.runs.size(); ++r) {
            const TextRun& run = written.runs[r];
            const ReadRun& runBack = back.runs[r];
            Check(runBack.colourIndex > 0 &&
                      static_cast<std::size_t>(runBack.colourIndex) < read.colours.size() &&
                      read.colours[static_cast<std::size_t>(runBack.colourIndex)] == run.format.colour,
                  "colour", rtf);
            Check(runBack.halfPoints == std::lround(run.format.points * 2), "size", rtf);
            Check(runBack.style == run.format.style, "styles", rtf);
            std::u32string codePoints;
            if (DecodeUtf8(run.text, codePoints))
                Check(runBack.text == ExpectedText(codePoints), "text", rtf);
        }
    }
    return 0;
}
