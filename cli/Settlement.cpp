#include "cli/Settlement.h"

#include "engine/Errors.h"
#include "engine/NamedBets.h"
#include "engine/NumberText.h"
#include "engine/PriceParsing.h"
#include "engine/PromptSink.h"
#include "report/PlainTextView.h"
#include "report/ReturnsReport.h"

#include <algorithm>
#include <cstdint>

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
    returns.bet = {};
    returns.betNamed = false;
    returns.lines = 0;
    returns.outlay = 0.0;
    returns.profit = 0.0;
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
            messages.emplace_back(StakeMessage(slip.region.decimalSeparator));
        return reject();
    }
    if (!prompts.messages.empty()) {
        messages.swap(prompts.messages);
        return reject();
    }
    const bool betNamed = slip.inputs.bet != nullptr;
    if (!betNamed && counts->winCount <= 0 && counts->placeCount <= 0) {
        messages.emplace_back(kNothingCountsMessage);
        return reject();
    }
    // Every return fits in a double, but the report adds them up: a total beyond a double's
    // range is the same overflow as a return beyond it.
    PlainTextView& view = m_scratch->view;
    const BetDefinition& bet = BetOf(slip.inputs);
    const bool eachWay = slip.inputs.mode == Mode::EachWay;
    try {
        returns.totals =
            WriteReturnsReport(view, returns.tables, slip.region, counts->placeFolds, counts->winFolds);
        // The stake has been read by the calculation, so it reads again.
        const double stake =
            StoreAsDouble(ParseDecimalNumber(slip.inputs.stake, slip.region.decimalSeparator));
        const std::uint64_t lines = LineCount(bet, EnteredSelections(slip.inputs), eachWay);
        returns.lines = static_cast<int>(lines);
        returns.outlay = Outlay(stake, lines);
        // Without a grand total at most one pass returned anything, so the sum is exact.
        returns.profit =
            Profit(returns.totals.grand.value_or(returns.totals.win + returns.totals.place), returns.outlay);
    } catch (const FloatingPointOverflow&) {
        messages.emplace_back(kOverflowMessage);
        return reject();
    }
    returns.counts = *counts;
    returns.bet = bet.name;
    returns.betNamed = betNamed;
    view.swapDocument(returns.report);
    return m_settlement;
}

Settlement SettleSlip(const Slip& slip) {
    Settler settler;
    settler.settle(slip);
    return settler.take();
}

} // namespace tallimo::cli
