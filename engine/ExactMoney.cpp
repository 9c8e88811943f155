#include "engine/ExactMoney.h"

#include "engine/NumberText.h"
#include "engine/Slip.h"
#include "engine/WideMoney.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>

namespace tallimo {

namespace {

void PowerOfTen(int digits, mpz_class& power) {
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(digits < 0 ? 0 : digits));
}

// A whole number of at least 0 that fits 64 bits.
bool SmallWhole(const mpz_class& value, std::uint64_t& out) {
    if (sgn(value) < 0 || mpz_sizeinbase(value.get_mpz_t(), 2) > 64)
        return false;
    out = mpz_size(value.get_mpz_t()) == 0 ? 0 : mpz_getlimbn(value.get_mpz_t(), 0);
    return true;
}

// RoundToUnits in 128 bits: a numerator and a denominator of 64 bits, at most 18 digits.
bool SmallRoundToUnits(const Exact& amount, int digits, Rounding rounding, mpz_class& units) {
    const auto places = digits < 0 ? 0 : digits;
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 0;
    const bool negative = sgn(amount) < 0;
    if (places > 18 || !SmallWhole(amount.get_den(), denominator))
        return false;
    if (negative) {
        thread_local mpz_class magnitude;
        mpz_neg(magnitude.get_mpz_t(), amount.get_num_mpz_t());
        if (!SmallWhole(magnitude, numerator))
            return false;
    } else if (!SmallWhole(amount.get_num(), numerator)) {
        return false;
    }
    // Below 2^64 * 10^18, and twice that, both within 128 bits.
    const Wide scaled = Wide{numerator} * kPowersOfTen64[static_cast<std::size_t>(places)];
    // Down drops the rest towards zero; Nearest takes a half away from zero.
    const Wide magnitude = rounding == Rounding::Down ? scaled / denominator
                                                      : (2 * scaled + denominator) / (Wide{2} * denominator);
    SetWide(units, magnitude);
    if (negative)
        mpz_neg(units.get_mpz_t(), units.get_mpz_t());
    return true;
}

// The odds as SmallFractions, when every one is one.
bool AllSmall(std::span<const Exact> odds, std::array<SmallFraction, kMaxSelections>& small) {
    for (std::size_t i = 0; i < odds.size(); ++i) {
        if (!ToSmallFraction(odds[i], small[i]))
            return false;
    }
    return true;
}

} // namespace

mpz_class RoundToUnits(const Exact& amount, int digits, Rounding rounding) {
    mpz_class units;
    RoundToUnits(amount, digits, rounding, units);
    return units;
}

void RoundToUnits(const Exact& amount, int digits, Rounding rounding, mpz_class& units) {
    if (SmallRoundToUnits(amount, digits, rounding, units))
        return;
    thread_local mpz_class scaled;
    thread_local mpz_class divisor;
    PowerOfTen(digits, scaled);
    scaled *= amount.get_num();
    if (rounding == Rounding::Down) {
        mpz_tdiv_q(units.get_mpz_t(), scaled.get_mpz_t(), amount.get_den_mpz_t());
        return;
    }
    // Half away from zero: (2|n| + d) / 2d, rounded down, with n's sign.
    const bool negative = sgn(scaled) < 0;
    mpz_abs(scaled.get_mpz_t(), scaled.get_mpz_t());
    scaled *= 2;
    scaled += amount.get_den();
    divisor = amount.get_den();
    divisor *= 2;
    mpz_fdiv_q(units.get_mpz_t(), scaled.get_mpz_t(), divisor.get_mpz_t());
    if (negative)
        mpz_neg(units.get_mpz_t(), units.get_mpz_t());
}

std::string UnitsText(const mpz_class& units, int digits) {
    std::string text;
    if (std::uint64_t magnitude = 0; mpz_sizeinbase(units.get_mpz_t(), 2) <= 64) {
        // Of a word: its digits straight, without GMP's string.
        magnitude = mpz_size(units.get_mpz_t()) == 0 ? 0 : mpz_getlimbn(units.get_mpz_t(), 0);
        std::array<char, 20> buffer;
        char* const end = buffer.data() + buffer.size();
        text.assign(WriteDigitsBackwards(end, magnitude), end);
    } else {
        text = mpz_class(abs(units)).get_str();
    }
    const auto decimals = static_cast<std::size_t>(digits < 0 ? 0 : digits);
    if (text.size() <= decimals)
        text.insert(0, decimals + 1 - text.size(), '0');
    if (decimals > 0)
        text.insert(text.size() - decimals, 1, '.');
    if (sgn(units) < 0)
        text.insert(0, 1, '-');
    return text;
}

