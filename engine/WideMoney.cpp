#include "engine/WideMoney.h"

#include "engine/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace tallimo {

namespace {

static_assert(sizeof(mp_limb_t) == sizeof(std::uint64_t), "GMP's limbs are 64 bits");
static_assert(sizeof(unsigned long) == sizeof(std::uint64_t), "mpz_set_ui takes 64 bits");

int BitLength(Wide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// The double nearest to q * 2^-shift for q of 64 bits or more and sticky whether anything
// below q was dropped: q cut to its top 64 bits, the bits dropped kept as one sticky bit below
// the 53 that the double keeps and the one that rounds them.
double Scaled(Wide q, int shift, bool sticky) {
    const int extra = BitLength(q) - 64;
    if (extra > 0) {
        sticky = sticky || (q & ((Wide{1} << extra) - 1)) != 0;
        q >>= extra;
        shift -= extra;
    }
    const auto top = static_cast<std::uint64_t>(q) | (sticky ? 1u : 0u);
    return std::ldexp(static_cast<double>(top), -shift);
}

// The decimal digits of a whole number of 128 bits, written so that they end at `end`.
char* WriteWideDigitsBackwards(char* end, Wide value) {
    constexpr std::uint64_t kNineteenDigits = kPowersOfTen64[19];
    while (value > std::numeric_limits<std::uint64_t>::max()) {
        const auto low = static_cast<std::uint64_t>(value % kNineteenDigits);
        value /= kNineteenDigits;
        char* const start = WriteDigitsBackwards(end, low);
        std::fill(end - 19, start, '0');
        end -= 19;
    }
    return WriteDigitsBackwards(end, static_cast<std::uint64_t>(value));
}

// UnitsText of a magnitude and its sign.
void WriteUnitsText(bool negative, Wide units, int digits, std::string& text) {
    std::array<char, 64> buffer;
    char* const end = buffer.data() + buffer.size();
    char* start = WriteWideDigitsBackwards(end, units);
    const auto decimals = static_cast<std::ptrdiff_t>(digits < 0 ? 0 : digits);
    // At least one digit before the point: zeros in front where there are no more.
    while (end - start <= decimals)
        *--start = '0';
    if (decimals > 0) {
        // The whole part moved one place to the front, for the point.
        char* const point = end - decimals;
        std::copy(start, point, start - 1);
        --start;
        point[-1] = '.';
    }
    if (negative && units != 0)
        *--start = '-';
    text.assign(start, end);
}

} // namespace

void WideUnitsText(Wide units, int digits, std::string& text) {
    WriteUnitsText(false, units, digits, text);
}

bool WideUnits(const WideFraction& amount, int digits, Rounding rounding, Wide& units) {
    if (digits > 18)
        return false;
    const std::uint64_t power = kPowersOfTen64[static_cast<std::size_t>(digits < 0 ? 0 : digits)];
    Wide scaled = 0;
    if (__builtin_mul_overflow(amount.numerator, Wide{power}, &scaled))
        return false;
    if (rounding == Rounding::Down) {
        units = scaled / amount.denominator;
        return true;
    }
    // Half away from zero: (2n + d) / 2d, rounded down.
    Wide twice = 0;
    Wide doubled = 0;
    if (__builtin_mul_overflow(scaled, Wide{2}, &twice) ||
        __builtin_add_overflow(twice, amount.denominator, &twice) ||
        __builtin_mul_overflow(amount.denominator, Wide{2}, &doubled))
        return false;
    units = twice / doubled;
    return true;
}

Wide WideGcd(Wide a, Wide b) {
    if (a > b)
        std::swap(a, b);
    if (a == 0)
        return b;
    // Most values fit 64 bits: one step of Euclid's brings both there.
    if ((a >> 64) == 0) {
        const auto small = static_cast<std::uint64_t>(a);
        return std::gcd(small, static_cast<std::uint64_t>(b % small));
    }
    const auto trailingZeros = [](Wide value) {
        const auto low = static_cast<std::uint64_t>(value);
        return low != 0 ? std::countr_zero(low)
                        : 64 + std::countr_zero(static_cast<std::uint64_t>(value >> 64));
    };
    const int shift = std::min(trailingZeros(a), trailingZeros(b));
    a >>= trailingZeros(a);
    do {
        b >>= trailingZeros(b);
        if (a > b)
            std::swap(a, b);
        b -= a;
    } while (b != 0);
    return a << shift;
}

WideFraction Reduced(Wide numerator, Wide denominator) {
    const Wide divisor = WideGcd(numerator, denominator);
    return {numerator / divisor, denominator / divisor};
}

void SetWide(mpz_class& value, Wide wide) {
    if ((wide >> 64) == 0) {
        mpz_set_ui(value.get_mpz_t(), static_cast<unsigned long>(wide));
        return;
    }
    const std::array<std::uint64_t, 2> words{static_cast<std::uint64_t>(wide),
                                             static_cast<std::uint64_t>(wide >> 64)};
    mpz_import(value.get_mpz_t(), 2, -1, sizeof(std::uint64_t), 0, 0, words.data());
}

bool SumOfFoldsWide(std::span<const SmallFraction> odds, FoldSizes sizes, WideFraction& sum) {
    const std::size_t n = odds.size();
    if (n > kMaxSelections)
        return false;
    // Every fold size from 1, or from 2, to n, as most bets settle: with the odds n_i / d_i the
    // sum of every e_k is the product of (n_i + d_i) / d_i, less 1, and for sizes from 2 less
    // e_1 too: n steps, and no common denominator to find.
    const auto every = [&sizes, n](int first) {
        for (int k = 1; k <= static_cast<int>(n); ++k) {
            if (sizes.contains(k) != (k >= first))
                return false;
        }
        return true;
    };
    if (n > 0 && (every(1) || every(2))) {
        Wide product = 1;     // of n_i + d_i
        Wide denominator = 1; // of d_i
        Wide singles = 0;     // e_1 times the denominator
        for (const SmallFraction& value : odds) {
            Wide term = 0;
            Wide carried = 0;
            if (__builtin_mul_overflow(product, Wide{value.numerator} + value.denominator, &product) ||
                __builtin_mul_overflow(singles, Wide{value.denominator}, &carried) ||
                __builtin_mul_overflow(denominator, Wide{value.numerator}, &term) ||
                __builtin_add_overflow(carried, term, &singles) ||
                __builtin_mul_overflow(denominator, Wide{value.denominator}, &denominator))
                return false;
        }
        // Both below the product: the sum of every e_k over the denominator is not below 0.
        Wide numerator = product - denominator;
        if (!sizes.contains(1))
            numerator -= singles;
        sum = Reduced(numerator, denominator);
        return true;
    }
    std::uint64_t common = 1;
    for (const SmallFraction& value : odds) {
        const std::uint64_t factor = value.denominator / std::gcd(common, value.denominator);
        if (__builtin_mul_overflow(common, factor, &common))
            return false;
    }
    std::array<Wide, kMaxSelections> a{};
    for (std::size_t i = 0; i < n; ++i)
        a[i] = Wide{common / odds[i].denominator} * odds[i].numerator;
    // Every e_k, every power of common and the sum of e_k times common^(n-k) are at most
    // (largest a + common)^n: within 127 bits no step needs a check.
    const Wide largest =
        n == 0 ? 0 : *std::max_element(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n));
    const int sumBits = std::max(BitLength(largest), BitLength(common)) + 1; // of largest + common
    const bool fits = static_cast<int>(n) * sumBits < 127;
    std::array<Wide, kMaxSelections + 1> e{};
    e[0] = 1;
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t k = j + 1; k >= 1; --k) {
            if (fits) {
                e[k] += e[k - 1] * a[j];
                continue;
            }
            Wide product = 0;
            if (__builtin_mul_overflow(e[k - 1], a[j], &product) ||
                __builtin_add_overflow(e[k], product, &e[k]))
                return false;
        }
    }
    Wide numerator = 0;
    Wide power = 1;
    for (std::size_t k = n; k >= 1; --k) {
        if (fits) {
            if (sizes.contains(static_cast<int>(k)))
                numerator += e[k] * power;
            power *= common;
            continue;
        }
        Wide term = 0;
        if (sizes.contains(static_cast<int>(k)) && (__builtin_mul_overflow(e[k], power, &term) ||
                                                    __builtin_add_overflow(numerator, term, &numerator)))
            return false;
        if (__builtin_mul_overflow(power, Wide{common}, &power))
            return false;
    }
    sum = Reduced(numerator, power);
    return true;
}

