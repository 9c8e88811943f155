#include "ui/ProblemMessage.h"

#include "engine/Bets.h"
#include "engine/PriceParsing.h"
#include "report/Messages.h"

namespace tallimo {
namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The selection the problem names, or nullptr for the slip as a whole.
const Selection* NamedSelection(const Problem& problem, const Slip& slip) {
    if (problem.selection < 1 || problem.selection > kMaxSelections)
        return nullptr;
    const std::optional<Selection>& selection =
        slip.selections[static_cast<std::size_t>(problem.selection - 1)];
    return selection ? &*selection : nullptr;
}

PriceFormat FormatOf(const Selection* selection) {
    return selection != nullptr ? selection->format : PriceFormat::Fractional;
}

// "A Yankee needs 4 selections; 3 are entered."
QString SelectionCountMessage(const Slip& slip) {
    const BetDefinition& bet = slip.bet != nullptr ? *slip.bet : DefaultBet();
    const QString title = FromView(bet.title);
    const bool vowel = !title.isEmpty() && QStringLiteral("AEIOU").contains(title.front().toUpper());
    // A bet of any number from its fewest: "Doubles needs 2 to 8 selections".
    const int needed = bet.selections.value_or(bet.fewestSelections);
    const QString count =
        bet.selections ? QString::number(needed) : QStringLiteral("%1 to %2").arg(needed).arg(kMaxSelections);
    const int entered = EnteredSelections(slip);
    QString message = QStringLiteral("%1 %2 needs %3 selection%4; ")
                          .arg(vowel ? QStringLiteral("An") : QStringLiteral("A"), title, count,
                               needed == 1 && bet.selections ? QString() : QStringLiteral("s"));
    if (entered == 0)
        return message + QStringLiteral("none are entered.");
    return message + QString::number(entered) +
           (entered == 1 ? QStringLiteral(" is entered.") : QStringLiteral(" are entered."));
}

// What is wrong with the price, read in its selection's format.
QString PriceProblem(Rule rule, PriceFormat format, std::string_view decimalSeparator) {
    if (rule == Rule::TooLarge)
        return QStringLiteral("the odds are too large to settle");
    if (rule == Rule::TooManyDigits)
        return QStringLiteral("the price has more than %1 digits").arg(kMaxNumberDigits);
    const QString separator = FromView(decimalSeparator);
    switch (format) {
    case PriceFormat::Fractional:
        return QStringLiteral("the price must be fractional odds such as 6/4 or 6-4, the same odds as one "
                              "number such as 1") +
               separator + QStringLiteral("50, evs for evens, or nr for a non-runner");
    case PriceFormat::American:
        return QStringLiteral("the price must be American odds of 100 or more with an optional sign, such as "
                              "+250 or -200");
    case PriceFormat::Decimal:
        break;
    }
    return QStringLiteral("the price must be decimal odds of 1 or more, such as 3") + separator +
           QStringLiteral("50");
}

// What is wrong with the selection's field, for the "Selection N: " message.
QString SelectionProblem(const Problem& problem, const Selection* selection, const Slip& slip) {
    switch (problem.rule) {
    case Rule::WinDeadHeatNotWon:
        return QStringLiteral("a dead heat for position 1 is a dead heat for the win, but the selection is "
                              "marked Placed");
    case Rule::PlaceDeadHeatOnWon:
        return QStringLiteral("the selection is marked Won, so its dead heat must be for position 1");
    case Rule::NeedsPlaces:
        return QStringLiteral("a dead heat in the place pass needs the places paid");
    case Rule::BeyondPlaces:
        return QStringLiteral("the dead heat position %1 is beyond the %2 places paid")
            .arg(QString::number(selection != nullptr && selection->deadHeat ? selection->deadHeat->position
                                                                             : 0),
                 QString::number(problem.figure));
    case Rule::GivenWithRule4:
        return QStringLiteral("give the withdrawn runners' prices or a Rule 4 deduction, not both");
    default:
        break;
    }
    switch (problem.field) {
    case Field::Price:
        return PriceProblem(problem.rule, FormatOf(selection), slip.decimalSeparator);
    case Field::Terms:
        return QStringLiteral("the place terms must be 1/1 to 1/10");
    case Field::Places:
        return QStringLiteral("the places paid must be 1 or more");
    case Field::Rule4:
        return QStringLiteral("the Rule 4 deduction must be 0 to 90 pence");
    case Field::DeadHeatTied:
        return QStringLiteral("a dead heat needs 2 or more runners tied");
    case Field::DeadHeatPosition:
        return QStringLiteral("the dead heat position must be 1 or more");
    case Field::Result:
        return QStringLiteral("the outcome is not valid");
    case Field::StartingPrice:
        return QStringLiteral("the SP cannot be read");
    case Field::Withdrawn:
        return QStringLiteral("withdrawn price %1 cannot be read").arg(problem.figure);
    case Field::Runners:
        return QStringLiteral("the runners must be 2 or more");
    case Field::MaxPayout:
    case Field::Stake:
    case Field::Bet:
    case Field::Returns:
        break;
    }
    return QStringLiteral("the value cannot be settled");
}

} // namespace

QString ProblemMessage(const Problem& problem, const Slip& slip, PanelState panel) {
    const Selection* selection = NamedSelection(problem, slip);
    switch (problem.field) {
    case Field::Stake:
        return FromView(StakeMessage(slip.decimalSeparator));
    case Field::Bet:
        return SelectionCountMessage(slip);
    case Field::Price:
        if (EndsTheProgram(problem, slip, panel))
            return FromView(kPriceMessage);
        break;
    default:
        break;
    }
    return QStringLiteral("Selection %1: %2.")
        .arg(QString::number(problem.selection), SelectionProblem(problem, selection, slip));
}

QString PaidMessage(std::string_view decimalSeparator) {
    return QStringLiteral("Paid: the amount paid must be a number of 0 or more, such as 33") +
           FromView(decimalSeparator) + QStringLiteral("64.");
}

bool IsOverflow(const Problem& problem) {
    return problem.rule == Rule::TooLarge &&
           (problem.field == Field::Stake || problem.field == Field::Returns);
}

bool EndsTheProgram(const Problem& problem, const Slip& slip, PanelState panel) {
    return panel == PanelState::Hidden && problem.field == Field::Price &&
           FormatOf(NamedSelection(problem, slip)) == PriceFormat::Fractional;
}

} // namespace tallimo
