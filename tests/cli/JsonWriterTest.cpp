#include "cli/JsonWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace tallimo::cli {
namespace {

struct TextCase {
    const char* name;
    std::string text;
    bool verbatim;
};

void PrintTo(const TextCase& value, std::ostream* out) {
    *out << value.name;
}

class JsonText : public testing::TestWithParam<TextCase> {};

// A text goes in as it is exactly when the escaping would leave it unchanged, and either way
// the writer gives what nlohmann-json's dump gives for it, with bytes that are not UTF-8 replaced.
TEST_P(JsonText, IsWrittenAsJsonDumpsIt) {
    const TextCase& c = GetParam();
    EXPECT_EQ(IsVerbatim(c.text), c.verbatim);
    std::string written;
    JsonWriter(written).text(c.text);
    using Json = nlohmann::json;
    EXPECT_EQ(written, Json(c.text).dump(-1, ' ', false, Json::error_handler_t::replace));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonText,
    testing::Values(TextCase{"Empty", "", true}, TextCase{"Short", "Singles", true},
                    TextCase{"LongList", "1.50 + 2.25 + 3.00 + 4.75 + 5.50 + 6.25 + 7.00 + 8.75", true},
                    TextCase{"Pound",
                             "Grand Total: \xC2\xA3"
                             "9.19",
                             true},
                    TextCase{"EuroAndEmojiPastEightBytes",
                             "12,50 \xE2\x82\xAC and \xF0\x9F\x8F\x87 at the end", true},
                    TextCase{"Delete",
                             "a\x7F"
                             "b",
                             true},
                    TextCase{"QuoteLate", "0123456789abcdef\"", false},
                    TextCase{"BackslashInAWord", "abc\\defgh", false},
                    TextCase{"TabInAWord", "abcdefg\tij", false}, TextCase{"LineBreak", "a\nb", false},
                    TextCase{"Latin1Pound",
                             "\xA3"
                             "12.00 and more text",
                             false},
                    TextCase{"CutShort", "total \xE2\x82", false}, TextCase{"Overlong", "\xC0\xAF", false},
                    TextCase{"Surrogate", "\xED\xA0\x80", false}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tallimo::cli
