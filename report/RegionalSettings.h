#pragma once

#include <climits>
#include <string>
#include <string_view>

namespace tallimo {

// The user's number and money formats. The defaults are those the report falls back on
// for every value the locale does not give.
struct RegionalSettings {
    std::string decimalSeparator = ".";   // exactly one character (UTF-8)
    std::string thousandsSeparator = ","; // one character, or empty for no grouping
    std::string currencySymbol;           // any text, often empty
    int currencyLayout = 0;               // 0 "£1", 1 "1£", 2 "£ 1", 3 "1 £"; above 3 is 3
    int currencyDigits = 2;               // decimals of money amounts: pennies

    // Reads LC_NUMERIC and LC_MONETARY of the user's locale, as the environment names it.
    static RegionalSettings FromEnvironment();
};

// True when the UTF-8 text is exactly one character.
bool IsSingleCharacter(std::string_view text);

// True when the text is well-formed UTF-8 with no control character (C0, DEL, C1) and no line
// or paragraph separator: a text that cannot break or corrupt a line of the report, such as
// a currency symbol.
bool IsPrintableText(std::string_view text);

// The raw values of a locale's numeric and monetary categories: the texts as given, and the
// numbers with CHAR_MAX where the locale gives none (as the C locale does).
struct LocaleValues {
    std::string decimalPoint;
    std::string thousandsSeparator;
    std::string currencySymbol;
    int currencyPrecedes = CHAR_MAX; // p_cs_precedes: 1 symbol first, 0 symbol last
    int separatedBySpace = CHAR_MAX; // p_sep_by_space: 1 a space between symbol and number
    int fractionDigits = CHAR_MAX;   // frac_digits
    // The character sets the texts are in, as nl_langinfo(CODESET) names them; empty or
    // "UTF-8" for UTF-8.
    std::string numericCodeSet{};
    std::string monetaryCodeSet{};
};

// The regional settings those values give, their texts converted to UTF-8, with the defaults
// for every value missing or unusable (a separator that is not exactly one character, a
// currency symbol that is not printable text, currency digits that are CHAR_MAX or below
// zero).
RegionalSettings RegionalSettingsFromLocale(const LocaleValues& values);

} // namespace tallimo
