#include "report/RegionalSettings.h"

#include "engine/Utf8.h"

#include <climits>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace tallimo {

bool IsSingleCharacter(std::string_view text) {
    const std::optional<Utf8Character> first = DecodeUtf8(text, 0);
    return first && first->length == text.size();
}

bool IsPrintableText(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::optional<Utf8Character> character = DecodeUtf8(text, pos);
        if (!character)
            return false;
        const char32_t c = character->codePoint;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return false;
        pos += character->length;
    }
    return true;
}

namespace {

// The text in UTF-8, converted from the code set; nothing when it cannot be converted.
std::optional<std::string> ToUtf8(const std::string& text, const std::string& codeSet) {
    if (codeSet.empty() || codeSet == "UTF-8" || codeSet == "utf8")
        return text;
    const iconv_t converter = iconv_open("UTF-8", codeSet.c_str());
    // iconv_open's one failure value is (iconv_t)-1.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string in = text;
    std::string out(text.size() * 4 + 4, '\0');
    char* inNext = in.data();
    std::size_t inLeft = in.size();
    char* outNext = out.data();
    std::size_t outLeft = out.size();
    const std::size_t converted = iconv(converter, &inNext, &inLeft, &outNext, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

RegionalSettings RegionalSettingsFromLocale(const LocaleValues& values) {
    RegionalSettings region;
    const std::string decimalPoint = ToUtf8(values.decimalPoint, values.numericCodeSet).value_or("");
    const std::string thousands = ToUtf8(values.thousandsSeparator, values.numericCodeSet).value_or("");
    if (IsSingleCharacter(decimalPoint))
        region.decimalSeparator = decimalPoint;
    if (IsSingleCharacter(thousands))
        region.thousandsSeparator = thousands;
    if (const std::optional<std::string> symbol = ToUtf8(values.currencySymbol, values.monetaryCodeSet);
        symbol && IsPrintableText(*symbol))
        region.currencySymbol = *symbol;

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

// The character set of the locale that the environment names for the category, as
// setlocale reads the variables: LC_ALL, then the category's own, then LANG.
std::string CodeSetOf(const char* category) {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    locale_t locale = newlocale(LC_CTYPE_MASK, name != nullptr ? name : "C", nullptr);
    if (locale == nullptr)
        return {};
    const char* codeSet = nl_langinfo_l(CODESET, locale);
    std::string result = codeSet != nullptr ? codeSet : "";
    freelocale(locale);
    return result;
}

} // namespace

RegionalSettings RegionalSettings::FromEnvironment() {
    // Each category on its own, so a missing locale for one does not lose the other.
    const CategoryLocale numeric(LC_NUMERIC_MASK);
    const CategoryLocale monetary(LC_MONETARY_MASK);
    LocaleValues values;
    values.decimalPoint = numeric.text(RADIXCHAR);
    values.thousandsSeparator = numeric.text(THOUSEP);
    values.currencySymbol = monetary.text(CURRENCY_SYMBOL);
    values.numericCodeSet = CodeSetOf("LC_NUMERIC");
    values.monetaryCodeSet = CodeSetOf("LC_MONETARY");
    values.currencyPrecedes = monetary.number(P_CS_PRECEDES);
    values.separatedBySpace = monetary.number(P_SEP_BY_SPACE);
    values.fractionDigits = monetary.number(FRAC_DIGITS);
    return RegionalSettingsFromLocale(values);
}

} // namespace tallimo
