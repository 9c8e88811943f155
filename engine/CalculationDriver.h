#pragma once

#include "engine/ResultTables.h"

#include <array>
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

// How a selection finished, as its result group gives it: only a won selection counts in
// the win pass.
enum class Result { Won, Placed };

// The place terms of a selection: a quarter or a fifth of the odds.
enum class PlaceTerms { Quarter, Fifth };

// Win only, or each way: each way adds the place pass.
enum class Mode { WinOnly, EachWay };

// The twenty-six values a calculation reads, as the calculator window holds them at the
// press of Calculate. A group with no item selected reads as the value whose behaviour it
// has: a result as Placed (it does not count in the win pass), terms as Fifth, the mode as
// WinOnly.
struct CalcInputs {
    std::string stake = "0.50";
    // Exactly as typed; an empty text is a selection not entered.
    std::array<std::string, kMaxSelections> prices{};
    std::array<Result, kMaxSelections> results{};
    std::array<PlaceTerms, kMaxSelections> placeTerms{PlaceTerms::Fifth, PlaceTerms::Fifth, PlaceTerms::Fifth,
                                                      PlaceTerms::Fifth, PlaceTerms::Fifth, PlaceTerms::Fifth,
                                                      PlaceTerms::Fifth, PlaceTerms::Fifth};
    Mode mode = Mode::WinOnly;
};

// How many selections counted in each pass. The place count is 0 in win-only mode.
struct PassCounts {
    int placeCount = 0;
    int winCount = 0;
};

// Reads the stake, then runs the win pass and, each way, the place pass into the tables.
// A rejected stake shows StakeMessage(decimalSeparator) and gives no counts, having read nothing else; a
// rejected price is counted with odds 0 after ParseOdds has reported it. A stake or return
// beyond a double's range throws FloatingPointOverflow. The caller writes the report when
// either count is above zero.
std::optional<PassCounts> RunCalculation(ResultTables& tables, const CalcInputs& inputs,
                                         std::string_view decimalSeparator, PromptSink& prompts);

} // namespace tallimo
