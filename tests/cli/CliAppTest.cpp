#include "cli/CliApp.h"

#include "cli/InputReader.h"
#include "cli/Output.h"
#include "cli/ProblemText.h"
#include "cli/Settler.h"
#include "engine/PriceParsing.h"
#include "report/Messages.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tallimo::cli {
namespace {

using nlohmann::json;

const std::string kDataDir = TALLIMO_CLI_DATA_DIR;

using test::Outcome;

Outcome RunWith(const std::vector<std::string>& arguments, const std::string& input = "") {
    return test::RunSlip(arguments, input);
}

using test::Lines;

struct BadRun {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string message; // a part of standard error
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadRun& value, std::ostream* out) {
    *out << value.what;
}

class CliFailure : public testing::TestWithParam<BadRun> {};

TEST_P(CliFailure, ExitsWithItsStatusAMessageAndNoOutput) {
    const BadRun& bad = GetParam();
    const Outcome run = RunWith(bad.arguments, bad.input);
    EXPECT_EQ(run.status, bad.status);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
    for (const std::string& line : Lines(run.err))
        EXPECT_TRUE(line.starts_with("tallimo-cli: ") || line == kUsage) << line;
}

const std::string kGoodSlip = R"({"selections": [{"price": "2/1"}]})";

INSTANTIATE_TEST_SUITE_P(
    Usage, CliFailure,
    testing::Values(
        BadRun{"UnknownOption", {"--colour"}, kGoodSlip, kExitUsage, "unknown option \"--colour\""},
        BadRun{"UnknownFormat", {"--format", "html"}, kGoodSlip, kExitUsage, "unknown format \"html\""},
        BadRun{"UnknownShortFormat", {"-f", "html"}, kGoodSlip, kExitUsage, "unknown format \"html\""},
        BadRun{"LongOptionCut",
               {"--" + std::string(100000, 'x')},
               kGoodSlip,
               kExitUsage,
               "unknown option \"--" + std::string(38, 'x') + "\"...\n"},
        BadRun{"FormatWithoutValue", {"--format"}, kGoodSlip, kExitUsage, "--format needs a value"},
        BadRun{"TwoFiles", {"a.json", "b.json"}, kGoodSlip, kExitUsage, "more than one FILE"},
        BadRun{"JobsWithoutValue", {"--batch", "--jobs"}, kGoodSlip, kExitUsage, "--jobs needs a value"},
        BadRun{"JobsZero", {"--batch", "-j", "0"}, kGoodSlip, kExitUsage, "--jobs must be a whole number"},
        BadRun{
            "JobsNegative", {"--batch", "--jobs=-2"}, kGoodSlip, kExitUsage, "--jobs must be a whole number"},
        BadRun{"JobsFraction", {"--batch", "--jobs", "1.5"}, kGoodSlip, kExitUsage, "not \"1.5\""},
        BadRun{"JobsWord", {"--batch", "-jall"}, kGoodSlip, kExitUsage, "--jobs must be a whole number"},
        BadRun{"JobsTooMany", {"--batch", "--jobs", "99999999999"}, kGoodSlip, kExitUsage, "from 1 to 1024"},
        BadRun{"BatchAsText",
               {"--batch", "--format", "text"},
               kGoodSlip,
               kExitUsage,
               "--batch writes a line for each slip: --format must be json, totals or csv"},
        BadRun{"MissingFile",
               {"/nonexistent/slip.json"},
               "",
               kExitUsage,
               "cannot read \"/nonexistent/slip.json\": No such file or directory"},
        BadRun{"DirectoryAsFile", {"/"}, "", kExitUsage, "tallimo-cli: cannot read \"/\": Is a directory\n"},
        BadRun{"SlipBeyondTheLimit",
               {},
               std::string(kMaxSlipBytes + 1, ' '),
               kExitUsage,
               "tallimo-cli: the slip is larger than 1 MiB (1,048,576 bytes): not read\n"},
        BadRun{"NulAfterTheSlip", {}, kGoodSlip + std::string(1, '\0') + "{", kExitUsage, "a NUL character"},
        BadRun{"DuplicateKey", {}, R"({"stake": "abc", "stake": "1"})", kExitUsage, "\"stake\" given more"},
        BadRun{"MissingBatchFile", {"--batch", "/nonexistent/slips.jsonl"}, "", kExitUsage, "cannot read"},
        BadRun{"InvalidJson", {}, "{\"stake\": ", kExitUsage, "invalid JSON"},
        BadRun{"EmptyInput", {}, "", kExitUsage, "invalid JSON"},
        BadRun{"UnknownField", {}, R"({"Stake": "1"})", kExitUsage, "unknown field \"Stake\""},
        BadRun{"WrongType",
               {"--format", "json"},
               R"({"selections": "2/1"})",
               kExitUsage,
               "selections: must be an array"},
        BadRun{"NineSelections",
               {},
               R"({"selections": [{},{},{},{},{},{},{},{},{}]})",
               kExitUsage,
               "selections: at most 8 entries"}),
    [](const testing::TestParamInfo<BadRun>& info) { return std::string(info.param.what); });

INSTANTIATE_TEST_SUITE_P(
    Rejected, CliFailure,
    testing::Values(BadRun{"Stake",
                           {},
                           R"({"stake": "50p", "selections": [{"price": "2/1"}]})",
                           kExitRejected,
                           std::string(kStakeMessage) + "\n"},
                    BadRun{"Price",
                           {"--format", "json"},
                           R"({"selections": [{"price": "abc"}]})",
                           kExitRejected,
                           "tallimo-cli: selection 1: " + std::string(kCliPriceMessage) + "\n"},
                    BadRun{"NegativePrice",
                           {},
                           R"({"selections": [{"price": "2/1"}, {"price": "$FFFFFFFF/1"}]})",
                           kExitRejected,
                           "tallimo-cli: selection 2: " + std::string(kCliPriceMessage) + "\n"},
                    BadRun{"Overflow",
                           {"--format", "rtf"},
                           R"({"stake": "1e400", "selections": [{"price": "2"}]})",
                           kExitRejected,
                           std::string(kOverflowMessage) + "\n"},
                    BadRun{"TotalOverflow",
                           {"--format", "json"},
                           R"({"stake": "6e307", "selections": [{"price": "0.1"}, {"price": "0.1"}]})",
                           kExitRejected,
                           std::string(kOverflowMessage) + "\n"},
                    BadRun{"NothingCounts",
                           {},
                           R"({"selections": [{"price": "2/1", "result": "placed"}]})",
                           kExitRejected,
                           std::string(kNothingCountsMessage) + "\n"}),
    [](const testing::TestParamInfo<BadRun>& info) { return std::string(info.param.what); });

TEST(Cli, ReadsTheSlipFromAFileOrStandardInput) {
    const Outcome fromFile = RunWith({kDataDir + "/worked-example.json"});
    EXPECT_EQ(fromFile.status, kExitReport) << fromFile.err;
    EXPECT_EQ(fromFile.err, "");
    EXPECT_EQ(Lines(fromFile.out).back(), "Grand Total: £9.19");

    const Outcome fromDash = RunWith({"-"}, kGoodSlip);
    EXPECT_EQ(fromDash.status, kExitReport);
    EXPECT_EQ(fromDash.out, RunWith({}, kGoodSlip).out);
    EXPECT_EQ(Lines(fromDash.out).size(), 8u);
}

TEST(Cli, FormatsGiveJsonAndRtf) {
    const Outcome asJson = RunWith({"--format=json"}, kGoodSlip);
    EXPECT_EQ(asJson.status, kExitReport);
    ASSERT_TRUE(asJson.out.ends_with("}\n"));
    EXPECT_EQ(json::parse(asJson.out)["totals"]["win"], 1.5);

    const Outcome asRtf = RunWith({"--format", "rtf", kDataDir + "/worked-example.json"});
    EXPECT_EQ(asRtf.status, kExitReport);
    EXPECT_TRUE(asRtf.out.starts_with("{\\rtf1")) << asRtf.out.substr(0, 40);
}

TEST(Cli, BatchWritesOneLineForEachInputLine) {
    const Outcome run = RunWith({"--batch", kDataDir + "/batch-mixed.jsonl"});
    // Each line's error in its output line, and the batch's outcome after them.
    EXPECT_EQ(run.status, kExitRejected) << run.err;
    EXPECT_EQ(run.err, "tallimo-cli: 4 of 7 lines rejected\n");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 7u) << run.out;

