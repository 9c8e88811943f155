// Opens the RTF we write in LibreOffice and checks that it reads the text and the formats
// back. Each test converts one document; a conversion takes a few seconds.
#include "report/PlainTextView.h"
#include "report/RtfWriter.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/WorkedExample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallimo {
namespace {

using test::ConvertedFormat;
using test::ConvertedParagraph;

class RtfInLibreOffice : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::FindSoffice().empty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
};

std::string AlignmentName(Alignment alignment) {
    switch (alignment) {
    case Alignment::Centre:
        return "center";
    case Alignment::Right:
        return "end";
    case Alignment::Left:
        break;
    }
    return "start";
}

ConvertedFormat Expected(const TextFormat& format) {
    return ConvertedFormat{ColourHex(format.colour), format.points,          format.style.bold,
                           format.style.italic,      format.style.underline, format.style.strikeOut};
}

// Every paragraph's alignment, and every run's text and format; an empty paragraph's format is
// that of its paragraph mark.
void ExpectSameDocument(const std::vector<ConvertedParagraph>& read, const std::vector<Paragraph>& written,
                        const std::vector<std::string>& expectedTexts) {
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE("paragraph " + std::to_string(i + 1) + ": " + expectedTexts[i]);
        EXPECT_EQ(read[i].alignment, AlignmentName(written[i].alignment));
        EXPECT_EQ(read[i].text(), expectedTexts[i]);
        std::vector<TextRun> runs;
        for (const TextRun& run : written[i].runs)
            if (!run.text.empty())
                runs.push_back(run);
        if (runs.empty()) {
            if (!written[i].runs.empty()) {
                EXPECT_EQ(read[i].format, Expected(written[i].runs.back().format));
            }
            continue;
        }
        ASSERT_EQ(read[i].runs.size(), runs.size());
        for (std::size_t r = 0; r < runs.size(); ++r) {
            SCOPED_TRACE("run " + std::to_string(r + 1));
            EXPECT_EQ(read[i].runs[r].format, Expected(runs[r].format));
        }
    }
}

TEST_F(RtfInLibreOffice, ReadsTheWorkedExampleWithItsFormats) {
    PlainTextView view;
    test::ShowWorkedExample(view);

    const std::vector<ConvertedParagraph> read =
        test::ConvertWithLibreOffice(WriteRtf(view.document()), ".rtf");
    std::vector<std::string> texts;
    for (const Paragraph& paragraph : view.document().paragraphs)
        texts.push_back(paragraph.text());
    ExpectSameDocument(read, view.document().paragraphs, texts);
    ASSERT_EQ(read.size(), 19u);
    // Spot checks against the report itself, in LibreOffice's terms.
    EXPECT_EQ(read[6].text(), "Total Win Return: \xC2\xA3"
                              "4.00");
    EXPECT_EQ(read[6].runs[0].format, (ConvertedFormat{"#008000", 12, true}));
    EXPECT_EQ(read[7].format, (ConvertedFormat{"#008000", 11, true}));
    EXPECT_EQ(read[9].runs[0].format, (ConvertedFormat{"#0000ff", 11, true}));
    EXPECT_EQ(read[0].runs[0].format, (ConvertedFormat{"#000000", 10, true}));
}

TEST_F(RtfInLibreOffice, ReadsAdversarialTextBackAsItWasWritten) {
    const TextFormat plain{kBlack, 10, {}};
    const TextFormat fancy{kRed, 14, {false, true, true, true}};
    const TextFormat bold{kBlue, 9, {.bold = true}};
    struct Line {
        Alignment alignment;
        std::vector<TextRun> runs;
        std::string expected;
    };
    const std::vector<Line> lines = {
        {Alignment::Left,
         {{"a{b}c\\d {\\rtf1} \\par \\u65? }{", plain}},
         "a{b}c\\d {\\rtf1} \\par \\u65? }{"},
        {Alignment::Centre,
         {{"\xC2\xA3\xE2\x82\xAC caf\xC3\xA9 na\xC3\xAFve \xC3\x86r\xC3\xB8 "
           "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E "
           "\xED\x95\x9C \xF0\x9F\x98\x80 \xF0\x9D\x84\x9E",
           bold}},
         "\xC2\xA3\xE2\x82\xAC caf\xC3\xA9 na\xC3\xAFve \xC3\x86r\xC3\xB8 "
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E "
         "\xED\x95\x9C \xF0\x9F\x98\x80 \xF0\x9D\x84\x9E"},
        {Alignment::Right, {{"tab\there\tand there", fancy}}, "tab\there\tand there"},
        {Alignment::Left, {{"line\nbreak", plain}}, "line\nbreak"},
        {Alignment::Left, {{"  two  spaces   three ", plain}}, "  two  spaces   three "},
        {Alignment::Left,
         {{"\xE2\x82\xAC"
           "5 \xE2\x82\xAC? ?",
           plain}},
         "\xE2\x82\xAC"
         "5 \xE2\x82\xAC? ?"},
        {Alignment::Left, {{"bell\x07 nul", plain}}, "bell nul"},
        {Alignment::Left, {{"ring \x07 the \x01\x02  bell", plain}}, "ring  the   bell"},
        {Alignment::Left, {{"bad \xFF byte", plain}}, "bad \xEF\xBF\xBD byte"},
        {Alignment::Centre, {{"plain ", plain}, {"bold", bold}, {" fancy", fancy}}, "plain bold fancy"},
        {Alignment::Left, {}, ""},
        {Alignment::Right, {{"", fancy}}, ""},
        {Alignment::Left, {{"last", bold}}, "last"},
    };
    Document document;
    std::vector<std::string> texts;
    for (const Line& line : lines) {
        document.paragraphs.push_back(Paragraph{line.alignment, line.runs});
        texts.push_back(line.expected);
    }
    const std::vector<ConvertedParagraph> read = test::ConvertWithLibreOffice(WriteRtf(document), ".rtf");
    ExpectSameDocument(read, document.paragraphs, texts);
}

} // namespace
} // namespace tallimo
