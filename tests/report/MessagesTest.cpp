#include "report/Messages.h"

#include "engine/PriceParsing.h"

#include <gtest/gtest.h>

namespace tallimo {
namespace {

// The stake message's example is the default stake written with the region's separator, so
// that a punter who types what the message shows has a stake that reads.
TEST(StakeMessageTest, ShowsItsExampleWithTheRegionalSeparator) {
    EXPECT_EQ(StakeMessage("."), kStakeMessage);
    EXPECT_EQ(StakeMessage(","), "You must enter the Stake in the following format: for 50p enter: 0,50");
    for (const std::string_view separator : {".", ",", "\u066B"})
        EXPECT_TRUE(StakeMessage(separator).ends_with(" enter: " + DefaultStake(separator))) << separator;
}

} // namespace
} // namespace tallimo
