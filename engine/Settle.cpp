#include "engine/Settle.h"

#include "engine/Combinations.h"
#include "engine/Errors.h"
#include "engine/Exact.h"
#include "engine/ExactMoney.h"
#include "engine/Extended.h"
#include "engine/PriceParsing.h"
#include "engine/SettlementTerms.h"
#include "engine/SmallFraction.h"
#include "engine/WideMoney.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <variant>

namespace tallimo {

namespace {

// Whether every line of these odds returns at least its stake: each at least 1.
bool AllReturnTheirStakes(std::span<const SmallFraction> odds) {
    return std::ranges::all_of(
        odds, [](const SmallFraction& value) { return value.numerator >= value.denominator; });
}

// The odds of the factors in 64-bit integers: false, with odds as they were, where they do not
// fit.
bool SetSmallOdds(const SmallFraction& fraction, const OddsFactors& factors, SmallFraction& odds) {
    SmallOdds small(fraction);
    if (!AdjustOdds(small, factors).fits())
        return false;
    odds = small.reduced();
    return true;
}

// A sum of returns beyond a double's range is an overflow, as in any other calculation.
double Add(double total, double amount) {
    const double sum = total + amount;
    if (std::isinf(sum))
        throw FloatingPointOverflow();
    return sum;
}

// A stakes-about line's return from A to B, (rA - c) + c x uB with c = min(stake, rA), in
// extended precision and rounded once; 0 when A does not count, and B not counting pays
// nothing on what is carried.
double StakesAboutReturn(const std::optional<double>& first, const std::optional<double>& second,
                         double stake) {
    if (!first)
        return 0.0;
    const Extended unit = stake;
    const Extended firstReturn = static_cast<Extended>(*first) * unit;
    const Extended carried = std::min(unit, firstReturn);
    const Extended secondOdds = second ? static_cast<Extended>(*second) : 0.0L;
    return StoreAsDouble(firstReturn - carried + carried * secondOdds);
}

// Settles what the slip's values allow, adding the problems found; throws
// FloatingPointOverflow for a return or total beyond a double's range.
class SlipSettler {
public:
    SlipSettler(const Slip& slip, Settlement& settlement, SettleMode mode)
        : m_slip(slip)
        , m_out(settlement)
        , m_mode(mode) {}

    void run() {
        // The selections entered, in the calculator's order: the bet's first, second, ...
        for (std::size_t slot = 0; slot < kMaxSelections; ++slot) {
            const std::optional<Selection>& selection = m_slip.selections[slot];
            if (!selection)
                continue;
            m_entered[m_enteredCount] = {.selection = &*selection,
                                         .number = static_cast<int>(slot) + 1,
                                         .price = {},
                                         .terms = selection->terms,
                                         .places = selection->places,
                                         .rule4Pence = selection->rule4Pence,
                                         .placeOnWin = false};
            ++m_enteredCount;
        }
        if (!readMaxPayout() || !checkSelections() || !checkBet())
            return;
        m_out.bets = LineCount(*m_out.bet, enteredCount(), m_slip.eachWay());
        m_out.rounding = m_slip.rounding;
        if (!readStake())
            return;
        if (m_mode == SettleMode::ExactReport && m_out.betNamed)
            m_lines = &m_out.lineMoney;
        findBonuses();
        // All each way, a multiple's lines take both passes' odds at once.
        m_allEachWay = m_slip.eachWay() && m_slip.eachWayRule == EachWayRule::AllEachWay;
        if (m_mode == SettleMode::Totals) {
            if (settleWideTotals())
                return;
            // The report's way, with its exact values.
            setExactStake();
            m_out.money.win = 0;
            m_out.money.place = 0;
        }
        if (m_allEachWay) {
            readPassOdds(Pass::Win, m_out.win);
            readPassOdds(Pass::Place, m_out.place);
        }
        runPass(Pass::Win, m_out.win);
        if (m_slip.eachWay())
            runPass(Pass::Place, m_out.place);
        if (m_out.win.settled() && m_out.place.settled())
            m_out.grandTotal = Add(m_out.win.total, m_out.place.total);
        settleMoney();
        if (m_mode == SettleMode::Totals)
            takeTotalsFromExactMoney();
        m_out.lineMoneyKnown = m_lines != nullptr && linesMatchTables();
    }

private:
    struct Entered {
        const Selection* selection = nullptr;
        int number = 0; // in the calculator's order, from 1
        PriceReading price;
        // The selection as the rules settle it: its own terms and places or its field's, its
        // Rule 4 deduction as given or from the withdrawn runners' prices, and whether its place
        // part is a second win bet (a race of 4 runners or fewer).
        PlaceTerms terms;
        std::optional<int> places;
        double rule4Pence = 0.0;
        bool placeOnWin = false;
    };

    // Whether each table's exact returns are as many as its entries written.
    bool linesMatchTables() const {
        for (const Pass pass : {Pass::Win, Pass::Place}) {
            const PassSettlement& out = pass == Pass::Win ? m_out.win : m_out.place;
            for (int k = 1; k <= kMaxSelections; ++k) {
                if (m_lines->size(pass, k) !=
                    static_cast<std::size_t>(out.written[static_cast<std::size_t>(k - 1)]))
                    return false;
            }
            if (m_lines->stakesAboutTable(pass).size() != static_cast<std::size_t>(out.stakesAboutWritten))
                return false;
        }
        return true;
    }

    // Each k-fold's exact return over the counting selections from `first` on, times `product`,
    // in lexicographic order, as CalculateFoldSizes writes its table.
    void addLineReturns(std::size_t p, std::span<const std::size_t> counting, int k, std::size_t first,
                        const Exact& product, std::vector<Exact>& lines) {
        for (std::size_t i = first; i + static_cast<std::size_t>(k) <= counting.size(); ++i) {
            Exact running = product * exactOdds(p, counting[i]);
            if (k == 1)
                lines.push_back(std::move(running));
            else
                addLineReturns(p, counting, k - 1, i + 1, running, lines);
        }
    }

    // Each k-fold's return, in the order addLineReturns gives them, as its numerator in 128
    // bits over the part's one denominator: the stake's denominator times those of every
    // counting selection's odds. So a line's numerator is the stake's times the numerators of
    // its odds and the denominators of the odds it leaves out. `product` holds that of the
    // selections before `first`, and `after[i]` is the product of the denominators from the
    // ith counting selection on. No GCD is taken at any step. False where a step would pass
    // 128 bits.
    bool addWideLineReturns(std::size_t p, std::span<const std::size_t> counting, int k, std::size_t first,
                            Wide product, std::span<const Wide> after, std::vector<Wide>& lines) const {
        Wide passedOver = 1;
        for (std::size_t i = first; i + static_cast<std::size_t>(k) <= counting.size(); ++i) {
            const SmallFraction& odds = m_smallOdds[p][counting[i]];
            Wide running = 0;
            if (__builtin_mul_overflow(product, passedOver, &running) ||
                __builtin_mul_overflow(running, Wide{odds.numerator}, &running))
                return false;
            if (k == 1) {
                if (__builtin_mul_overflow(running, after[i + 1], &running))
                    return false;
                lines.push_back(running);
            } else if (!addWideLineReturns(p, counting, k - 1, i + 1, running, after, lines)) {
                return false;
            }
            if (__builtin_mul_overflow(passedOver, Wide{odds.denominator}, &passedOver))
                return false;
        }
        return true;
    }

    // A fold size's lines of a part in 128 bits, after those of the parts before: false, with
    // the lines as they were, where a step would pass 128 bits or the parts before have
    // another denominator.
    bool recordWideFoldLines(std::size_t p, std::span<const std::size_t> counting, int k, bool tableStarted,
                             WideLines& lines) const {
        std::array<Wide, kMaxSelections + 1> after{};
        after[counting.size()] = 1;
        for (std::size_t i = counting.size(); i-- > 0;) {
            if (__builtin_mul_overflow(after[i + 1], Wide{m_smallOdds[p][counting[i]].denominator},
                                       &after[i]))
                return false;
        }
        Wide denominator = 0;
        if (__builtin_mul_overflow(after[0], Wide{m_smallStakeValue.denominator}, &denominator) ||
            (tableStarted && denominator != lines.denominator))
            return false;
        const std::size_t before = lines.numerators.size();
        if (!addWideLineReturns(p, counting, k, 0, m_smallStakeValue.numerator,
                                std::span(after).first(counting.size() + 1), lines.numerators)) {
            lines.numerators.resize(before);
            return false;
        }
        lines.denominator = denominator;
        return true;
    }

