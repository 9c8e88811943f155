#include "report/Messages.h"

#include "engine/PriceParsing.h"

namespace tallimo {

std::string StakeMessage(std::string_view decimalSeparator) {
    constexpr std::string_view kExample = "0.50";
    static_assert(kStakeMessage.ends_with(kExample));
    std::string message(kStakeMessage.substr(0, kStakeMessage.size() - kExample.size()));
    message += DefaultStake(decimalSeparator);
    return message;
}

} // namespace tallimo
