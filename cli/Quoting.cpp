#include "cli/Quoting.h"

#include "engine/Utf8.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace tallimo::cli {

namespace {

// The length in bytes of the text's first kMaxQuotedCharacters characters.
std::size_t PrefixLength(std::string_view text) {
    std::size_t pos = 0;
    for (std::size_t characters = 0; characters < kMaxQuotedCharacters && pos < text.size(); ++characters) {
        const std::optional<Utf8Character> character = DecodeUtf8(text, pos);
        pos += character ? character->length : 1;
    }
    return pos;
}

} // namespace

std::string ShortPrefix(std::string_view text) {
    const std::size_t length = PrefixLength(text);
    std::string prefix(text.substr(0, length));
    if (length < text.size())
        prefix += "...";
    return prefix;
}

std::string QuoteInput(std::string_view text) {
    const std::size_t length = PrefixLength(text);
    std::string quoted = nlohmann::json(std::string(text.substr(0, length)))
                             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (length < text.size())
        quoted += "...";
    return quoted;
}

} // namespace tallimo::cli
