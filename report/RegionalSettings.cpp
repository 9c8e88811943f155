#include "report/RegionalSettings.h"

#include "engine/Utf8.h"

#include <climits>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace tallimo {

bool IsSingleCharacter(std::string_view text) {
    const std::optional<Utf8Character> first = DecodeUtf8(text, 0);
    return first && first->length == text.size();
}

RegionalSettings RegionalSettingsFromLocale(const LocaleValues& values) {
    RegionalSettings region;
    if (IsSingleCharacter(values.decimalPoint))
        region.decimalSeparator = values.decimalPoint;
    if (IsSingleCharacter(values.thousandsSeparator))
        region.thousandsSeparator = values.thousandsSeparator;
    region.currencySymbol = values.currencySymbol;

    const bool precedesKnown = values.currencyPrecedes == 0 || values.currencyPrecedes == 1;
    const bool spaceKnown = values.separatedBySpace >= 0 && values.separatedBySpace <= 2;
    if (precedesKnown && spaceKnown) {
        // Only 1 puts a space between the symbol and the number itself; 2 puts it next to the
        // sign, which a positive amount does not show.
        const bool space = values.separatedBySpace == 1;
        if (values.currencyPrecedes == 1)
            region.currencyLayout = space ? 2 : 0;
        else
            region.currencyLayout = space ? 3 : 1;
    }
    if (values.fractionDigits >= 0 && values.fractionDigits != CHAR_MAX)
        region.currencyDigits = values.fractionDigits;
    return region;
}

namespace {

// One category of the locale that the environment names, or of the C locale when that one
// is not installed. Owns the locale object.
class CategoryLocale {
public:
    explicit CategoryLocale(int mask) {
        m_locale = newlocale(mask, "", nullptr);
        if (m_locale == nullptr)
            m_locale = newlocale(mask, "C", nullptr);
    }
    ~CategoryLocale() {
        if (m_locale != nullptr)
            freelocale(m_locale);
    }
    CategoryLocale(const CategoryLocale&) = delete;
    CategoryLocale& operator=(const CategoryLocale&) = delete;

    std::string text(nl_item item) const {
        if (m_locale == nullptr)
            return {};
        const char* value = nl_langinfo_l(item, m_locale);
        return value != nullptr ? std::string(value) : std::string();
    }
    int number(nl_item item) const {
        if (m_locale == nullptr)
            return CHAR_MAX;
        const char* value = nl_langinfo_l(item, m_locale);
        return value != nullptr ? static_cast<int>(static_cast<signed char>(*value)) : CHAR_MAX;
    }

private:
    locale_t m_locale = nullptr;
};

} // namespace

RegionalSettings RegionalSettings::FromEnvironment() {
    // Each category on its own, so a missing locale for one does not lose the other.
    const CategoryLocale numeric(LC_NUMERIC_MASK);
    const CategoryLocale monetary(LC_MONETARY_MASK);
    LocaleValues values;
    values.decimalPoint = numeric.text(RADIXCHAR);
    values.thousandsSeparator = numeric.text(THOUSEP);
    values.currencySymbol = monetary.text(CURRENCY_SYMBOL);
    values.currencyPrecedes = monetary.number(P_CS_PRECEDES);
    values.separatedBySpace = monetary.number(P_SEP_BY_SPACE);
    values.fractionDigits = monetary.number(FRAC_DIGITS);
    return RegionalSettingsFromLocale(values);
}

} // namespace tallimo
