// tallimo-cli: settles betting slips from JSON with the calculator's engine and report.
#include "cli/CliApp.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Read once: every slip of a batch shares the user's settings.
    const tallimo::RegionalSettings environment = tallimo::RegionalSettings::FromEnvironment();
    return tallimo::cli::RunCli(arguments, std::cin, std::cout, std::cerr, environment);
}