void ShowMoney(const ExactMoney& money, int digits, Rounding rounding, ShownMoney& shown) {
    shown.digits = digits;
    RoundToUnits(money.outlay, digits, Rounding::Nearest, shown.outlay);
    RoundToUnits(money.win, digits, rounding, shown.win);
    RoundToUnits(money.place, digits, rounding, shown.place);
    RoundToUnits(money.returns, digits, rounding, shown.returns);
    mpz_sub(shown.profit.get_mpz_t(), shown.returns.get_mpz_t(), shown.outlay.get_mpz_t());
}

Exact SumOfFolds(std::span<const Exact> odds, FoldSizes sizes) {
    const std::size_t n = odds.size() < kMaxSelections ? odds.size() : kMaxSelections;
    if (n == 0)
        return Exact(0);
    if (std::array<SmallFraction, kMaxSelections> small{}; AllSmall(odds.first(n), small)) {
        if (WideFraction wide; SumOfFoldsWide(std::span(small).first(n), sizes, wide)) {
            Exact sum;
            SetExact(wide, sum);
            return sum;
        }
    }
    // Whole numbers over one common denominator: odds i is a[i] / d, so e_k of the odds is
    // e_k(a) / d^k, and the sum is the sum of e_k(a) d^(n - k), over d^n. Whole numbers take
    // no reduction at each step; the one fraction is reduced at the end.
    thread_local std::array<mpz_class, kMaxSelections> a;
    thread_local std::array<mpz_class, kMaxSelections + 1> e;
    thread_local mpz_class d;
    thread_local mpz_class power;
    d = 1;
    for (std::size_t i = 0; i < n; ++i)
        mpz_lcm(d.get_mpz_t(), d.get_mpz_t(), odds[i].get_den_mpz_t());
    for (std::size_t i = 0; i < n; ++i) {
        mpz_divexact(a[i].get_mpz_t(), d.get_mpz_t(), odds[i].get_den_mpz_t());
        a[i] *= odds[i].get_num();
    }
    // e[k] after the first j: the sum of the products of every k of them.
    e[0] = 1;
    for (std::size_t k = 1; k <= n; ++k)
        e[k] = 0;
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t k = j + 1; k >= 1; --k)
            mpz_addmul(e[k].get_mpz_t(), e[k - 1].get_mpz_t(), a[j].get_mpz_t());
    }
    Exact sum;
    power = 1;
    for (std::size_t k = n; k >= 1; --k) {
        if (sizes.contains(static_cast<int>(k)))
            mpz_addmul(sum.get_num_mpz_t(), e[k].get_mpz_t(), power.get_mpz_t());
        power *= d;
    }
    sum.get_den() = power;
    sum.canonicalize();
    return sum;
}

bool AddStakedSumOfFolds(std::span<const SmallFraction> odds, FoldSizes sizes, const SmallFraction& stake,
                         Exact& total) {
    WideFraction amount;
    if (!StakedSumOfFolds(odds, sizes, stake, amount))
        return false;
    if (amount.numerator == 0)
        return true;
    thread_local Exact exact;
    SetExact(amount, exact);
    mpq_add(total.get_mpq_t(), total.get_mpq_t(), exact.get_mpq_t());
    return true;
}

bool ToSmallFraction(const Exact& value, SmallFraction& small) {
    return SmallWhole(value.get_num(), small.numerator) && SmallWhole(value.get_den(), small.denominator);
}

void SetExact(const SmallFraction& small, Exact& value) {
    mpz_set_ui(value.get_num_mpz_t(), small.numerator);
    mpz_set_ui(value.get_den_mpz_t(), small.denominator);
}

SmallFraction ReducedFraction(std::uint64_t numerator, std::uint64_t denominator) {
    const std::uint64_t divisor = std::gcd(numerator, denominator);
    return {numerator / divisor, denominator / divisor};
}

} // namespace tallimo
