#include "report/RichTextView.h"

#include <gtest/gtest.h>

#include <string>

namespace tallimo {
namespace {

TEST(ColourHex, WritesEachChannelAsTwoLowerCaseHexDigits) {
    const struct {
        Colour colour;
        const char* hex;
    } cases[] = {
        {kBlack, "#000000"},          {kRed, "#ff0000"},           {kGreen, "#008000"},
        {kBlue, "#0000ff"},           {{18, 171, 205}, "#12abcd"}, {{1, 16, 254}, "#0110fe"},
        {{255, 255, 255}, "#ffffff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(ColourHex(c.colour), c.hex);
    }
}

} // namespace
} // namespace tallimo
