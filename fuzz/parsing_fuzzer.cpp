// Feeds arbitrary texts to the three readings of prices and stakes, with "." and "," as the
// decimal separator, and aborts unless every call either fails the way it should or gives a
// finite value.
#include "engine/Errors.h"
#include "engine/PriceParsing.h"
#include "engine/PromptSink.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

class CountingSink : public tallimo::PromptSink {
public:
    void showMessage(std::string_view text) override {
        ++messages;
        if (text != tallimo::kPriceMessage)
            Fail("ParseOdds showed a message other than the price message");
        if (ends != 0)
            Fail("ParseOdds showed its message after the end request");
    }
    void requestEnd() override { ++ends; }

    [[noreturn]] static void Fail(const char* what) {
        std::fputs(what, stderr);
        std::fputc('\n', stderr);
        std::abort();
    }

    int messages = 0;
    int ends = 0;
};

void CheckWholeNumber(std::string_view text) {
    try {
        static_cast<void>(tallimo::ParseWholeNumber(text));
    } catch (const tallimo::ConversionError&) {
    }
}

void CheckDecimalNumber(std::string_view text, std::string_view separator) {
    try {
        if (!std::isfinite(tallimo::ParseDecimalNumber(text, separator)))
            CountingSink::Fail("ParseDecimalNumber gave a value that is not finite");
    } catch (const tallimo::ConversionError&) {
    }
}

void CheckOdds(std::string_view text, double placeTerms, std::string_view separator) {
    CountingSink sink;
    const double odds = tallimo::ParseOdds(text, placeTerms, separator, sink);
    if (sink.messages == 0 && sink.ends == 0) {
        if (!std::isfinite(odds))
            CountingSink::Fail("ParseOdds gave decimal odds that are not finite");
        // A price never pays back less than the stake; an empty text gives 0.
        if (odds < 1.0 && !text.empty())
            CountingSink::Fail("ParseOdds gave decimal odds below 1");
        return;
    }
    if (sink.messages != 1 || sink.ends != 1)
        CountingSink::Fail("ParseOdds failed without exactly one message and one end request");
    if (odds != 0.0 || std::signbit(odds))
        CountingSink::Fail("ParseOdds failed but did not give exactly 0");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckWholeNumber(text);
    for (const std::string_view separator : {".", ","}) {
        CheckDecimalNumber(text, separator);
        for (const double terms : {tallimo::kWinOdds, tallimo::kQuarterOdds, tallimo::kFifthOdds})
            CheckOdds(text, terms, separator);
    }
    return 0;
}