    // A part's lines of the fold sizes, exactly, after those of the parts before: in 128 bits
    // where the stake and the odds fit and the table holds no Exact line yet.
    void recordFoldLines(Pass pass, std::span<const std::size_t> counting, FoldSizes sizes) {
        if (m_lines == nullptr)
            return;
        const auto p = static_cast<std::size_t>(pass);
        const bool small = m_smallStake &&
                           std::ranges::all_of(counting, [&](std::size_t i) { return m_smallOddsSet[p][i]; });
        for (int k = 1; k <= kMaxSelections; ++k) {
            if (!sizes.contains(k))
                continue;
            const auto n = static_cast<std::size_t>(k - 1);
            bool& wideKnown = m_lines->wideKnown[p][n];
            if (small && (wideKnown || m_lines->folds[p][n].empty()) &&
                recordWideFoldLines(p, counting, k, wideKnown, m_lines->wideFolds[p][n])) {
                wideKnown = true;
                continue;
            }
            addLineReturns(p, counting, k, 0, m_exactStake, m_lines->table(pass, k));
        }
    }

    void problem(int selection, Field field, Rule rule, int figure = 0) {
        m_out.problems.push_back({selection, field, rule, figure});
    }

    // The selection's factors in the pass, as the rules settle it.
    OddsFactors FactorsOf(const Entered& entered, Pass pass) const {
        return {.pass = pass,
                .terms = entered.terms,
                .rule4Pence = pass == Pass::Place && m_slip.rules.rule4WinOnly ? 0.0 : entered.rule4Pence,
                .deadHeat = DeadHeatFactor(entered.selection->deadHeat, entered.places, pass),
                .boost = {}};
    }

    // Whether the selection counts in the pass: by its result, except that a place part
    // settled as a win bet counts for the winner alone.
    static bool CountsInPass(const Entered& entered, Pass pass) {
        const Result result = entered.selection->result;
        if (entered.placeOnWin && pass == Pass::Place && result == Result::Placed)
            return false;
        return CountsIn(result, pass);
    }

    std::size_t indexOf(const Entered& entered) const {
        return static_cast<std::size_t>(&entered - m_entered.data());
    }

    // The most the slip can win, read once, exactly, with a "." point.
    bool readMaxPayout() {
        m_capped = !m_slip.rules.maxPayout.empty();
        if (!m_capped)
            return true;
        try {
            m_scratch.maxPayout = ReadDecimalNumber(m_slip.rules.maxPayout, ".").exact;
        } catch (const ConversionError&) {
            problem(0, Field::MaxPayout, Rule::Unreadable);
            return false;
        }
        if (sgn(m_scratch.maxPayout) < 0) {
            problem(0, Field::MaxPayout, Rule::OutOfRange);
            return false;
        }
        return true;
    }

    // The rules of the selection's race: its runners and their place terms, and its Rule 4
    // deduction from the withdrawn runners' prices, each read once.
    bool applyRaceRules(Entered& entered) {
        const Selection& selection = *entered.selection;
        const Rules& rules = m_slip.rules;
        if (selection.runners) {
            if (*selection.runners < kFewestRunners) {
                problem(entered.number, Field::Runners, Rule::OutOfRange);
                return false;
            }
            if (rules.placeTermsByField && m_slip.eachWay()) {
                const FieldTerms field = PlaceTermsByField(*selection.runners, selection.handicap);
                if (!selection.termsGiven)
                    entered.terms = field.terms;
                if (!selection.places) {
                    entered.places = field.places;
                    entered.placeOnWin = field.winOnly;
                }
                AppliedRule& rule = applied(AppliedRule::Kind::PlaceTerms, entered.number);
                rule.field = {
                    .terms = entered.terms, .places = *entered.places, .winOnly = entered.placeOnWin};
            }
        }
        if (!selection.withdrawn.empty()) {
            if (selection.rule4Pence != 0.0) {
                problem(entered.number, Field::Withdrawn, Rule::GivenWithRule4);
                return false;
            }
            double total = 0.0;
            for (std::size_t j = 0; j < selection.withdrawn.size(); ++j) {
                Exact& fraction = m_scratch.withdrawn;
                const PriceReading price =
                    ReadPrice(selection.withdrawn[j], selection.format, m_slip.decimalSeparator, fraction);
                if (!price.fraction || price.nonRunner) {
                    problem(entered.number, Field::Withdrawn,
                            price.nonRunner ? Rule::Unreadable : price.failure, static_cast<int>(j) + 1);
                    return false;
                }
                if (price.small)
                    SetExact(price.smallFraction, fraction);
                total += Rule4ScalePence(fraction, rules.rule4BetweenBands);
            }
            const Rule4Deduction deduction = CombineRule4(total, rules);
            entered.rule4Pence = deduction.pence;
            AppliedRule& rule = applied(AppliedRule::Kind::Rule4, entered.number);
            rule.rule4 = deduction;
            rule.fromWithdrawn = true;
        } else if (selection.rule4Pence > 0.0) {
            // A deduction given is capped and waived as the rules say.
            const Rule4Deduction deduction = CombineRule4(selection.rule4Pence, rules);
            if (deduction.pence != selection.rule4Pence) {
                entered.rule4Pence = deduction.pence;
                applied(AppliedRule::Kind::Rule4, entered.number).rule4 = deduction;
            }
        }
        return true;
    }

    // The selection's starting price, read once; with the rules' best odds, the selection is
    // paid at it where it is the longer.
    bool readStartingPrice(Entered& entered) {
        const Selection& selection = *entered.selection;
        Exact& startingPrice = m_scratch.startingPrice;
        PriceReading read =
            ReadPrice(selection.startingPrice, selection.format, m_slip.decimalSeparator, startingPrice);
        if (!read.fraction || read.nonRunner) {
            problem(entered.number, Field::StartingPrice, read.nonRunner ? Rule::Unreadable : read.failure);
            return false;
        }
        if (!m_slip.rules.bestOdds || !entered.price.fraction || entered.price.nonRunner)
            return true;
        Exact& price = m_scratch.prices[indexOf(entered)];
        if (entered.price.small)
            SetExact(entered.price.smallFraction, price);
        if (read.small)
            SetExact(read.smallFraction, startingPrice);
        if (startingPrice > price) {
            entered.price = read;
            std::swap(price, startingPrice);
            applied(AppliedRule::Kind::BestOdds, entered.number);
        }
        return true;
    }

    AppliedRule& applied(AppliedRule::Kind kind, int selection) {
        AppliedRule& rule = m_out.rulesApplied.emplace_back();
        rule.kind = kind;
        rule.selection = selection;
        return rule;
    }

    // Each selection's terms, then its price, read once; a decimal or American price that
    // cannot be read, or whose odds lie beyond a double's range, stops the settlement here, a
    // fractional one only in the pass that uses it.
    bool checkSelections() {
        for (Entered& entered : std::span(m_entered).first(m_enteredCount)) {
            if (!applyRaceRules(entered))
                return false;
            if (const std::optional<Problem> found =
                    CheckSelection(*entered.selection, entered.places, entered.number, m_slip.eachWay())) {
                m_out.problems.push_back(*found);
                return false;
            }
            entered.price = readPrice(entered);
            if (!entered.selection->startingPrice.empty() && !readStartingPrice(entered))
                return false;
            // A fractional price that cannot be read counts with odds 0, as the calculator has it,
            // but for one of more digits than any price has, which no pass takes.
            if (entered.selection->format == PriceFormat::Fractional &&
                entered.price.failure != Rule::TooManyDigits)
                continue;
            if (!entered.price.fraction) {
                problem(entered.number, Field::Price, entered.price.failure);
                return false;
            }
            // The win odds are the largest the selection can have (place terms, Rule 4 and a
            // dead heat only lessen them): in a double's range, every pass's odds are.
            try {
                StoreAsDouble(*entered.price.fraction + 1.0L);
            } catch (const FloatingPointOverflow&) {
                problem(entered.number, Field::Price, Rule::TooLarge);
                return false;
            }
        }
        return true;
    }

