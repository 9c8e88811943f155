#include "report/TextFormat.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tallimo {
namespace {

struct HexCase {
    const char* name;
    Colour colour;
    const char* hex;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const HexCase& c, std::ostream* os) {
    *os << c.name;
}

class ColourHexTest : public testing::TestWithParam<HexCase> {};

TEST_P(ColourHexTest, WritesEachChannelAsTwoLowerCaseHexDigits) {
    EXPECT_EQ(ColourHex(GetParam().colour), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(Colours, ColourHexTest,
                         testing::Values(HexCase{"Black", kBlack, "#000000"}, HexCase{"Red", kRed, "#ff0000"},
                                         HexCase{"Green", kGreen, "#008000"},
                                         HexCase{"Blue", kBlue, "#0000ff"},
                                         HexCase{"MixedDigits", {18, 171, 205}, "#12abcd"},
                                         HexCase{"LeadingZeros", {1, 16, 254}, "#0110fe"},
                                         HexCase{"White", {255, 255, 255}, "#ffffff"}),
                         [](const testing::TestParamInfo<HexCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tallimo
