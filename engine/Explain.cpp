#include "engine/Explain.h"

#include "engine/Bets.h"
#include "engine/ExactMoney.h"
#include "engine/Settle.h"
#include "engine/WideMoney.h"

#include <algorithm>

namespace tallimo {

namespace {

bool IsRounding(Convention convention) {
    return convention == Convention::RoundingDown || convention == Convention::RoundingDownEachPart;
}

ConventionSet One(Convention convention, int places = 0) {
    ConventionSet set;
    set.items[0] = convention;
    set.count = 1;
    set.places = places;
    return set;
}

// Whether two conventions can be taken together: not two roundings, not both terms, not two
// numbers of places, not no Rule 4 with Rule 4 on the win part only.
bool Together(const ConventionSet& a, const ConventionSet& b) {
    const Convention x = a.items[0];
    const Convention y = b.items[0];
    if (x == y || (IsRounding(x) && IsRounding(y)))
        return false;
    const auto either = [x, y](Convention p, Convention q) {
        return (x == p && y == q) || (x == q && y == p);
    };
    return !either(Convention::TermsQuarter, Convention::TermsFifth) &&
           !either(Convention::NoRule4, Convention::Rule4WinOnly);
}

// A fractional price written as one number, "2.50": read as decimal odds it pays 1.50.
bool IsOneNumber(const Selection& selection) {
    const std::string& price = selection.price;
    return selection.format == PriceFormat::Fractional && !price.empty() &&
           price.find_first_of("/-") == std::string::npos &&
           std::ranges::any_of(price, [](char c) { return c >= '0' && c <= '9'; });
}

// Whether any of the bet's parts makes a line of two or more selections.
bool HasMultiples(const BetDefinition& bet, int entered) {
    for (const BetPart& part : bet.parts()) {
        const int size = PartSize(part, entered);
        if (part.kind == LineKind::StakesAbout && size >= 2)
            return true;
        const FoldSizes sizes = PartFoldSizes(part, size, size);
        for (int k = 2; k <= kMaxSelections; ++k) {
            if (sizes.contains(k))
                return true;
        }
    }
    return false;
}

// The places paid of every selection that has them, its own or its field's: the one number
// they all share, or nothing.
std::optional<int> SharedPlaces(const Slip& slip, const Settlement& settlement) {
    std::optional<int> shared;
    bool differ = false;
    const auto take = [&](int places) {
        if (shared && *shared != places)
            differ = true;
        shared = places;
    };
    for (const std::optional<Selection>& selection : slip.selections) {
        if (selection && selection->places)
            take(*selection->places);
    }
    for (const AppliedRule& rule : settlement.rulesApplied) {
        if (rule.kind == AppliedRule::Kind::PlaceTerms)
            take(rule.field.places);
    }
    return differ ? std::nullopt : shared;
}

// The conventions the slip's fields make possible, alone, added to `singles`.
void AddSingles(const Slip& slip, const Settlement& asWritten, std::vector<ConventionSet>& singles) {
    bool rule4 = false;
    bool oneNumber = false;
    bool startingPrice = false;
    bool deadHeat = false;
    bool notQuarter = false;
    bool notFifth = false;
    bool placesMatter = false;
    for (const std::optional<Selection>& selection : slip.selections) {
        if (!selection)
            continue;
        rule4 = rule4 || selection->rule4Pence > 0.0 || !selection->withdrawn.empty();
        oneNumber = oneNumber || IsOneNumber(*selection);
        startingPrice = startingPrice || !selection->startingPrice.empty();
        const bool heat =
            selection->deadHeat && (selection->result == Result::Won || selection->result == Result::Placed);
        deadHeat = deadHeat || heat;
        placesMatter = placesMatter || heat;
        notQuarter = notQuarter || selection->terms != PlaceTerms::Quarter;
        notFifth = notFifth || selection->terms != PlaceTerms::Fifth;
    }
    for (const AppliedRule& rule : asWritten.rulesApplied) {
        if (rule.kind == AppliedRule::Kind::PlaceTerms) {
            notQuarter = notQuarter || rule.field.terms != PlaceTerms::Quarter;
            notFifth = notFifth || rule.field.terms != PlaceTerms::Fifth;
            placesMatter = placesMatter || rule.field.winOnly;
        }
    }
    const bool eachWay = slip.eachWay();
    if (slip.rounding == Rounding::Nearest)
        singles.push_back(One(Convention::RoundingDown));
    if (eachWay)
        singles.push_back(One(Convention::RoundingDownEachPart));
    if (rule4)
        singles.push_back(One(Convention::NoRule4));
    if (rule4 && eachWay && !slip.rules.rule4WinOnly)
        singles.push_back(One(Convention::Rule4WinOnly));
    if (eachWay && slip.eachWayRule != EachWayRule::AllEachWay &&
        HasMultiples(*asWritten.bet, EnteredSelections(slip)))
        singles.push_back(One(Convention::AllEachWay));
    if (!slip.freeBet)
        singles.push_back(One(Convention::FreeBet));
    if (oneNumber)
        singles.push_back(One(Convention::PriceReadAsDecimal));
    if (startingPrice)
        singles.push_back(One(Convention::PaidAtSp));
    if (eachWay && notQuarter)
        singles.push_back(One(Convention::TermsQuarter));
    if (eachWay && notFifth)
        singles.push_back(One(Convention::TermsFifth));
    if (eachWay && placesMatter) {
        if (const std::optional<int> places = SharedPlaces(slip, asWritten)) {
            singles.push_back(One(Convention::Places, *places + 1));
            if (*places > 1)
                singles.push_back(One(Convention::Places, *places - 1));
        }
    }
    const bool bonus = std::ranges::any_of(asWritten.rulesApplied, [](const AppliedRule& rule) {
        return rule.kind == AppliedRule::Kind::OneWinnerBonus ||
               rule.kind == AppliedRule::Kind::AllWinnersBonus;
    });
    if (bonus)
        singles.push_back(One(Convention::NoBonus));
    if (deadHeat)
        singles.push_back(One(Convention::NoDeadHeat));
}

// The conventions the slip's fields make possible, alone and in pairs, into `sets`.
void SinglesAndPairs(const Slip& slip, const Settlement& asWritten, std::vector<ConventionSet>& sets) {
    sets.clear();
    AddSingles(slip, asWritten, sets);
    const std::size_t singles = sets.size();
    for (std::size_t i = 0; i < singles; ++i) {
        for (std::size_t j = i + 1; j < singles; ++j) {
            if (!Together(sets[i], sets[j]))
                continue;
            ConventionSet pair = sets[i];
            pair.items[1] = sets[j].items[0];
            pair.count = 2;
            pair.places = std::max(sets[i].places, sets[j].places);
            sets.push_back(pair);
        }
    }
}

// The set without its rounding convention: the settlement it is shown from.
ConventionSet Settled(const ConventionSet& set) {
    ConventionSet settled;
    settled.places = set.places;
    for (const Convention convention : set.conventions()) {
        if (!IsRounding(convention))
            settled.items[settled.count++] = convention;
    }
    return settled;
}

// The conventions of a set, one bit each.
unsigned BitsOf(const ConventionSet& set) {
    unsigned bits = 0;
    for (const Convention convention : set.conventions())
        bits |= 1u << static_cast<unsigned>(convention);
    return bits;
}

// A set's settlement shown each way a rounding convention shows it: with the slip's own
// rounding, rounded down, and each part rounded down on its own.
struct SettledShown {
    ConventionSet base;
    mpz_class asRounded;
    mpz_class down;
    mpz_class eachPartDown;

