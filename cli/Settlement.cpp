#include "cli/Settlement.h"

#include "engine/Errors.h"
#include "engine/NumberText.h"
#include "engine/PriceParsing.h"
#include "engine/PromptSink.h"
#include "report/PlainTextView.h"
#include "report/ReturnsReport.h"

#include <algorithm>

namespace tallimo::cli {

namespace {

// Keeps what the engine would show, each message once; there is no program to end. The
// price message names its selection, counted from 1: "selection 3: You must enter ...".
class RecordingPrompts final : public PromptSink {
public:
    void showMessage(std::string_view text) override {
        std::string message;
        if (text == kPriceMessage && m_selection >= 0)
            message = "selection " + WholeNumberText(m_selection + 1) + ": ";
        message += text;
        if (std::find(messages.begin(), messages.end(), message) == messages.end())
            messages.push_back(std::move(message));
    }
    void requestEnd() override {}
    void readingPrice(int selection) override { m_selection = selection; }

    std::vector<std::string> messages;

private:
    int m_selection = -1;
};

} // namespace

std::string Settlement::joinedMessages() const {
    std::string joined;
    for (const std::string& message : messages) {
        if (!joined.empty())
            joined += '\n';
        joined += message;
    }
    return joined;
}

Settlement SettleSlip(const Slip& slip) {
    Settlement settlement;
    RecordingPrompts prompts;
    Returns returns;
    std::optional<PassCounts> counts;
    try {
        counts = RunCalculation(returns.tables, slip.inputs, slip.region.decimalSeparator, prompts);
    } catch (const FloatingPointOverflow&) {
        settlement.messages = std::move(prompts.messages);
        settlement.messages.emplace_back(kOverflowMessage);
        return settlement;
    }
    if (!counts) {
        settlement.messages = std::move(prompts.messages);
        if (settlement.messages.empty())
            settlement.messages.emplace_back(StakeMessage(slip.region.decimalSeparator));
        return settlement;
    }
    if (!prompts.messages.empty()) {
        settlement.messages = std::move(prompts.messages);
        return settlement;
    }
    if (counts->winCount <= 0 && counts->placeCount <= 0) {
        settlement.messages.emplace_back(kNothingCountsMessage);
        return settlement;
    }
    // Every return fits in a double, but the report adds them up: a total beyond a double's
    // range is the same overflow as a return beyond it.
    PlainTextView view;
    try {
        returns.totals =
            WriteReturnsReport(view, returns.tables, slip.region, counts->placeCount, counts->winCount);
    } catch (const FloatingPointOverflow&) {
        settlement.messages.emplace_back(kOverflowMessage);
        return settlement;
    }
    returns.counts = *counts;
    returns.report = view.document();
    settlement.returns = std::move(returns);
    return settlement;
}

} // namespace tallimo::cli
