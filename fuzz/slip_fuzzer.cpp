// Any bytes as a slip: the reader either rejects them with a CliError that says why or gives
// a slip, which is settled and written in every output format. A rejected slip has messages
// and writes a JSON error; an accepted one writes valid JSON, its text and its RTF. Settling
// through a settler that has just settled another slip gives the same output as settling on
// its own. Nothing else may happen.
#include "cli/CliError.h"
#include "cli/Output.h"
#include "cli/Settlement.h"
#include "cli/SlipReader.h"
#include "report/RtfWriter.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

// A slip settled before each input, so that what it leaves in the settler is there.
constexpr std::string_view kEarlierSlip = R"({"stake": "2", "mode": "each-way", "bet": "goliath",
    "selections": [{"price": "5/2"}, {"price": "6/4", "result": "placed"}, {"price": "11/10"},
                   {"decimal": "3.5", "terms": "1/4"}, {"american": "-200"}, {"price": "nr"},
                   {"price": "9/2", "result": "lost"}, {"price": "7/1", "rule4": 15}]})";

std::string Output(const tallimo::cli::SettledSlip& settled) {
    std::string out;
    if (settled.rejected())
        tallimo::cli::AppendJsonError(out, settled.joinedMessages());
    else
        tallimo::cli::AppendJsonOutput(out, settled);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallimo;
    using namespace tallimo::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SlipInput input;
    try {
        input = ReadSlip(text, RegionalSettings{});
    } catch (const CliError& error) {
        if (std::string_view(error.what()).empty())
            Fail("the reader rejected the slip without a message");
        if (!nlohmann::json::accept(WriteJsonError(error.what())))
            Fail("the reader's message is not written as valid JSON");
        return 0;
    }

    static Settler settler;
    settler.settle(ReadSlip(kEarlierSlip, RegionalSettings{}));
    const SettledSlip& settled = settler.settle(input);
    const std::string json = Output(settled);
    if (!nlohmann::json::accept(json))
        Fail("the output is not valid JSON");
    if (Output(SettleSlip(input)) != json)
        Fail("a settler that settled another slip first gives another output");

    if (settled.rejected()) {
        for (const std::string& message : settled.messages) {
            if (message.empty())
                Fail("a rejected slip has an empty message");
        }
        return 0;
    }
    if (!settled.settlement.problems.empty())
        Fail("a slip with problems is not rejected");
    if (!settled.settlement.hasReport())
        Fail("an accepted slip has no report");
    (void)WriteTextOutput(settled.report);
    if (!WriteRtf(settled.report).starts_with("{\\rtf1"))
        Fail("the RTF output does not start as RTF");
    return 0;
}
