#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallimo::cli {

// The most characters of the user's input that a message quotes; a longer input is cut
// there and "..." follows, so that no input can make a message long.
inline constexpr std::size_t kMaxQuotedCharacters = 40;

// The first kMaxQuotedCharacters characters of the text (a byte that begins no UTF-8
// character counts as one), then "..." when the text was longer.
std::string ShortPrefix(std::string_view text);

// The short prefix quoted and escaped as a JSON string, with "..." after the closing quote
// when the text was cut: safe to show whatever the text holds.
std::string QuoteInput(std::string_view text);

} // namespace tallimo::cli
