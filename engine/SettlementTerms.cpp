#include "engine/SettlementTerms.h"

#include "engine/Errors.h"
#include "engine/NumberText.h"
#include "engine/PriceParsing.h"

#include <array>
#include <charconv>
#include <system_error>

namespace tallimo {

namespace {

std::string Field(std::string_view where, std::string_view field) {
    std::string path(where);
    path += '.';
    path += field;
    return path;
}

std::string Problem(std::string_view path, std::string_view text) {
    std::string message(path);
    message += ": ";
    message += text;
    return message;
}

} // namespace

double PlaceTerms::value() const {
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

bool IsKnownPlaceTerms(PlaceTerms terms) {
    return terms.numerator == 1 && terms.denominator >= 1 && terms.denominator <= kMostTermsDenominator;
}

Ratio DeadHeatFactor(const SelectionTerms& terms, Pass pass) {
    if (!terms.deadHeat)
        return {};
    const DeadHeat& heat = *terms.deadHeat;
    const std::int64_t tied = heat.tied < 1 ? 1 : heat.tied;
    if (pass == Pass::Win)
        return heat.position == 1 ? Ratio{1, tied} : Ratio{0, 1};
    if (!terms.places)
        return {};
    const std::int64_t share = static_cast<std::int64_t>(*terms.places) - heat.position + 1;
    if (share <= 0)
        return {0, 1};
    if (share >= tied)
        return {};
    return {share, tied};
}

double AdjustedOdds(Extended fraction, double placeTerms, double rule4Pence, Ratio deadHeat) {
    // The same steps as ParseOdds when there is no Rule 4 and no dead heat.
    Extended winnings = placeTerms == kWinOdds ? fraction : fraction * static_cast<Extended>(placeTerms);
    if (rule4Pence != 0.0)
        winnings = winnings * (100.0L - static_cast<Extended>(rule4Pence)) / 100.0L;
    Extended odds = winnings + 1.0L;
    if (!deadHeat.isOne()) {
        if (deadHeat.numerator != 1)
            odds *= static_cast<Extended>(deadHeat.numerator);
        odds /= static_cast<Extended>(deadHeat.denominator);
    }
    return StoreAsDouble(odds);
}

bool CountsIn(Result result, Pass pass) {
    switch (result) {
    case Result::Won:
    case Result::Void:
        return true;
    case Result::Placed:
        return pass == Pass::Place;
    case Result::Lost:
        return false;
    }
    return false;
}

std::optional<double> PassOdds(const SelectionTerms& terms, Extended fraction, Pass pass) {
    if (terms.result == Result::Void)
        return 1.0;
    if (!CountsIn(terms.result, pass))
        return std::nullopt;
    const Ratio deadHeat = DeadHeatFactor(terms, pass);
    if (deadHeat.isZero())
        return std::nullopt;
    const double placeTerms = pass == Pass::Win ? kWinOdds : terms.terms.value();
    return AdjustedOdds(fraction, placeTerms, terms.rule4Pence, deadHeat);
}

Reading<Extended> ReadDecimalOdds(std::string_view text, std::string_view decimalSeparator,
                                  std::string_view where) {
    Extended odds = 0.0L;
    try {
        odds = ParseDecimalNumber(text, decimalSeparator);
    } catch (const ConversionError&) {
        return {std::nullopt, Problem(where, "must be decimal odds of 1 or more, such as \"3.50\"")};
    }
    if (!(odds >= 1.0L))
        return {std::nullopt, Problem(where, "decimal odds below 1")};
    return {odds - 1.0L, {}};
}

Reading<Extended> ReadAmericanOdds(std::string_view text, std::string_view where) {
    const auto refused = [where] {
        return Reading<Extended>{std::nullopt,
                                 Problem(where, "must be American odds of 100 or more with an optional sign, "
                                                "such as \"+250\" or \"-200\"")};
    };
    bool negative = false;
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits[0] < '0' || digits[0] > '9')
        return refused();
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size() || magnitude < 100)
        return refused();
    const auto value = static_cast<Extended>(magnitude);
    return {negative ? 100.0L / value : value / 100.0L, {}};
}

Reading<PlaceTerms> ReadPlaceTerms(std::string_view text, std::string_view where) {
    // "1/" and a denominator of 1 to 10 as WholeNumberText writes it, with no sign or
    // leading zero; read without building each text, as every slip's selections carry terms.
    static_assert(kMostTermsDenominator == 10);
    if (text.starts_with("1/")) {
        const std::string_view denominator = text.substr(2);
        if (denominator == "10")
            return {PlaceTerms{1, 10}, {}};
        if (denominator.size() == 1 && denominator[0] >= '1' && denominator[0] <= '9')
            return {PlaceTerms{1, denominator[0] - '0'}, {}};
    }
    return {std::nullopt, Problem(where, "must be one of \"1/1\" to \"1/10\"")};
}

std::string SelectionPath(int index) {
    return "selections[" + WholeNumberText(index) + "]";
}

std::optional<std::string> CheckSelectionTerms(const SelectionTerms& terms, std::string_view where,
                                               bool eachWay) {
    if (!(terms.rule4Pence >= 0.0 && terms.rule4Pence <= kMostRule4Pence))
        return Problem(Field(where, "rule4"), "must be a number of pence from 0 to 90");
    if (!IsKnownPlaceTerms(terms.terms))
        return Problem(Field(where, "terms"), "must be one of \"1/1\" to \"1/10\"");
    if (terms.places && *terms.places < 1)
        return Problem(Field(where, "places"), "must be a whole number of 1 or more");
    if (!terms.deadHeat)
        return std::nullopt;

    const DeadHeat& heat = *terms.deadHeat;
    if (heat.tied < 2)
        return Problem(Field(where, "dead_heat.tied"), "a dead heat needs 2 or more runners");
    if (heat.position < 1)
        return Problem(Field(where, "dead_heat.position"), "must be a whole number of 1 or more");
    if (terms.result != Result::Won && terms.result != Result::Placed)
        return std::nullopt; // a loser or a void selection settles without it

    const std::string position = Field(where, "dead_heat.position");
    if (heat.position == 1 && terms.result == Result::Placed)
        return Problem(position,
                       "a dead heat for position 1 is a win, but the selection is marked \"placed\"");
    if (heat.position > 1 && terms.result == Result::Won)
        return Problem(position, "the selection is marked \"won\", so its dead heat must be for position 1");
    const bool settledInPlacePass = heat.position > 1 || eachWay;
    if (settledInPlacePass && !terms.places)
        return Problem(Field(where, "places"), "a dead heat in the place pass needs the places paid");
    if (terms.places && heat.position > *terms.places)
        return Problem(position, "position " + WholeNumberText(heat.position) + " is beyond the " +
                                     WholeNumberText(*terms.places) + " places paid");
    return std::nullopt;
}

std::optional<std::string> CheckPriceCount(int pricesGiven, std::string_view where) {
    if (pricesGiven <= 1)
        return std::nullopt;
    return Problem(where, "at most one of \"price\", \"decimal\" and \"american\"");
}

} // namespace tallimo
