#include "report/RtfWriter.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

namespace tallimo {
namespace {

Document OneRun(std::string text, TextFormat format = {}, Alignment alignment = Alignment::Left) {
    Document document;
    document.paragraphs.push_back(Paragraph{alignment, {TextRun{std::move(text), format}}});
    return document;
}

// The RTF of the one paragraph's text, between the run's format words and the paragraph mark.
std::string WrittenText(const std::string& text) {
    const std::string rtf = WriteRtf(OneRun(text));
    const std::string start = "\\b ";
    const std::size_t from = rtf.find(start, rtf.find("\\pard")) + start.size();
    return rtf.substr(from, rtf.rfind("\\par\n") - from);
}

struct EscapeCase {
    const char* name;
    std::string text;
    std::string rtf;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

const EscapeCase kEscapeCases[] = {
    {"plain", "Singles (1)", "Singles (1)"},
    {"backslash and braces", "a\\b{c}", "a\\\\b\\{c\\}"},
    {"control words stay text", "\\par {\\b x}", "\\\\par \\{\\\\b x\\}"},
    {"tab", "a\tb", "a\\tab b"},
    {"a row of spaces is written one space at a time", "a   b ", "a {} {} b "},
    {"line feed", "a\nb", "a\\line b"},
    {"carriage return and line feed are one break", "a\r\nb", "a\\line b"},
    {"lone carriage return", "a\rb", "a\\line b"},
    {"pound",
     "\xC2\xA3"
     "4.00",
     "\\u163?4.00"},
    {"euro before a question mark", "\xE2\x82\xAC?", "\\u8364??"},
    {"accented", "caf\xC3\xA9", "caf\\u233?"},
    {"CJK above U+7FFF is negative", "\xE6\x97\xA5", "\\u26085?"},
    {"U+FFFF", "\xEF\xBF\xBF", "\\u-1?"},
    {"emoji as a surrogate pair", "\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
    {"invalid UTF-8 becomes U+FFFD", "x\xFFy\xC3", "x\\u-3?y\\u-3?"},
    {"surrogate encoded in UTF-8 is invalid", "\xED\xA0\x80", "\\u-3?\\u-3?\\u-3?"},
    {"other control characters are left out", std::string("a\x01\x1F") + '\0' + "b", "ab"},
    {"spaces either side of left-out control characters are a row",
     std::string("a \x01 b \x07\x1B") + '\0' + "  c", "a {} b {} {} c"},
    {"delete", "a\x7F", "a\\u127?"},
};

class RtfEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(RtfEscapeTest, EscapesEveryCharacterThatIsNotPlainAscii) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(WrittenText(c.text), c.rtf);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfEscapeTest, testing::ValuesIn(kEscapeCases),
                         [](const testing::TestParamInfo<EscapeCase>& info) {
                             return test::CaseName(info.param.name);
                         });

TEST(WriteRtf, WritesTablesParagraphsAndRunFormats) {
    Document document;
    document.paragraphs.push_back(
        Paragraph{Alignment::Centre, {TextRun{"RETURNS", TextFormat{kBlack, 10, {.bold = true}}}}});
    document.paragraphs.push_back(
        Paragraph{Alignment::Right,
                  {TextRun{"a", TextFormat{kRed, 10.5, {}}},
                   TextRun{"b", TextFormat{kGreen, 12, {true, true, true, true}}}}});
    document.paragraphs.push_back(Paragraph{Alignment::Left, {}});
    document.paragraphs.push_back(
        Paragraph{Alignment::Centre, {TextRun{"", TextFormat{kRed, 11, {.bold = true}}}}});

    const std::string expected =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
        "{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\n"
        "\\pard\\qc\\plain\\f0\\cf1\\fs20\\b RETURNS\\par\n"
        "\\pard\\qr\\plain\\f0\\cf2\\fs21 a\\plain\\f0\\cf3\\fs24\\b\\i\\ul\\strike b\\par\n"
        "\\pard\\ql\\par\n"
        "\\pard\\qc\\plain\\f0\\cf2\\fs22\\b \\par\n"
        "}\n";
    EXPECT_EQ(WriteRtf(document), expected);
}

TEST(WriteRtf, EmptyDocumentIsStillADocument) {
    EXPECT_EQ(WriteRtf(Document{}), "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                                    "{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\n"
                                    "{\\colortbl;}\n"
                                    "}\n");
}

TEST(WriteRtf, EscapesTheFontName) {
    Document document;
    document.fontFamily = "Odd;{Font}\xC3\xA9";
    const std::string rtf = WriteRtf(document);
    EXPECT_NE(rtf.find("{\\f0\\fswiss Odd\\'3b\\{Font\\}\\u233?;}"), std::string::npos) << rtf;
}

TEST(WriteRtf, KeepsFontSizesWithinWhatRtfHolds) {
    const double sizes[] = {0, -3, 1e9, std::numeric_limits<double>::quiet_NaN()};
    const char* expected[] = {"\\fs1 ", "\\fs1 ", "\\fs32767 ", "\\fs1 "};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(sizes[i]);
        const std::string rtf = WriteRtf(OneRun("x", TextFormat{kBlack, sizes[i], {}}));
        EXPECT_NE(rtf.find(expected[i]), std::string::npos) << rtf;
    }
}

} // namespace
} // namespace tallimo
