#include "cli/CliApp.h"

#include "cli/BatchRunner.h"
#include "cli/CliError.h"
#include "cli/InputReader.h"
#include "cli/JsonWriter.h"
#include "cli/Output.h"
#include "cli/OutputWriter.h"
#include "cli/ProblemText.h"
#include "cli/Quoting.h"
#include "cli/RuleProfiles.h"
#include "cli/Settler.h"
#include "cli/SlipReader.h"
#include "engine/Bets.h"
#include "engine/Compare.h"
#include "engine/NumberText.h"
#include "engine/PriceParsing.h"
#include "engine/Utf8.h"
#include "report/ReturnsReport.h"
#include "report/RtfWriter.h"

#include <fcntl.h>
#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <ostream>
#include <vector>

namespace tallimo::cli {

namespace {

OutputFormat ReadFormat(std::string_view name) {
    if (name == "text")
        return OutputFormat::Text;
    if (name == "json")
        return OutputFormat::Json;
    if (name == "rtf")
        return OutputFormat::Rtf;
    if (name == "totals")
        return OutputFormat::Totals;
    if (name == "csv")
        return OutputFormat::Csv;
    throw CliError("unknown format " + QuoteInput(name) + ": use text, json, rtf, totals or csv");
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

// A message on standard error: one line after the program's name, bytes that are not UTF-8
// written as U+FFFD.
void WriteMessage(std::ostream& errors, std::string_view message) {
    std::string line(kPrefix);
    AppendValidUtf8(line, message);
    line += '\n';
    errors << line;
}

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
              const RegionalSettings& environment, const SlipDefaults& defaults, bool csvHeader) {
    const SlipInput slip = ReadSlip(ReadSlipText(input), environment, defaults);
    Settler settler;
    const SettledSlip& settled = settler.settle(slip, SettledForFormat(format));
    if (settled.rejected()) {
        WriteMessage(errors, settled.joinedMessages());
        return settled.usageError ? kExitUsage : kExitRejected;
    }
    const Document& report = settled.report;
    switch (format) {
    case OutputFormat::Text:
        output << WriteTextOutput(report);
        break;
    case OutputFormat::Json: {
        std::string line;
        line.reserve(std::size_t{32} * 1024);
        AppendJsonOutput(line, settled, slip.id, &slip);
        output << line << '\n';
        break;
    }
    case OutputFormat::Totals:
    case OutputFormat::Csv: {
        std::string line(format == OutputFormat::Csv && csvHeader ? kCsvHeader : "");
        AppendResultLine(line, format, settled, slip);
        output << line << '\n';
        break;
    }
    case OutputFormat::Rtf:
        output << WriteRtf(report);
        break;
    }
    return kExitReport;
}

// Settles the slip's selections as each bet that fits their number, in the order of the bets,
// and writes one row a bet. The first bet the settlement refuses ends it with its messages.
int RunCompare(OutputFormat format, std::istream& input, std::ostream& output, std::ostream& errors,
               const RegionalSettings& environment, const SlipDefaults& defaults) {
    SlipInput slip = ReadSlip(ReadSlipText(input), environment, defaults);
    const int entered = EnteredSelections(slip.slip);
    if (entered == 0) {
        WriteMessage(errors, kNothingCountsMessage);
        return kExitRejected;
    }
    const Comparison comparison = CompareBets(slip.slip);
    if (comparison.refused()) {
        // The messages of the bet refused, each once, as a settlement of that bet gives them.
        Slip refused = slip.slip;
        refused.bet = comparison.refusedBet;
        std::vector<std::string> messages;
        const bool usage = DescribeProblems(comparison.problems, refused, messages);
        WriteMessage(errors, JoinMessages(messages));
        return usage ? kExitUsage : kExitRejected;
    }
    const Rounding rounding = slip.slip.rounding;
    output << (format == OutputFormat::Json
                   ? WriteComparisonJson(comparison.rows, slip.region.currencyDigits, rounding, slip.id) +
                         '\n'
                   : WriteComparisonText(comparison.rows, slip.region, rounding));
    return kExitReport;
}

} // namespace

Options ParseOptions(std::span<const std::string> arguments) {
    // getopt_long reads a C argument vector and keeps its place in globals: it is given a
    // copy whose strings it may permute, and is reset before each call.
    std::vector<std::string> copies(arguments.begin(), arguments.end());
    std::vector<char*> argv;
    static char programName[] = "tallimo-cli";
    argv.push_back(programName);
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    enum : int { kListBets = 256, kCompare, kRules, kPaid, kIgnoreUnknown, kNoHeader };
    static const option kLongOptions[] = {
        {"format", required_argument, nullptr, 'f'},
        {"batch", no_argument, nullptr, 'b'},
        {"jobs", required_argument, nullptr, 'j'},
        {"list-bets", no_argument, nullptr, kListBets},
        {"compare", no_argument, nullptr, kCompare},
        {"rules", required_argument, nullptr, kRules},
        {"paid", required_argument, nullptr, kPaid},
        {"ignore-unknown", no_argument, nullptr, kIgnoreUnknown},
        {"no-header", no_argument, nullptr, kNoHeader},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0},
    };
    Options options;
    bool formatGiven = false;
    bool jobsGiven = false;
    optind = 0; // a full reset, as a second call in the same process needs
    opterr = 0; // the messages are the program's own
    const int argc = static_cast<int>(argv.size()) - 1;
    const auto argument = [&argv](int index) {
        return std::string_view(argv[static_cast<std::size_t>(index)]);
    };
    int option = 0;
    // The operands ("-" among them, and whatever follows "--") are moved to the end.
    while ((option = getopt_long(argc, argv.data(), ":f:j:hV", kLongOptions, nullptr)) != -1) {
        switch (option) {
        case 'f':
            options.format = ReadFormat(optarg);
            formatGiven = true;
            break;
        case 'b':
            options.batch = true;
            break;
        case 'j':
            options.jobs = ReadJobs(optarg);
            jobsGiven = true;
            break;
        case kListBets:
            options.listBets = true;
            break;
        case kCompare:
            options.compare = true;
            break;
        case kIgnoreUnknown:
            options.ignoreUnknown = true;
            break;
        case kNoHeader:
            options.noHeader = true;
            break;
        case kRules:
            if (std::string_view(optarg).empty())
                throw CliError("--rules needs the name of a profile or a file");
            options.rules = optarg;
            break;
        case kPaid:
            if (!ReadPaidAmount(optarg, "."))
                throw CliError(
                    "--paid must be an amount of 0 or more, such as 33.64, with a \".\" point, not " +
                    QuoteInput(optarg));
            options.paid = std::string(optarg);
            break;
        case 'h':
            options.help = true;
            break;
        case 'V':
            options.version = true;
            break;
        case ':': {
            const std::string name(argument(optind - 1));
            if (optopt == kRules)
                throw CliError(name + " needs a value: the name of a profile or a file");
            if (optopt == kPaid)
                throw CliError(name + " needs a value: the amount paid");
            throw CliError(name + (optopt == 'f' || name.starts_with("--f")
                                       ? " needs a value: text, json, rtf, totals or csv"
                                       : " needs a value: the number of threads"));
        }
        default:
            throw CliError("unknown option " + QuoteInput(argument(optind - 1)));
        }
    }
    if (argc - optind > 1)
        throw CliError("more than one FILE: " + QuoteInput(argument(optind)) + " and " +
                       QuoteInput(argument(optind + 1)));
    if (optind < argc)
        options.file = std::string(argument(optind));
    if (jobsGiven && !options.batch)
        throw CliError("--jobs settles a batch: give --batch too");
    if (options.batch && formatGiven && options.format != OutputFormat::Json &&
        options.format != OutputFormat::Totals && options.format != OutputFormat::Csv)
        throw CliError(
            "--batch writes a line for each slip: --format must be json, totals or csv, or left out");
    if (options.batch && !formatGiven)
        options.format = OutputFormat::Json;
    if (options.compare && options.batch)
        throw CliError("--compare settles one slip: leave out --batch");
    if (options.compare && options.format != OutputFormat::Text && options.format != OutputFormat::Json)
        throw CliError("--compare writes a table: --format must be text or json, or left out");
    if (options.listBets && !options.help && !options.version) {
        if (options.format != OutputFormat::Text && options.format != OutputFormat::Json)
            throw CliError("--list-bets writes a list: --format must be text or json, or left out");
        if (!options.file.empty())
            throw CliError("--list-bets reads no slip: leave out " + QuoteInput(options.file));
        if (options.compare)
            throw CliError("--list-bets and --compare both given: give one or the other");
    }
    if (options.noHeader && options.format != OutputFormat::Csv)
        throw CliError("--no-header leaves out the CSV header: give -f csv too");
    return options;
}

