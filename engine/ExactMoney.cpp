#include "engine/ExactMoney.h"

#include "engine/Slip.h"

#include <array>
#include <cstddef>

namespace tallimo {

namespace {

void PowerOfTen(int digits, mpz_class& power) {
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(digits < 0 ? 0 : digits));
}

} // namespace

mpz_class RoundToUnits(const Exact& amount, int digits, Rounding rounding) {
    thread_local mpz_class scaled;
    thread_local mpz_class divisor;
    PowerOfTen(digits, scaled);
    scaled *= amount.get_num();
    mpz_class units;
    if (rounding == Rounding::Down) {
        mpz_tdiv_q(units.get_mpz_t(), scaled.get_mpz_t(), amount.get_den_mpz_t());
        return units;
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
    return units;
}

std::string UnitsText(const mpz_class& units, int digits) {
    std::string text = mpz_class(abs(units)).get_str();
    const auto decimals = static_cast<std::size_t>(digits < 0 ? 0 : digits);
    if (text.size() <= decimals)
        text.insert(0, decimals + 1 - text.size(), '0');
    if (decimals > 0)
        text.insert(text.size() - decimals, 1, '.');
    if (sgn(units) < 0)
        text.insert(0, 1, '-');
    return text;
}

std::string DecimalText(const Exact& amount, int digits, Rounding rounding) {
    return UnitsText(RoundToUnits(amount, digits, rounding), digits);
}

void ShowMoney(const ExactMoney& money, int digits, Rounding rounding, ShownMoney& shown) {
    shown.digits = digits;
    shown.outlay = RoundToUnits(money.outlay, digits, Rounding::Nearest);
    shown.win = RoundToUnits(money.win, digits, rounding);
    shown.place = RoundToUnits(money.place, digits, rounding);
    shown.returns = RoundToUnits(money.returns, digits, rounding);
    shown.profit = shown.returns - shown.outlay;
}

Exact SumOfFolds(std::span<const Exact> odds, FoldSizes sizes) {
    const std::size_t n = odds.size() < kMaxSelections ? odds.size() : kMaxSelections;
    if (n == 0)
        return Exact(0);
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

} // namespace tallimo