    const mpz_class& under(const ConventionSet& set) const {
        if (set.contains(Convention::RoundingDownEachPart))
            return eachPartDown;
        return set.contains(Convention::RoundingDown) ? down : asRounded;
    }
};

// The settlement's exact money, settled for its totals alone: no tables, and in 128-bit
// fractions where the slip allows, made an ExactMoney here.
const ExactMoney& MoneyOf(const Settlement& settlement, ExactMoney& wide) {
    if (!settlement.moneyIsWide)
        return settlement.money;
    SetExact(settlement.wideMoney, wide);
    return wide;
}

void ShowSettled(const ConventionSet& base, const Settlement& settlement, Rounding rounding, int digits,
                 SettledShown& shown) {
    shown.base = base;
    // 128-bit money rounded in 128 bits, where its units fit them.
    if (settlement.moneyIsWide) {
        const WideMoney& money = settlement.wideMoney;
        Wide nearest = 0;
        Wide down = 0;
        Wide win = 0;
        Wide place = 0;
        if (WideUnits(money.returns, digits, rounding, nearest) &&
            WideUnits(money.returns, digits, Rounding::Down, down) &&
            WideUnits(money.win, digits, Rounding::Down, win) &&
            WideUnits(money.place, digits, Rounding::Down, place) && win + place >= win) {
            SetWide(shown.asRounded, nearest);
            SetWide(shown.down, down);
            SetWide(shown.eachPartDown, win + place);
            return;
        }
    }
    thread_local ExactMoney wide;
    const ExactMoney& money = MoneyOf(settlement, wide);
    shown.asRounded = RoundToUnits(money.returns, digits, rounding);
    shown.down = RoundToUnits(money.returns, digits, Rounding::Down);
    const Exact rest = money.returns - money.win - money.place;
    shown.eachPartDown = RoundToUnits(money.win, digits, Rounding::Down) +
                         RoundToUnits(money.place, digits, Rounding::Down) +
                         RoundToUnits(rest, digits, Rounding::Down);
}

} // namespace

bool ConventionSet::contains(Convention convention) const {
    return std::ranges::find(conventions(), convention) != conventions().end();
}

std::vector<ConventionSet> PossibleConventions(const Slip& slip) {
    std::vector<ConventionSet> sets;
    SinglesAndPairs(slip, Settle(slip), sets);
    return sets;
}

Slip WithConventions(const Slip& slip, const ConventionSet& set) {
    Slip changed = slip;
    ApplyConventions(changed, set);
    return changed;
}

void ApplyConventions(Slip& changed, const ConventionSet& set) {
    for (const Convention convention : set.conventions()) {
        switch (convention) {
        case Convention::RoundingDown:
        case Convention::RoundingDownEachPart:
            break;
        case Convention::Rule4WinOnly:
            changed.rules.rule4WinOnly = true;
            break;
        case Convention::AllEachWay:
            changed.eachWayRule = EachWayRule::AllEachWay;
            break;
        case Convention::FreeBet:
            changed.freeBet = true;
            break;
        case Convention::NoBonus:
            changed.rules.luckyBonuses = {};
            break;
        default:
            for (std::optional<Selection>& selection : changed.selections) {
                if (!selection)
                    continue;
                switch (convention) {
                case Convention::NoRule4:
                    selection->rule4Pence = 0.0;
                    selection->withdrawn.clear();
                    break;
                case Convention::PriceReadAsDecimal:
                    if (IsOneNumber(*selection))
                        selection->format = PriceFormat::Decimal;
                    break;
                case Convention::PaidAtSp:
                    if (!selection->startingPrice.empty()) {
                        selection->price = selection->startingPrice;
                        selection->startingPrice.clear();
                    }
                    break;
                case Convention::TermsQuarter:
                case Convention::TermsFifth:
                    selection->terms =
                        convention == Convention::TermsQuarter ? PlaceTerms::Quarter : PlaceTerms::Fifth;
                    selection->termsGiven = true;
                    break;
                case Convention::Places:
                    // Every selection whose places are paid, its own or its field's.
                    if (selection->places || (changed.rules.placeTermsByField && selection->runners))
                        selection->places = set.places;
                    break;
                case Convention::NoDeadHeat:
                    selection->deadHeat.reset();
                    break;
                default:
                    break;
                }
            }
            break;
        }
    }
}

Explanation ExplainPayout(const Slip& slip, const Exact& paid, int digits) {
    Settlement asWritten;
    Settle(slip, asWritten, SettleMode::Totals);
    return ExplainPayout(slip, asWritten, paid, digits);
}

Explanation ExplainPayout(const Slip& slip, const Settlement& asWritten, const Exact& paid, int digits) {
    Explanation explanation;
    explanation.paid = RoundToUnits(paid, digits, Rounding::Nearest);
    if (!asWritten.problems.empty() || !asWritten.moneyKnown) {
        explanation.problems = asWritten.problems;
        return explanation;
    }
    thread_local std::vector<ConventionSet> sets;
    SinglesAndPairs(slip, asWritten, sets);
    // Every other settlement for its money alone, the tables left out, through one
    // settlement's storage and one slip's for the slips changed.
    thread_local Settlement settlement;
    thread_local Slip changed;
    // Each set settled once, its returns shown each way a rounding convention shows them: a
    // rounding convention only shows another set's money another way. The storage of every
    // slip's amounts is kept from one slip to the next, its numbers' too.
    thread_local std::vector<SettledShown> settled;
    std::size_t settledCount = 0;
    const auto shownOf = [&](const ConventionSet& base, const Settlement& from) -> std::size_t {
        if (settledCount == settled.size())
            settled.emplace_back();
        ShowSettled(base, from, slip.rounding, digits, settled[settledCount]);
        return settledCount++;
    };
    struct Candidate {
        ConventionSet conventions;
        unsigned bits = 0; // BitsOf(conventions)
        const mpz_class* shown = nullptr;
    };
    thread_local std::vector<Candidate> every;
    every.clear();
    every.reserve(sets.size() + 1);
    every.push_back({ConventionSet{}, 0, nullptr});
    // The settled amounts' addresses stay put once every set is settled.
    thread_local std::vector<std::size_t> shownIndex;
    shownIndex.assign(1, shownOf(ConventionSet{}, asWritten));
    for (const ConventionSet& set : sets) {
        const ConventionSet base = Settled(set);
        std::size_t found = 0;
        while (found < settledCount && !(settled[found].base == base))
            ++found;
        if (found == settledCount) {
            changed = slip;
            ApplyConventions(changed, base);
            Settle(changed, settlement, SettleMode::Totals);
            if (!settlement.problems.empty() || !settlement.moneyKnown)
                continue;
            found = shownOf(base, settlement);
        }
        every.push_back({set, BitsOf(set), nullptr});
        shownIndex.push_back(found);
    }
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i].shown = &settled[shownIndex[i]].under(every[i].conventions);
    const auto returnsOf = [&](const Candidate& candidate) {
        ExplainedReturns returns;
        returns.conventions = candidate.conventions;
        returns.shown = *candidate.shown;
        returns.difference = returns.shown - explanation.paid;
        return returns;
    };
    explanation.asWritten = returnsOf(every.front());
    // A set is kept only where each of its conventions changes what is shown: one that shows
    // what a set of fewer of its conventions shows says nothing more (rounding down returns
    // already whole pennies, say).
    thread_local std::vector<std::size_t> telling;
    telling.clear();
    for (std::size_t i = 0; i < every.size(); ++i) {
        const bool sameAsFewer = std::ranges::any_of(telling, [&](std::size_t fewer) {
            const Candidate& other = every[fewer];
            return other.conventions.count < every[i].conventions.count &&
                   (other.bits & ~every[i].bits) == 0 &&
                   (other.conventions.places == 0 ||
                    other.conventions.places == every[i].conventions.places) &&
                   *other.shown == *every[i].shown;
        });
        if (!sameAsFewer)
            telling.push_back(i);
    }
    for (const std::size_t i : telling) {
        if (*every[i].shown == explanation.paid)
            explanation.matches.push_back(returnsOf(every[i]));
    }
    if (explanation.matches.empty()) {
        // The three closest, the earlier of two as close first: each set's distance from the
        // amount paid worked out once, in numbers kept from one slip to the next.
        thread_local std::vector<mpz_class> distances;
        if (distances.size() < telling.size())
            distances.resize(telling.size());
        for (std::size_t n = 0; n < telling.size(); ++n)
            mpz_sub(distances[n].get_mpz_t(), every[telling[n]].shown->get_mpz_t(),
                    explanation.paid.get_mpz_t());
        std::array<std::size_t, 3> closest{};
        const std::size_t wanted = std::min<std::size_t>(telling.size(), 3);
        for (std::size_t pick = 0; pick < wanted; ++pick) {
            std::optional<std::size_t> best;
            for (std::size_t n = 0; n < telling.size(); ++n) {
                if (std::find(closest.begin(), closest.begin() + static_cast<std::ptrdiff_t>(pick), n) !=
                    closest.begin() + static_cast<std::ptrdiff_t>(pick))
                    continue;
                if (!best || mpz_cmpabs(distances[n].get_mpz_t(), distances[*best].get_mpz_t()) < 0)
                    best = n;
            }
            closest[pick] = *best;
        }
        for (std::size_t pick = 0; pick < wanted; ++pick)
            explanation.closest.push_back(returnsOf(every[telling[closest[pick]]]));
    }
    return explanation;
}

