#include "cli/Settler.h"

#include "cli/ProblemText.h"
#include "engine/PriceParsing.h"
#include "report/PlainTextView.h"
#include "report/ReturnsReport.h"
#include "report/RulesApplied.h"

namespace tallimo::cli {

std::string SettledSlip::joinedMessages() const {
    return JoinMessages(messages);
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
    out.explanation.reset();
    out.pending.reset();
    out.notes.clear();
    out.allPending = false;
    // The JSON report is written from the settlement in the region's formats; the totals
    // alone need none of them.
    if (purpose != SettledFor::Totals)
        out.region = input.region;
    // A named bet's report, as text, RTF or JSON lines, shows every amount from the exact money.
    Settle(input.slip, out.settlement,
           purpose == SettledFor::Totals ? SettleMode::Totals : SettleMode::ExactReport);
    const Settlement& settlement = out.settlement;
    out.usageError = DescribeProblems(settlement.problems, input.slip, out.messages, &out.code);
    if (out.messages.empty()) {
        out.pending = SettlePending(input.slip);
        out.allPending = out.pending && out.pending->selections == EnteredSelections(input.slip);
    }
    if (out.messages.empty() && settlement.betNamed && EnteredSelections(input.slip) == 0) {
        out.messages.emplace_back(kNoSelectionMessage);
        out.code = ErrorCode::Selections;
    }
    if (out.messages.empty() && !settlement.hasReport() && !out.allPending) {
        out.messages.emplace_back(kNothingCountsMessage);
        out.code = ErrorCode::Selections;
    }
    if (out.rejected()) {
        out.pending.reset();
        out.report.paragraphs.clear();
        return out;
    }
    WriteMoneyTexts(settlement, input.region.currencyDigits, input.slip.rounding, out.money);
    if (input.paid) {
        // Read when the slip was: an amount with a "." point, 0 or more.
        if (const std::optional<Exact> paid = ReadPaidAmount(*input.paid, "."))
            out.explanation = ExplainPayout(input.slip, settlement, *paid, input.region.currencyDigits);
    }
    if (purpose != SettledFor::Document) {
        out.report.paragraphs.clear();
        return out;
    }
    out.notes =
        ReportNotes(settlement, input.slip, input.region, out.explanation ? &*out.explanation : nullptr,
                    out.pending ? &*out.pending : nullptr);
    PlainTextView& view = m_scratch->view;
    if (out.allPending) {
        view.clear();
        AppendReportNotes(view, out.notes);
    } else {
        WriteSettlementReport(view, settlement, input.region, input.slip.rounding, out.notes);
    }
    view.swapDocument(out.report);
    return out;
}

SettledSlip SettleSlip(const SlipInput& input, SettledFor purpose) {
    Settler settler;
    settler.settle(input, purpose);
    return settler.take();
}

} // namespace tallimo::cli
