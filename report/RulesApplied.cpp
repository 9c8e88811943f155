#include "report/RulesApplied.h"

#include "engine/ExactMoney.h"
#include "engine/NumberText.h"
#include "engine/PriceParsing.h"
#include "engine/Settle.h"
#include "report/ExplanationText.h"
#include "report/NumberFormat.h"
#include "report/RegionalSettings.h"
#include "report/RichTextView.h"

#include <array>
#include <charconv>

namespace tallimo {

namespace {

constexpr int kTotalsPixels = 16;

// The shortest text of the value, with a "." point whatever the locale: "25", "12.5".
std::string Shortest(double value) {
    std::array<char, 32> text{};
    char* const end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

std::string Pence(double pence) {
    return Shortest(pence) + "p";
}

// A factor written as a number: "2", "1.5"; a ratio that no short decimal writes, as a fraction.
std::string FactorText(Ratio factor) {
    if (factor.numerator % factor.denominator == 0)
        return WholeNumberText(factor.numerator / factor.denominator);
    return Shortest(static_cast<double>(factor.numerator) / static_cast<double>(factor.denominator));
}

std::string Money(const Exact& amount, const RegionalSettings& region, Rounding rounding) {
    std::string text;
    AppendMoneyText(text,
                    UnitsText(RoundToUnits(amount, region.currencyDigits, rounding), region.currencyDigits),
                    region);
    return text;
}

const Selection* SelectionOf(const Slip& slip, int number) {
    if (number < 1 || number > kMaxSelections)
        return nullptr;
    const std::optional<Selection>& selection = slip.selections[static_cast<std::size_t>(number - 1)];
    return selection ? &*selection : nullptr;
}

std::string Rule4Line(const AppliedRule& rule, const Selection* selection) {
    std::string line = "Rule 4: selection " + WholeNumberText(rule.selection) + ", ";
    if (rule.rule4.waived) {
        line += Pence(rule.rule4.total) + " waived";
    } else {
        line += Pence(rule.rule4.pence);
        if (rule.rule4.capped())
            line += ", capped from " + Pence(rule.rule4.total);
    }
    if (rule.fromWithdrawn && selection != nullptr) {
        line += " (";
        for (std::size_t i = 0; i < selection->withdrawn.size(); ++i) {
            if (i > 0)
                line += ", ";
            line += selection->withdrawn[i];
        }
        line += " withdrawn)";
    }
    return line;
}

std::string PlaceTermsLine(const AppliedRule& rule, const Selection* selection) {
    std::string line = "Place terms: selection " + WholeNumberText(rule.selection) + ", ";
    if (rule.field.winOnly && rule.field.terms == PlaceTerms{1, 1} && rule.field.places == 1) {
        line += "win only, the place part on the win at full odds";
    } else {
        line += WholeNumberText(rule.field.terms.numerator) + "/" +
                WholeNumberText(rule.field.terms.denominator) + " the odds for " +
                WholeNumberText(rule.field.places) + (rule.field.places == 1 ? " place" : " places");
    }
    if (selection != nullptr && selection->runners) {
        line += " (" + WholeNumberText(*selection->runners) + " runners";
        if (selection->handicap)
            line += ", a handicap";
        line += ")";
    }
    return line;
}

std::string OneWinnerLine(const AppliedRule& rule) {
    std::string odds;
    if (rule.factor == Ratio{2, 1})
        odds = "double odds";
    else if (rule.factor == Ratio{3, 1})
        odds = "treble odds";
    else
        odds = FactorText(rule.factor) + " times the odds";
    return "Bonus: " + odds + " on the lone winner (selection " + WholeNumberText(rule.selection) + ")";
}

} // namespace

std::string RuleAppliedLine(const AppliedRule& rule, const Slip& slip, const RegionalSettings& region,
                            Rounding rounding) {
    const Selection* selection = SelectionOf(slip, rule.selection);
    switch (rule.kind) {
    case AppliedRule::Kind::Rule4:
        return Rule4Line(rule, selection);
    case AppliedRule::Kind::BestOdds:
        return "Best odds: selection " + WholeNumberText(rule.selection) + " paid at the SP " +
               (selection != nullptr ? selection->startingPrice : std::string());
    case AppliedRule::Kind::PlaceTerms:
        return PlaceTermsLine(rule, selection);
    case AppliedRule::Kind::OneWinnerBonus:
        return OneWinnerLine(rule);
    case AppliedRule::Kind::AllWinnersBonus:
        return "Bonus: " + FactorText(rule.factor) + "% of the win part's winnings for all winners, " +
               Money(rule.amount, region, rounding);
    case AppliedRule::Kind::MaxPayout: {
        Exact limit;
        try {
            limit = ReadDecimalNumber(slip.rules.maxPayout, ".").exact;
        } catch (...) {
            // Settle has read it already: a cap it could not read caps nothing.
        }
        return "Capped at the maximum payout of " + Money(limit, region, Rounding::Nearest);
    }
    }
    return {};
}

std::vector<std::string> RulesAppliedLines(const Settlement& settlement, const Slip& slip,
                                           const RegionalSettings& region) {
    std::vector<std::string> lines;
    lines.reserve(settlement.rulesApplied.size());
    for (const AppliedRule& rule : settlement.rulesApplied)
        lines.push_back(RuleAppliedLine(rule, slip, region, slip.rounding));
    return lines;
}

std::vector<std::string> ReportNotes(const Settlement& settlement, const Slip& slip,
                                     const RegionalSettings& region, const Explanation* explanation,
                                     const PendingRange* pending) {
    std::vector<std::string> notes = RulesAppliedLines(settlement, slip, region);
    if (explanation != nullptr) {
        const std::vector<std::string> explained = ExplanationLines(*explanation, region);
        notes.insert(notes.end(), explained.begin(), explained.end());
    }
    if (pending != nullptr)
        notes.push_back(PendingLine(*pending, region, slip.rounding));
    return notes;
}

void AppendRulesApplied(RichTextView& view, const Settlement& settlement, const Slip& slip,
                        const RegionalSettings& region) {
    AppendReportNotes(view, RulesAppliedLines(settlement, slip, region));
}

void AppendReportNotes(RichTextView& view, const std::vector<std::string>& lines) {
    if (lines.empty())
        return;
    view.setColour(kBlack);
    view.setHeightPixels(kTotalsPixels);
    view.setStyle(TextStyle{});
    for (const std::string& line : lines)
        view.appendLine(line);
}

} // namespace tallimo