bool AddWide(WideFraction& total, const WideFraction& amount) {
    if (amount.numerator == 0)
        return true;
    if (total.numerator == 0) {
        total = amount;
        return true;
    }
    // a/b + c/d = (a (d/g) + c (b/g)) / (b (d/g)), g = gcd(b, d).
    const Wide g = WideGcd(total.denominator, amount.denominator);
    const Wide otherPart = amount.denominator / g;
    Wide left = 0;
    Wide right = 0;
    Wide numerator = 0;
    Wide denominator = 0;
    if (__builtin_mul_overflow(total.numerator, otherPart, &left) ||
        __builtin_mul_overflow(amount.numerator, total.denominator / g, &right) ||
        __builtin_add_overflow(left, right, &numerator) ||
        __builtin_mul_overflow(total.denominator, otherPart, &denominator))
        return false;
    total = Reduced(numerator, denominator);
    return true;
}

bool MultiplyWide(WideFraction& amount, const WideFraction& factor) {
    if (amount.numerator == 0 || factor.numerator == 0) {
        amount = {};
        return true;
    }
    // Each part cancelled against the other's, so that the product is in lowest terms.
    const Wide first = WideGcd(amount.numerator, factor.denominator);
    const Wide second = WideGcd(factor.numerator, amount.denominator);
    Wide numerator = 0;
    Wide denominator = 0;
    if (__builtin_mul_overflow(amount.numerator / first, factor.numerator / second, &numerator) ||
        __builtin_mul_overflow(amount.denominator / second, factor.denominator / first, &denominator))
        return false;
    amount = {numerator, denominator};
    return true;
}

