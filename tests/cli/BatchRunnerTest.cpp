#include "cli/BatchRunner.h"

#include "cli/CliApp.h"
#include "report/RegionalSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tallimo::cli {
namespace {

// The lines of a batch, counting what the batch has read of them; the sink below counts
// what it has answered, and every read checks what is in flight between the two.
class CountingLines final : public LineSource {
public:
    explicit CountingLines(std::vector<std::string> lines)
        : m_lines(std::move(lines)) {}

    BatchLine next(std::string& line) override {
        if (m_read == m_lines.size())
            return BatchLine::End;
        std::size_t inputInFlight = 0;
        for (std::size_t i = answered; i < m_read; ++i)
            inputInFlight += m_lines[i].size();
        maxLinesInFlight = std::max(maxLinesInFlight, m_read - answered);
        maxInputInFlight = std::max(maxInputInFlight, inputInFlight);
        line = m_lines[m_read++];
        return BatchLine::Line;
    }
    void skipRestOfLine() override {}

    void write(std::string_view text) {
        output += text;
        answered += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    std::string output;
    std::size_t answered = 0;
    std::size_t maxLinesInFlight = 0;
    std::size_t maxInputInFlight = 0;

private:
    std::vector<std::string> m_lines;
    std::size_t m_read = 0;
};

std::string EightSelectionsEachWay(int n) {
    std::string slip = R"({"stake": "0.50", "mode": "each-way", "selections": [)";
    for (int i = 0; i < 8; ++i)
        slip += std::string(i > 0 ? ", " : "") + R"({"price": ")" + std::to_string(1 + (n + i * 13) % 19) +
                R"(/1", "terms": "1/4"})";
    return slip + R"(], "region": {"currency": "£", "digits": 2, "decimal": ".", "thousands": ","}})";
}

struct Batch {
    std::string output;
    std::size_t maxLinesInFlight;
    std::size_t maxInputInFlight;
};

Batch Settle(const std::vector<std::string>& lines, int jobs, const BatchLimits& limits) {
    CountingLines source(lines);
    SettleLines(
        source,
        [&](std::string_view text) {
            source.write(text);
            return true;
        },
        RegionalSettings{}, jobs, OutputFormat::Json, limits);
    return {source.output, source.maxLinesInFlight, source.maxInputInFlight};
}

class BatchInFlight : public testing::TestWithParam<int> {};

// Long lines of little output: what is read and not yet answered stays within the input
// limit, beside the one line that may end the last chunk, whatever the jobs.
TEST_P(BatchInFlight, InputStaysWithinItsLimit) {
    const std::vector<std::string> lines(3000, std::string(1000, ' '));
    const BatchLimits limits{.inputBytes = 64 * 1024, .outputBytes = 1 << 20};
    const Batch batch = Settle(lines, GetParam(), limits);
    EXPECT_EQ(batch.output, Settle(lines, 1, limits).output);
    EXPECT_LE(batch.maxInputInFlight, limits.inputBytes + 1000);
}

// Short lines of much output: the lines in flight hold no more output than the output
// limit, or than one line a chunk when that is more.
TEST_P(BatchInFlight, OutputStaysWithinItsLimit) {
    const std::vector<std::string> lines(600, EightSelectionsEachWay(0));
    const std::size_t lineOutput = SettleBatchLine(lines.front(), RegionalSettings{}).size() + 1;
    const BatchLimits limits{.inputBytes = 16 << 20, .outputBytes = 512 * 1024};
    const Batch batch = Settle(lines, GetParam(), limits);
    EXPECT_EQ(batch.output, Settle(lines, 1, limits).output);
    const std::size_t window = SizeChunks(GetParam(), limits).window;
    EXPECT_LE(batch.maxLinesInFlight * lineOutput, limits.outputBytes + window * lineOutput)
        << batch.maxLinesInFlight << " lines of " << lineOutput << " bytes";
}

// Small answers first make large chunks of lines whose answers are large: the workers stop
// at each chunk's share, and the rest of each chunk is settled once its first answers are
// written, in order.
TEST_P(BatchInFlight, ChunksStoppedAtTheirShareAreSettledInOrder) {
    std::vector<std::string> lines(400, "");
    for (int n = 0; n < 300; ++n)
        lines.push_back(EightSelectionsEachWay(n));
    lines.insert(lines.end(), 100, "{");
    const BatchLimits limits{.inputBytes = 256 * 1024, .outputBytes = 256 * 1024};
    EXPECT_EQ(Settle(lines, GetParam(), limits).output, Settle(lines, 1, limits).output);
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchInFlight, testing::Values(2, 64, kMaxJobs),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Jobs" + std::to_string(info.param);
                         });

} // namespace
} // namespace tallimo::cli
