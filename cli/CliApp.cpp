#include "cli/CliApp.h"

#include "cli/BatchRunner.h"
#include "cli/CliError.h"
#include "cli/InputReader.h"
#include "cli/Output.h"
#include "cli/OutputWriter.h"
#include "cli/Quoting.h"
#include "cli/Settlement.h"
#include "cli/SlipReader.h"
#include "engine/NumberText.h"
#include "report/RtfWriter.h"

#include <fcntl.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <ostream>

namespace tallimo::cli {

namespace {

OutputFormat ReadFormat(std::string_view name) {
    if (name == "text")
        return OutputFormat::Text;
    if (name == "json")
        return OutputFormat::Json;
    if (name == "rtf")
        return OutputFormat::Rtf;
    throw CliError("unknown format " + QuoteInput(name) + ": use text, json or rtf");
}

// N of --jobs N: a whole number from 1 to kMaxJobs, in plain digits.
int ReadJobs(std::string_view text) {
    int jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (text.empty() || text.front() == '-' || error != std::errc{} || end != text.data() + text.size() ||
        jobs < 1 || jobs > kMaxJobs)
        throw CliError("--jobs must be a whole number from 1 to " + WholeNumberText(kMaxJobs) + ", not " +
                       QuoteInput(text));
    return jobs;
}

constexpr std::string_view kPrefix = "tallimo-cli: ";

// Opens FILE for reading with read(2), or gives nothing for standard input. Throws CliError
// when it cannot be opened; a folder opens, and its first read fails with its reason.
std::unique_ptr<FileDescriptorBuffer> OpenInput(const std::string& file) {
    if (file.empty() || file == "-")
        return nullptr;
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw CliError("cannot read " + QuoteInput(file) + ": " + std::strerror(errno));
    return std::make_unique<FileDescriptorBuffer>(descriptor, QuoteInput(file), true);
}

// Throws CliError, with the reason when it is known, once a write to the output has failed.
void CheckWritten(std::ostream& output) {
    output.flush();
    if (!output)
        throw CliError(CannotWriteMessage(output));
}

int RunSingle(OutputFormat format, std::istream& input, std::ostream& output, std::ostream& errors,
              const RegionalSettings& environment) {
    const Slip slip = ReadSlip(ReadSlipText(input), environment);
    const Settlement settlement = SettleSlip(slip);
    if (!settlement.returns) {
        for (const std::string& message : settlement.messages)
            errors << kPrefix << message << '\n';
        return kExitRejected;
    }
    const Document& report = settlement.returns->report;
    switch (format) {
    case OutputFormat::Text:
        output << WriteTextOutput(report);
        if (settlement.returns->betNamed) {
            // One blank line between the report and the bets line: a report that ends on a
            // pass total already ends with one.
            if (report.paragraphs.empty() || !report.paragraphs.back().text().empty())
                output << '\n';
            output << WriteBetsLine(*settlement.returns, slip.region) << '\n';
        }
        break;
    case OutputFormat::Json:
        output << WriteJsonOutput(*settlement.returns) << '\n';
        break;
    case OutputFormat::Rtf:
        output << WriteRtf(report);
        break;
    }
    return kExitReport;
}

} // namespace

Options ParseOptions(std::span<const std::string> arguments) {
    Options options;
    bool formatGiven = false;
    bool fileGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--format" || argument == "-f")) {
            if (i + 1 == arguments.size())
                throw CliError(argument + " needs a value: text, json or rtf");
            options.format = ReadFormat(arguments[++i]);
            formatGiven = true;
        } else if (!optionsEnded && argument.starts_with("--format=")) {
            options.format =
                ReadFormat(std::string_view(argument).substr(std::string_view("--format=").size()));
            formatGiven = true;
        } else if (!optionsEnded && (argument == "--jobs" || argument == "-j")) {
            if (i + 1 == arguments.size())
                throw CliError(argument + " needs a value: the number of threads");
            options.jobs = ReadJobs(arguments[++i]);
        } else if (!optionsEnded && argument.starts_with("-j")) {
            options.jobs = ReadJobs(std::string_view(argument).substr(2));
        } else if (!optionsEnded && argument.starts_with("--jobs=")) {
            options.jobs = ReadJobs(std::string_view(argument).substr(std::string_view("--jobs=").size()));
        } else if (!optionsEnded && argument == "--batch") {
            options.batch = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            options.help = true;
        } else if (!optionsEnded && (argument == "--version" || argument == "-V")) {
            options.version = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.starts_with('-')) {
            throw CliError("unknown option " + QuoteInput(argument));
        } else if (fileGiven) {
            throw CliError("more than one FILE: " + QuoteInput(options.file) + " and " +
                           QuoteInput(argument));
        } else {
            options.file = argument;
            fileGiven = true;
        }
    }
    if (options.batch && formatGiven && options.format != OutputFormat::Json)
        throw CliError("--batch writes JSON Lines: --format must be json or left out");
    if (options.batch)
        options.format = OutputFormat::Json;
    return options;
}