std::optional<PendingRange> SettlePending(const Slip& slip) {
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < slip.selections.size(); ++i) {
        if (slip.selections[i] && slip.selections[i]->result == Result::Pending)
            pending.push_back(i);
    }
    if (pending.empty())
        return std::nullopt;
    static constexpr std::array kEachWayOutcomes = {Result::Won, Result::Placed, Result::Lost};
    const std::size_t outcomes = slip.eachWay() ? 3 : 2;
    Slip outcome = slip;
    // An outcome to come carries no dead heat of its own.
    for (const std::size_t i : pending)
        outcome.selections[i]->deadHeat.reset();
    std::vector<std::size_t> counter(pending.size(), 0);
    PendingRange range;
    range.selections = static_cast<int>(pending.size());
    Settlement settlement;
    ExactMoney wide;
    // Each line's return grows with each selection's odds in each pass, and a selection won
    // counts in more passes than one placed, which counts in more than one lost: the returns
    // are least with every pending selection lost and most with every one won. Only a lone
    // winner's bonus breaks that order (one winner can be paid more than two), so the other
    // outcomes are settled only where it can apply: at most 3^6 of them, for a Lucky 63.
    const LuckyBonus* bonus = slip.bet != nullptr ? BonusOf(slip.rules, slip.bet) : nullptr;
    if (bonus == nullptr || !bonus->oneWinner) {
        for (const Result result : {Result::Lost, Result::Won}) {
            for (const std::size_t i : pending)
                outcome.selections[i]->result = result;
            Settle(outcome, settlement, SettleMode::Totals);
            if (!settlement.problems.empty() || !settlement.moneyKnown)
                return std::nullopt;
            (result == Result::Lost ? range.least : range.most) = MoneyOf(settlement, wide).returns;
        }
        range.allWin = range.most;
        return range;
    }
    bool first = true;
    while (true) {
        bool allWin = true;
        for (std::size_t j = 0; j < pending.size(); ++j) {
            const Result result =
                outcomes == 3 ? kEachWayOutcomes[counter[j]] : (counter[j] == 0 ? Result::Won : Result::Lost);
            outcome.selections[pending[j]]->result = result;
            allWin = allWin && result == Result::Won;
        }
        Settle(outcome, settlement, SettleMode::Totals);
        if (!settlement.problems.empty() || !settlement.moneyKnown)
            return std::nullopt;
        const Exact& returns = MoneyOf(settlement, wide).returns;
        if (first || returns < range.least)
            range.least = returns;
        if (first || returns > range.most)
            range.most = returns;
        if (allWin)
            range.allWin = returns;
        first = false;
        // The next outcome, the first pending selection's turning fastest.
        std::size_t j = 0;
        while (j < counter.size() && ++counter[j] == outcomes)
            counter[j++] = 0;
        if (j == counter.size())
            break;
    }
    return range;
}

} // namespace tallimo
