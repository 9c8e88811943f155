// tallimo-cli: settles betting slips from JSON with the calculator's engine and report.
#include "cli/CliApp.h"
#include "cli/InputReader.h"
#include "cli/OutputWriter.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Past a file-size limit a write fails and is reported, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader that has stopped (| head -c 100) ends the program by SIGPIPE, exit status 141, as
    // it ends any filter: even when the program was started with SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    // SIGINT and SIGTERM end the program between two output lines, never inside one.
    tallimo::cli::EndOnStopSignals();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Read once: every slip of a batch shares the user's settings.
    const tallimo::RegionalSettings environment = tallimo::RegionalSettings::FromEnvironment();
    // Standard input read with read(2), so that a failed read gives its reason.
    tallimo::cli::FileDescriptorBuffer standardInputBuffer(0, "the input");
    std::istream standardInput(&standardInputBuffer);
    // Standard output written with write(2), so that a failed write gives its reason and a
    // stop signal can wait for the end of the line being written.
    tallimo::cli::FileDescriptorWriter standardOutputBuffer(1);
    std::ostream standardOutput(&standardOutputBuffer);
    return tallimo::cli::RunCli(arguments, standardInput, standardOutput, std::cerr, environment);
}