    const json worked = json::parse(lines[0]);
    EXPECT_EQ(worked["totals"]["grand"], 9.1875);
    EXPECT_EQ(worked["lines"].back()["text"], "Grand Total: £9.19");
    EXPECT_EQ(json::parse(lines[1]), json({{"error_code", "stake"}, {"error", kStakeMessage}}));
    EXPECT_EQ(json::parse(lines[2]), json({{"error_code", "blank"}, {"error", "blank line: no slip"}}));
    EXPECT_EQ(json::parse(lines[3]),
              json({{"error_code", "price"}, {"error", "selection 1: " + std::string(kCliPriceMessage)}}));
    EXPECT_EQ(json::parse(lines[4])["error_code"], "json");
    EXPECT_TRUE(json::parse(lines[4])["error"].get<std::string>().starts_with("invalid JSON")) << lines[4];
    const json second = json::parse(lines[5]);
    EXPECT_EQ(second["win"]["Singles"], json::parse("[7.0]"));
    EXPECT_EQ(second["lines"][4]["text"], "Total value of Win Singles: 7.00");
    EXPECT_EQ(json::parse(lines[6])["win"]["Singles"], json::parse("[0.5]"));
}

TEST(Cli, BatchFromStandardInputMatchesSingleSlips) {
    const std::string worked =
        R"({"stake": "1", "mode": "each-way", "selections": [{"price": "3/1", "terms": "1/4"},)"
        R"({"price": "1/1", "result": "placed", "terms": "1/4"}]})";
    const Outcome batch = RunWith({"--batch", "--format", "json"}, worked + "\r\n" + kGoodSlip + "\n");
    EXPECT_EQ(batch.status, kExitReport);
    EXPECT_EQ(batch.out,
              RunWith({"--format", "json"}, worked).out + RunWith({"--format", "json"}, kGoodSlip).out);
}

