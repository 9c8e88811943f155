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

inline Outcome RunSlip(const std::vector<std::string>& arguments, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(arguments, in, out, err, RegionalSettings{});
    return {status, out.str(), err.str()};
}

} // namespace tallimo::cli::test
