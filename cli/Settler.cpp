#include "cli/Settler.h"

#include "cli/ProblemText.h"
#include "report/PlainTextView.h"
#include "report/ReturnsReport.h"

namespace tallimo::cli {

std::string SettledSlip::joinedMessages() const {
    std::string joined;
    for (const std::string& message : messages) {
        if (!joined.empty())
            joined += '\n';
        joined += message;
    }
    return joined;
}

struct Settler::Scratch {
    PlainTextView view;
};

Settler::Settler()
    : m_scratch(std::make_unique<Scratch>()) {}

Settler::~Settler() = default;

const SettledSlip& Settler::settle(const SlipInput& input, SettledFor purpose) {
    SettledSlip& out = m_settled;
    out.messages.clear();
    out.usageError = false;
    // The JSON report is written from the settlement in the region's formats; the totals
    // alone need none of them.
    if (purpose != SettledFor::Totals)
        out.region = input.region;
    Settle(input.slip, out.settlement,
           purpose == SettledFor::Totals ? SettleMode::Totals : SettleMode::Report);
    const Settlement& settlement = out.settlement;
    out.usageError = DescribeProblems(settlement.problems, input.slip, out.messages);
    if (out.messages.empty() && !settlement.hasReport())
        out.messages.emplace_back(kNothingCountsMessage);
    if (!out.rejected())
        WriteMoneyTexts(settlement, input.region.currencyDigits, input.slip.rounding, out.money);
    if (out.rejected() || purpose != SettledFor::Document) {
        out.report.paragraphs.clear();
        return out;
    }
    PlainTextView& view = m_scratch->view;
    WriteReturnsReport(view, settlement, input.region);
    view.swapDocument(out.report);
    return out;
}

SettledSlip SettleSlip(const SlipInput& input, SettledFor purpose) {
    Settler settler;
    settler.settle(input, purpose);
    return settler.take();
}

} // namespace tallimo::cli