    // The selection's price as ReadPrice reads it. A price read as a fraction of whole numbers
    // is kept for the selection's place on this thread, as the next slip settled there often
    // has the same (an explanation settles one slip many ways); a price read exactly is not,
    // as its exact value lives in the scratch that later steps reuse.
    PriceReading readPrice(const Entered& entered) {
        const Selection& selection = *entered.selection;
        ExactScratch::KeptPrice& kept = m_scratch.keptPrices[indexOf(entered)];
        if (kept.reading.small && kept.format == selection.format && kept.text == selection.price &&
            kept.decimalSeparator == m_slip.decimalSeparator)
            return kept.reading;
        const PriceReading reading = ReadPrice(selection.price, selection.format, m_slip.decimalSeparator,
                                               m_scratch.prices[indexOf(entered)]);
        kept.reading = reading;
        if (reading.small) {
            kept.text = selection.price;
            kept.format = selection.format;
            kept.decimalSeparator = m_slip.decimalSeparator;
        }
        return reading;
    }

    bool checkBet() {
        if (m_slip.bet != nullptr) {
            m_out.bet = m_slip.bet;
            m_out.betNamed = true;
        }
        if (TakesSelections(*m_out.bet, enteredCount()))
            return true;
        problem(0, Field::Bet, Rule::WrongSelectionCount);
        return false;
    }

    bool readStake() {
        Extended stake = 0.0L;
        try {
            const DecimalNumberText number = ReadDecimalNumberText(m_slip.stake, m_slip.decimalSeparator);
            stake = ExtendedValue(number);
            // The totals of a common slip take the stake without GMP.
            m_smallReadStakeKnown = m_mode == SettleMode::Totals && !number.negative &&
                                    SmallDecimalValue(number, m_smallReadStake);
            if (!m_smallReadStakeKnown)
                m_exactStake = ExactValue(number);
        } catch (const TooManyDigitsError&) {
            problem(0, Field::Stake, Rule::TooManyDigits);
            return false;
        } catch (const ConversionError&) {
            problem(0, Field::Stake, Rule::Unreadable);
            return false;
        }
        // As it is stored: a stake that rounds to 0 as a double is no bet either.
        if (!(static_cast<double>(stake) > 0.0)) {
            problem(0, Field::Stake, Rule::NotPositive);
            return false;
        }
        m_readStake = stake;
        // A total stake split over the lines; with none, it is the stake of the lines there are.
        const bool split = m_slip.stakeIs == StakeIs::Total && m_out.bets > 0;
        if (split)
            stake /= static_cast<Extended>(m_out.bets);
        if (m_smallReadStakeKnown) {
            m_exactStakeSet = false;
            m_smallStakeValue = m_smallReadStake;
            m_smallStake = !split || SmallDivide(m_smallReadStake, m_out.bets, m_smallStakeValue);
        } else {
            m_exactReadStake = m_exactStake;
            if (split)
                m_exactStake /= Exact(mpz_class(static_cast<unsigned long>(m_out.bets)));
            m_exactStakeSet = true;
            m_smallStake = ToSmallFraction(m_exactStake, m_smallStakeValue);
        }
        try {
            m_out.stake = StoreAsDouble(stake);
        } catch (const FloatingPointOverflow&) {
            problem(0, Field::Stake, Rule::TooLarge);
            return false;
        }
        return true;
    }

    // fraction / divisor in lowest terms into quotient: false where it passes 64 bits.
    static bool SmallDivide(const SmallFraction& fraction, std::uint64_t divisor, SmallFraction& quotient) {
        const std::uint64_t common = std::gcd(fraction.numerator, divisor);
        std::uint64_t denominator = 0;
        if (__builtin_mul_overflow(fraction.denominator, divisor / common, &denominator))
            return false;
        quotient = {fraction.numerator / common, denominator};
        return true;
    }

    // The exact stakes, where readStake took the stake without GMP.
    void setExactStake() {
        if (m_exactStakeSet)
            return;
        SetExact(m_smallReadStake, m_exactReadStake);
        m_exactStake = m_exactReadStake;
        if (m_slip.stakeIs == StakeIs::Total && m_out.bets > 0)
            m_exactStake /= Exact(mpz_class(static_cast<unsigned long>(m_out.bets)));
        m_exactStakeSet = true;
    }

    // A common slip's totals (SettleMode::Totals): each part's exact sum of folds in 128-bit
    // fractions, without the tables and without GMP, and the doubles nearest to them. False,
    // with the passes and the problems as they were, for a slip that needs the tables or GMP:
    // a free bet with a single or a fold that returns less than its stake, stakes-about lines,
    // a bonus or a cap, a stake or odds beyond 64 bits, or money beyond 128 bits.
    bool settleWideTotals() {
        // A bonus and the cap change the exact money after the passes: they take the report's
        // way.
        if (m_loneWinner || m_allWinnersPercent || m_capped)
            return false;
        if (!m_smallStake || std::ranges::any_of(m_out.bet->parts(), [](const BetPart& part) {
                return part.kind == LineKind::StakesAbout;
            }))
            return false;
        const std::size_t problems = m_out.problems.size();
        if (m_allEachWay) {
            readPassOdds(Pass::Win, m_out.win);
            readPassOdds(Pass::Place, m_out.place);
        }
        if (wideTotals(Pass::Win, m_out.win, m_out.wideMoney.win) &&
            (!m_slip.eachWay() || wideTotals(Pass::Place, m_out.place, m_out.wideMoney.place)) &&
            settleWideMoney())
            return true;
        m_out.problems.resize(problems);
        m_out.win = {};
        m_out.place = {};
        m_out.wideMoney = {};
        return false;
    }

    // The stake times the sum of the folds of these odds at the sizes, added to total in 128
    // bits; for a free bet, what its lines pay where every line returns at least its stake.
    // False where a step would pass 128 bits or a free bet's line returns less than its stake.
    bool addWideStakedSum(std::span<const SmallFraction> odds, FoldSizes sizes, WideFraction& total) const {
        WideFraction amount;
        return (m_slip.freeBet ? AllReturnTheirStakes(odds) &&
                                     FreeStakedSumOfFolds(odds, sizes, m_smallStakeValue, amount)
                               : StakedSumOfFolds(odds, sizes, m_smallStakeValue, amount)) &&
               AddWide(total, amount);
    }

    // The pass's counts, fold sizes and exact total, as runPass gives them.
    bool wideTotals(Pass pass, PassSettlement& out, WideFraction& total) {
        if (m_allEachWay)
            return wideAllEachWay(pass, out, total);
        readPassOdds(pass, out);
        const auto p = static_cast<std::size_t>(pass);
        for (const BetPart& part : m_out.bet->parts()) {
            std::array<SmallFraction, kMaxSelections> odds{};
            std::size_t counting = 0;
            int size = 0;
            for (std::size_t i = 0; i < m_enteredCount; ++i) {
                if ((part.selections & (1u << i)) == 0)
                    continue;
                ++size;
                if (!m_odds[p][i])
                    continue;
                if (!m_smallOddsSet[p][i])
                    return false;
                odds[counting++] = m_smallOdds[p][i];
            }
            const FoldSizes sizes = PartFoldSizes(part, size, static_cast<int>(counting));
            if (!addWideStakedSum(std::span(odds).first(counting), sizes, total))
                return false;
            for (int k = 1; k <= kMaxSelections; ++k) {
                if (sizes.contains(k))
                    out.folds.add(k);
            }
        }
        return true;
    }