std::string SettleBatchLine(std::string_view line, const RegionalSettings& environment) {
    std::string out;
    LineSettler(environment).settle(line, out);
    out.pop_back(); // the line break
    return out;
}

namespace {

// A batch's lines from a stream, each at most kMaxSlipBytes long.
class StreamLines final : public LineSource {
public:
    explicit StreamLines(std::istream& input)
        : m_input(input) {}
    BatchLine next(std::string& line) override { return ReadBatchLine(m_input, line); }
    void skipRestOfLine() override { SkipRestOfLine(m_input); }

private:
    std::istream& m_input;
};

} // namespace

bool RunBatch(std::istream& input, std::ostream& output, const RegionalSettings& environment, int jobs) {
    StreamLines lines(input);
    // Each piece is flushed, so that a line's answer is out before an endless next line.
    SettleLines(
        lines,
        [&](std::string_view text) {
            output.write(text.data(), static_cast<std::streamsize>(text.size()));
            output.flush();
            if (!output)
                throw CliError(CannotWriteMessage(output)); // no use settling the rest
            return true;
        },
        environment, jobs);
    return !input.bad();
}

namespace {

int RunOptions(const Options& options, std::istream& standardInput, std::ostream& output,
               std::ostream& errors, const RegionalSettings& environment) {
    if (options.help || options.version) {
        output << (options.help ? HelpText() : VersionText() + '\n');
        CheckWritten(output);
        return kExitReport;
    }
    const std::unique_ptr<FileDescriptorBuffer> file = OpenInput(options.file);
    std::istream fileInput(file.get());
    std::istream& input = file ? fileInput : standardInput;
    int status = kExitReport;
    if (options.batch) {
        const int jobs = options.jobs > 0 ? options.jobs : DefaultJobs();
        if (!RunBatch(input, output, environment, jobs))
            throw CliError("cannot read the input");
    } else {
        status = RunSingle(options.format, input, output, errors, environment);
    }
    CheckWritten(output);
    return status;
}

} // namespace

// The help gives the batch's limits.
static_assert(BatchLimits{}.inputBytes == std::size_t{16} << 20 &&
              BatchLimits{}.outputBytes == std::size_t{16} << 20);

std::string HelpText() {
    std::string help(kUsage);
    help += R"(
Settles a slip of up to eight selections, a JSON object read from FILE or standard input
("-" or no FILE), and writes its returns report.

Options:
  -f, --format FORMAT   write the report as text (the default), json or rtf
  --batch               read JSON Lines, one slip a line, and write one JSON line for each
  -j, --jobs N          settle a batch with N threads (default: the number of online cores)
  -h, --help            show this help and exit
  -V, --version         show the version and exit

The slip's fields, each optional:
  "stake"       the stake per bet as text (default "0.50", written with the region's
                decimal separator)
  "mode"        "win" (the default) or "each-way"
  "selections"  an array of up to 8, each null (not entered) or an object of:
                "price"   the price as typed: "6/4", "6-4", "1.50", "nr" for a non-runner
                "result"  "won" (the default) or "placed"
                "terms"   the place terms, "1/5" (the default) or "1/4"
  "region"      the number and money formats, each field left out taken from the locale:
                "decimal"    the decimal separator, one character
                "thousands"  the thousands separator, one character or "" for none
                "currency"   the currency symbol
                "layout"     0 "£1", 1 "1£", 2 "£ 1", 3 "1 £"
                "digits"     the decimals of money amounts, 0 to 99
Messages name a selection by its number, counted from 1.

A slip, and a line of a batch, holds at most )" +
            std::string(kMaxSlipText) + R"(.
Whatever N, a batch holds at most 16 MiB of lines read and 16 MiB of results not yet
written, besides two lines a thread.

Exit status:
  0  the report was written; in a batch, every line was answered
  1  the slip was rejected or nothing counted (the message on standard error)
  2  a usage error, an input that cannot be read or an output that cannot be written
  130, 143  ended by SIGINT or SIGTERM, after a whole output line
)";
    return help;
}

std::string VersionText() {
    return "tallimo-cli " TALLIMO_VERSION;
}

int RunCli(std::span<const std::string> arguments, std::istream& standardInput, std::ostream& output,
           std::ostream& errors, const RegionalSettings& environment) {
    Options options;
    try {
        options = ParseOptions(arguments);
    } catch (const CliError& error) {
        errors << kPrefix << error.what() << '\n' << kUsage << '\n';
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        errors << kPrefix << kOutOfMemoryMessage << '\n';
        return kExitUsage;
    }
    try {
        return RunOptions(options, standardInput, output, errors, environment);
    } catch (const CliError& error) {
        errors << kPrefix << error.what() << '\n';
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        errors << kPrefix << kOutOfMemoryMessage << '\n';
        return kExitUsage;
    }
}

} // namespace tallimo::cli