SlipDefaults ReadSlipDefaults(const Options& options) {
    SlipDefaults defaults;
    defaults.paid = options.paid;
    defaults.ignoreUnknown = options.ignoreUnknown;
    if (options.rules.empty())
        return defaults;
    // A name, unless the text names a file.
    const bool file = options.rules.find('/') != std::string::npos || options.rules.ends_with(".json");
    std::string message;
    defaults.rules =
        file ? LoadRuleProfileFile(options.rules, message) : LoadRuleProfile(options.rules, message);
    if (!defaults.rules)
        throw CliError(message);
    return defaults;
}

std::string SettleBatchLine(std::string_view line, const RegionalSettings& environment, OutputFormat format,
                            const SlipDefaults& defaults) {
    std::string out;
    LineSettler(environment, format, defaults).settle(line, out);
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

BatchOutcome RunBatch(std::istream& input, std::ostream& output, const RegionalSettings& environment,
                      int jobs, OutputFormat format, const SlipDefaults& defaults, bool csvHeader) {
    StreamLines lines(input);
    if (format == OutputFormat::Csv && csvHeader)
        output << kCsvHeader;
    // Each piece is flushed, so that a line's answer is out before an endless next line.
    const BatchOutcome outcome = SettleLines(
        lines,
        [&](std::string_view text) {
            output.write(text.data(), static_cast<std::streamsize>(text.size()));
            output.flush();
            if (!output)
                throw CliError(CannotWriteMessage(output)); // no use settling the rest
            return true;
        },
        environment, jobs, format, BatchLimits{}, defaults);
    if (input.bad())
        throw CliError("cannot read the input");
    return outcome;
}

std::string RejectedLinesText(const BatchOutcome& outcome) {
    return WholeNumberText(static_cast<long long>(outcome.rejected)) + " of " +
           WholeNumberText(static_cast<long long>(outcome.lines)) + " lines rejected";
}

namespace {

int RunOptions(const Options& options, std::istream& standardInput, std::ostream& output,
               std::ostream& errors, const RegionalSettings& environment) {
    if (options.help || options.version || options.listBets) {
        output << (options.help      ? HelpText()
                   : options.version ? VersionText() + '\n'
                                     : BetListText(options.format));
        CheckWritten(output);
        return kExitReport;
    }
    const std::unique_ptr<FileDescriptorBuffer> file = OpenInput(options.file);
    std::istream fileInput(file.get());
    std::istream& input = file ? fileInput : standardInput;
    int status = kExitReport;
    const SlipDefaults defaults = ReadSlipDefaults(options);
    if (options.batch) {
        const int jobs = options.jobs > 0 ? options.jobs : DefaultJobs();
        const BatchOutcome outcome =
            RunBatch(input, output, environment, jobs, options.format, defaults, !options.noHeader);
        CheckWritten(output);
        // Each line's error is in its output line; the batch's outcome, after the last of them.
        if (outcome.rejected > 0) {
            WriteMessage(errors, RejectedLinesText(outcome));
            return kExitRejected;
        }
        return kExitReport;
    }
    if (options.compare)
        status = RunCompare(options.format, input, output, errors, environment, defaults);
    else
        status = RunSingle(options.format, input, output, errors, environment, defaults, !options.noHeader);
    CheckWritten(output);
    return status;
}

} // namespace

namespace {

// The codes, quoted, separated by ", ", in lines of at most 88 columns after the first's
// `column` columns.
std::string ErrorCodeList(std::size_t column) {
    std::string list;
    for (const ErrorCode code : kErrorCodes) {
        const std::string quoted = "\"" + std::string(ErrorCodeName(code)) + "\"";
        if (!list.empty()) {
            list += ',';
            ++column;
            if (column + quoted.size() + 2 > 88) {
                list += '\n';
                column = 0;
            } else {
                list += ' ';
                ++column;
            }
        }
        list += quoted;
        column += quoted.size();
    }
    return list;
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
  -f, --format FORMAT   write the report as text (the default), json or rtf; or each slip's
                        result alone: totals, one JSON line, or csv, a header and one row;
                        their money is the report's, and the totals' numbers the doubles
                        nearest to the exact money, which may differ from the json report's
                        sums of its returns in their last digits
  --batch               read JSON Lines, one slip a line, and write one line for each: JSON
                        (the default), totals or csv
  -j, --jobs N          settle a batch with N threads (default: the number of online cores)
  --compare             settle the slip's selections as every bet that fits their number, one
                        row a bet: its lines, outlay, returns and profit (text or json)
  --list-bets [-f json]
                        list every bet with its selections and lines, as text or json, and
                        exit; with -f csv, a FILE or --compare it is a usage error
  --rules NAME|FILE     settle every slip by a rule profile (see RULE PROFILES), by its name
                        or a file's (a "/" in it, or ".json" at its end); a slip's own
                        "rules" and fields are laid over it
  --paid AMOUNT         explain AMOUNT, such as 33.64 with a "." point, as the amount paid
                        of a slip that gives no "paid"
  --ignore-unknown      let fields that tallimo-cli does not know pass without a word, at
                        the top of a slip and in its selections (without it, a usage error)
  --no-header           leave out the CSV header (-f csv), for blocks that are joined
  -h, --help            show this help and exit
  -V, --version         show the version and exit

The slip's fields, each optional:
)" + SlipFieldsHelp() +
            R"help(Messages name a selection by its number, counted from 1.

Rule profiles: a profile NAME is the file NAME.json in $XDG_DATA_HOME/tallimo/rules
(~/.local/share/tallimo/rules), then in each folder of $XDG_DATA_DIRS under tallimo/rules,
where the package installs its own: "standard" (place terms by the field), "best-odds",
"double-odds-lucky", "rule4-capped-at-75p", "rule4-5p-waived", "all-each-way" and
"fractions-dropped". A profile is a JSON object of the fields of "rules"; an unknown field,
a value of the wrong kind or out of range, or a name not found is a usage error naming the
profile and the field. --rules first, then a slip's "rules", then its own fields, each
later one winning field by field.
Rule 4 from "withdrawn": each runner's price takes the deduction of the published scale
(Tattersalls' Rule 4(c)), from 90p at 1/9 or shorter to 5p at 10/1 to 14/1 and none over
14/1; several are added, then capped at "rule4_cap" (90p); a total under
"rule4_waived_below" is waived.
Place terms by the field: 2 to 4 runners win only (the place part goes on the win at full
odds), 5 to 7 runners 1/4 for 2 places, 8 or more 1/5 for 3, handicaps of 12 to 15 runners
1/4 for 3, of 16 or more 1/4 for 4. A selection's own "terms" and "places" win.
Each rule that changed the settlement is said after the report ("Rule 4: selection 1, 25p
(3/1 withdrawn)"), and in JSON in "rules_applied".

"paid": the report is followed by the sets of conventions whose returns, rounded, are the
amount paid: the slip as written ({}), then each of these alone and in pairs, where the
slip's fields make it possible: "rounding": "down" or "down-each-part", "rule4": "none" or
"win-only", "each_way_rule": "all-each-way", "free_bet": true, "price_read_as": "decimal",
"paid_at": "sp", "terms": "1/4" or "1/5", "places": N (one more or one fewer), "bonus":
"none", "dead_heat": "none"; without one, the three closest. JSON: "explanation"; CSV:
the columns paid and explained_by.
"result": "pending": a race still to be run. The report is the returns so far, the pending
selections settled as losers, followed by "Still to run: N selections. Returns from A to B;
C if all win.", every way they can still end settled; JSON: "pending".

Money: a named bet's report (each line's return, each total, the grand total and the
bets line "Bets: N  Outlay: X  Returns: R  Profit: P"), JSON "money", the CSV and --compare
give every amount from the exact money, rounded to the region's digits by the slip's
"rounding". "returns" is the exact total rounded, as published settlements show it: the
win and place parts rounded on their own may add up to a penny more or less. A report
without a named bet is the calculator's own.

Numbers: a JSON number has a "." point whatever the region; "decimal", "american" and
"sp" take a "." point as well as the region's. For the same figures on every host, give
each slip its "region", or set LC_ALL. A number is read with at most )help" +
            WholeNumberText(static_cast<long long>(kMaxNumberDigits)) + R"help( digits (leading
zeros aside), so that no slip's exact money takes long; one of more is refused, naming its
field.

A slip, and a line of a batch, holds at most )help" +
            std::string(kMaxSlipText) + R"(.
