#pragma once

// A plain exact settler of its own for the tests of a bookmaker's rules: every line of a bet of
// folds, written out one by one, each leg's odds worked out from its fraction as the published
// rules state them, in GMP's rationals, without the engine's folds, odds arithmetics or money.
// It takes the scale and the field's table from the engine, whose own tests check them.

#include "engine/Bets.h"
#include "engine/Exact.h"
#include "engine/Rules.h"
#include "engine/Slip.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tallimo::test {

// A fractional price "a/b" or "a-b", or "evs", as the fraction it pays; nothing for "nr".
inline std::optional<Exact> ReferenceFraction(std::string text) {
    if (text == "nr")
        return std::nullopt;
    if (text == "evs")
        return Exact(1);
    std::replace(text.begin(), text.end(), '-', '/');
    Exact fraction(text);
    fraction.canonicalize();
    return fraction;
}

// A decimal text "12.50" exactly.
inline Exact ReferenceDecimal(const std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return Exact(mpz_class(text, 10));
    const std::string decimals = text.substr(point + 1);
    mpz_class denominator;
    mpz_ui_pow_ui(denominator.get_mpz_t(), 10, decimals.size());
    Exact value(mpz_class(text.substr(0, point) + decimals, 10), denominator);
    value.canonicalize();
    return value;
}

struct ReferenceLeg {
    std::optional<Exact> fraction; // none for a non-runner
    Result result = Result::Won;
    PlaceTerms terms;
    std::optional<int> places;
    Exact rule4Pence;
    std::optional<DeadHeat> deadHeat;
    bool placeGoesOnWin = false;
};

inline ReferenceLeg ReferenceLegOf(const Selection& selection, const Rules& rules, bool eachWay) {
    ReferenceLeg leg;
    leg.fraction = ReferenceFraction(selection.price);
    if (rules.bestOdds && leg.fraction && !selection.startingPrice.empty())
        leg.fraction = std::max(*leg.fraction, *ReferenceFraction(selection.startingPrice));
    leg.result = selection.result;
    leg.terms = selection.terms;
    leg.places = selection.places;
    leg.deadHeat = selection.deadHeat;
    if (rules.placeTermsByField && eachWay && selection.runners) {
        const FieldTerms field = PlaceTermsByField(*selection.runners, selection.handicap);
        if (!selection.termsGiven)
            leg.terms = field.terms;
        if (!selection.places) {
            leg.places = field.places;
            leg.placeGoesOnWin = field.winOnly;
        }
    }
    int total = static_cast<int>(selection.rule4Pence);
    if (!selection.withdrawn.empty()) {
        total = 0;
        for (const std::string& price : selection.withdrawn)
            total += Rule4ScalePence(*ReferenceFraction(price), rules.rule4BetweenBands);
    }
    int taken = std::min(total, rules.rule4CapPence);
    if (total < rules.rule4WaivedBelowPence)
        taken = 0;
    leg.rule4Pence = taken;
    return leg;
}

// The leg's odds in the pass: 0 where it does not count; times `boost` on its winnings.
inline Exact ReferenceOdds(const ReferenceLeg& leg, Pass pass, const Exact& boost = 1) {
    if (leg.result == Result::Void || !leg.fraction)
        return 1;
    const bool counts = leg.result == Result::Won ||
                        (pass == Pass::Place && leg.result == Result::Placed && !leg.placeGoesOnWin);
    if (!counts)
        return 0;
    Exact share = 1;
    if (leg.deadHeat) {
        const DeadHeat& heat = *leg.deadHeat;
        if (pass == Pass::Win) {
            share = heat.position == 1 ? Exact(1, heat.tied) : Exact(0);
        } else {
            const int shares = *leg.places - heat.position + 1;
            share = shares >= heat.tied ? Exact(1) : Exact(std::max(shares, 0), heat.tied);
        }
    }
    share.canonicalize();
    const Exact terms = pass == Pass::Place ? Exact(leg.terms.numerator, leg.terms.denominator) : Exact(1);
    const Exact winnings = *leg.fraction * boost * terms * (Exact(100) - leg.rule4Pence) / 100;
    return (winnings + 1) * share;
}

// The returns of a slip that names a bet of one part of folds over all its selections, line by
// line, with its rules: a lone winner's single boosted, a bonus for all winners, the cap.
inline Exact ReferenceReturns(const Slip& slip) {
    const Rules& rules = slip.rules;
    std::vector<ReferenceLeg> legs;
    for (const std::optional<Selection>& selection : slip.selections) {
        if (selection)
            legs.push_back(ReferenceLegOf(*selection, rules, slip.eachWay()));
    }
    const int n = static_cast<int>(legs.size());
    const BetPart& part = slip.bet->parts().front();
    const int smallest = part.smallestFold == kAllSelections ? n : part.smallestFold;
    const int largest = part.largestFold == kAllSelections ? n : part.largestFold;
    const Exact stake = ReferenceDecimal(slip.stake);

    // The bonuses the results earn.
    int winners = 0;
    int voids = 0;
    int loneWinner = -1;
    for (int i = 0; i < n; ++i) {
        if (legs[static_cast<std::size_t>(i)].result == Result::Void ||
            !legs[static_cast<std::size_t>(i)].fraction) {
            ++voids;
        } else if (legs[static_cast<std::size_t>(i)].result == Result::Won) {
            ++winners;
            loneWinner = i;
        }
    }
    const LuckyBonus* bonus = BonusOf(rules, slip.bet);
    const bool cancelled = bonus == nullptr || (voids > 0 && rules.bonusVoidCancels);
    Exact boost = 1;
    if (!cancelled && bonus->oneWinner && winners == 1)
        boost = Exact(bonus->oneWinner->numerator, bonus->oneWinner->denominator);
    else
        loneWinner = -1;

    Exact returns;
    Exact winReturns;
    long lines = 0;
    for (const Pass pass : {Pass::Win, Pass::Place}) {
        if (pass == Pass::Place && !slip.eachWay())
            break;
        for (unsigned mask = 1; mask < (1u << n); ++mask) {
            const int size = __builtin_popcount(mask);
            if (size < smallest || size > largest)
                continue;
            Exact line = stake;
            for (int i = 0; i < n; ++i) {
                if ((mask & (1u << i)) == 0)
                    continue;
                const bool boosted = pass == Pass::Win && size == 1 && i == loneWinner;
                line *= ReferenceOdds(legs[static_cast<std::size_t>(i)], pass, boosted ? boost : Exact(1));
            }
            if (slip.freeBet)
                line = std::max(Exact(line - stake), Exact(0));
            returns += line;
            if (pass == Pass::Win)
                winReturns += line;
            ++lines;
        }
    }
    const Exact outlay = slip.freeBet ? Exact(0) : Exact(stake * lines);
    if (!cancelled && bonus->allWinnersPercent && winners > 0 && winners + voids == n) {
        const Exact winStake = slip.freeBet ? Exact(0) : Exact(stake * (slip.eachWay() ? lines / 2 : lines));
        const Exact winnings = winReturns - winStake;
        if (winnings > 0)
            returns += winnings *
                       Exact(bonus->allWinnersPercent->numerator, bonus->allWinnersPercent->denominator) /
                       100;
    }
    if (!rules.maxPayout.empty()) {
        returns = std::min(returns, Exact(outlay + ReferenceDecimal(rules.maxPayout)));
    }
    return returns;
}

} // namespace tallimo::test
