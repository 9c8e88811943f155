#include "engine/SettlementTerms.h"

#include "engine/Errors.h"
#include "engine/PriceParsing.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tallimo {

bool IsKnownPlaceTerms(PlaceTerms terms) {
    return terms.numerator == 1 && terms.denominator >= 1 && terms.denominator <= kMostTermsDenominator;
}

Ratio DeadHeatFactor(const Selection& selection, Pass pass) {
    if (!selection.deadHeat)
        return {};
    const DeadHeat& heat = *selection.deadHeat;
    const std::int64_t tied = heat.tied < 1 ? 1 : heat.tied;
    if (pass == Pass::Win)
        return heat.position == 1 ? Ratio{1, tied} : Ratio{0, 1};
    if (!selection.places)
        return {};
    const std::int64_t share = static_cast<std::int64_t>(*selection.places) - heat.position + 1;
    if (share <= 0)
        return {0, 1};
    if (share >= tied)
        return {};
    return {share, tied};
}

double AdjustedOdds(Extended fraction, Pass pass, PlaceTerms terms, double rule4Pence, Ratio deadHeat) {
    Extended winnings = pass == Pass::Win ? fraction : fraction * static_cast<Extended>(terms.value());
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

Exact ExactRule4Pence(double rule4Pence) {
    // Whole pence, as deductions are, straight; any other value through its shortest text.
    if (rule4Pence >= 0.0 && rule4Pence <= kMostRule4Pence && rule4Pence == std::floor(rule4Pence))
        return Exact(static_cast<unsigned long>(rule4Pence));
    std::array<char, 32> text;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), rule4Pence).ptr;
    try {
        return ExactValue(ReadDecimalNumberText(
            std::string_view(text.data(), static_cast<std::size_t>(end - text.data())), "."));
    } catch (const ConversionError&) {
        return Exact(0); // not a number: CheckSelection refuses it first
    }
}

void ExactAdjustedOdds(const Exact& fraction, Pass pass, PlaceTerms terms, double rule4Pence, Ratio deadHeat,
                       Exact& odds) {
    // Worked out as a numerator and a denominator of whole numbers, reduced once.
    mpz_class& numerator = odds.get_num();
    mpz_class& denominator = odds.get_den();
    numerator = fraction.get_num();
    denominator = fraction.get_den();
    if (pass == Pass::Place) {
        numerator *= static_cast<unsigned long>(terms.numerator);
        denominator *= static_cast<unsigned long>(terms.denominator);
    }
    if (rule4Pence != 0.0) {
        // Times (100 - a/b) / 100 = (100b - a) / 100b.
        const Exact deduction = ExactRule4Pence(rule4Pence);
        thread_local mpz_class hundred;
        hundred = deduction.get_den();
        hundred *= 100u;
        denominator *= hundred;
        hundred -= deduction.get_num();
        numerator *= hundred;
    }
    numerator += denominator; // the stake back
    if (!deadHeat.isOne()) {
        numerator *= static_cast<unsigned long>(deadHeat.numerator);
        denominator *= static_cast<unsigned long>(deadHeat.denominator);
    }
    odds.canonicalize();
}

bool SmallAdjustedOdds(const SmallFraction& fraction, Pass pass, PlaceTerms terms, double rule4Pence,
                       Ratio deadHeat, SmallFraction& odds) {
    // As ExactAdjustedOdds: a numerator and a denominator of whole numbers, reduced once.
    std::uint64_t numerator = fraction.numerator;
    std::uint64_t denominator = fraction.denominator;
    const auto times = [](std::uint64_t& value, std::int64_t factor) {
        return factor > 0 && !__builtin_mul_overflow(value, static_cast<std::uint64_t>(factor), &value);
    };
    if (pass == Pass::Place && !(times(numerator, terms.numerator) && times(denominator, terms.denominator)))
        return false;
    if (rule4Pence != 0.0) {
        // Whole pence below 100, as ExactRule4Pence reads them: times (100 - a) / 100.
        if (!(rule4Pence > 0.0 && rule4Pence <= kMostRule4Pence && rule4Pence == std::floor(rule4Pence)))
            return false;
        const auto pence = static_cast<std::int64_t>(rule4Pence);
        if (!(times(denominator, 100) && times(numerator, 100 - pence)))
            return false;
    }
    if (__builtin_add_overflow(numerator, denominator, &numerator)) // the stake back
        return false;
    if (!deadHeat.isOne() &&
        !(times(numerator, deadHeat.numerator) && times(denominator, deadHeat.denominator)))
        return false;
    odds = ReducedFraction(numerator, denominator);
    return true;
}

Exact ExactAdjustedOdds(const Exact& fraction, Pass pass, PlaceTerms terms, double rule4Pence,
                        Ratio deadHeat) {
    Exact odds;
    ExactAdjustedOdds(fraction, pass, terms, rule4Pence, deadHeat, odds);
    return odds;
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

std::variant<ReadNumber, Rule> ReadDecimalOddsFraction(std::string_view text,
                                                       std::string_view decimalSeparator) {
    ReadNumber odds;
    try {
        odds = ReadDecimalNumber(text, decimalSeparator);
    } catch (const ConversionError&) {
        return Rule::Unreadable;
    }
    if (!(odds.value >= 1.0L))
        return Rule::BelowOne;
    odds.value -= 1.0L;
    odds.exact -= 1;
    return odds;
}

std::variant<ReadNumber, Rule> ReadAmericanOddsFraction(std::string_view text) {
    bool negative = false;
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits[0] < '0' || digits[0] > '9')
        return Rule::Unreadable;
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (end != digits.data() + digits.size())
        return Rule::Unreadable;
    if (error == std::errc::result_out_of_range)
        return Rule::TooLarge;
    if (error != std::errc() || magnitude < 100)
        return Rule::Unreadable;
    const auto value = static_cast<Extended>(magnitude);
    ReadNumber odds;
    odds.value = negative ? 100.0L / value : value / 100.0L;
    mpz_class whole;
    mpz_import(whole.get_mpz_t(), 1, 1, sizeof magnitude, 0, 0, &magnitude);
    odds.exact = negative ? Exact(mpz_class(100), whole) : Exact(whole, mpz_class(100));
    odds.exact.canonicalize();
    return odds;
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

std::optional<Problem> CheckSelection(const Selection& selection, int number, bool eachWay) {
    const auto problem = [number](Field field, Rule rule) { return Problem{number, field, rule}; };
    if (!(selection.rule4Pence >= 0.0 && selection.rule4Pence <= kMostRule4Pence))
        return problem(Field::Rule4, Rule::OutOfRange);
    if (!IsKnownPlaceTerms(selection.terms))
        return problem(Field::Terms, Rule::OutOfRange);
    if (selection.places && *selection.places < 1)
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
    if (settledInPlacePass && !selection.places)
        return problem(Field::Places, Rule::NeedsPlaces);
    if (selection.places && heat.position > *selection.places)
        return problem(Field::DeadHeatPosition, Rule::BeyondPlaces);
    return std::nullopt;
}

} // namespace tallimo
