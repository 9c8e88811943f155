#pragma once

#include "cli/BatchRunner.h"
#include "cli/Output.h"
#include "report/RegionalSettings.h"

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tallimo::cli {

struct Options {
    OutputFormat format = OutputFormat::Text;
    bool batch = false;
    bool help = false;
    bool version = false;
    bool listBets = false;
    // Settle the slip's selections as every bet that fits their number.
    bool compare = false;
    // The threads of a batch; 0 for the number of online cores.
    int jobs = 0;
    // Empty or "-" for standard input.
    std::string file;
    // --rules: a profile's name or file, whose rules every slip starts from.
    std::string rules;
    // --paid: the amount paid of a slip that gives none, as given.
    std::optional<std::string> paid;
    // --ignore-unknown: fields that no table knows pass, at the top of a slip and in its
    // selections.
    bool ignoreUnknown = false;
    // --no-header: the CSV without its header line, for blocks of a batch that are joined.
    bool noHeader = false;
};

inline constexpr std::string_view kUsage =
    "usage: tallimo-cli [-f text|json|rtf|totals|csv] [--batch [-j N]] [--compare] [--list-bets [-f json]] "
    "[--rules NAME|FILE] [--paid AMOUNT] [--ignore-unknown] [--no-header] [FILE]";

// The most threads --jobs takes.
inline constexpr int kMaxJobs = 1024;

// What --help prints: the usage, every option, the slip's fields, the size limit and the
// exit statuses. Each option's line begins with two spaces and the option.
std::string HelpText();

// What --list-bets prints: every bet, its selections and its lines, as text or, with
// OutputFormat::Json, as one JSON array.
std::string BetListText(OutputFormat format);

// What --version prints, without its line break: "tallimo-cli " and the project's version.
std::string VersionText();

// Exit statuses.
inline constexpr int kExitReport = 0;
inline constexpr int kExitRejected = 1;
inline constexpr int kExitUsage = 2;

// Reads the arguments after the program's name. Throws CliError.
Options ParseOptions(std::span<const std::string> arguments);

// The output line of one line of a batch, without its line break: the JSON result, or
// {"error": message} for a slip that is rejected or cannot be read. A blank line holds no
// slip and gives an error too, so that output lines and input lines stay paired.
std::string SettleBatchLine(std::string_view line, const RegionalSettings& environment,
                            OutputFormat format = OutputFormat::Json, const SlipDefaults& defaults = {});

// Settles every line of the input on jobs threads (1: on the calling thread only), writing
// the output lines in input order, and gives the lines answered and rejected. Throws CliError
// when the input cannot be read or the output written, which stops it early.
// The format is Json, Totals or Csv; Csv writes its header first, unless told not to.
BatchOutcome RunBatch(std::istream& input, std::ostream& output, const RegionalSettings& environment,
                      int jobs = 1, OutputFormat format = OutputFormat::Json,
                      const SlipDefaults& defaults = {}, bool csvHeader = true);

// "N of M lines rejected": a batch's summary on standard error when any line is rejected.
std::string RejectedLinesText(const BatchOutcome& outcome);

// The defaults of every slip from the options: the profile of --rules read (a name, or a file
// when the text names one: a "/" in it, or ".json" at its end) and the amount of --paid.
// Throws CliError for a profile not found or not read, or an amount that is not one.
SlipDefaults ReadSlipDefaults(const Options& options);

// The whole program: reads the slip or the batch from FILE or from standardInput, writes
// the result to output and the messages to errors, and returns the exit status.
int RunCli(std::span<const std::string> arguments, std::istream& standardInput, std::ostream& output,
           std::ostream& errors, const RegionalSettings& environment);

} // namespace tallimo::cli
