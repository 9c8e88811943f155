#include "report/ReturnsReport.h"

#include "engine/CalculationDriver.h"
#include "engine/Errors.h"
#include "engine/PromptSink.h"
#include "engine/ResultTables.h"
#include "report/PlainTextView.h"
#include "report/RegionalSettings.h"
#include "tests/support/WorkedExample.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tallimo {
namespace {

const std::string kPound = "\xC2\xA3";

using test::PoundsRegion;
using test::ShowWorkedExample;

std::vector<std::string> Lines(const PlainTextView& view) {
    std::vector<std::string> lines;
    for (const Paragraph& paragraph : view.document().paragraphs)
        lines.push_back(paragraph.text());
    return lines;
}

void ExpectWorkedExample(const PlainTextView& view) {
    const auto& expected = test::kWorkedExampleLines;
    const std::vector<Paragraph>& paragraphs = view.document().paragraphs;
    ASSERT_EQ(paragraphs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + std::string(expected[i].text));
        const Paragraph& paragraph = paragraphs[i];
        EXPECT_EQ(paragraph.alignment, Alignment::Centre);
        ASSERT_EQ(paragraph.runs.size(), 1u);
        const TextRun& run = paragraph.runs[0];
        EXPECT_EQ(run.text, expected[i].text);
        EXPECT_EQ(run.format.colour, expected[i].colour);
        EXPECT_EQ(run.format.points, expected[i].points);
        EXPECT_EQ(run.format.style, TextStyle{.bold = true});
    }
}

TEST(WriteReturnsReport, WritesTheWorkedExampleLineByLine) {
    PlainTextView view;
    ShowWorkedExample(view);
    ExpectWorkedExample(view);
    // The report ends by setting plain text, which changes none of its lines.
    EXPECT_EQ(view.currentFormat().style, TextStyle{});
}

TEST(WriteReturnsReport, GivesTheTotalsItWrote) {
    PlainTextView view;
    const ReportTotals totals = WriteReturnsReport(view, test::WorkedExampleTables(), test::PoundsRegion(),
                                                   test::kWorkedPlaceCount, test::kWorkedWinCount);
    EXPECT_EQ(totals.win, 4.0);
    EXPECT_EQ(totals.place, 5.1875);
    EXPECT_EQ(totals.grand, 9.1875);
}

TEST(WriteReturnsReport, GivesNoGrandTotalForOnePass) {
    ResultTables tables;
    tables.winTable(1)[0] = 4.0;
    PlainTextView view;
    const ReportTotals totals = WriteReturnsReport(view, tables, PoundsRegion(), 0, 1);
    EXPECT_EQ(totals.win, 4.0);
    EXPECT_EQ(totals.place, 0.0);
    EXPECT_FALSE(totals.grand.has_value());
}

TEST(WriteReturnsReport, ASecondReportLooksTheSameAsTheFirst) {
    PlainTextView view;
    ShowWorkedExample(view);
    ShowWorkedExample(view);
    ExpectWorkedExample(view);
}

// A view reuses the storage of the lines it cleared and of a document swapped in: the report
// after a longer one, in another format, is the report a new view gets.
TEST(WriteReturnsReport, AReportIntoReusedStorageIsTheReportOfANewView) {
    PlainTextView fresh;
    ShowWorkedExample(fresh);

    PlainTextView reused;
    reused.appendLine("a typed line longer than any line of the report that follows it");
    Document handedOut;
    reused.swapDocument(handedOut);
    reused.swapDocument(handedOut);
    reused.setHeightPixels(40);
    reused.setStyle(TextStyle{.italic = true});
    for (int i = 0; i < 50; ++i)
        reused.appendLine(std::string(200, 'x'));
    ShowWorkedExample(reused);
    EXPECT_EQ(reused.document(), fresh.document());

    Document report;
    reused.swapDocument(report);
    EXPECT_EQ(report, fresh.document());
    ShowWorkedExample(reused);
    EXPECT_EQ(reused.document(), fresh.document());
}

TEST(WriteReturnsReport, ReplacesTextTypedIntoTheView) {
    PlainTextView view;
    view.setHeightPixels(30);
    view.setStyle(TextStyle{.italic = true});
    view.appendLine("typed by the user");
    ShowWorkedExample(view);
    ExpectWorkedExample(view);
}

