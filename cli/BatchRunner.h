#pragma once

#include "cli/InputReader.h"
#include "cli/Output.h"
#include "cli/Settler.h"
#include "report/RegionalSettings.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tallimo::cli {

// Settles the lines of a batch one after another, each into its output line, reusing its
// settler's storage and writing at the end of the caller's buffer.
class LineSettler {
public:
    LineSettler(const RegionalSettings& environment, OutputFormat format, const SlipDefaults& defaults = {});
    ~LineSettler();
    LineSettler(const LineSettler&) = delete;
    LineSettler& operator=(const LineSettler&) = delete;

    // Appends the output line of one input line in the format, followed by a line break: the
    // result, or the error of a slip that is rejected or cannot be read. A blank line holds
    // no slip and gives an error too, so that output lines and input lines stay paired. Gives
    // whether the line was rejected.
    bool settle(std::string_view line, std::string& out);
    // Appends the error line of a line too long to read.
    void settleTooLong(std::string& out) const;

private:
    // An output line longer than this makes the settler anew after it.
    static constexpr std::size_t kLargeLineOutputBytes = std::size_t{256} * 1024;

    bool settleLine(std::string_view line, std::string& out);

    const RegionalSettings& m_environment;
    // Its own copy: each thread's settler holds one.
    SlipDefaults m_defaults;
    OutputFormat m_format;
    std::unique_ptr<Settler> m_settler;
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

// What a batch holds in memory at once, whatever the number of jobs: the input lines read
// and not yet answered, and the output lines settled and not yet written. A chunk may pass
// its share of input by one line (at most kMaxSlipBytes) and its share of output by the
// output of one line, so the batch holds at most inputBytes plus one line of input, and
// outputBytes plus one line's output a chunk.
struct BatchLimits {
    std::size_t inputBytes = std::size_t{16} << 20;
    std::size_t outputBytes = std::size_t{16} << 20;
};

// Lines a worker takes at a time at most. The batch holds at most two chunks a worker; as
// the workers grow in number the chunks shrink, to one line each at the least, so that they
// stay within the BatchLimits.
inline constexpr std::size_t kChunkLines = 128;
// A chunk ends sooner when its lines reach this many bytes.
inline constexpr std::size_t kChunkInputBytes = 1 << 20;
// Output is handed to the sink in pieces of about this size.
inline constexpr std::size_t kOutputPieceBytes = 1 << 20;

// The shape of the chunks of a batch on jobs workers.
struct ChunkSizes {
    std::size_t window;      // the most chunks in flight: two a worker
    std::size_t inputBytes;  // a chunk ends once its lines reach this many bytes
    std::size_t outputBytes; // a worker stops settling a chunk once its output reaches this
};
ChunkSizes SizeChunks(int jobs, const BatchLimits& limits);

// What a batch answered: its lines, and those of them rejected (blank, too long, not read or
// refused), whose output lines are errors.
struct BatchOutcome {
    std::size_t lines = 0;
    std::size_t rejected = 0;
};

// Reads every line from readLine and writes their output lines in input order to write,
// settling on jobs threads; with one job on the calling thread, without any other. readLine
// and write are called on the calling thread only. The error line of a line too long is
// written, with every line before it, before the rest of that line is skipped, so that
// even an endless line is answered at once. An exception from readLine, write or a
// settling is thrown here once every worker has stopped.
// The limits bound the memory that the lines in flight take; the threads and their settlers
// take their own. Each line is written in the format: Json, Totals or Csv.
// Every slip is read with the defaults of tallimo-cli's options.
// Gives the lines answered and rejected; where the output fails, those written.
BatchOutcome SettleLines(LineSource& source, const OutputSink& write, const RegionalSettings& environment,
                         int jobs, OutputFormat format = OutputFormat::Json, const BatchLimits& limits = {},
                         const SlipDefaults& defaults = {});

// The number of jobs --jobs takes when it is not given: the online cores, at least one.
int DefaultJobs();

} // namespace tallimo::cli