    // The pass's counts, fold sizes and exact total all each way (not a free bet), as runPass
    // gives them: the singles as ever, the multiples as exactAllEachWay sums them, in 128-bit
    // fractions. Both passes' odds have been read.
    bool wideAllEachWay(Pass pass, PassSettlement& out, WideFraction& total) {
        const auto p = static_cast<std::size_t>(pass);
        const auto small = [this](std::size_t pass, std::size_t i) {
            return m_odds[pass][i] ? std::optional(m_smallOdds[pass][i]) : std::nullopt;
        };
        for (const BetPart& part : m_out.bet->parts()) {
            std::array<SmallFraction, kMaxSelections> counting{};
            std::array<WideFraction, kMaxSelections> factors{};
            std::array<std::optional<SmallFraction>, kMaxSelections> last{};
            std::size_t countingCount = 0;
            std::size_t legCount = 0;
            int size = 0;
            for (std::size_t i = 0; i < m_enteredCount; ++i) {
                if ((part.selections & (1u << i)) == 0)
                    continue;
                ++size;
                if ((m_odds[0][i] && !m_smallOddsSet[0][i]) || (m_odds[1][i] && !m_smallOddsSet[1][i]))
                    return false;
                if (m_odds[p][i])
                    counting[countingCount++] = m_smallOdds[p][i];
                if (!m_odds[0][i] && !m_odds[1][i])
                    continue;
                // The leg's factor: the average of its win and place odds, a/b and c/d (0 for
                // either it does not have), (ad + cb) / 2bd.
                const std::optional<SmallFraction> win = small(0, i);
                const std::optional<SmallFraction> place = small(1, i);
                const Wide a = win ? win->numerator : 0;
                const Wide b = win ? win->denominator : 1;
                const Wide c = place ? place->numerator : 0;
                const Wide d = place ? place->denominator : 1;
                Wide ad = 0;
                Wide sum = 0;
                Wide twice = 0;
                if (__builtin_mul_overflow(a, d, &ad) || __builtin_mul_overflow(c, b, &sum) ||
                    __builtin_add_overflow(ad, sum, &sum) || __builtin_mul_overflow(2 * b, d, &twice))
                    return false;
                factors[legCount] = Reduced(sum, twice);
                last[legCount++] = small(p, i);
            }
            const FoldSizes singles = PartFoldSizes(part, size, 1);
            if (!addWideStakedSum(std::span(counting).first(countingCount), singles, total))
                return false;
            if (singles.contains(1) && countingCount > 0)
                out.folds.add(1);
            if (m_slip.freeBet) {
                if (!wideFreeAllEachWay(std::span(factors).first(legCount), std::span(last).first(legCount),
                                        PartFoldSizes(part, size, static_cast<int>(legCount)), out, total))
                    return false;
                continue;
            }
            // The multiples: over each leg t as a line's last, its odds times the sums of the
            // products of the factors of every set of the legs before it. With the factors a_i /
            // d_i, those sums over the legs before t are the coefficients of the product of
            // (d_i + a_i x) over the product of their d_i: whole numbers, each leg's sum put
            // over the legs' common denominator.
            const std::span<const std::optional<SmallFraction>> lastOdds = std::span(last).first(legCount);
            LegsDenominator common;
            if (!CommonDenominator(std::span(factors).first(legCount), lastOdds, common))
                return false;
            const FoldSizes sizes = PartFoldSizes(part, size, static_cast<int>(legCount));
            std::array<Wide, kMaxSelections + 1> coefficients{};
            coefficients[0] = 1;
            Wide multiples = 0;
            for (std::size_t t = 0; t < legCount; ++t) {
                if (last[t]) {
                    Wide carried = 0;
                    for (int k = 2; k <= static_cast<int>(t) + 1; ++k) {
                        const Wide coefficient = coefficients[static_cast<std::size_t>(k - 1)];
                        if (!sizes.contains(k) || coefficient == 0)
                            continue;
                        out.folds.add(k);
                        if (__builtin_add_overflow(carried, coefficient, &carried))
                            return false;
                    }
                    Wide lines = 0;
                    if (__builtin_mul_overflow(carried, common.lastPart[t], &lines) ||
                        __builtin_add_overflow(multiples, lines, &multiples))
                        return false;
                }
                const WideFraction& factor = factors[t];
                for (std::size_t j = t + 1; j >= 1; --j) {
                    Wide kept = 0;
                    Wide added = 0;
                    if (__builtin_mul_overflow(coefficients[j], factor.denominator, &kept) ||
                        __builtin_mul_overflow(coefficients[j - 1], factor.numerator, &added) ||
                        __builtin_add_overflow(kept, added, &coefficients[j]))
                        return false;
                }
                if (__builtin_mul_overflow(coefficients[0], factor.denominator, &coefficients[0]))
                    return false;
            }
            if (multiples == 0)
                continue;
            WideFraction lines = Reduced(multiples, common.common);
            if (!MultiplyWide(lines, {m_smallStakeValue.numerator, m_smallStakeValue.denominator}) ||
                !AddWide(total, lines))
                return false;
        }
        return true;
    }

    // The common denominator of a part's lines all each way: with the legs' factors a_i / d_i
    // and the last legs' odds n / m, the product of the d_i times the least common multiple of
    // the m. A line of the legs S before a last leg t is then the product over S of a_i, over
    // the legs before t not in S of d_i, and lastPart[t], over it.
    struct LegsDenominator {
        Wide common = 0;
        // Leg t's odds as a line's last over the common denominator, with the denominators of
        // leg t and the legs after it.
        std::array<Wide, kMaxSelections> lastPart{};
    };
    // False where the common denominator, or a last leg's part, passes 128 bits.
    static bool CommonDenominator(std::span<const WideFraction> factors,
                                  std::span<const std::optional<SmallFraction>> last, LegsDenominator& out) {
        Wide lastCommon = 1;
        for (const std::optional<SmallFraction>& odds : last) {
            if (odds && __builtin_mul_overflow(lastCommon / WideGcd(lastCommon, odds->denominator),
                                               Wide{odds->denominator}, &lastCommon))
                return false;
        }
        // The product of the denominators of leg t and the legs after it.
        Wide from = 1;
        for (std::size_t t = factors.size(); t-- > 0;) {
            if (__builtin_mul_overflow(from, factors[t].denominator, &from))
                return false;
            if (last[t] && (__builtin_mul_overflow(Wide{last[t]->numerator},
                                                   lastCommon / last[t]->denominator, &out.lastPart[t]) ||
                            __builtin_mul_overflow(out.lastPart[t], from, &out.lastPart[t])))
                return false;
        }
        return !__builtin_mul_overflow(from, lastCommon, &out.common);
    }

    // A free bet's lines all each way, as each pays what it returns over its stake where that
    // is above 0: the legs' factors, and each leg's odds in the pass where it counts there.
    // Every line is worked out over the legs' common denominator, the products of the legs
    // before a last leg, chosen (a_i) or not (d_i), built one leg at a time for every choice
    // of them.
    bool wideFreeAllEachWay(std::span<const WideFraction> factors,
                            std::span<const std::optional<SmallFraction>> last, FoldSizes sizes,
                            PassSettlement& out, WideFraction& total) {
        LegsDenominator common;
        if (!CommonDenominator(factors, last, common))
            return false;
        const std::size_t legCount = factors.size();
        std::array<Wide, std::size_t{1} << kMaxSelections> products;
        products[0] = 1;
        Wide paying = 0; // the sum, over the lines that pay, of what they return less the stake
        for (std::size_t t = 0; t < legCount; ++t) {
            const std::size_t choices = std::size_t{1} << t;
            if (last[t]) {
                const Wide lastPart = common.lastPart[t];
                for (std::size_t chosen = 1; chosen < choices; ++chosen) {
                    const int k = std::popcount(chosen) + 1;
                    if (!sizes.contains(k))
                        continue;
                    out.folds.add(k);
                    Wide line = 0;
                    if (__builtin_mul_overflow(products[chosen], lastPart, &line))
                        return false;
                    if (line > common.common && __builtin_add_overflow(paying, line - common.common, &paying))
                        return false;
                }
            }
            const WideFraction& factor = factors[t];
            for (std::size_t chosen = 0; chosen < choices; ++chosen) {
                if (__builtin_mul_overflow(products[chosen], factor.numerator, &products[chosen + choices]) ||
                    __builtin_mul_overflow(products[chosen], factor.denominator, &products[chosen]))
                    return false;
            }
        }
        if (paying == 0)
            return true;
        WideFraction pays = Reduced(paying, common.common);
        return MultiplyWide(pays, {m_smallStakeValue.numerator, m_smallStakeValue.denominator}) &&
               AddWide(total, pays);
    }