TEST(Cli, SlipOfExactlyTheLimitIsRead) {
    std::string slip = kGoodSlip;
    slip.resize(kMaxSlipBytes, ' ');
    const Outcome run = RunWith({"--format", "json"}, slip);
    EXPECT_EQ(run.status, kExitReport) << run.err;
}

TEST(Cli, BatchLineBeyondTheLimitGivesOneErrorLineAndTheNextLineIsRead) {
    std::string atTheLimit = kGoodSlip;
    atTheLimit.resize(kMaxSlipBytes, ' ');
    const std::string input = std::string(kMaxSlipBytes + 1, 'x') + "\n" + atTheLimit + "\n" + kGoodSlip +
                              "\n" + std::string(3 * kMaxSlipBytes, '{');
    // On the calling thread and on workers.
    for (const char* jobs : {"--jobs=1", "--jobs=2"}) {
        SCOPED_TRACE(jobs);
        const Outcome run = RunWith({"--batch", jobs}, input);
        EXPECT_EQ(run.status, kExitRejected) << run.err;
        EXPECT_EQ(run.err, "tallimo-cli: 2 of 4 lines rejected\n");
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 4u);
        const std::string tooLong = WriteJsonError(kLineTooLongMessage, ErrorCode::TooLong);
        EXPECT_EQ(lines[0], tooLong);
        EXPECT_TRUE(json::parse(lines[1]).contains("win")) << lines[1].substr(0, 80);
        EXPECT_EQ(lines[2], lines[1]);
        EXPECT_EQ(lines[3], tooLong);
    }
}

TEST(Cli, BatchLineWithANulIsAnErrorLine) {
    const Outcome run =
        RunWith({"--batch"}, kGoodSlip + std::string(1, '\0') + "{garbage\n" + kGoodSlip + "\n");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("a NUL character"), std::string::npos) << lines[0];
    EXPECT_TRUE(json::parse(lines[1]).contains("win"));
}

// A source whose every read fails as a failing disk does.
ssize_t FailingRead(int, void*, std::size_t) {
    errno = EIO;
    return -1;
}

// The text that ChunkedRead serves, in reads of every size up to a whole buffer, as a pipe
// gives them.
std::string_view g_chunkedText;
std::size_t g_chunkedReads = 0;

