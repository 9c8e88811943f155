// Any bytes as a slip: the reader either rejects them with a CliError or gives a slip,
// which is settled and written in every output format. Nothing else may happen.
#include "cli/Output.h"
#include "cli/Settlement.h"
#include "cli/SlipReader.h"
#include "report/RtfWriter.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallimo;
    using namespace tallimo::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Slip slip;
    try {
        slip = ReadSlip(text, RegionalSettings{});
    } catch (const CliError&) {
        return 0;
    }
    const Settlement settlement = SettleSlip(slip);
    if (!settlement.returns) {
        if (settlement.messages.empty())
            std::abort(); // a rejection always says why
        (void)WriteJsonError(settlement.joinedMessages());
        return 0;
    }
    const Document& report = settlement.returns->report;
    const std::string json = WriteJsonOutput(*settlement.returns);
    if (!nlohmann::json::accept(json))
        std::abort();
    (void)WriteTextOutput(report);
    if (!WriteRtf(report).starts_with("{\\rtf1"))
        std::abort();
    return 0;
}