    // settleMoney and takeTotalsFromExactMoney in 128-bit fractions.
    bool settleWideMoney() {
        WideMoney& money = m_out.wideMoney;
        money.returns = money.win;
        if (!AddWide(money.returns, money.place))
            return false;
        if (m_slip.freeBet) {
            money.outlay = {};
        } else if (m_slip.stakeIs == StakeIs::Total) {
            money.outlay = {m_smallReadStake.numerator, m_smallReadStake.denominator};
        } else {
            money.outlay = {m_smallStakeValue.numerator, m_smallStakeValue.denominator};
            if (!MultiplyWide(money.outlay, m_out.bets))
                return false;
        }
        // returns - outlay, a/b - c/d = (ad - cb) / bd, as a sign and a magnitude.
        const WideFraction& a = money.returns;
        const WideFraction& c = money.outlay;
        Wide ad = 0;
        Wide cb = 0;
        Wide bd = 0;
        if (__builtin_mul_overflow(a.numerator, c.denominator, &ad) ||
            __builtin_mul_overflow(c.numerator, a.denominator, &cb) ||
            __builtin_mul_overflow(a.denominator, c.denominator, &bd))
            return false;
        money.profitNegative = ad < cb;
        const Wide difference = money.profitNegative ? cb - ad : ad - cb;
        const Wide divisor = WideGcd(difference, bd);
        money.profit = {difference / divisor, bd / divisor};
        m_out.win.total = NearestDouble(money.win);
        m_out.place.total = NearestDouble(money.place);
        if (m_out.win.settled() && m_out.place.settled())
            m_out.grandTotal = NearestDouble(money.returns);
        m_out.outlay = NearestDouble(money.outlay);
        const double profit = NearestDouble(money.profit);
        m_out.profit = money.profitNegative ? -profit : profit;
        m_out.moneyKnown = true;
        m_out.moneyIsWide = true;
        return true;
    }

    // The totals' doubles, for SettleMode::Totals, as the doubles nearest to the exact money.
    void takeTotalsFromExactMoney() {
        const ExactMoney& money = m_out.money;
        m_out.win.total = NearestDouble(money.win);
        m_out.place.total = NearestDouble(money.place);
        if (m_out.grandTotal)
            m_out.grandTotal = NearestDouble(money.returns);
        const auto finite = [](double value) {
            return std::isinf(value) ? std::nullopt : std::optional(value);
        };
        m_out.outlay = finite(NearestDouble(money.outlay));
        m_out.profit = finite(NearestDouble(money.profit));
    }

    // The odds with which the selection counts in the pass, or nothing when it does not
    // count there. A fractional price that cannot be read, or whose odds lie beyond a double's
    // range, is a problem of this pass and counts with odds 0, as the calculator has it.
    std::optional<double> passOdds(const Entered& entered, Pass pass) {
        if (entered.selection->result == Result::Void)
            return 1.0;
        if (!CountsInPass(entered, pass))
            return std::nullopt;
        const OddsFactors factors = FactorsOf(entered, pass);
        if (factors.deadHeat.isZero())
            return std::nullopt;
        if (entered.price.nonRunner)
            return 1.0;
        if (entered.price.fraction) {
            try {
                ExtendedOdds odds(*entered.price.fraction);
                return AdjustOdds(odds, factors).stored();
            } catch (const FloatingPointOverflow&) {
                // The price problem below.
            }
        }
        problem(entered.number, Field::Price, Rule::Unreadable);
        return 0.0;
    }

    // The odds of each selection in the pass, where it counts, and their count.
    void readPassOdds(Pass pass, PassSettlement& out) {
        const auto p = static_cast<std::size_t>(pass);
        for (std::size_t i = 0; i < m_enteredCount; ++i) {
            m_odds[p][i] = passOdds(m_entered[i], pass);
            if (m_odds[p][i]) {
                ++out.count;
                setExactOdds(m_entered[i], pass, i);
            }
        }
    }

    void runPass(Pass pass, PassSettlement& out) {
        if (!m_allEachWay)
            readPassOdds(pass, out);
        const std::array<std::optional<double>, kMaxSelections>& odds =
            m_odds[static_cast<std::size_t>(pass)];
        Exact& exactTotal = pass == Pass::Win ? m_out.money.win : m_out.money.place;
        for (const BetPart& part : m_out.bet->parts()) {
            if (part.kind == LineKind::StakesAbout) {
                settleStakesAbout(part, odds, pass, out);
                exactTotal += exactStakesAbout(part, odds, pass);
                continue;
            }
            std::array<double, kMaxSelections> partOdds{};
            std::array<std::size_t, kMaxSelections> countingSelections{};
            std::size_t counting = 0;
            int size = 0;
            for (std::size_t i = 0; i < m_enteredCount; ++i) {
                if ((part.selections & (1u << i)) == 0)
                    continue;
                ++size;
                if (odds[i]) {
                    countingSelections[counting] = i;
                    partOdds[counting++] = *odds[i];
                }
            }
            const std::span<const std::size_t> countingPart = std::span(countingSelections).first(counting);
            if (m_allEachWay) {
                // The singles as ever; the multiples all each way, over the part's selections
                // that count in either pass.
                const FoldSizes singles = PartFoldSizes(part, size, 1);
                addExactFolds(pass, countingPart, singles, exactTotal);
                if (singles.contains(1) && counting > 0) {
                    recordFoldLines(pass, countingPart, FoldSizes::Range(1, 1));
                    out.folds.add(1);
                    const auto firstSingle = static_cast<std::size_t>(out.written[0]);
                    out.written[0] +=
                        static_cast<int>(CalculateFolds(1, std::span(partOdds).first(counting), m_out.stake,
                                                        m_out.tables.table(pass, 1).subspan(firstSingle)));
                    if (pass == Pass::Win)
                        boostLoneWinner(countingPart, firstSingle, exactTotal);
                }
                settleAllEachWay(part, size, pass, out, exactTotal);
                continue;
            }
            const FoldSizes sizes = PartFoldSizes(part, size, static_cast<int>(counting));
            addExactFolds(pass, countingPart, sizes, exactTotal);
            std::array<std::span<double>, kMaxSelections> tables;
            for (int k = 1; k <= kMaxSelections; ++k) {
                const auto index = static_cast<std::size_t>(k - 1);
                tables[index] =
                    m_out.tables.table(pass, k).subspan(static_cast<std::size_t>(out.written[index]));
            }
            const std::array<std::size_t, kMaxSelections> written =
                CalculateFoldSizes(sizes, std::span(partOdds).first(counting), m_out.stake, tables);
            recordFoldLines(pass, countingPart, sizes);
            if (pass == Pass::Win && sizes.contains(1))
                boostLoneWinner(countingPart, static_cast<std::size_t>(out.written[0]), exactTotal);
            for (int k = 1; k <= kMaxSelections; ++k) {
                if (!sizes.contains(k))
                    continue;
                out.folds.add(k);
                const auto index = static_cast<std::size_t>(k - 1);
                out.written[index] += static_cast<int>(written[index]);
            }
        }
        if (m_slip.freeBet)
            payWithoutStakes(pass, out);
        // The totals of the fold sizes settled, each of its live returns in table order, and
        // the pass's total of them, singles first.
        for (int k = 1; k <= kMaxSelections; ++k) {
            const auto index = static_cast<std::size_t>(k - 1);
            if (!out.folds.contains(k))
                continue;
            // The live returns: the leading ones above zero. Past those written the table
            // holds zeros, so the count stops there.
            const std::span<const double> table =
                m_out.tables.table(pass, k).first(static_cast<std::size_t>(out.written[index]));
            // Each return is above zero, so a sum that overflows stays infinite to the end:
            // tested once there, it throws where a test after each addition would.
            double total = 0.0;
            for (const double value : table) {
                if (!(value > 0.0))
                    break;
                total += value;
            }
            out.foldTotals[index] = Add(total, 0.0);
        }
        for (const double total : out.foldTotals)
            out.total = Add(out.total, total);
        if (out.stakesAboutSettled) {
            const std::span<const double> table =
                m_out.tables.stakesAboutTable(pass).first(static_cast<std::size_t>(out.stakesAboutWritten));
            for (const double value : table)
                out.stakesAboutTotal = Add(out.stakesAboutTotal, value);
            out.total = Add(out.total, out.stakesAboutTotal);
        }
    }

    // The bonuses of a Lucky bet that its results earn: the lone winner's single at a multiple of
    // its odds, or a share of the win part's winnings when every selection wins; a void
    // selection or a non-runner cancels them where the rules say so.
    void findBonuses() {
        const LuckyBonus* bonus = m_out.betNamed ? BonusOf(m_slip.rules, m_out.bet) : nullptr;
        if (bonus == nullptr || (!bonus->oneWinner && !bonus->allWinnersPercent))
            return;
        std::size_t winners = 0;
        std::size_t voids = 0;
        std::size_t winner = 0;
        for (std::size_t i = 0; i < m_enteredCount; ++i) {
            const Entered& entered = m_entered[i];
            if (entered.selection->result == Result::Void || entered.price.nonRunner) {
                ++voids;
            } else if (entered.selection->result == Result::Won) {
                ++winners;
                winner = i;
            }
        }
        if (voids > 0 && m_slip.rules.bonusVoidCancels)
            return;
        if (bonus->oneWinner && winners == 1)
            m_loneWinner = {winner, *bonus->oneWinner};
        if (bonus->allWinnersPercent && winners > 0 && winners + voids == m_enteredCount)
            m_allWinnersPercent = *bonus->allWinnersPercent;
    }