ssize_t ChunkedRead(int, void* buffer, std::size_t size) {
    constexpr std::array<std::size_t, 4> kSizes{65536, 1, 40000, 777};
    const std::size_t count =
        std::min({size, g_chunkedText.size(), kSizes[g_chunkedReads++ % kSizes.size()]});
    std::memcpy(buffer, g_chunkedText.data(), count);
    g_chunkedText.remove_prefix(count);
    return static_cast<ssize_t>(count);
}

// Every line of the input, "<too long>" for one beyond the limit, as ReadBatchLine and
// SkipRestOfLine give them.
std::vector<std::string> BatchLines(std::istream& in) {
    std::vector<std::string> lines;
    std::string line;
    for (;;) {
        const BatchLine next = ReadBatchLine(in, line);
        if (next == BatchLine::End)
            break;
        if (next == BatchLine::TooLong) {
            SkipRestOfLine(in);
            lines.push_back("<too long>");
        } else {
            lines.push_back(line);
        }
    }
    EXPECT_TRUE(in.eof());
    return lines;
}

// A stream buffer that keeps no bytes of its own: every byte comes from underflow and uflow.
class UnbufferedText final : public std::streambuf {
public:
    explicit UnbufferedText(std::string_view text)
        : m_text(text) {}

protected:
    int_type underflow() override {
        return m_text.empty() ? traits_type::eof() : traits_type::to_int_type(m_text.front());
    }
    int_type uflow() override {
        const int_type c = underflow();
        if (!m_text.empty())
            m_text.remove_prefix(1);
        return c;
    }

private:
    std::string_view m_text;
};

TEST(Cli, BatchLinesReadFromADescriptorAsFromAnyStream) {
    const std::string atTheLimit(kMaxSlipBytes, 'a');
    const std::string input = "\n" + std::string(70000, 'b') + "\r\n" + atTheLimit + "\n" + atTheLimit +
                              "x\n" + std::string(3 * kMaxSlipBytes, 'c') + "\n\n" +
                              std::string(kMaxSlipBytes + 1, 'd') + "\n" + atTheLimit +
                              "\nlast line without its break";
    std::istringstream stream(input);
    const std::vector<std::string> expected = BatchLines(stream);
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(expected[8], "last line without its break");

    g_chunkedText = input;
    g_chunkedReads = 0;
    FileDescriptorBuffer buffer(0, "the input", false, &ChunkedRead);
    std::istream in(&buffer);
    EXPECT_EQ(BatchLines(in), expected);

    UnbufferedText unbuffered(input);
    std::istream byByte(&unbuffered);
    EXPECT_EQ(BatchLines(byByte), expected);
}

TEST(Cli, AReadErrorIsAUsageErrorWithItsReason) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--batch"}}) {
        FileDescriptorBuffer failing(0, "the input", false, &FailingRead);
        std::istream in(&failing);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCli(arguments, in, out, err, RegionalSettings{}), kExitUsage);
        EXPECT_EQ(err.str(), "tallimo-cli: cannot read the input: Input/output error\n");
        EXPECT_EQ(out.str(), "");
    }
}

TEST(Cli, HelpNamesEveryOptionTheSlipsFieldsTheLimitAndTheExitStatuses) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome run = RunWith({option});
        EXPECT_EQ(run.status, kExitReport);
        EXPECT_EQ(run.out, HelpText());
    }
    const std::string help = HelpText();
    EXPECT_TRUE(help.starts_with(std::string(kUsage) + "\n"));
    for (const char* line : {"\n  -f, --format FORMAT ", "\n  --batch ", "\n  -j, --jobs N ",
                             "\n  -h, --help ", "\n  -V, --version "})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    for (const char* field : {"\"stake\"", "\"mode\"", "\"selections\"", "\"price\"", "\"result\"",
                              "\"terms\"", "\"region\"", "\"decimal\"", "\"thousands\"", "\"currency\"",
                              "\"layout\"", "\"digits\"", "1 MiB", "\n  0 ", "\n  1 ", "\n  2 "})
        EXPECT_NE(help.find(field), std::string::npos) << field;
}

TEST(Cli, VersionIsTheProjectsVersion) {
    for (const char* option : {"--version", "-V"}) {
        const Outcome run = RunWith({option});
        EXPECT_EQ(run.status, kExitReport);
        EXPECT_EQ(run.out, "tallimo-cli " TALLIMO_TEST_VERSION "\n");
    }
}

