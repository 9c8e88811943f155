#pragma once

#include "cli/InputReader.h"
#include "cli/Output.h"
#include "cli/Settlement.h"
#include "report/RegionalSettings.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tallimo::cli {

// Settles the lines of a batch one after another, each into its output line, reusing its
// settler's storage and writing at the end of the caller's buffer.
class LineSettler {
public:
    LineSettler(const RegionalSettings& environment, OutputFormat format)
        : m_environment(environment)
        , m_format(format) {}

    // Appends the output line of one input line, followed by a line break: the JSON result,
    // or {"error": message} for a slip that is rejected or cannot be read. A blank line holds
    // no slip and gives an error too, so that output lines and input lines stay paired.
    void settle(std::string_view line, std::string& out);
    // Appends the error line of a line too long to read.
    void settleTooLong(std::string& out) const;

private:
    const RegionalSettings& m_environment;
    OutputFormat m_format;
    Settler m_settler;
};

// The lines of a batch's input.
class LineSource {
public:
    virtual ~LineSource() = default;
    // Reads the next line, without its line break, into line. TooLong stops as soon as the
    // line proves longer than kMaxSlipBytes; skipRestOfLine then reads past the rest of it,
    // which may be long or endless, without keeping it.
    virtual BatchLine next(std::string& line) = 0;
    virtual void skipRestOfLine() = 0;
};
// Writes output text; false when it cannot, which ends the batch.
using OutputSink = std::function<bool(std::string_view text)>;

// Lines in flight for each worker: a worker takes this many at a time, and the batch holds
// at most two such chunks a worker, so the memory it takes does not grow with the input.
inline constexpr std::size_t kChunkLines = 128;
// A chunk ends sooner when its lines reach this many bytes.
inline constexpr std::size_t kChunkInputBytes = 1 << 20;
// Output is handed to the sink in pieces of about this size.
inline constexpr std::size_t kOutputPieceBytes = 1 << 20;

// Reads every line from readLine and writes their output lines in input order to write,
// settling on jobs threads; with one job on the calling thread, without any other. readLine
// and write are called on the calling thread only. The error line of a line too long is
// written, with every line before it, before the rest of that line is skipped, so that
// even an endless line is answered at once. An exception from readLine, write or a
// settling is thrown here once every worker has stopped.
void SettleLines(LineSource& source, const OutputSink& write, const RegionalSettings& environment, int jobs,
                 OutputFormat format = OutputFormat::Json);

// The number of jobs --jobs takes when it is not given: the online cores, at least one.
int DefaultJobs();

} // namespace tallimo::cli
