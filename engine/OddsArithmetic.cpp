#include "engine/OddsArithmetic.h"

#include "engine/Errors.h"
#include "engine/PriceParsing.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tallimo {

namespace {

// Whole pence up to the most Rule 4 takes, read straight.
bool IsWholePence(double pence) {
    return pence >= 0.0 && pence <= kMostRule4Pence && pence == std::floor(pence);
}

} // namespace

Exact ExactRule4Pence(double rule4Pence) {
    if (IsWholePence(rule4Pence))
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

ExactOdds::ExactOdds(const Exact& fraction, Exact& odds)
    : m_odds(odds) {
    // Worked out as a numerator and a denominator of whole numbers, reduced once.
    m_odds.get_num() = fraction.get_num();
    m_odds.get_den() = fraction.get_den();
}

void ExactOdds::times(Ratio factor) {
    m_odds.get_num() *= static_cast<unsigned long>(factor.numerator);
    m_odds.get_den() *= static_cast<unsigned long>(factor.denominator);
}

void ExactOdds::timesTerms(PlaceTerms terms) {
    m_odds.get_num() *= static_cast<unsigned long>(terms.numerator);
    m_odds.get_den() *= static_cast<unsigned long>(terms.denominator);
}

void ExactOdds::lessRule4(double pence) {
    const Exact deduction = ExactRule4Pence(pence);
    thread_local mpz_class hundred;
    hundred = deduction.get_den();
    hundred *= 100u;
    m_odds.get_den() *= hundred;
    hundred -= deduction.get_num();
    m_odds.get_num() *= hundred;
}

const Exact& ExactOdds::reduced() {
    m_odds.canonicalize();
    return m_odds;
}

void SmallOdds::lessRule4(double pence) {
    m_fits = m_fits && pence > 0.0 && IsWholePence(pence) && times(m_denominator, 100) &&
             times(m_numerator, 100 - static_cast<std::int64_t>(pence));
}

} // namespace tallimo
