#include "engine/SettlementTerms.h"

namespace tallimo {

bool IsKnownPlaceTerms(PlaceTerms terms) {
    return terms.numerator == 1 && terms.denominator >= 1 && terms.denominator <= kMostTermsDenominator;
}

Ratio DeadHeatFactor(const Selection& selection, Pass pass) {
    return DeadHeatFactor(selection.deadHeat, selection.places, pass);
}

Ratio DeadHeatFactor(const std::optional<DeadHeat>& deadHeat, std::optional<int> places, Pass pass) {
    if (!deadHeat)
        return {};
    const DeadHeat& heat = *deadHeat;
    const std::int64_t tied = heat.tied < 1 ? 1 : heat.tied;
    if (pass == Pass::Win)
        return heat.position == 1 ? Ratio{1, tied} : Ratio{0, 1};
    if (!places)
        return {};
    const std::int64_t share = static_cast<std::int64_t>(*places) - heat.position + 1;
    if (share <= 0)
        return {0, 1};
    if (share >= tied)
        return {};
    return {share, tied};
}

OddsFactors FactorsOf(const Selection& selection, Pass pass) {
    return {.pass = pass,
            .terms = selection.terms,
            .rule4Pence = selection.rule4Pence,
            .deadHeat = DeadHeatFactor(selection, pass),
            .boost = {}};
}

bool CountsIn(Result result, Pass pass) {
    switch (result) {
    case Result::Won:
    case Result::Void:
        return true;
    case Result::Placed:
        return pass == Pass::Place;
    case Result::Lost:
    case Result::Pending:
        return false;
    }
    return false;
}

std::optional<PlaceTerms> ReadPlaceTerms(std::string_view text) {
    // "1/" and a denominator of 1 to 10 as a whole number is written, with no sign or
    // leading zero; read without building each text, as every slip's selections carry terms.
    static_assert(kMostTermsDenominator == 10);
    if (text.starts_with("1/")) {
        const std::string_view denominator = text.substr(2);
        if (denominator == "10")
            return PlaceTerms{1, 10};
        if (denominator.size() == 1 && denominator[0] >= '1' && denominator[0] <= '9')
            return PlaceTerms{1, denominator[0] - '0'};
    }
    return std::nullopt;
}

std::optional<Problem> CheckSelection(const Selection& selection, std::optional<int> places, int number,
                                      bool eachWay) {
    const auto problem = [number](Field field, Rule rule) { return Problem{number, field, rule}; };
    if (!(selection.rule4Pence >= 0.0 && selection.rule4Pence <= kMostRule4Pence))
        return problem(Field::Rule4, Rule::OutOfRange);
    if (!IsKnownPlaceTerms(selection.terms))
        return problem(Field::Terms, Rule::OutOfRange);
    if (places && *places < 1)
        return problem(Field::Places, Rule::OutOfRange);
    if (!selection.deadHeat)
        return std::nullopt;

    const DeadHeat& heat = *selection.deadHeat;
    if (heat.tied < 2)
        return problem(Field::DeadHeatTied, Rule::OutOfRange);
    if (heat.position < 1)
        return problem(Field::DeadHeatPosition, Rule::OutOfRange);
    if (selection.result != Result::Won && selection.result != Result::Placed)
        return std::nullopt; // a loser or a void selection settles without it
    if (heat.position == 1 && selection.result == Result::Placed)
        return problem(Field::DeadHeatPosition, Rule::WinDeadHeatNotWon);
    if (heat.position > 1 && selection.result == Result::Won)
        return problem(Field::DeadHeatPosition, Rule::PlaceDeadHeatOnWon);
    const bool settledInPlacePass = heat.position > 1 || eachWay;
    if (settledInPlacePass && !places)
        return problem(Field::Places, Rule::NeedsPlaces);
    if (places && heat.position > *places)
        return Problem{number, Field::DeadHeatPosition, Rule::BeyondPlaces, *places};
    return std::nullopt;
}

} // namespace tallimo