bool MultiplyWide(WideFraction& amount, std::uint64_t whole) {
    const Wide g = WideGcd(Wide{whole}, amount.denominator);
    if (g == 0)
        return true; // 0 times 0
    Wide numerator = 0;
    if (__builtin_mul_overflow(amount.numerator, Wide{whole} / g, &numerator))
        return false;
    amount = {numerator, amount.denominator / g};
    if (amount.numerator == 0)
        amount.denominator = 1;
    return true;
}

namespace {

// The stake times the sum, in lowest terms.
bool TimesStake(const WideFraction& sum, const SmallFraction& stake, WideFraction& amount) {
    WideFraction product = sum;
    if (!MultiplyWide(product, {stake.numerator, stake.denominator}))
        return false;
    amount = product;
    return true;
}

} // namespace

bool StakedSumOfFolds(std::span<const SmallFraction> odds, FoldSizes sizes, const SmallFraction& stake,
                      WideFraction& amount) {
    WideFraction sum;
    return SumOfFoldsWide(odds, sizes, sum) && TimesStake(sum, stake, amount);
}

bool FreeStakedSumOfFolds(std::span<const SmallFraction> odds, FoldSizes sizes, const SmallFraction& stake,
                          WideFraction& amount) {
    std::uint64_t lines = 0;
    for (int k = 1; k <= kMaxSelections; ++k) {
        if (sizes.contains(k))
            lines += Combinations(static_cast<int>(odds.size()), k);
    }
    WideFraction sum;
    if (!SumOfFoldsWide(odds, sizes, sum))
        return false;
    // The sum less the lines, one for each line's stake, over the sum's denominator.
    Wide stakes = 0;
    if (__builtin_mul_overflow(Wide{lines}, sum.denominator, &stakes) || stakes > sum.numerator)
        return false;
    return TimesStake(Reduced(sum.numerator - stakes, sum.denominator), stake, amount);
}

double NearestDouble(const WideFraction& value) {
    const Wide n = value.numerator;
    const Wide d = value.denominator;
    if (n == 0)
        return 0.0;
    // Both exact as doubles: one division, rounded once.
    if ((n >> 53) == 0 && (d >> 53) == 0)
        return static_cast<double>(static_cast<std::uint64_t>(n)) /
               static_cast<double>(static_cast<std::uint64_t>(d));
    // The quotient's bits, whole and then fractional, until there are 64 of them; then what is
    // left over, as one sticky bit.
    Wide q = n / d;
    Wide r = n % d;
    int shift = 0;
    while (BitLength(q) < 64 && r != 0) {
        const int need = 64 - BitLength(q);
        const int room = 128 - BitLength(r);
        if (room == 0) {
            // r of 128 bits: the next bit without doubling r past them.
            const Wide rest = d - r;
            q = (q << 1) | (r >= rest ? 1u : 0u);
            r = r >= rest ? r - rest : r << 1;
            ++shift;
            continue;
        }
        const int step = std::min(need, room);
        const Wide shifted = r << step;
        q = (q << step) | (shifted / d);
        r = shifted % d;
        shift += step;
    }
    if (BitLength(q) < 64) {
        // Exact: nothing left over.
        const int step = 64 - BitLength(q);
        q <<= step;
        shift += step;
    }
    return Scaled(q, shift, r != 0);
}

