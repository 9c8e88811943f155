#include "cli/Settlement.h"

#include "engine/Errors.h"
#include "engine/PromptSink.h"
#include "report/PlainTextView.h"
#include "report/ReturnsReport.h"

#include <algorithm>

namespace tallimo::cli {

namespace {

// Keeps what the engine would show, each message once; there is no program to end.
class RecordingPrompts final : public PromptSink {
public:
    void showMessage(std::string_view text) override {
        if (std::find(messages.begin(), messages.end(), text) == messages.end())
            messages.emplace_back(text);
    }
    void requestEnd() override {}

    std::vector<std::string> messages;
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

struct Settler::Scratch {
    RecordingPrompts prompts;
    PlainTextView view;
};

Settler::Settler()
    : m_scratch(std::make_unique<Scratch>()) {}

Settler::~Settler() = default;

const Settlement& Settler::settle(const Slip& slip) {
    RecordingPrompts& prompts = m_scratch->prompts;
    prompts.messages.clear();
    std::vector<std::string>& messages = m_settlement.messages;
    messages.clear();
    // The returns of the last slip give their storage to this one; the tables start from
    // zero, as for a slip settled on its own.
    std::optional<Returns>& kept = m_settlement.returns;
    if (!kept)
        kept.emplace();
    Returns& returns = *kept;
    returns.tables = ResultTables{};
    returns.counts = PassCounts{};
    returns.totals = ReportTotals{};
    const auto reject = [&]() -> const Settlement& {
        kept.reset();
        return m_settlement;
    };

    std::optional<PassCounts> counts;
    try {
        counts = RunCalculation(returns.tables, slip.inputs, slip.region.decimalSeparator, prompts);
    } catch (const FloatingPointOverflow&) {
        messages.swap(prompts.messages);
        messages.emplace_back(kOverflowMessage);
        return reject();
    }
    if (!counts) {
        messages.swap(prompts.messages);
        if (messages.empty())
            messages.emplace_back(kStakeMessage);
        return reject();
    }
    if (!prompts.messages.empty()) {
        messages.swap(prompts.messages);
        return reject();
    }
    if (counts->winCount <= 0 && counts->placeCount <= 0) {
        messages.emplace_back(kNothingCountsMessage);
        return reject();
    }
    // Every return fits in a double, but the report adds them up: a total beyond a double's
    // range is the same overflow as a return beyond it.
    PlainTextView& view = m_scratch->view;
    try {
        returns.totals =
            WriteReturnsReport(view, returns.tables, slip.region, counts->placeCount, counts->winCount);
    } catch (const FloatingPointOverflow&) {
        messages.emplace_back(kOverflowMessage);
        return reject();
    }
    returns.counts = *counts;
    view.swapDocument(returns.report);
    return m_settlement;
}

Settlement SettleSlip(const Slip& slip) {
    Settler settler;
    settler.settle(slip);
    return settler.take();
}

} // namespace tallimo::cli
