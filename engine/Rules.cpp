#include "engine/Rules.h"

#include "engine/Bets.h"

#include <algorithm>

namespace tallimo {

namespace {

Exact ExactOf(const SmallFraction& fraction) {
    Exact value;
    SetExact(fraction, value);
    return value;
}

} // namespace

const LuckyBonus* BonusOf(const Rules& rules, const BetDefinition* bet) {
    if (bet == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < kBonusBets.size(); ++i) {
        if (bet->name == kBonusBets[i])
            return &rules.luckyBonuses[i];
    }
    return nullptr;
}

int Rule4ScalePence(const Exact& fraction, BetweenBands betweenBands) {
    int shorterBand = kRule4Scale.front().pence;
    for (const Rule4Band& band : kRule4Scale) {
        if (fraction <= ExactOf(band.longest)) {
            if (fraction >= ExactOf(band.shortest))
                return band.pence;
            // Between the band before and this one.
            return betweenBands == BetweenBands::SmallerDeduction ? band.pence : shorterBand;
        }
        shorterBand = band.pence;
    }
    return 0; // over 14/1
}

Rule4Deduction CombineRule4(double totalPence, const Rules& rules) {
    Rule4Deduction deduction;
    deduction.total = totalPence;
    if (totalPence > 0 && totalPence < rules.rule4WaivedBelowPence) {
        deduction.waived = true;
        return deduction;
    }
    deduction.pence = std::min(totalPence, static_cast<double>(rules.rule4CapPence));
    return deduction;
}

FieldTerms PlaceTermsByField(int runners, bool handicap) {
    if (runners <= 4)
        return {.terms = {1, 1}, .places = 1, .winOnly = true};
    if (runners <= 7)
        return {.terms = PlaceTerms::Quarter, .places = 2};
    if (handicap && runners >= 16)
        return {.terms = PlaceTerms::Quarter, .places = 4};
    if (handicap && runners >= 12)
        return {.terms = PlaceTerms::Quarter, .places = 3};
    return {.terms = PlaceTerms::Fifth, .places = 3};
}

} // namespace tallimo