double NearestDouble(const Exact& value) {
    const int sign = sgn(value);
    if (sign == 0)
        return 0.0;
    thread_local mpz_class magnitude;
    mpz_abs(magnitude.get_mpz_t(), value.get_num_mpz_t());
    const mpz_class& denominator = value.get_den();
    if (mpz_sizeinbase(magnitude.get_mpz_t(), 2) <= 128 &&
        mpz_sizeinbase(denominator.get_mpz_t(), 2) <= 128) {
        const auto wide = [](const mpz_class& whole) {
            Wide result = 0;
            for (std::size_t limb = mpz_size(whole.get_mpz_t()); limb-- > 0;)
                result = (result << 64) | mpz_getlimbn(whole.get_mpz_t(), static_cast<mp_size_t>(limb));
            return result;
        };
        const double nearest = NearestDouble(WideFraction{wide(magnitude), wide(denominator)});
        return sign < 0 ? -nearest : nearest;
    }
    // q = floor(|n| 2^shift / d) of 64 or 65 bits, and whether anything was left over.
    const long long shift = 65 - static_cast<long long>(mpz_sizeinbase(magnitude.get_mpz_t(), 2)) +
                            static_cast<long long>(mpz_sizeinbase(denominator.get_mpz_t(), 2));
    thread_local mpz_class scaledNumerator;
    thread_local mpz_class scaledDenominator;
    thread_local mpz_class q;
    thread_local mpz_class r;
    scaledNumerator = magnitude;
    scaledDenominator = denominator;
    if (shift >= 0)
        mpz_mul_2exp(scaledNumerator.get_mpz_t(), scaledNumerator.get_mpz_t(),
                     static_cast<mp_bitcnt_t>(shift));
    else
        mpz_mul_2exp(scaledDenominator.get_mpz_t(), scaledDenominator.get_mpz_t(),
                     static_cast<mp_bitcnt_t>(-shift));
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), scaledNumerator.get_mpz_t(), scaledDenominator.get_mpz_t());
    bool sticky = sgn(r) != 0;
    long long exponent = shift;
    while (mpz_sizeinbase(q.get_mpz_t(), 2) > 64) {
        sticky = sticky || mpz_odd_p(q.get_mpz_t());
        mpz_tdiv_q_2exp(q.get_mpz_t(), q.get_mpz_t(), 1);
        --exponent;
    }
    const std::uint64_t top = mpz_getlimbn(q.get_mpz_t(), 0) | (sticky ? 1u : 0u);
    const long long clamped = std::clamp<long long>(exponent, -100000, 100000);
    const double nearest = std::ldexp(static_cast<double>(top), static_cast<int>(-clamped));
    return sign < 0 ? -nearest : nearest;
}

void SetExact(const WideFraction& value, Exact& exact) {
    SetWide(exact.get_num(), value.numerator);
    SetWide(exact.get_den(), value.denominator);
}

void SetExact(const WideMoney& money, ExactMoney& exact) {
    SetExact(money.outlay, exact.outlay);
    SetExact(money.win, exact.win);
    SetExact(money.place, exact.place);
    SetExact(money.returns, exact.returns);
    SetExact(money.profit, exact.profit);
    if (money.profitNegative)
        mpq_neg(exact.profit.get_mpq_t(), exact.profit.get_mpq_t());
}

bool WideMoneyTexts(const WideMoney& money, int digits, Rounding rounding, std::string& outlay,
                    std::string& returns, std::string& profit, std::string& win, std::string& place) {
    if (digits > 18)
        return false;
    Wide outlayUnits = 0;
    Wide winUnits = 0;
    Wide placeUnits = 0;
    Wide returnsUnits = 0;
    if (!WideUnits(money.outlay, digits, Rounding::Nearest, outlayUnits) ||
        !WideUnits(money.win, digits, rounding, winUnits) ||
        !WideUnits(money.place, digits, rounding, placeUnits) ||
        !WideUnits(money.returns, digits, rounding, returnsUnits))
        return false;
    // The profit shown is the returns shown less the outlay shown.
    const bool loss = returnsUnits < outlayUnits;
    WriteUnitsText(false, outlayUnits, digits, outlay);
    WriteUnitsText(false, winUnits, digits, win);
    WriteUnitsText(false, placeUnits, digits, place);
    WriteUnitsText(false, returnsUnits, digits, returns);
    WriteUnitsText(loss, loss ? outlayUnits - returnsUnits : returnsUnits - outlayUnits, digits, profit);
    return true;
}

} // namespace tallimo
