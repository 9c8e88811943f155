#include "cli/ProblemText.h"

#include "engine/Bets.h"
#include "engine/NumberText.h"
#include "engine/PriceParsing.h"

#include <algorithm>

namespace tallimo::cli {

namespace {

std::string_view FieldName(Field field, const Selection* selection) {
    switch (field) {
    case Field::Stake:
        return "stake";
    case Field::Price:
        if (selection != nullptr && selection->format == PriceFormat::Decimal)
            return "decimal";
        if (selection != nullptr && selection->format == PriceFormat::American)
            return "american";
        return "price";
    case Field::Result:
        return "result";
    case Field::Terms:
        return "terms";
    case Field::Places:
        return "places";
    case Field::Rule4:
        return "rule4";
    case Field::DeadHeatTied:
        return "dead_heat.tied";
    case Field::DeadHeatPosition:
        return "dead_heat.position";
    case Field::Bet:
        return "bet";
    case Field::Returns:
        return "returns";
    case Field::StartingPrice:
        return "sp";
    case Field::Withdrawn:
        return "withdrawn";
    case Field::Runners:
        return "runners";
    case Field::MaxPayout:
        return "max_payout";
    }
    return "";
}

// What a price in the selection's format must be: the SP's, or a withdrawn runner's.
std::string ExpectedPrice(const Selection* selection, std::string_view decimalSeparator) {
    const PriceFormat format = selection != nullptr ? selection->format : PriceFormat::Fractional;
    switch (format) {
    case PriceFormat::American:
        return "must be American odds of 100 or more with an optional sign, such as \"+250\" or \"-200\"";
    case PriceFormat::Decimal:
        return "must be decimal odds of 1 or more, such as \"3" + std::string(decimalSeparator) + "50\"";
    case PriceFormat::Fractional:
        break;
    }
    return "must be a price such as \"5/2\", \"5-2\" or \"1" + std::string(decimalSeparator) + "50\"";
}

// What the field must be, for a value out of its range or of the wrong kind.
std::string Expected(Field field, const Selection* selection, std::string_view decimalSeparator) {
    switch (field) {
    case Field::Rule4:
        return "must be a number of pence from 0 to 90";
    case Field::Terms:
        return "must be one of \"1/1\" to \"1/10\"";
    case Field::Places:
    case Field::DeadHeatPosition:
        return "must be a whole number of 1 or more";
    case Field::DeadHeatTied:
        return "must be 2 or more: a dead heat needs 2 or more runners";
    case Field::Runners:
        return "must be a whole number of 2 or more";
    case Field::StartingPrice:
    case Field::Withdrawn:
        return ExpectedPrice(selection, decimalSeparator);
    case Field::MaxPayout:
        return "must be an amount of 0 or more, such as \"10000.00\", with a \".\" point";
    case Field::Price:
        if (selection != nullptr && selection->format == PriceFormat::American)
            return "must be American odds of 100 or more with an optional sign, such as \"+250\" or \"-200\"";
        return "must be decimal odds of 1 or more, such as \"3" + std::string(decimalSeparator) + "50\"";
    default:
        return "is not valid";
    }
}

std::string TooManyDigitsText() {
    return "more than " + WholeNumberText(static_cast<long long>(kMaxNumberDigits)) +
           " digits: a number is read with at most " +
           WholeNumberText(static_cast<long long>(kMaxNumberDigits));
}

} // namespace

std::string DescribeProblem(const Problem& problem, const Slip& slip) {
    const Selection* selection = nullptr;
    if (problem.selection >= 1 && problem.selection <= kMaxSelections &&
        slip.selections[static_cast<std::size_t>(problem.selection - 1)])
        selection = &*slip.selections[static_cast<std::size_t>(problem.selection - 1)];
    const std::string_view field = FieldName(problem.field, selection);

    if (problem.rule == Rule::TooManyDigits && problem.field == Field::Stake)
        return std::string(slip.stakeIs == StakeIs::Total ? "total_stake" : "stake") + ": " +
               TooManyDigitsText();
    if (problem.field == Field::Stake && problem.rule != Rule::TooLarge)
        return StakeMessage(slip.decimalSeparator);
    if (problem.rule == Rule::TooLarge && (problem.field == Field::Stake || problem.field == Field::Returns))
        return std::string(kOverflowMessage);
    if (problem.field == Field::MaxPayout)
        return "rules: max_payout " + Expected(problem.field, selection, slip.decimalSeparator);
    if (problem.field == Field::Bet) {
        const BetDefinition& bet = slip.bet != nullptr ? *slip.bet : DefaultBet();
        const std::string needed =
            bet.selections ? "exactly " + WholeNumberText(*bet.selections)
                           : WholeNumberText(bet.fewestSelections) + " to " + WholeNumberText(kMaxSelections);
        return "bet: \"" + std::string(bet.name) + "\" needs " + needed + " selections, not " +
               WholeNumberText(EnteredSelections(slip));
    }

    std::string message = "selection " + WholeNumberText(problem.selection) + ": ";
    if (problem.field == Field::Price && selection != nullptr &&
        selection->format == PriceFormat::Fractional && problem.rule != Rule::TooManyDigits)
        return message + std::string(kCliPriceMessage);
    message += field;
    message += ' ';
    // A withdrawn runner's price is named by its place in the list.
    if (problem.field == Field::Withdrawn && problem.figure > 0) {
        message += "price ";
        message += WholeNumberText(problem.figure);
        message += ' ';
    }
    switch (problem.rule) {
    case Rule::Unreadable:
    case Rule::OutOfRange:
    case Rule::NotPositive:
        message += Expected(problem.field, selection, slip.decimalSeparator);
        break;
    case Rule::BelowOne:
        message += "odds below 1";
        break;
    case Rule::TooLarge:
        message += problem.field == Field::Price ? "odds too large" : "too large";
        break;
    case Rule::WinDeadHeatNotWon:
        message += "is 1, a dead heat for the win, but the selection is marked \"placed\"";
        break;
    case Rule::PlaceDeadHeatOnWon:
        message += "must be 1: the selection is marked \"won\"";
        break;
    case Rule::NeedsPlaces:
        message += "missing: a dead heat in the place pass needs the places paid";
        break;
    case Rule::BeyondPlaces:
        message +=
            WholeNumberText(selection != nullptr && selection->deadHeat ? selection->deadHeat->position : 0);
        message += " is beyond the ";
        message += WholeNumberText(problem.figure);
        message += " places paid";
        break;
    case Rule::GivenWithRule4:
        message += "and rule4 both given: a selection gives one or the other";
        break;
    case Rule::TooManyDigits:
        message += "has " + TooManyDigitsText();
        break;
    case Rule::WrongSelectionCount:
        break;
    }
    return message;
}

bool IsUsageProblem(const Problem& problem, const Slip& slip) {
    if (problem.field == Field::Stake || problem.field == Field::Returns)
        return false;
    if (problem.field == Field::Price && problem.rule == Rule::Unreadable && problem.selection >= 1 &&
        problem.selection <= kMaxSelections) {
        const std::optional<Selection>& selection =
            slip.selections[static_cast<std::size_t>(problem.selection - 1)];
        return selection && selection->format != PriceFormat::Fractional;
    }
    return true;
}

ErrorCode ProblemCode(const Problem& problem) {
    switch (problem.field) {
    case Field::Stake:
        return problem.rule == Rule::TooLarge ? ErrorCode::Overflow : ErrorCode::Stake;
    case Field::Price:
        return ErrorCode::Price;
    case Field::Result:
        return ErrorCode::Result;
    case Field::Terms:
        return ErrorCode::Terms;
    case Field::Places:
        return ErrorCode::Places;
    case Field::Rule4:
        return ErrorCode::Rule4;
    case Field::DeadHeatTied:
    case Field::DeadHeatPosition:
        return ErrorCode::DeadHeat;
    case Field::Bet:
        return ErrorCode::Bet;
    case Field::Returns:
        return ErrorCode::Overflow;
    case Field::StartingPrice:
        return ErrorCode::Sp;
    case Field::Withdrawn:
        return ErrorCode::Withdrawn;
    case Field::Runners:
        return ErrorCode::Runners;
    case Field::MaxPayout:
        return ErrorCode::Rules;
    }
    return ErrorCode::Usage;
}

std::string JoinMessages(std::span<const std::string> messages) {
    std::string joined;
    for (const std::string& message : messages) {
        if (!joined.empty())
            joined += "; ";
        joined += message;
    }
    return joined;
}

bool DescribeProblems(std::span<const Problem> problems, const Slip& slip, std::vector<std::string>& messages,
                      ErrorCode* code) {
    if (code != nullptr && !problems.empty())
        *code = ProblemCode(problems.front());
    bool usage = false;
    for (const Problem& problem : problems) {
        std::string message = DescribeProblem(problem, slip);
        if (std::ranges::find(messages, message) == messages.end())
            messages.push_back(std::move(message));
        usage = usage || IsUsageProblem(problem, slip);
    }
    return usage;
}

} // namespace tallimo::cli
