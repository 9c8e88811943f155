// Any bytes as a slip: the reader either rejects them with a CliError or gives a slip,
// which is settled and written in every output format. Nothing else may happen, and the
// document reader gives the same slip or the same message.
#include "cli/Output.h"
#include "cli/Settlement.h"
#include "cli/SlipReader.h"
#include "report/RtfWriter.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool SameSlip(const tallimo::cli::Slip& a, const tallimo::cli::Slip& b) {
    const tallimo::CalcInputs& x = a.inputs;
    const tallimo::CalcInputs& y = b.inputs;
    for (std::size_t i = 0; i < tallimo::kMaxSelections; ++i)
        if (std::bit_cast<std::uint64_t>(x.rule4Pence[i]) != std::bit_cast<std::uint64_t>(y.rule4Pence[i]))
            return false;
    return x.stake == y.stake && x.prices == y.prices && x.results == y.results &&
           x.placeTerms == y.placeTerms && x.mode == y.mode && x.priceFormats == y.priceFormats &&
           x.places == y.places && x.deadHeats == y.deadHeats && x.bet == y.bet &&
           a.region.decimalSeparator == b.region.decimalSeparator &&
           a.region.thousandsSeparator == b.region.thousandsSeparator &&
           a.region.currencySymbol == b.region.currencySymbol &&
           a.region.currencyLayout == b.region.currencyLayout &&
           a.region.currencyDigits == b.region.currencyDigits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallimo;
    using namespace tallimo::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // ReadSlip takes the common slips by itself: the document reader must give the same
    // slip or the same message.
    std::string documentError;
    std::optional<Slip> fromDocument;
    try {
        fromDocument = ReadSlipFromDocument(text, RegionalSettings{});
    } catch (const CliError& error) {
        documentError = error.what();
    }
    Slip slip;
    try {
        slip = ReadSlip(text, RegionalSettings{});
    } catch (const CliError& error) {
        if (fromDocument || documentError != error.what())
            std::abort();
        return 0;
    }
    if (!fromDocument || !SameSlip(slip, *fromDocument))
        std::abort();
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
