#pragma once

// Settling a slip: the one settlement that the calculator window and tallimo-cli both call.
//
// Settle reads each value of the slip once (the stake, then every price in its format),
// checks each selection's terms and the bet against the selections entered, then runs the
// win pass and, each way, the place pass. A pass counts the selections that count in it (a
// winner, in the place pass also a placed selection, a void selection with odds 1 in both;
// a loser and a dead heat that pays nothing in the pass drop out) and works out, part by
// part of the bet, the returns of the part's fold sizes over its counting selections. A line
// with a selection that does not count returns 0 in that pass, so the lines that can return
// anything are exactly those combinations; the tables hold them, and nothing else.
//
// A stakes-about line from A to B is a unit single on A whose return carries the stake, or all
// of the return when that is less, on to a single on B: it returns (rA - c) + c x uB, with rA
// A's return, c = min(stake, rA) and uB B's return for a stake of 1. Each way the win line and
// the place line each do this in their own pass.
//
// A void selection is not dropped: it stays among the counting selections with odds 1. In a
// Yankee with one void, a double of the void and a winner is in effect a single on the
// winner, but it is still one of the Yankee's doubles, with its own stake. A loser, on the
// other hand, drops out: in a Patent of two winners and a loser the pass settles the two
// singles and the double of the winners; an accumulator with a loser settles nothing.

#include "engine/Bets.h"
#include "engine/ExactMoney.h"
#include "engine/Problem.h"
#include "engine/ResultTables.h"
#include "engine/Rules.h"
#include "engine/Slip.h"
#include "engine/WideMoney.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tallimo {

// One pass of a settlement.
struct PassSettlement {
    // The selections that counted.
    int count = 0;
    // The fold sizes the pass settled; none when it settled nothing.
    FoldSizes folds;
    // The number of returns written into each fold size's table, singles first.
    std::array<int, kMaxSelections> written{};
    // The total of each fold size's live returns, summed in table order, singles first.
    std::array<double, kMaxSelections> foldTotals{};
    // The stakes-about lines: whether the pass settled them (the bet has some and one of their
    // selections counted), the returns written into the pass's stakes-about table (the lines
    // that return anything, in the bet's order) and their total.
    bool stakesAboutSettled = false;
    int stakesAboutWritten = 0;
    double stakesAboutTotal = 0.0;
    // The fold totals summed, singles first, then the stakes-about total; 0 when the pass
    // settled nothing.
    double total = 0.0;

    bool settled() const { return !folds.empty() || stakesAboutSettled; }
};

// A rule of the slip's Rules that changed its settlement, with its figures: each front end
// words it, quoting the slip's own texts (the SP, the withdrawn prices) from the selection.
struct AppliedRule {
    enum class Kind {
        Rule4,           // the deduction from the withdrawn runners' prices, or a given one
                         // capped or waived
        BestOdds,        // paid at the starting price, longer than the price taken
        PlaceTerms,      // the terms and places of the selection's field
        OneWinnerBonus,  // the lone winner's win single at a multiple of its odds
        AllWinnersBonus, // a percentage of the win part's winnings, every selection a winner
        MaxPayout,       // the winnings cut to the most the slip can win
    };
    Kind kind = Kind::Rule4;
    // The selection, counted from 1 in the calculator's order; 0 for the slip as a whole.
    int selection = 0;
    Rule4Deduction rule4{};
    bool fromWithdrawn = false;
    FieldTerms field{};
    // The bonus's multiple of the odds, or its percentage.
    Ratio factor{};
    // What the rule added to the returns (a bonus) or took off them (the cap), exactly.
    Exact amount{};
};

// A table's lines worked out in 128 bits over one denominator: line i returns numerators[i] /
// denominator, not always in lowest terms.
struct WideLines {
    Wide denominator = 1;
    std::vector<Wide> numerators;
};

// The lines as Exact values, in lowest terms, into exact (its storage reused).
void SetExact(const WideLines& lines, std::vector<Exact>& exact);

// Each line's exact return, table by table in the order of the tables' entries: the win pass's
// fold sizes, singles first, then the place pass's, and each pass's stakes-about lines. A free
// bet's entries hold what its lines pay, as its tables do. A fold table whose every line was
// worked out in 128 bits keeps them as WideLines, without GMP, until a writer asks for its
// Exact lines.
struct ExactLineReturns {
    std::array<std::array<std::vector<Exact>, kMaxSelections>, 2> folds;
    std::array<std::vector<Exact>, 2> stakesAbout;
    std::array<std::array<WideLines, kMaxSelections>, 2> wideFolds;
    std::array<std::array<bool, kMaxSelections>, 2> wideKnown{};

