#pragma once

#include "cli/SlipReader.h"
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

// A slip settled for tallimo-cli: the engine's settlement, and either the report written
// from it or the messages that rejected the slip, each once, in the order Settle found their
// problems.
struct SettledSlip {
    Settlement settlement;
    MoneyTexts money;
    Document report;
    std::vector<std::string> messages;
    // Whether a message is the slip's misuse of a field (exit 2) rather than a refusal of
    // the bet (exit 1).
    bool usageError = false;

    bool rejected() const { return !messages.empty(); }
    // The messages, one per line, without a final line break.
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
    // Without writeReport, the report stays empty: the outputs that give the totals alone
    // need none.
    const SettledSlip& settle(const SlipInput& input, bool writeReport = true);

    // The last result, handed out.
    SettledSlip take() { return std::move(m_settled); }

private:
    struct Scratch;
    std::unique_ptr<Scratch> m_scratch;
    SettledSlip m_settled;
};

// One slip settled on its own, as Settler::settle does.
SettledSlip SettleSlip(const SlipInput& input);

} // namespace tallimo::cli