TEST(Cli, ShortFormatOptionIsFormat) {
    EXPECT_EQ(RunWith({"-f", "json"}, kGoodSlip).out, RunWith({"--format", "json"}, kGoodSlip).out);
}

// A batch of every kind of line: slips of one to eight selections, win only and each way,
// other regions, and lines that are blank, rejected or not JSON, more of them than a worker
// takes at a time, so that the lines cross the chunks the workers settle.
std::vector<std::string> MixedBatchLines() {
    const std::vector<std::string> odd = {
        "",
        "   ",
        R"({"stake": "abc", "selections": [{"price": "2/1"}]})",
        R"({"selections": [{"price": "abc"}]})",
        R"({"selections": [)",
        R"({"stake": "6e307", "selections": [{"price": "0.1"}, {"price": "0.1"}]})",
        R"({"selections": [{"price": "2/1", "result": "placed"}]})",
        R"({"Stake": "1"})",
        R"({"stake": "1", "selections": [{"price": "5/4"}], "region": {"decimal": ",", "thousands": ".", "currency": "€", "layout": 3, "digits": 2}})"};
    std::vector<std::string> lines;
    for (int n = 0; n < 300; ++n) {
        if (n % 7 == 3) {
            lines.push_back(odd[static_cast<std::size_t>(n / 7) % odd.size()]);
            continue;
        }
        std::string slip = R"({"stake": ")" + std::to_string(n % 9 + 1) + R"(.25", "mode": ")" +
                           (n % 5 ? "each-way" : "win") + R"(", "selections": [)";
        for (int i = 0; i <= n % 8; ++i) {
            slip += i ? ", " : "";
            slip += R"({"price": ")" + std::to_string(1 + (n * 7 + i * 13) % 19) + "/" +
                    std::to_string(1 + (n + i) % 4) + R"(", "result": ")" + ((n + i) % 3 ? "won" : "placed") +
                    R"(", "terms": ")" + ((n + i) % 2 ? "1/4" : "1/5") + R"("})";
        }
        lines.push_back(slip + "]}");
    }
    return lines;
}

class BatchJobs : public testing::TestWithParam<std::string> {};

// Whatever the number of jobs, each output line is the single-slip JSON of its input line,
// in input order, or the error of that line.
TEST_P(BatchJobs, EachOutputLineIsItsSlipSettledOnItsOwn) {
    const std::vector<std::string> inputLines = MixedBatchLines();
    std::string input;
    for (const std::string& line : inputLines)
        input += line + "\n";
    const Outcome batch = RunWith({"--batch", "--jobs", GetParam()}, input);
    // Some lines are rejected: each has its error, and the batch exits with 1.
    ASSERT_EQ(batch.status, kExitRejected) << batch.err;
    const std::vector<std::string> outputLines = Lines(batch.out);
    ASSERT_EQ(outputLines.size(), inputLines.size());
    for (std::size_t i = 0; i < inputLines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + inputLines[i]);
        const Outcome single = RunWith({"--format", "json"}, inputLines[i]);
        if (single.status == kExitReport)
            EXPECT_EQ(outputLines[i] + "\n", single.out);
        else
            EXPECT_TRUE(outputLines[i].starts_with(R"({"error_code":)")) << outputLines[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchJobs, testing::Values("1", "2", "3", "16"),
                         [](const testing::TestParamInfo<std::string>& info) { return "Jobs" + info.param; });

TEST(Cli, BatchOutputIsTheSameForEveryNumberOfJobs) {
    std::string input;
    for (const std::string& line : MixedBatchLines())
        input += line + "\n";
    const std::string one = RunWith({"--batch", "-j1"}, input).out;
    EXPECT_EQ(RunWith({"--batch"}, input).out, one);
    EXPECT_EQ(RunWith({"--batch", "--jobs=4"}, input).out, one);
}

TEST(Cli, EmptyBatchWritesNothing) {
    const Outcome run = RunWith({"--batch"}, "");
    EXPECT_EQ(run.status, kExitReport);
    EXPECT_EQ(run.out, "");
}

} // namespace
} // namespace tallimo::cli
