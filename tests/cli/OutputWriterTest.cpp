#include "cli/OutputWriter.h"

#include "cli/CliApp.h"
#include "report/RegionalSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tallimo::cli {
namespace {

const std::string kDataDir = TALLIMO_CLI_DATA_DIR;

// An output whose every write fails as a failing disk does.
ssize_t FailingWrite(int, const void*, std::size_t) {
    errno = EIO;
    return -1;
}

// Collects what WriterOfPieces takes: a few bytes at a time, with interrupted writes
// between, as a pipe to a slow reader takes them.
std::string g_written;
std::size_t g_writes = 0;

ssize_t WriterOfPieces(int, const void* buffer, std::size_t size) {
    constexpr std::array<std::size_t, 5> kSizes{1, 0, 40000, 777, 65536};
    const std::size_t wanted = kSizes[g_writes++ % kSizes.size()];
    if (wanted == 0) {
        errno = EINTR;
        return -1;
    }
    const std::size_t count = std::min(size, wanted);
    g_written.append(static_cast<const char*>(buffer), count);
    return static_cast<ssize_t>(count);
}

TEST(FileDescriptorWriter, WritesEveryByteThroughShortAndInterruptedWrites) {
    g_written.clear();
    g_writes = 0;
    std::string expected;
    {
        FileDescriptorWriter writer(1, &WriterOfPieces);
        std::ostream out(&writer);
        for (int n = 0; n < 2000; ++n) {
            const std::string line =
                std::string(static_cast<std::size_t>(n * 37 % 3000), 'a' + n % 26) + '\n';
            out << line;
            expected += line;
            if (n % 500 == 0) {
                out << std::string(200000, 'z') << '\n';
                expected += std::string(200000, 'z') + '\n';
            }
        }
        out.flush();
        EXPECT_TRUE(out);
        EXPECT_EQ(writer.error(), 0);
    }
    EXPECT_EQ(g_written.size(), expected.size());
    EXPECT_TRUE(g_written == expected);
}

TEST(FileDescriptorWriter, AFailedWriteKeepsItsReasonAndLaterWritesFail) {
    FileDescriptorWriter writer(1, &FailingWrite);
    std::ostream out(&writer);
    out << "line\n" << std::flush;
    EXPECT_FALSE(out);
    EXPECT_EQ(writer.error(), EIO);
    EXPECT_EQ(CannotWriteMessage(out), "cannot write the output: Input/output error");
    std::ostringstream plain;
    EXPECT_EQ(CannotWriteMessage(plain), "cannot write the output");
}

// Each kind of output that fails to be written is a usage error that gives the reason.
TEST(FileDescriptorWriter, AWriteErrorIsAUsageErrorWithItsReason) {
    const std::vector<std::vector<std::string>> runs = {
        {kDataDir + "/worked-example.json"}, {"--batch", kDataDir + "/batch-mixed.jsonl"}, {"--help"}};
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(arguments.front());
        FileDescriptorWriter failing(1, &FailingWrite);
        std::ostream out(&failing);
        std::istringstream in;
        std::ostringstream err;
        EXPECT_EQ(RunCli(arguments, in, out, err, RegionalSettings{}), kExitUsage);
        EXPECT_EQ(err.str(), "tallimo-cli: cannot write the output: Input/output error\n");
    }
}

} // namespace
} // namespace tallimo::cli