TEST(WriteReturnsReport, TurnsHeightsIntoPointsAtTheViewsPixelsPerInch) {
    PlainTextView view(120);
    ShowWorkedExample(view);
    const std::vector<Paragraph>& paragraphs = view.document().paragraphs;
    ASSERT_EQ(paragraphs.size(), 19u);
    EXPECT_EQ(paragraphs[0].runs[0].format.points, 8);  // 13 px: 7.8 pt
    EXPECT_EQ(paragraphs[6].runs[0].format.points, 10); // 16 px
    EXPECT_EQ(paragraphs[8].runs[0].format.points, 8);  // 14 px: 8.4 pt
}

TEST(WriteReturnsReport, WorkedExampleThroughTheEngine) {
    class SilentSink : public PromptSink {
    public:
        void showMessage(std::string_view text) override { ADD_FAILURE() << "unexpected message: " << text; }
        void requestEnd() override { ADD_FAILURE() << "unexpected end request"; }
    } sink;
    CalcInputs inputs;
    inputs.stake = "1";
    inputs.prices[0] = "3/1";
    inputs.prices[1] = "1/1";
    inputs.results = {Result::Won, Result::Placed};
    inputs.placeTerms = {PlaceTerms::Quarter, PlaceTerms::Quarter};
    inputs.mode = Mode::EachWay;
    ResultTables tables;
    const std::optional<PassCounts> counts = RunCalculation(tables, inputs, ".", sink);
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(counts->placeCount, 2);
    EXPECT_EQ(counts->winCount, 1);

    PlainTextView view;
    WriteReturnsReport(view, tables, PoundsRegion(), counts->placeCount, counts->winCount);
    ExpectWorkedExample(view);
}

TEST(WriteReturnsReport, WinOnlyWithOneSelection) {
    ResultTables tables;
    tables.winTable(1)[0] = 4.0;
    PlainTextView view;
    WriteReturnsReport(view, tables, PoundsRegion(), 0, 1);
    const std::vector<std::string> expected = {
        "RETURNS",
        "",
        "Singles (1)",
        "4.00",
        "Total value of Win Singles: " + kPound + "4.00",
        "",
        "Total Win Return: " + kPound + "4.00",
        "",
    };
    EXPECT_EQ(Lines(view), expected);
    // The last line is the empty one after the win total, at 14 px, still bold.
    EXPECT_EQ(view.document().paragraphs.back().runs[0].format.points, 11);
    EXPECT_EQ(view.currentFormat().style, TextStyle{.bold = true});
}

TEST(WriteReturnsReport, EachWayWithNoWinnerWritesOnlyThePlaceSectionsInTheBaseHeight) {
    ResultTables tables;
    tables.workingTable(1)[0] = 1.75;
    tables.workingTable(1)[1] = 1.25;
    tables.workingTable(2)[0] = 2.1875;
    PlainTextView view;
    WriteReturnsReport(view, tables, PoundsRegion(), 2, 0);
    const std::vector<std::string> expected = {
        "RETURNS",
        "",
        "Singles (2)",
        "1.75 + 1.25",
        "Total value of Place Singles: " + kPound + "3.00",
        "",
        "Doubles (1)",
        "2.19",
        "Total value of Place Doubles: " + kPound + "2.19",
        "",
        "Total Place Return: " + kPound + "5.19",
        "",
    };
    EXPECT_EQ(Lines(view), expected);
    const std::vector<Paragraph>& paragraphs = view.document().paragraphs;
    EXPECT_EQ(paragraphs[2].runs[0].format, (TextFormat{kRed, 10, TextStyle{.bold = true}}));
    EXPECT_EQ(paragraphs[11].runs[0].format, (TextFormat{kGreen, 12, TextStyle{.bold = true}}));
    EXPECT_EQ(view.currentFormat().style, TextStyle{.bold = true}); // no grand total, no style change
}

