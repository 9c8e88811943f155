#pragma once

// The classic window's messages for a price or a stake that cannot be read, which the window
// shows in its message box and tallimo-cli gives as a rejected slip's error.

#include <string>
#include <string_view>

namespace tallimo {

inline constexpr std::string_view kPriceMessage =
    "You must enter the Sp in this format, (e.g. for 6/4) enter: 6/4, "
    "6-4, or 1.50 - The program will now terminate.";

inline constexpr std::string_view kStakeMessage = "You must enter the Stake in the following format: for 50p "
                                                  "enter: 0.50";

// kStakeMessage with its example written with the region's decimal separator ("0,50"), so
// that the stake the message shows is one the calculation reads.
std::string StakeMessage(std::string_view decimalSeparator);

} // namespace tallimo
