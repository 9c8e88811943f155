#include "cli/CliApp.h"

#include "cli/BatchRunner.h"
#include "cli/CliError.h"
#include "cli/Output.h"
#include "cli/Settlement.h"
#include "cli/SlipReader.h"
#include "engine/NumberText.h"
#include "report/RtfWriter.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <optional>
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
    throw CliError("unknown format \"" + std::string(name) + "\": use text, json or rtf");
}

// N of --jobs N: a whole number from 1 to kMaxJobs, in plain digits.
int ReadJobs(std::string_view text) {
    int jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (text.empty() || text.front() == '-' || error != std::errc{} || end != text.data() + text.size() ||
        jobs < 1 || jobs > kMaxJobs)
        throw CliError("--jobs must be a whole number from 1 to " + WholeNumberText(kMaxJobs) + ", not \"" +
                       std::string(text) + "\"");
    return jobs;
}

// Opens FILE, or gives nothing for standard input. Throws CliError when it cannot be read.
std::optional<std::ifstream> OpenInput(const std::string& file) {
    if (file.empty() || file == "-")
        return std::nullopt;
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw CliError("cannot read " + file + ": " + std::strerror(EISDIR));
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open())
        throw CliError("cannot read " + file + ": " + std::strerror(errno));
    return stream;
}

std::string ReadAll(std::istream& input) {
    std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    if (input.bad())
        throw CliError("cannot read the input");
    return text;
}

int RunSingle(OutputFormat format, std::istream& input, std::ostream& output, std::ostream& errors,
              const RegionalSettings& environment) {
    const Slip slip = ReadSlip(ReadAll(input), environment);
    const Settlement settlement = SettleSlip(slip);
    if (!settlement.returns) {
        errors << settlement.joinedMessages() << '\n';
        return kExitRejected;
    }
    const Document& report = settlement.returns->report;
    switch (format) {
    case OutputFormat::Text:
        output << WriteTextOutput(report);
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
        } else if (!optionsEnded && argument == "--format") {
            if (i + 1 == arguments.size())
                throw CliError("--format needs a value: text, json or rtf");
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
        } else if (!optionsEnded && argument.size() > 1 && argument.starts_with('-')) {
            throw CliError("unknown option \"" + argument + "\"");
        } else if (fileGiven) {
            throw CliError("more than one FILE: \"" + options.file + "\" and \"" + argument + "\"");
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

bool RunBatch(std::istream& input, std::ostream& output, const RegionalSettings& environment, int jobs) {
    SettleLines([&](std::string& line) { return static_cast<bool>(std::getline(input, line)); },
                [&](std::string_view text) {
                    output.write(text.data(), static_cast<std::streamsize>(text.size()));
                    return static_cast<bool>(output);
                },
                environment, jobs);
    return !input.bad();
}

int RunCli(std::span<const std::string> arguments, std::istream& standardInput, std::ostream& output,
           std::ostream& errors, const RegionalSettings& environment) {
    Options options;
    try {
        options = ParseOptions(arguments);
    } catch (const CliError& error) {
        errors << "tallimo-cli: " << error.what() << '\n' << kUsage << '\n';
        return kExitUsage;
    }
    if (options.help) {
        output << kUsage << '\n';
        return kExitReport;
    }
    try {
        std::optional<std::ifstream> file = OpenInput(options.file);
        std::istream& input = file ? *file : standardInput;
        int status = kExitReport;
        if (options.batch) {
            const int jobs = options.jobs > 0 ? options.jobs : DefaultJobs();
            if (!RunBatch(input, output, environment, jobs))
                throw CliError("cannot read the input");
        } else {
            status = RunSingle(options.format, input, output, errors, environment);
        }
        output.flush();
        if (!output)
            throw CliError("cannot write the output");
        return status;
    } catch (const CliError& error) {
        errors << "tallimo-cli: " << error.what() << '\n';
        return kExitUsage;
    }
}

} // namespace tallimo::cli
