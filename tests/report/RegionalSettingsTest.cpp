#include "report/RegionalSettings.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace tallimo {
namespace {

struct LocaleCase {
    const char* name;
    LocaleValues values;
    RegionalSettings expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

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

const std::string kPoundSign = "\xC2\xA3";
const std::string kEuroSign = "\xE2\x82\xAC";
const std::string kNoBreakSpace = "\xC2\xA0";
const LocaleCase kLocaleCases[] = {
    {"C locale", {".", "", "", CHAR_MAX, CHAR_MAX, CHAR_MAX}, Region(".", ",", "", 0, 2)},
    {"en_GB", {".", ",", kPoundSign, 1, 0, 2}, Region(".", ",", kPoundSign, 0, 2)},
    {"symbol after", {",", ".", kEuroSign, 0, 0, 2}, Region(",", ".", kEuroSign, 1, 2)},
    {"symbol, space, number", {".", ",", "Fr.", 1, 1, 2}, Region(".", ",", "Fr.", 2, 2)},
    {"de_DE", {",", ".", kEuroSign, 0, 1, 2}, Region(",", ".", kEuroSign, 3, 2)},
    {"space beside the sign only", {".", ",", "$", 1, 2, 2}, Region(".", ",", "$", 0, 2)},
    {"no-break space separator is one character",
     {",", kNoBreakSpace, kEuroSign, 0, 1, 2},
     Region(",", kNoBreakSpace, kEuroSign, 3, 2)},
    {"two-character separators take the defaults", {"..", "''", "", 1, 0, 0}, Region(".", ",", "", 0, 0)},
    {"invalid UTF-8 separator takes the default", {"\xA0", "\xC2", "", 1, 0, 3}, Region(".", ",", "", 0, 3)},
    {"layout needs both values", {".", ",", "$", 0, CHAR_MAX, 2}, Region(".", ",", "$", 0, 2)},
    {"no decimals", {".", ",", "\xC2\xA5", 1, 0, 0}, Region(".", ",", "\xC2\xA5", 0, 0)},
    {"no currency digits give pennies",
     {",", ".", kEuroSign, 0, 1, CHAR_MAX},
     Region(",", ".", kEuroSign, 3, 2)},
    {"unreadable currency digits give pennies", {".", ",", "$", 1, 0, -1}, Region(".", ",", "$", 0, 2)},
};

class RegionalSettingsFromLocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(RegionalSettingsFromLocaleTest, MapsLocaleValuesWithDefaultsForWhatIsMissing) {
    const LocaleCase& c = GetParam();
    ExpectRegion(RegionalSettingsFromLocale(c.values), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegionalSettingsFromLocaleTest, testing::ValuesIn(kLocaleCases),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                             return test::CaseName(info.param.name);
                         });

TEST(RegionalSettingsFromLocale, ConvertsTheLocalesTextsToUtf8) {
    LocaleValues values{",", "\xA0", "\xA3", 1, 0, 2}; // ISO 8859-1: no-break space, pound sign
    values.numericCodeSet = "ISO-8859-1";
    values.monetaryCodeSet = "ISO-8859-1";
    ExpectRegion(RegionalSettingsFromLocale(values), Region(",", "\xC2\xA0", "\xC2\xA3", 0, 2));
}

TEST(RegionalSettingsFromLocale, RefusesACurrencySymbolThatWouldBreakAReportLine) {
    for (const char* symbol : {"\xE2\x80\xA8", "\xC2\xA3\n", "\x1B[31m", "\xC2\x85", "\xA3"}) {
        SCOPED_TRACE(symbol);
        ExpectRegion(RegionalSettingsFromLocale({".", ",", symbol, 1, 0, 2}), Region(".", ",", "", 0, 2));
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

// The C and POSIX locales give no currency digits: money keeps its pennies all the same.
TEST_F(LocaleEnvironment, CAndPosixLocalesGiveTheDefaultsWithPennies) {
    for (const char* name : {"C", "C.UTF-8", "POSIX"}) {
        SCOPED_TRACE(name);
        setenv("LC_ALL", name, 1);
        ExpectRegion(RegionalSettings::FromEnvironment(), Region(".", ",", "", 0, 2));
    }
}

TEST_F(LocaleEnvironment, LocaleThatIsNotInstalledGivesTheDefaults) {
    setenv("LANG", "xx_NOWHERE.UTF-8", 1);
    setenv("LC_MONETARY", "yy_NOWHERE", 1);
    ExpectRegion(RegionalSettings::FromEnvironment(), Region(".", ",", "", 0, 2));
}

} // namespace
} // namespace tallimo