    // The lone winner's win single, at the bonus's multiple of its odds, in the table of
    // singles (whose entries from firstSingle are the part's counting selections in order) and
    // in the exact total.
    void boostLoneWinner(std::span<const std::size_t> counting, std::size_t firstSingle, Exact& exactTotal) {
        if (!m_loneWinner)
            return;
        const auto [winner, multiple] = *m_loneWinner;
        const auto found = std::ranges::find(counting, winner);
        if (found == counting.end())
            return;
        const Entered& entered = m_entered[winner];
        OddsFactors factors = FactorsOf(entered, Pass::Win);
        factors.boost = multiple;
        ExtendedOdds odds(*entered.price.fraction);
        const double boosted = AdjustOdds(odds, factors).stored();
        m_out.tables.table(Pass::Win, 1)[firstSingle + static_cast<std::size_t>(found - counting.begin())] =
            StoreAsDouble(static_cast<Extended>(boosted) * static_cast<Extended>(m_out.stake));
        // Exactly: the single's return at the boosted odds in place of its return at its own.
        Exact& price = m_scratch.prices[winner];
        if (entered.price.small)
            SetExact(entered.price.smallFraction, price);
        ExactOdds exact(price, m_scratch.boostedOdds);
        const Exact boostedReturn = m_exactStake * AdjustOdds(exact, factors).reduced();
        const Exact added = exactPays(boostedReturn) - exactPays(m_exactStake * exactOdds(0, winner));
        exactTotal += added;
        if (m_lines != nullptr)
            m_lines->table(Pass::Win, 1)[firstSingle + static_cast<std::size_t>(found - counting.begin())] =
                boostedReturn;
        AppliedRule& rule = applied(AppliedRule::Kind::OneWinnerBonus, entered.number);
        rule.factor = multiple;
        rule.amount = added;
    }

    // The selection's odds in the pass exactly, where it counts: 1 void or a non-runner, 0 for
    // a price that could not be read (which rejects the slip). Odds that fit 64 bits are kept
    // as a SmallFraction, and made an Exact only when exactOdds asks for them.
    void setExactOdds(const Entered& entered, Pass pass, std::size_t i) {
        const auto p = static_cast<std::size_t>(pass);
        const Selection& selection = *entered.selection;
        SmallFraction& small = m_smallOdds[p][i];
        m_exactOddsSet[p][i] = false;
        m_smallOddsSet[p][i] = true;
        if (selection.result == Result::Void || entered.price.nonRunner) {
            small = {1, 1};
        } else if (!entered.price.fraction) {
            small = {0, 1};
        } else if (SmallFraction price = entered.price.smallFraction;
                   !(entered.price.small || ToSmallFraction(m_scratch.prices[i], price)) ||
                   !SetSmallOdds(price, FactorsOf(entered, pass), small)) {
            m_smallOddsSet[p][i] = false;
            m_exactOddsSet[p][i] = true;
            Exact& exactPrice = m_scratch.prices[i];
            if (entered.price.small)
                SetExact(entered.price.smallFraction, exactPrice);
            ExactOdds odds(exactPrice, m_scratch.odds[p][i]);
            AdjustOdds(odds, FactorsOf(entered, pass)).reduced();
        }
    }

    // The exact odds setExactOdds gave the selection in the pass.
    const Exact& exactOdds(std::size_t p, std::size_t i) {
        if (!m_exactOddsSet[p][i]) {
            SetExact(m_smallOdds[p][i], m_scratch.odds[p][i]);
            m_exactOddsSet[p][i] = true;
        }
        return m_scratch.odds[p][i];
    }

    // Adds the exact total of a part's folds over the counting selections to total: in
    // 128-bit integers where the stake and their odds fit, otherwise as exactFolds does.
    void addExactFolds(Pass pass, std::span<const std::size_t> counting, FoldSizes sizes, Exact& total) {
        const auto p = static_cast<std::size_t>(pass);
        if (m_smallStake &&
            std::ranges::all_of(counting, [&](std::size_t i) { return m_smallOddsSet[p][i]; })) {
            std::array<SmallFraction, kMaxSelections> odds{};
            for (std::size_t j = 0; j < counting.size(); ++j)
                odds[j] = m_smallOdds[p][counting[j]];
            const std::span<const SmallFraction> partOdds = std::span(odds).first(counting.size());
            if (!m_slip.freeBet && AddStakedSumOfFolds(partOdds, sizes, m_smallStakeValue, total))
                return;
            // A free bet whose every line returns at least its stake: its sum of folds less a
            // stake a line.
            if (WideFraction amount; m_slip.freeBet && AllReturnTheirStakes(partOdds) &&
                                     FreeStakedSumOfFolds(partOdds, sizes, m_smallStakeValue, amount)) {
                Exact& added = m_scratch.partSum;
                SetExact(amount, added);
                total += added;
                return;
            }
        }
        for (std::size_t j = 0; j < counting.size(); ++j)
            m_scratch.partOdds[j] = exactOdds(p, counting[j]);
        total += exactFolds(std::span(m_scratch.partOdds).first(counting.size()), sizes);
    }

    // What a line of these exact odds pays, at the exact stake: its return, or for a free bet
    // its return less its stake where that is above 0.
    Exact exactPays(const Exact& lineReturn) const {
        if (!m_slip.freeBet)
            return lineReturn;
        Exact pays = lineReturn - m_exactStake;
        return sgn(pays) > 0 ? pays : Exact(0);
    }

    // The exact total of a part's folds over its counting odds: the stake times the sums of
    // the products, e_k, and for a free bet less a stake for each line, where every line
    // returns at least its stake; otherwise line by line.
    Exact exactFolds(std::span<const Exact> odds, FoldSizes sizes) {
        if (!m_slip.freeBet)
            return m_exactStake * SumOfFolds(odds, sizes);
        if (std::ranges::all_of(odds, [](const Exact& value) { return value >= 1; })) {
            unsigned long lines = 0;
            for (int k = 1; k <= kMaxSelections; ++k) {
                if (sizes.contains(k))
                    lines += static_cast<unsigned long>(Combinations(static_cast<int>(odds.size()), k));
            }
            return m_exactStake * (SumOfFolds(odds, sizes) - Exact(mpz_class(lines)));
        }
        Exact total;
        for (int k = 1; k <= kMaxSelections; ++k) {
            if (sizes.contains(k))
                addFreeFolds(odds, k, 0, Exact(1), total);
        }
        return total;
    }

    // Each k-fold from the odds at `first` on, times `product`, as a free bet pays it.
    void addFreeFolds(std::span<const Exact> odds, int k, std::size_t first, const Exact& product,
                      Exact& total) {
        for (std::size_t i = first; i + static_cast<std::size_t>(k) <= odds.size(); ++i) {
            const Exact running = product * odds[i];
            if (k == 1)
                total += exactPays(running * m_exactStake);
            else
                addFreeFolds(odds, k - 1, i + 1, running, total);
        }
    }

    // The exact total of the part's stakes-about lines.
    Exact exactStakesAbout(const BetPart& part, const std::array<std::optional<double>, kMaxSelections>& odds,
                           Pass pass) {
        const auto p = static_cast<std::size_t>(pass);
        Exact total;
        const auto line = [&](std::size_t a, std::size_t b) {
            if (!odds[a])
                return;
            const Exact firstReturn = m_exactStake * exactOdds(p, a);
            const Exact carried = firstReturn < m_exactStake ? firstReturn : m_exactStake;
            Exact lineReturn = firstReturn - carried;
            if (odds[b])
                lineReturn += carried * exactOdds(p, b);
            total += exactPays(lineReturn);
            // The lines the table holds: those whose return is above 0.
            if (m_lines != nullptr && StakesAboutReturn(odds[a], odds[b], m_out.stake) > 0.0)
                m_lines->stakesAboutTable(pass).push_back(lineReturn);
        };
        for (std::size_t a = 0; a < m_enteredCount; ++a) {
            for (std::size_t b = a + 1; b < m_enteredCount; ++b) {
                if ((part.selections & (1u << a)) == 0 || (part.selections & (1u << b)) == 0)
                    continue;
                line(a, b);
                line(b, a);
            }
        }
        return total;
    }