    // The fold table's lines as Exact values, for a writer: lines kept in 128 bits are made
    // Exact first, and the table is kept as Exact values from then on.
    std::vector<Exact>& table(Pass pass, int k);
    // The fold table's lines kept in 128 bits, or nothing where they are Exact values.
    const WideLines* wideTable(Pass pass, int k) const {
        const auto p = static_cast<std::size_t>(pass);
        const auto n = static_cast<std::size_t>(k - 1);
        return wideKnown[p][n] ? &wideFolds[p][n] : nullptr;
    }
    // The fold table's lines as Exact values, where wideTable gives nothing.
    const std::vector<Exact>& exactTable(Pass pass, int k) const {
        return folds[static_cast<std::size_t>(pass)][static_cast<std::size_t>(k - 1)];
    }
    std::size_t size(Pass pass, int k) const {
        const WideLines* wide = wideTable(pass, k);
        return wide != nullptr ? wide->numerators.size() : exactTable(pass, k).size();
    }
    std::vector<Exact>& stakesAboutTable(Pass pass) { return stakesAbout[static_cast<std::size_t>(pass)]; }
    const std::vector<Exact>& stakesAboutTable(Pass pass) const {
        return stakesAbout[static_cast<std::size_t>(pass)];
    }
};

// A member added here is reset for SettleMode::Totals by ResetForTotals in Settle.cpp too,
// which leaves the tables and the exact money alone.
struct Settlement {
    ResultTables tables;
    PassSettlement win;
    PassSettlement place;
    // The win and place totals summed, when both passes settled.
    std::optional<double> grandTotal;
    // The bet settled, "all" when the slip names none.
    const BetDefinition* bet = &DefaultBet();
    bool betNamed = false;
    // The bet's lines over the selections entered, doubled each way.
    std::uint64_t bets = 0;
    // The stake of each line: as read, or a total stake divided by the lines.
    double stake = 0.0;
    // The stake times the lines (a total stake as read; 0 for a free bet), and the returns
    // less the outlay, as the tables give them (without a bonus or a cap, which the money
    // takes); nothing when beyond a double's range. A free bet's tables and totals
    // hold what its lines pay: each line's return less its stake, where that is above 0.
    std::optional<double> outlay;
    std::optional<double> profit;
    // The money worked out exactly, once both passes are through (moneyKnown): the outlay, the
    // win and place returns, the returns (their sum with a bonus added and the cap taken off)
    // and the profit.
    ExactMoney money;
    bool moneyKnown = false;
    // With SettleMode::Totals, a common slip's money is in wideMoney instead (moneyIsWide),
    // and money is left as it was.
    WideMoney wideMoney;
    bool moneyIsWide = false;
    // A named bet settled with SettleMode::ExactReport: each line's exact return
    // (lineMoneyKnown), and the slip's rounding, with which its report shows every amount from
    // the exact money.
    ExactLineReturns lineMoney;
    bool lineMoneyKnown = false;
    Rounding rounding = Rounding::Nearest;
    // What the settlement could not take, in the order it found them. A problem of the stake,
    // of a selection's terms, of a decimal or American price or of the bet stops the
    // settlement before the passes; a fractional price that cannot be read counts with odds
    // 0, with one problem for each pass that reads it, as the calculator does; a return or
    // total beyond a double's range stops it where it arises.
    std::vector<Problem> problems;
    // The rules that changed the settlement, in the order of the selections, then the bonuses
    // and the cap.
    std::vector<AppliedRule> rulesApplied;

    // The returns add up to the grand total, or to the one pass that settled.
    double returned() const { return grandTotal.value_or(win.total + place.total); }
    // Whether there is a report to show: the bet is named, or a selection counted.
    bool hasReport() const { return betNamed || win.count > 0 || place.count > 0; }
};

// What a settlement works out. Report: everything above, the tables and every total summed
// from them, as the report shows them. Totals: the counts, the passes' fold sizes, the money
// and the totals alone, for the outputs that give a slip's result without its report; the
// tables, the fold sizes' totals and the returns written are left out, and the win, place and
// grand totals, the outlay and the profit are the doubles nearest to the exact money, which may
// differ from the report's sums in their last bits. A common slip (whole-number prices, no free
// bet, no stakes about, not all each way, sums within 128 bits) is settled without the fold
// walk and without GMP, its money in wideMoney; any other takes the report's way, its doubles
// then taken from its exact money. ExactReport: Report, and for a named bet each line's exact
// return too (lineMoney), which its report shows rounded. The modes find the same problems.
enum class SettleMode { Report, Totals, ExactReport };

// Settles the slip; see the top of this file.
Settlement Settle(const Slip& slip, SettleMode mode = SettleMode::Report);

// Settles into an existing settlement, reusing its storage: a batch settles every slip
// through one.
void Settle(const Slip& slip, Settlement& settlement, SettleMode mode = SettleMode::Report);

} // namespace tallimo