Whatever N, a batch holds at most 16 MiB of lines read and 16 MiB of results not yet
written, besides two lines a thread.

Errors: each rejected slip's line in a batch carries its message, one line with problems
joined by "; ", and a stable code: JSON "error_code", the CSV's error_code column. The
codes: )" + ErrorCodeList(std::string_view("codes: ").size()) +
            R"(.

Exit status:
  0  the report was written; in a batch, every line was settled
  1  the slip was rejected or nothing counted (the message on standard error); in a
     batch, a line was rejected: each line's error is in its output line, and
     "tallimo-cli: N of M lines rejected" on standard error
  2  a usage error, a field of the slip out of range or at odds with another, an input
     that cannot be read or an output that cannot be written
  130, 143  ended by SIGINT or SIGTERM, after a whole output line
  141  ended by SIGPIPE: the reader of the output stopped (| head)
)";
    return help;
}

std::string BetListText(OutputFormat format) {
    std::string out;
    if (format == OutputFormat::Json) {
        JsonWriter json(out);
        json.open('[');
        for (const BetDefinition& bet : Bets()) {
            json.open('{').key("bet").text(bet.name).key("title").text(bet.title);
            json.key("selections").open('[');
            for (int n = 1; n <= kMaxSelections; ++n) {
                if (TakesSelections(bet, n))
                    json.number(n);
            }
            json.close(']').key("lines").open('[');
            for (int n = 1; n <= kMaxSelections; ++n) {
                if (TakesSelections(bet, n))
                    json.number(static_cast<int>(LineCount(bet, n, false)));
            }
            json.close(']');
            if (!bet.alias.empty())
                json.key("alias").text(bet.alias);
            json.close('}');
        }
        json.close(']');
        out += '\n';
        return out;
    }
    for (const BetDefinition& bet : Bets()) {
        std::string name(bet.name);
        if (!bet.alias.empty())
            name += ", " + std::string(bet.alias);
        name.resize(std::max<std::size_t>(name.size() + 2, 26), ' ');
        out += name;
        std::string title(bet.title);
        title.resize(std::max<std::size_t>(title.size() + 2, 18), ' ');
        out += title;
        if (bet.selections) {
            out += WholeNumberText(*bet.selections) + " selections, " +
                   WholeNumberText(static_cast<long long>(LineCount(bet, *bet.selections, false))) + " lines";
        } else {
            const int fewestSelections = std::max(bet.fewestSelections, 1);
            const std::uint64_t fewest = LineCount(bet, fewestSelections, false);
            const std::uint64_t most = LineCount(bet, kMaxSelections, false);
            out += WholeNumberText(fewestSelections) + " to " + WholeNumberText(kMaxSelections) +
                   " selections, " + WholeNumberText(static_cast<long long>(fewest));
            if (most != fewest)
                out += " to " + WholeNumberText(static_cast<long long>(most));
            out += most == 1 ? " line" : " lines";
        }
        out += '\n';
    }
    out += "Each way, every bet has twice the lines.\n";
    return out;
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
        WriteMessage(errors, error.what());
        errors << kUsage << '\n';
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        WriteMessage(errors, kOutOfMemoryMessage);
        return kExitUsage;
    }
    try {
        return RunOptions(options, standardInput, output, errors, environment);
    } catch (const CliError& error) {
        WriteMessage(errors, error.what());
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        WriteMessage(errors, kOutOfMemoryMessage);
        return kExitUsage;
    }
}

} // namespace tallimo::cli