    // A part's multiples settled all each way. A leg's factor is the average of its win and
    // place odds (0 where it does not count): the whole return of a leg, win part and place
    // part, goes on equally as a win stake and a place stake, and a leg only placed returns
    // through its place part alone. A line of legs 1..k returns, in the pass, the stake times
    // the factors of legs 1..k-1 times leg k's odds in the pass: its win part or its place
    // part. The lines that return anything are written, in order, for the fold sizes from 2.
    void settleAllEachWay(const BetPart& part, int size, Pass pass, PassSettlement& out, Exact& exactTotal) {
        const auto p = static_cast<std::size_t>(pass);
        std::array<std::size_t, kMaxSelections> legs{};
        std::size_t legCount = 0;
        for (std::size_t i = 0; i < m_enteredCount; ++i) {
            if ((part.selections & (1u << i)) != 0 && (m_odds[0][i] || m_odds[1][i]))
                legs[legCount++] = i;
        }
        const FoldSizes sizes = PartFoldSizes(part, size, static_cast<int>(legCount));
        const auto factor = [this](std::size_t i) {
            const Extended win = m_odds[0][i] ? static_cast<Extended>(*m_odds[0][i]) : 0.0L;
            const Extended place = m_odds[1][i] ? static_cast<Extended>(*m_odds[1][i]) : 0.0L;
            return (win + place) / 2.0L;
        };
        // Each leg's factor exactly, once.
        std::array<Exact, kMaxSelections>& factors = m_scratch.legFactors;
        for (std::size_t j = 0; j < legCount; ++j) {
            Exact& sum = factors[j];
            sum = 0;
            if (m_odds[0][legs[j]])
                sum += exactOdds(0, legs[j]);
            if (m_odds[1][legs[j]])
                sum += exactOdds(1, legs[j]);
            sum /= 2;
        }
        if (!m_slip.freeBet)
            exactTotal += exactAllEachWay(pass, std::span(legs).first(legCount), factors, sizes);
        for (int k = 2; k <= kMaxSelections; ++k) {
            if (!sizes.contains(k))
                continue;
            const std::span<double> table = m_out.tables.table(pass, k);
            int& written = out.written[static_cast<std::size_t>(k - 1)];
            // Every k-combination of the legs, in lexicographic order.
            std::array<std::size_t, kMaxSelections> pick{};
            for (int j = 0; j < k; ++j)
                pick[static_cast<std::size_t>(j)] = static_cast<std::size_t>(j);
            while (true) {
                const std::size_t last = legs[pick[static_cast<std::size_t>(k - 1)]];
                if (m_odds[p][last]) {
                    Extended product = static_cast<Extended>(m_out.stake);
                    for (int j = 0; j + 1 < k; ++j)
                        product *= factor(legs[pick[static_cast<std::size_t>(j)]]);
                    const double value = StoreAsDouble(product * static_cast<Extended>(*m_odds[p][last]));
                    if (m_slip.freeBet || m_lines != nullptr) {
                        // A free bet's line pays what it returns over its stake, line by line; a
                        // named bet's report keeps each line's return.
                        Exact exact = m_exactStake;
                        for (int j = 0; j + 1 < k; ++j)
                            exact *= factors[pick[static_cast<std::size_t>(j)]];
                        exact *= exactOdds(p, last);
                        if (m_slip.freeBet)
                            exactTotal += exactPays(exact);
                        if (value > 0.0 && m_lines != nullptr)
                            m_lines->table(pass, k).push_back(std::move(exact));
                    }
                    if (value > 0.0)
                        table[static_cast<std::size_t>(written++)] = value;
                }
                // The next combination.
                int j = k - 1;
                while (j >= 0 &&
                       pick[static_cast<std::size_t>(j)] == legCount - static_cast<std::size_t>(k - j))
                    --j;
                if (j < 0)
                    break;
                ++pick[static_cast<std::size_t>(j)];
                for (int next = j + 1; next < k; ++next)
                    pick[static_cast<std::size_t>(next)] = pick[static_cast<std::size_t>(next - 1)] + 1;
            }
            if (written > 0)
                out.folds.add(k);
        }
    }

    // The exact total of a part's lines settled all each way, in the pass: the stake times, over
    // each leg t as the last of a line, its odds in the pass times the sum of the products of
    // the factors of every set of the legs before it of the line's size less one, the
    // elementary symmetric polynomials of the factors in order, found as the legs come.
    Exact exactAllEachWay(Pass pass, std::span<const std::size_t> legs,
                          const std::array<Exact, kMaxSelections>& factors, FoldSizes sizes) {
        const auto p = static_cast<std::size_t>(pass);
        // e[j]: the sum of the products of every j of the factors of the legs before the one
        // reached.
        std::array<Exact, kMaxSelections + 1>& e = m_scratch.foldSums;
        e[0] = 1;
        for (std::size_t j = 1; j <= legs.size(); ++j)
            e[j] = 0;
        Exact total;
        for (std::size_t t = 0; t < legs.size(); ++t) {
            if (m_odds[p][legs[t]]) {
                Exact carried;
                for (int k = 2; k <= static_cast<int>(t) + 1; ++k) {
                    if (sizes.contains(k))
                        carried += e[static_cast<std::size_t>(k - 1)];
                }
                if (sgn(carried) != 0)
                    total += carried * exactOdds(p, legs[t]);
            }
            for (std::size_t j = t + 1; j >= 1; --j)
                e[j] += e[j - 1] * factors[t];
        }
        return m_exactStake * total;
    }

    // A free bet's lines pay their returns less their stakes: the tables keep, in order, the
    // lines that pay anything.
    // The exact returns, where they are kept, go the same way: each line kept pays its return
    // less its stake, or 0.
    void payWithoutStakes(Pass pass, PassSettlement& out) {
        const auto keepPaying = [this](std::span<double> table, int& written, std::vector<Exact>* exact) {
            if (exact != nullptr && exact->size() != static_cast<std::size_t>(written))
                exact = nullptr; // a mismatch that linesMatchTables finds
            int kept = 0;
            for (int i = 0; i < written; ++i) {
                const auto at = static_cast<std::size_t>(i);
                const double pays = table[at] - m_out.stake;
                table[at] = 0.0;
                if (!(pays > 0.0))
                    continue;
                const auto to = static_cast<std::size_t>(kept++);
                table[to] = pays;
                if (exact != nullptr)
                    (*exact)[to] = exactPays((*exact)[at]);
            }
            written = kept;
            if (exact != nullptr)
                exact->resize(static_cast<std::size_t>(kept));
        };
        for (int k = 1; k <= kMaxSelections; ++k) {
            if (out.folds.contains(k))
                keepPaying(m_out.tables.table(pass, k), out.written[static_cast<std::size_t>(k - 1)],
                           m_lines != nullptr ? &m_lines->table(pass, k) : nullptr);
        }
        if (out.stakesAboutSettled)
            keepPaying(m_out.tables.stakesAboutTable(pass), out.stakesAboutWritten,
                       m_lines != nullptr ? &m_lines->stakesAboutTable(pass) : nullptr);
    }

    // The part's stakes-about lines that return anything, each pair A to B then B to A, into
    // the pass's stakes-about table; settled once one of the part's selections counts.
    void settleStakesAbout(const BetPart& part, const std::array<std::optional<double>, kMaxSelections>& odds,
                           Pass pass, PassSettlement& out) {
        std::array<std::size_t, kMaxSelections> members{};
        std::size_t size = 0;
        for (std::size_t i = 0; i < m_enteredCount; ++i) {
            if ((part.selections & (1u << i)) != 0) {
                members[size++] = i;
                out.stakesAboutSettled = out.stakesAboutSettled || odds[i].has_value();
            }
        }
        const std::span<double> table = m_out.tables.stakesAboutTable(pass);
        const auto store = [&](const std::optional<double>& first, const std::optional<double>& second) {
            const double value = StakesAboutReturn(first, second, m_out.stake);
            if (value > 0.0)
                table[static_cast<std::size_t>(out.stakesAboutWritten++)] = value;
        };
        for (std::size_t a = 0; a < size; ++a) {
            for (std::size_t b = a + 1; b < size; ++b) {
                store(odds[members[a]], odds[members[b]]);
                store(odds[members[b]], odds[members[a]]);
            }
        }
    }

