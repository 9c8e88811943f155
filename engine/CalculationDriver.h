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

// The twenty-six values a calculation reads, as the calculator window holds them at the
// press of Calculate. Indexes are those of the radio groups, -1 when no item is selected.
struct CalcInputs {
    std::string stake = "0.50";
    // Exactly as typed; an empty text is a selection not entered.
    std::array<std::string, kMaxSelections> prices{};
    // 0 "Won", 1 "Placed".
    std::array<int, kMaxSelections> wonPlaced{};
    // 0 "1/4", 1 "1/5"; every index but 0 means 1/5.
    std::array<int, kMaxSelections> placeTerms{1, 1, 1, 1, 1, 1, 1, 1};
    // 0 "Win Only", 1 "Each Way"; every index but 1 means win only.
    int mode = 0;
};

// How many selections counted in each pass. The place count is 0 in win-only mode.
struct PassCounts {
    int placeCount = 0;
    int winCount = 0;
};

// Reads the stake, then runs the win pass and, each way, the place pass into the tables.
// A rejected stake shows kStakeMessage and gives no counts, having read nothing else; a
// rejected price is counted with odds 0 after ParseOdds has reported it. A stake or return
// beyond a double's range throws FloatingPointOverflow. The caller writes the report when
// either count is above zero.
std::optional<PassCounts> RunCalculation(ResultTables& tables, const CalcInputs& inputs,
                                         std::string_view decimalSeparator, PromptSink& prompts);

} // namespace tallimo
