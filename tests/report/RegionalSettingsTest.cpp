#include "report/RegionalSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

namespace tallimo {
namespace {

struct LocaleCase {
    const char* name;
    LocaleValues values;
    RegionalSettings expected;
};

RegionalSettings Region(std::string decimal, std::string thousands, std::string symbol, int layout,
                        int digits) {
    RegionalSettings region;
    region.decimalSeparator = std::move(decimal);
    region.thousandsSeparator = std::move(thousands);
    region.currencySymbol = std::move(symbol);
    region.currencyLayout = layout;
    region.currencyDigits = digits;
    return region;
}

void ExpectRegion(const RegionalSettings& actual, const RegionalSettings& expected) {
    EXPECT_EQ(actual.decimalSeparator, expected.decimalSeparator);
    EXPECT_EQ(actual.thousandsSeparator, expected.thousandsSeparator);
    EXPECT_EQ(actual.currencySymbol, expected.currencySymbol);
    EXPECT_EQ(actual.currencyLayout, expected.currencyLayout);
    EXPECT_EQ(actual.currencyDigits, expected.currencyDigits);
}

TEST(RegionalSettingsFromLocale, MapsLocaleValuesWithDefaultsForWhatIsMissing) {
    const std::string pound = "\xC2\xA3", euro = "\xE2\x82\xAC", nbsp = "\xC2\xA0";
    const LocaleCase cases[] = {
        {"C locale", {".", "", "", CHAR_MAX, CHAR_MAX, CHAR_MAX}, Region(".", ",", "", 0, 0)},
        {"en_GB", {".", ",", pound, 1, 0, 2}, Region(".", ",", pound, 0, 2)},
        {"symbol after", {",", ".", euro, 0, 0, 2}, Region(",", ".", euro, 1, 2)},
        {"symbol, space, number", {".", ",", "Fr.", 1, 1, 2}, Region(".", ",", "Fr.", 2, 2)},
        {"de_DE", {",", ".", euro, 0, 1, 2}, Region(",", ".", euro, 3, 2)},
        {"space beside the sign only", {".", ",", "$", 1, 2, 2}, Region(".", ",", "$", 0, 2)},
        {"no-break space separator is one character",
         {",", nbsp, euro, 0, 1, 2},
         Region(",", nbsp, euro, 3, 2)},
        {"two-character separators take the defaults", {"..", "''", "", 1, 0, 0}, Region(".", ",", "", 0, 0)},
        {"invalid UTF-8 separator takes the default",
         {"\xA0", "\xC2", "", 1, 0, 3},
         Region(".", ",", "", 0, 3)},
        {"layout needs both values", {".", ",", "$", 0, CHAR_MAX, 2}, Region(".", ",", "$", 0, 2)},
        {"no decimals", {".", ",", "\xC2\xA5", 1, 0, 0}, Region(".", ",", "\xC2\xA5", 0, 0)},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRegion(RegionalSettingsFromLocale(c.values), c.expected);
    }
}

TEST(IsSingleCharacter, CountsCharactersNotBytes) {
    EXPECT_TRUE(IsSingleCharacter("."));
    EXPECT_TRUE(IsSingleCharacter("\xC2\xA0"));
    EXPECT_TRUE(IsSingleCharacter("\xE2\x80\xAF"));     // narrow no-break space
    EXPECT_TRUE(IsSingleCharacter("\xF0\x9F\x98\x80")); // an emoji
    EXPECT_FALSE(IsSingleCharacter(""));
    EXPECT_FALSE(IsSingleCharacter(".."));
    EXPECT_FALSE(IsSingleCharacter("\xC2"));         // truncated
    EXPECT_FALSE(IsSingleCharacter("\xC0\xAE"));     // overlong "."
    EXPECT_FALSE(IsSingleCharacter("\xED\xA0\x80")); // a surrogate
}

// Sets the locale variables for one test and puts them back after.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i])
                setenv(kNames[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LC_MONETARY", "LANG"};

private:
    std::vector<std::optional<std::string>> m_saved;
};

TEST_F(LocaleEnvironment, CLocaleGivesTheDefaults) {
    setenv("LC_ALL", "C", 1);
    ExpectRegion(RegionalSettings::FromEnvironment(), Region(".", ",", "", 0, 0));
    setenv("LC_ALL", "C.UTF-8", 1);
    ExpectRegion(RegionalSettings::FromEnvironment(), Region(".", ",", "", 0, 0));
}

TEST_F(LocaleEnvironment, LocaleThatIsNotInstalledGivesTheDefaults) {
    setenv("LANG", "xx_NOWHERE.UTF-8", 1);
    setenv("LC_MONETARY", "yy_NOWHERE", 1);
    ExpectRegion(RegionalSettings::FromEnvironment(), Region(".", ",", "", 0, 0));
}

} // namespace
} // namespace tallimo
