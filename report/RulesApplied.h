#pragma once

// The rules that changed a settlement, in words: the lines that follow the report (after the
// bets line of a named bet) in the results window, in tallimo-cli's text and in its RTF.

#include "engine/Slip.h"

#include <string>
#include <vector>

namespace tallimo {

class RichTextView;
struct AppliedRule;
struct Explanation;
struct PendingRange;
struct RegionalSettings;
struct Settlement;

// One rule's line: "Rule 4: selection 1, 25p (3/1 withdrawn)", "Best odds: selection 2 paid at
// the SP 4/1", "Bonus: double odds on the lone winner (selection 3)", "Capped at the maximum
// payout of £10,000.00". Amounts in the region's money format, rounded as `rounding` says; the
// SP and the withdrawn prices as the slip writes them.
std::string RuleAppliedLine(const AppliedRule& rule, const Slip& slip, const RegionalSettings& region,
                            Rounding rounding);

// Every rule's line, in the settlement's order.
std::vector<std::string> RulesAppliedLines(const Settlement& settlement, const Slip& slip,
                                           const RegionalSettings& region);

// Appends the lines to the report in the view, black at the totals' height; none when no rule
// changed the settlement.
void AppendRulesApplied(RichTextView& view, const Settlement& settlement, const Slip& slip,
                        const RegionalSettings& region);

// The notes that follow a settlement's report: the lines of the rules that changed it, then of
// the explanation of a paid amount and of the range of a slip still running, where there are
// any.
std::vector<std::string> ReportNotes(const Settlement& settlement, const Slip& slip,
                                     const RegionalSettings& region, const Explanation* explanation,
                                     const PendingRange* pending);

// Appends lines that follow the report (the rules applied, the explanation of a paid amount,
// the range of a slip still running) as AppendRulesApplied does.
void AppendReportNotes(RichTextView& view, const std::vector<std::string>& lines);

} // namespace tallimo
