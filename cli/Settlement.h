#pragma once

#include "cli/SlipReader.h"
#include "engine/CalculationDriver.h"
#include "engine/ResultTables.h"
#include "report/Document.h"
#include "report/RegionalSettings.h"
#include "report/ReturnsReport.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallimo::cli {

inline constexpr std::string_view kOverflowMessage = "Floating point overflow.";
inline constexpr std::string_view kNothingCountsMessage =
    "No selection counts: enter a price, and mark a selection Won or bet each way.";

// What a calculation gave when it wrote a report: the tables, the counts, and the report as
// written into a newly created view, with its pass totals; the bet settled with its line
// count (doubled each way), what it cost and what it made.
struct Returns {
    ResultTables tables;
    PassCounts counts;
    Document report;
    ReportTotals totals;
    std::string_view bet;
    bool betNamed = false;
    int lines = 0;
    double outlay = 0.0;
    double profit = 0.0;
};

// A slip settled: the returns, or the messages that rejected it (the stake message, the
// price message, the overflow message or the note that nothing counted), each once, in
// the order the calculation gave them.
struct Settlement {
    std::optional<Returns> returns;
    std::vector<std::string> messages;

    // The messages, one per line, without a final line break.
    std::string joinedMessages() const;
};

// Settles slips one after another on one thread, reusing the tables, the report's view and
// the report's storage: a batch settles every slip through one of these.
class Settler {
public:
    Settler();
    ~Settler();
    Settler(const Settler&) = delete;
    Settler& operator=(const Settler&) = delete;

    // Settles the slip, as SettleSlip does. The settlement stays valid until the next call.
    const Settlement& settle(const Slip& slip);

    // The last settlement, handed out.
    Settlement take() { return std::move(m_settlement); }

private:
    struct Scratch;
    std::unique_ptr<Scratch> m_scratch;
    Settlement m_settlement;
};

// Runs the calculation of the slip and writes its report. Unlike the window, which still
// shows the report after a price it cannot read and then ends, a slip with such a price
// counts as rejected. A slip that names no bet and in which nothing counts is rejected with
// kNothingCountsMessage; a named bet is settled even when nothing it holds pays.
Settlement SettleSlip(const Slip& slip);

} // namespace tallimo::cli
