#include "report/ExplanationText.h"

#include "engine/ExactMoney.h"
#include "engine/NumberText.h"
#include "report/NumberFormat.h"
#include "report/RegionalSettings.h"

namespace tallimo {

namespace {

// What a convention does to the slip, and its short name: "with the fractions of a penny
// dropped", "rounding down".
struct ConventionWords {
    std::string does;
    std::string shortly;
};

ConventionWords WordsOf(Convention convention, const ConventionSet& set) {
    switch (convention) {
    case Convention::RoundingDown:
        return {"with the fractions of a penny dropped", "rounding down"};
    case Convention::RoundingDownEachPart:
        return {"with the fractions of a penny dropped from each part", "rounding each part down"};
    case Convention::NoRule4:
        return {"without its Rule 4 deductions", "no Rule 4"};
    case Convention::Rule4WinOnly:
        return {"with Rule 4 taken off the win part only", "Rule 4 on the win part only"};
    case Convention::AllEachWay:
        return {"with its each-way multiples settled all each way", "all each way"};
    case Convention::FreeBet:
        return {"as a free bet, its stake not returned", "a free bet"};
    case Convention::PriceReadAsDecimal:
        return {"with its prices read as decimal odds", "prices read as decimal"};
    case Convention::PaidAtSp:
        return {"paid at the starting prices instead of the prices taken", "the SP paid"};
    case Convention::TermsQuarter:
        return {"at 1/4 the odds a place", "terms 1/4"};
    case Convention::TermsFifth:
        return {"at 1/5 the odds a place", "terms 1/5"};
    case Convention::Places: {
        const std::string places = WholeNumberText(set.places) + (set.places == 1 ? " place" : " places");
        return {"paying " + places, places};
    }
    case Convention::NoBonus:
        return {"without its bonus", "no bonus"};
    case Convention::NoDeadHeat:
        return {"without its dead heats", "no dead heat"};
    }
    return {};
}

std::string Money(const mpz_class& units, const RegionalSettings& region) {
    std::string text;
    AppendMoneyText(text, UnitsText(units, region.currencyDigits), region);
    return text;
}

std::string Money(const Exact& amount, const RegionalSettings& region, Rounding rounding) {
    return Money(RoundToUnits(amount, region.currencyDigits, rounding), region);
}

// "this slip as written", "this slip with ... and ... (..., ...)".
std::string Describe(const ConventionSet& set) {
    if (set.count == 0)
        return "this slip as written";
    std::string does = "this slip";
    std::string shortly;
    for (std::size_t i = 0; i < set.count; ++i) {
        const ConventionWords words = WordsOf(set.items[i], set);
        does += (i == 0 ? " " : " and ") + words.does;
        shortly += (i == 0 ? "" : ", ") + words.shortly;
    }
    return does + " (" + shortly + ")";
}

} // namespace

ConventionName NameOf(Convention convention, const ConventionSet& set) {
    switch (convention) {
    case Convention::RoundingDown:
        return {"rounding", "down"};
    case Convention::RoundingDownEachPart:
        return {"rounding", "down-each-part"};
    case Convention::NoRule4:
        return {"rule4", "none"};
    case Convention::Rule4WinOnly:
        return {"rule4", "win-only"};
    case Convention::AllEachWay:
        return {"each_way_rule", "all-each-way"};
    case Convention::FreeBet:
        return {"free_bet", "", true};
    case Convention::PriceReadAsDecimal:
        return {"price_read_as", "decimal"};
    case Convention::PaidAtSp:
        return {"paid_at", "sp"};
    case Convention::TermsQuarter:
        return {"terms", "1/4"};
    case Convention::TermsFifth:
        return {"terms", "1/5"};
    case Convention::Places:
        return {"places", "", false, set.places};
    case Convention::NoBonus:
        return {"bonus", "none"};
    case Convention::NoDeadHeat:
        return {"dead_heat", "none"};
    }
    return {};
}

std::string JoinedNames(const ConventionSet& set) {
    if (set.count == 0)
        return "as-written";
    std::string joined;
    for (const Convention convention : set.conventions()) {
        const ConventionName name = NameOf(convention, set);
        if (!joined.empty())
            joined += '+';
        joined += name.key;
        joined += '=';
        joined += name.isTrue         ? std::string("true")
                  : name.text.empty() ? WholeNumberText(name.number)
                                      : name.text;
    }
    return joined;
}

std::string ExplainedLine(const ExplainedReturns& returns, const RegionalSettings& region, bool match) {
    std::string line = Money(returns.shown, region);
    if (!match) {
        line += ", " + Money(abs(returns.difference), region) +
                (sgn(returns.difference) > 0 ? " more than was paid," : " less than was paid,");
    }
    return line + " is " + Describe(returns.conventions) + ".";
}

std::vector<std::string> ExplanationLines(const Explanation& explanation, const RegionalSettings& region) {
    std::vector<std::string> lines;
    lines.push_back("Paid: " + Money(explanation.paid, region));
    for (const ExplainedReturns& match : explanation.matches)
        lines.push_back(ExplainedLine(match, region, true));
    if (explanation.matches.empty() && !explanation.closest.empty()) {
        lines.emplace_back("No convention, alone or with another, pays that amount; the closest:");
        for (const ExplainedReturns& closest : explanation.closest)
            lines.push_back(ExplainedLine(closest, region, false));
    }
    return lines;
}

std::string PendingLine(const PendingRange& range, const RegionalSettings& region, Rounding rounding) {
    return "Still to run: " + WholeNumberText(range.selections) +
           (range.selections == 1 ? " selection" : " selections") + ". Returns from " +
           Money(range.least, region, rounding) + " to " + Money(range.most, region, rounding) + "; " +
           Money(range.allWin, region, rounding) + " if all win.";
}

} // namespace tallimo
