#pragma once

#include "cli/SlipReader.h"
#include "engine/Explain.h"
#include "engine/Settle.h"
#include "report/Document.h"
#include "report/ReturnsReport.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tallimo::cli {

inline constexpr std::string_view kNothingCountsMessage =
    "No selection counts: enter a price, and mark a selection Won or bet each way.";

// A named bet over no selection entered: nothing to settle, and no stake to book as lost.
inline constexpr std::string_view kNoSelectionMessage =
    "selections: the bet needs a selection with a price, and none is entered";

// What a slip is settled for: its report as a document, for the text and RTF outputs; its
// settlement alone, which the JSON output writes its report from as it goes; or its totals
// alone, for -f totals and -f csv (SettleMode::Totals: no tables, no report).
enum class SettledFor { Document, Json, Totals };

// A slip settled for tallimo-cli: the engine's settlement with the region that formats it (but
// for SettledFor::Totals), and
// either the report written from it or the messages that rejected the slip, each once, in the
// order Settle found their problems.
struct SettledSlip {
    Settlement settlement;
    RegionalSettings region;
    MoneyTexts money;
    // Settled for SettledFor::Document, the report; otherwise empty.
    Document report;
    std::vector<std::string> messages;
    // The code of the first message.
    ErrorCode code = ErrorCode::Usage;
    // Whether a message is the slip's misuse of a field (exit 2) rather than a refusal of
    // the bet (exit 1).
    bool usageError = false;
    // With a "paid" amount, its explanation; with a selection still to run, the range of the
    // slip's returns.
    std::optional<Explanation> explanation;
    std::optional<PendingRange> pending;
    // The lines after the report (settled for SettledFor::Document): the rules that changed the
    // settlement, the explanation and the range, as the results window shows them.
    std::vector<std::string> notes;
    // Every selection is still to run: there are no returns yet to report, only the range.
    bool allPending = false;

    bool rejected() const { return !messages.empty(); }
    // The messages on one line, joined by "; ".
    std::string joinedMessages() const;
};

// Settles slips one after another on one thread, reusing the settlement, the report's view
// and the report's storage: a batch settles every slip through one of these.
class Settler {
public:
    Settler();
    ~Settler();
    Settler(const Settler&) = delete;
    Settler& operator=(const Settler&) = delete;

    // Settles the slip and writes its report. Unlike the window, which still shows the
    // report after a price it cannot read and then ends, any problem rejects the slip. A slip
    // that names no bet and in which nothing counts is rejected with kNothingCountsMessage; a
    // named bet is settled even when nothing it holds pays. The result stays valid until the
    // next call.
    const SettledSlip& settle(const SlipInput& input, SettledFor purpose = SettledFor::Document);

    // The last result, handed out.
    SettledSlip take() { return std::move(m_settled); }

private:
    struct Scratch;
    std::unique_ptr<Scratch> m_scratch;
    SettledSlip m_settled;
};

// One slip settled on its own, as Settler::settle does.
SettledSlip SettleSlip(const SlipInput& input, SettledFor purpose = SettledFor::Document);

} // namespace tallimo::cli