TEST(WriteReturnsReport, EightSelectionsInOnePassWriteEightSections) {
    const int counts[] = {8, 28, 56, 70, 56, 28, 8, 1};
    ResultTables tables;
    for (int k = 1; k <= 8; ++k) {
        std::span<double> table = tables.winTable(k);
        for (int i = 0; i < counts[k - 1]; ++i)
            table[static_cast<std::size_t>(i)] = 2.0;
    }
    PlainTextView view;
    WriteReturnsReport(view, tables, PoundsRegion(), 0, 8);
    const std::vector<std::string> lines = Lines(view);
    ASSERT_EQ(lines.size(), 2u + 8 * 4 + 2);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const std::size_t header = 2 + 4 * static_cast<std::size_t>(k - 1);
        const std::string label(kBetTypeLabels[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(lines[header], label + " (" + std::to_string(counts[k - 1]) + ")");
        std::string list = "2.00";
        for (int i = 1; i < counts[k - 1]; ++i)
            list += " + 2.00";
        EXPECT_EQ(lines[header + 1], list);
    }
    EXPECT_EQ(lines[30], "8Fold (1)");
    EXPECT_EQ(lines[32], "Total value of Win 8Fold: " + kPound + "2.00");
    EXPECT_EQ(lines[34], "Total Win Return: " + kPound + "510.00");
}

TEST(WriteReturnsReport, StakeOfZeroWritesEverySectionWithCountZero) {
    ResultTables tables; // all zero
    PlainTextView view;
    WriteReturnsReport(view, tables, PoundsRegion(), 0, 3);
    const std::vector<std::string> expected = {
        "RETURNS",
        "",
        "Singles (0)",
        "",
        "Total value of Win Singles: " + kPound + "0.00",
        "",
        "Doubles (0)",
        "",
        "Total value of Win Doubles: " + kPound + "0.00",
        "",
        "Trebles (0)",
        "",
        "Total value of Win Trebles: " + kPound + "0.00",
        "",
        "Total Win Return: " + kPound + "0.00",
        "",
    };
    EXPECT_EQ(Lines(view), expected);
    EXPECT_EQ(view.document().paragraphs[3].runs[0].format.colour, kBlue);
}

struct SectionCase {
    const char* name;
    std::vector<double> table;
    const char* header;
    const char* list;
    const char* total;
    double sum; // what WriteBetTypeSection gives back
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SectionCase& c, std::ostream* os) {
    *os << c.name;
}

class BetTypeSectionTest : public testing::TestWithParam<SectionCase> {};

TEST_P(BetTypeSectionTest, ListsCountsAndTotalsTheLiveReturns) {
    const SectionCase& c = GetParam();
    PlainTextView view;
    const double total = WriteBetTypeSection(view, PoundsRegion(), "Win", "Doubles", 0.0, c.table);
    const std::vector<std::string> expected = {c.header, c.list, c.total, ""};
    EXPECT_EQ(Lines(view), expected);
    EXPECT_EQ(total, c.sum);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, BetTypeSectionTest,
    testing::Values(
        SectionCase{"OneReturnAlone",
                    {4.0},
                    "Doubles (1)",
                    "4.00",
                    "Total value of Win Doubles: \xC2\xA3"
                    "4.00",
                    4.0},
        SectionCase{"AZeroEndsTheList",
                    {3.0, 0.0, 5.0},
                    "Doubles (1)",
                    "3.00",
                    "Total value of Win Doubles: \xC2\xA3"
                    "3.00",
                    3.0},
        SectionCase{"FormatsEachReturnGroupsTheTotal",
                    {1234.5, 0.125},
                    "Doubles (2)",
                    "1234.50 + 0.13",
                    "Total value of Win Doubles: \xC2\xA3"
                    "1,234.63",
                    1234.625},
        SectionCase{
            "ScientificFrom1E18", {1e20}, "Doubles (1)", "1E20", "Total value of Win Doubles: 1E20", 1e20}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

TEST(WriteBetTypeSection, CountsUpFromTheStartTotal) {
    PlainTextView view;
    const std::vector<double> table = {1.5, 2.5};
    EXPECT_EQ(WriteBetTypeSection(view, PoundsRegion(), "Place", "Singles", 10.0, table), 14.0);
    EXPECT_EQ(Lines(view)[2], "Total value of Place Singles: " + kPound + "14.00");
}

TEST(WriteReturnsReport, TotalBeyondADoublesRangeIsAnOverflow) {
    ResultTables tables;
    tables.winTable(2)[0] = 1e308;
    tables.winTable(2)[1] = 1e308;
    PlainTextView view;
    EXPECT_THROW(WriteReturnsReport(view, tables, PoundsRegion(), 0, 2), FloatingPointOverflow);
}

} // namespace
} // namespace tallimo
