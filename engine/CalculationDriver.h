#pragma once

#include "engine/NamedBets.h"
#include "engine/ResultTables.h"
#include "engine/SettlementTerms.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallimo {

class PromptSink;

inline constexpr std::string_view kStakeMessage = "You must enter the Stake in the following format: for 50p "
                                                  "enter: 0.50";

// The default stake of 50p, written with the decimal separator that reads it ("0,50" where
// the separator is ",").
std::string DefaultStake(std::string_view decimalSeparator);

// kStakeMessage with its example written as DefaultStake gives it, so that the stake the
// message shows is one the calculation reads.
std::string StakeMessage(std::string_view decimalSeparator);

// Win only, or each way: each way adds the place pass.
enum class Mode { WinOnly, EachWay };

// How a selection's price text reads: as the calculator window's price ("5/2", "5-2",
// "2.50" for 5/2, "nr"), as decimal odds ("3.50" for 5/2) or as American odds ("+250").
enum class PriceFormat { Fractional, Decimal, American };

// The twenty-six values a calculation reads, as the calculator window holds them at the
// press of Calculate. A group with no item selected reads as the value whose behaviour it
// has: a result as Placed (it does not count in the win pass), terms as Fifth, the mode as
// WinOnly. A settled slip adds the fields after the mode; their defaults are the window's
// calculation.
struct CalcInputs {
    std::string stake = "0.50";
    // Exactly as typed; an empty text is a selection not entered.
    std::array<std::string, kMaxSelections> prices{};
    std::array<Result, kMaxSelections> results{};
    std::array<PlaceTerms, kMaxSelections> placeTerms{PlaceTerms::Fifth, PlaceTerms::Fifth, PlaceTerms::Fifth,
                                                      PlaceTerms::Fifth, PlaceTerms::Fifth, PlaceTerms::Fifth,
                                                      PlaceTerms::Fifth, PlaceTerms::Fifth};
    Mode mode = Mode::WinOnly;

    std::array<PriceFormat, kMaxSelections> priceFormats{};
    // Pence in the pound off the winnings, 0 to 90, in both passes.
    std::array<double, kMaxSelections> rule4Pence{};
    // Places paid each way, for a dead heat settled in the place pass.
    std::array<std::optional<int>, kMaxSelections> places{};
    std::array<std::optional<DeadHeat>, kMaxSelections> deadHeats{};
    // The bet named, settling only its fold sizes; none settles every fold size, as "all".
    const BetDefinition* bet = nullptr;
};

// The number of selections entered (a price that is not empty): the selections a named bet
// is made of, whatever their results.
int EnteredSelections(const CalcInputs& inputs);

// The settlement terms of selection i besides its price.
SelectionTerms TermsOf(const CalcInputs& inputs, std::size_t i);

// The bet the inputs settle: the one named, or "all".
const BetDefinition& BetOf(const CalcInputs& inputs);

// How many selections counted in each pass. The place count is 0 in win-only mode.
// The fold sizes each pass settled: 1 to its count for "all", a named bet's fold sizes up
// to the count otherwise; empty when the pass settled nothing.
struct PassCounts {
    int placeCount = 0;
    int winCount = 0;
    FoldRange placeFolds{1, 0};
    FoldRange winFolds{1, 0};
};

// Reads the stake, then runs the win pass and, each way, the place pass into the tables.
// A pass counts the selections that count in it (a winner, in the place pass also a placed
// selection, a void selection with odds 1 in both; a loser and a dead heat that pays
// nothing in the pass drop out) and works out only the fold sizes of the bet over them;
// the tables of the other fold sizes are not written. A rejected stake shows
// StakeMessage(decimalSeparator) and gives no counts, having read nothing else; a rejected
// price is counted with odds 0 after kPriceMessage, as ParseOdds reports it. A stake or
// return beyond a double's range throws FloatingPointOverflow. The caller writes the report
// when either count is above zero.
std::optional<PassCounts> RunCalculation(ResultTables& tables, const CalcInputs& inputs,
                                         std::string_view decimalSeparator, PromptSink& prompts);

} // namespace tallimo
