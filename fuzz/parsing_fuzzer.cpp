// Feeds arbitrary texts to the readings of prices, stakes and terms, with "." and "," as the
// decimal separator, and aborts unless every call either fails the way it should or gives a
// finite value.
#include "engine/Errors.h"
#include "engine/PriceParsing.h"
#include "engine/SettlementTerms.h"
#include "tests/support/Readings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <variant>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

void CheckWholeNumber(std::string_view text) {
    try {
        static_cast<void>(tallimo::ParseWholeNumber(text));
    } catch (const tallimo::ConversionError&) {
    }
}

void CheckDecimalNumber(std::string_view text, std::string_view separator) {
    try {
        if (!std::isfinite(tallimo::ParseDecimalNumber(text, separator)))
            Fail("ParseDecimalNumber gave a value that is not finite");
    } catch (const tallimo::ConversionError&) {
    }
}

void CheckOdds(std::string_view text, tallimo::Pass pass, tallimo::PlaceTerms terms,
               std::string_view separator) {
    const std::optional<double> odds = tallimo::ParseOdds(text, pass, terms, separator);
    if (!odds)
        return;
    if (!std::isfinite(*odds))
        Fail("ParseOdds gave decimal odds that are not finite");
    // A price never pays back less than the stake; an empty text gives 0.
    if (text.empty() ? *odds != 0.0 : *odds < 1.0)
        Fail("ParseOdds gave decimal odds below 1");
}

// A fraction read from decimal or American odds is finite and pays nothing below zero.
void CheckFraction(const std::variant<tallimo::Extended, tallimo::Rule>& reading, const char* reader) {
    if (const tallimo::Extended* fraction = std::get_if<tallimo::Extended>(&reading)) {
        if (!std::isfinite(*fraction) || *fraction < 0.0L) {
            std::fputs(reader, stderr);
            Fail(" gave a fraction that is not finite or is below zero");
        }
    }
}

void CheckPlaceTerms(std::string_view text) {
    const std::optional<tallimo::PlaceTerms> terms = tallimo::ReadPlaceTerms(text);
    if (terms && !tallimo::IsKnownPlaceTerms(*terms))
        Fail("ReadPlaceTerms gave terms outside 1/1 to 1/10");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tallimo::Pass;
    using tallimo::PlaceTerms;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckWholeNumber(text);
    CheckPlaceTerms(text);
    CheckFraction(tallimo::ReadAmericanOdds(text), "ReadAmericanOdds");
    for (const std::string_view separator : {".", ","}) {
        CheckDecimalNumber(text, separator);
        CheckFraction(tallimo::ReadDecimalOdds(text, separator), "ReadDecimalOdds");
        CheckOdds(text, Pass::Win, PlaceTerms::Fifth, separator);
        CheckOdds(text, Pass::Place, PlaceTerms::Quarter, separator);
        CheckOdds(text, Pass::Place, PlaceTerms::Fifth, separator);
    }
    return 0;
}