    // The outlay and the profit, each worked out in extended precision and rounded to a
    // double once; beyond a double's range they are left out, the returns standing.
    void settleMoney() {
        ExactMoney& money = m_out.money;
        money.returns = money.win + money.place;
        if (m_slip.freeBet)
            money.outlay = 0;
        else if (m_slip.stakeIs == StakeIs::Total)
            money.outlay = m_exactReadStake;
        else
            // Times the lines as a machine integer: no GMP integer is made for them.
            money.outlay = m_exactStake * static_cast<unsigned long>(m_out.bets);
        if (m_allWinnersPercent)
            addAllWinnersBonus(*m_allWinnersPercent);
        if (m_capped && money.returns - money.outlay > m_scratch.maxPayout) {
            AppliedRule& rule = applied(AppliedRule::Kind::MaxPayout, 0);
            rule.amount = money.returns - money.outlay - m_scratch.maxPayout;
            money.returns = money.outlay + m_scratch.maxPayout;
        }
        money.profit = money.returns - money.outlay;
        m_out.moneyKnown = true;
        try {
            if (m_slip.freeBet)
                m_out.outlay = 0.0;
            else if (m_slip.stakeIs == StakeIs::Total)
                m_out.outlay = StoreAsDouble(m_readStake);
            else
                m_out.outlay =
                    StoreAsDouble(static_cast<Extended>(m_out.stake) * static_cast<Extended>(m_out.bets));
            m_out.profit =
                StoreAsDouble(static_cast<Extended>(m_out.returned()) - static_cast<Extended>(*m_out.outlay));
        } catch (const FloatingPointOverflow&) {
            // Nothing to add: what is beyond range stays unknown.
        }
    }

    // The percentage of the win part's winnings (its returns less its stake: for a free bet, its
    // returns) that every selection winning adds to the returns.
    void addAllWinnersBonus(Ratio percent) {
        ExactMoney& money = m_out.money;
        Exact winnings = money.win;
        if (!m_slip.freeBet)
            winnings -=
                m_exactStake * static_cast<unsigned long>(m_slip.eachWay() ? m_out.bets / 2 : m_out.bets);
        if (sgn(winnings) <= 0)
            return;
        AppliedRule& rule = applied(AppliedRule::Kind::AllWinnersBonus, 0);
        rule.factor = percent;
        rule.amount = winnings * Exact(mpz_class(static_cast<unsigned long>(percent.numerator)),
                                       mpz_class(static_cast<unsigned long>(percent.denominator) * 100ul));
        rule.amount.canonicalize();
        money.returns += rule.amount;
    }

    const Slip& m_slip;
    Settlement& m_out;
    SettleMode m_mode;
    std::array<Entered, kMaxSelections> m_entered{};
    std::size_t m_enteredCount = 0;

    int enteredCount() const { return static_cast<int>(m_enteredCount); }
    // The exact values of a settlement, kept from slip to slip on each thread for their storage.
    struct ExactScratch {
        Exact readStake;
        Exact stake;
        // The counting selections' exact odds in each pass, win first, and those of a part's.
        std::array<std::array<Exact, kMaxSelections>, 2> odds;
        std::array<Exact, kMaxSelections> partOdds;
        // The entered selections' prices that are not fractions of whole numbers, exactly.
        std::array<Exact, kMaxSelections> prices;
        // A starting price and a withdrawn runner's price as read, the lone winner's odds
        // with its bonus, and the most the slip can win.
        Exact startingPrice;
        Exact withdrawn;
        Exact boostedOdds;
        Exact maxPayout;
        // A part's free-bet lines from 128 bits.
        Exact partSum;
        // All each way, the legs' factors, and the sums of their products.
        std::array<Exact, kMaxSelections> legFactors;
        std::array<Exact, kMaxSelections + 1> foldSums;
        // Each selection's place's last price read as a fraction of whole numbers.
        struct KeptPrice {
            std::string text;
            PriceFormat format = PriceFormat::Fractional;
            std::string decimalSeparator;
            PriceReading reading;
        };
        std::array<KeptPrice, kMaxSelections> keptPrices;
    };
    static ExactScratch& Scratch() {
        thread_local ExactScratch scratch;
        return scratch;
    }

    // The slip's stake as read: a line's, or the total; exactly, and the exact stake of a line.
    Extended m_readStake = 0.0L;
    ExactScratch& m_scratch = Scratch();
    Exact& m_exactReadStake = m_scratch.readStake;
    Exact& m_exactStake = m_scratch.stake;
    // Each selection's odds in each pass, where it counts, win first.
    std::array<std::array<std::optional<double>, kMaxSelections>, 2> m_odds{};
    // The same exactly: as SmallFractions where they fit, as Exacts in the scratch where
    // they do not or where they have been asked for.
    std::array<std::array<SmallFraction, kMaxSelections>, 2> m_smallOdds{};
    std::array<std::array<bool, kMaxSelections>, 2> m_smallOddsSet{};
    std::array<std::array<bool, kMaxSelections>, 2> m_exactOddsSet{};
    // The exact stake of a line as a SmallFraction, where it fits.
    SmallFraction m_smallStakeValue;
    bool m_smallStake = false;
    // With SettleMode::Totals, the stake as read, without GMP where it fits 64 bits; the
    // exact stakes are then set only where they are needed (m_exactStakeSet).
    SmallFraction m_smallReadStake;
    bool m_smallReadStakeKnown = false;
    bool m_exactStakeSet = false;
    bool m_allEachWay = false;
    // The bonuses the results earn: the lone winner (its index among the entered) and the
    // multiple of its odds; the percentage of the winnings for all winners.
    std::optional<std::pair<std::size_t, Ratio>> m_loneWinner;
    std::optional<Ratio> m_allWinnersPercent;
    bool m_capped = false;
    // With SettleMode::ExactReport and a named bet, where each line's exact return goes.
    ExactLineReturns* m_lines = nullptr;
};

} // namespace

int EnteredSelections(const Slip& slip) {
    return static_cast<int>(
        std::ranges::count_if(slip.selections, [](const auto& s) { return s.has_value(); }));
}

// A blank settlement over the last but for its tables and its exact money, which a
// settlement of the totals alone sets where it uses them: GMP's values are not copied for a
// common slip. Every other member of Settlement is set here.
void ResetForTotals(Settlement& settlement) {
    settlement.win = {};
    settlement.place = {};
    settlement.grandTotal.reset();
    settlement.bet = &DefaultBet();
    settlement.betNamed = false;
    settlement.bets = 0;
    settlement.stake = 0.0;
    settlement.outlay.reset();
    settlement.profit.reset();
    settlement.moneyKnown = false;
    settlement.wideMoney = {};
    settlement.moneyIsWide = false;
    settlement.lineMoneyKnown = false;
    settlement.rounding = Rounding::Nearest;
    settlement.problems.clear();
    settlement.rulesApplied.clear();
}

void SetExact(const WideLines& lines, std::vector<Exact>& exact) {
    exact.resize(lines.numerators.size());
    for (std::size_t i = 0; i < lines.numerators.size(); ++i)
        SetExact(Reduced(lines.numerators[i], lines.denominator), exact[i]);
}

std::vector<Exact>& ExactLineReturns::table(Pass pass, int k) {
    const auto p = static_cast<std::size_t>(pass);
    const auto n = static_cast<std::size_t>(k - 1);
    std::vector<Exact>& exact = folds[p][n];
    if (wideKnown[p][n]) {
        SetExact(wideFolds[p][n], exact);
        wideFolds[p][n].numerators.clear();
        wideKnown[p][n] = false;
    }
    return exact;
}

void Settle(const Slip& slip, Settlement& settlement, SettleMode mode) {
    // A blank settlement copied over the last: the problems' and the money's storage is kept,
    // for a batch that settles slip after slip.
    static const Settlement kBlank;
    if (mode != SettleMode::Totals)
        settlement = kBlank;
    else
        ResetForTotals(settlement);
    try {
        SlipSettler(slip, settlement, mode).run();
    } catch (const FloatingPointOverflow&) {
        settlement.problems.push_back({0, Field::Returns, Rule::TooLarge});
    }
}

Settlement Settle(const Slip& slip, SettleMode mode) {
    Settlement settlement;
    Settle(slip, settlement, mode);
    return settlement;
}

} // namespace tallimo
