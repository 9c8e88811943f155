#pragma once

// A value of a slip that the settlement could not take, as data: which selection, which
// field, which rule. The engine never words a problem; each front end turns it into its own
// message (the calculator window into its message boxes, tallimo-cli into its lines),
// reading whatever values it quotes from the slip it settled.

namespace tallimo {

enum class Field {
    Stake,
    Price, // in the selection's price format
    Result,
    Terms,
    Places,
    Rule4,
    DeadHeatTied,
    DeadHeatPosition,
    Bet,           // the bet named against the selections entered
    Returns,       // a return or a total of returns
    StartingPrice, // in the selection's price format
    Withdrawn,     // a withdrawn runner's price, in the selection's price format
    Runners,       // the runners of the selection's race
    MaxPayout,     // the rules' most the slip can win
};

enum class Rule {
    Unreadable,          // the text does not read as its field's kind of number
    NotPositive,         // a stake of zero or below is no bet
    BelowOne,            // decimal odds below 1
    TooLarge,            // beyond a double's range
    OutOfRange,          // outside the field's range: Rule 4 0 to 90, terms 1/1 to 1/10, places 1 or
                         // more, a dead heat of 2 or more runners for position 1 or more, 2 or
                         // more runners
    WinDeadHeatNotWon,   // a dead heat for position 1 on a selection marked placed
    PlaceDeadHeatOnWon,  // a dead heat for a lower position on a selection marked won
    NeedsPlaces,         // a dead heat settled in the place pass without the places paid
    BeyondPlaces,        // a dead heat for a position beyond the places paid
    WrongSelectionCount, // a named bet over another number of selections than its own
    GivenWithRule4,      // withdrawn runners' prices given as well as a Rule 4 deduction
    TooManyDigits,       // a number of more than kMaxNumberDigits digits
};

struct Problem {
    // The selection, counted from 1 in the calculator's order; 0 for the slip as a whole.
    int selection = 0;
    Field field = Field::Stake;
    Rule rule = Rule::Unreadable;
    // What the message quotes beyond the slip's own values: for BeyondPlaces the places paid,
    // which the rules may have set from the field; for a withdrawn price the runner, from 1.
    int figure = 0;

    bool operator==(const Problem&) const = default;
};

} // namespace tallimo
