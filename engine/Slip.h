#pragma once

// A slip: what a punter hands over to be settled. The calculator window builds one from its
// controls, tallimo-cli from its JSON; Settle (engine/Settle.h) settles it.

#include "engine/Rules.h"
#include "engine/SlipValues.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tallimo {

struct BetDefinition;

// One selection entered on the slip. The defaults are a winner at 1/5 terms with nothing
// else: the selection the calculator window reads when only a price is typed.
struct Selection {
    // Exactly as typed, read in `format`.
    std::string price;
    PriceFormat format = PriceFormat::Fractional;
    Result result = Result::Won;
    PlaceTerms terms = PlaceTerms::Fifth;
    // Places paid each way; needed only to settle a dead heat in the place pass.
    std::optional<int> places{};
    // Pence in the pound taken off the winnings, 0 to 90, in both passes.
    double rule4Pence = 0.0;
    std::optional<DeadHeat> deadHeat{};
    // Whether the terms were given for this selection rather than left at their default: the
    // rules' terms by the field do not override given ones.
    bool termsGiven = false;
    // The starting price, in `format`; empty when not given. The rules' best odds pay the
    // longer of it and the price.
    std::string startingPrice{};
    // The prices, in `format`, of the runners withdrawn from the selection's race: the Rule 4
    // deduction comes from them instead of rule4Pence.
    std::vector<std::string> withdrawn{};
    // The runners that started, 2 or more, and whether the race is a handicap: with the rules'
    // terms by the field, they set the terms and the places.
    std::optional<int> runners{};
    bool handicap = false;
};

struct Slip {
    // The stake of every line, or with StakeIs::Total the whole stake, exactly as typed, read
    // with decimalSeparator.
    std::string stake = "0.50";
    StakeIs stakeIs = StakeIs::PerLine;
    // A free bet returns no stake: each line pays its return less its stake, or 0 when its
    // return is no more than its stake; the outlay is 0.
    bool freeBet = false;
    Mode mode = Mode::WinOnly;
    EachWayRule eachWayRule = EachWayRule::WinAndPlace;
    // The bet named; none settles every fold size ("all"), as the calculator window does.
    const BetDefinition* bet = nullptr;
    // In the calculator's order; an empty slot is a selection not entered.
    std::array<std::optional<Selection>, kMaxSelections> selections{};
    // How the front ends round the settlement's exact money to the region's digits.
    Rounding rounding = Rounding::Nearest;
    // The region's decimal separator, one character in UTF-8, with which the stake and
    // fractional and decimal prices read.
    std::string decimalSeparator = ".";
    // The bookmaker's rules that settle it.
    Rules rules;

    bool eachWay() const { return mode == Mode::EachWay; }
};

// The number of selections entered: the selections a named bet is made of, whatever their
// results.
int EnteredSelections(const Slip& slip);

} // namespace tallimo
