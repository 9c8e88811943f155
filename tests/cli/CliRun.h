#pragma once

// tallimo-cli run in-process on one input, for the tests of its outputs.

#include "cli/CliApp.h"
#include "report/RegionalSettings.h"

#include <sstream>
#include <string>
#include <vector>

namespace tallimo::cli::test {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// tallimo-cli run with the arguments on the input, in a region the host would give it.
inline Outcome RunSlip(const std::vector<std::string>& arguments, const std::string& input,
                       const RegionalSettings& environment = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(arguments, in, out, err, environment);
    return {status, out.str(), err.str()};
}

// The text's lines, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace tallimo::cli::test
