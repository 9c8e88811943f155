#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace tallimo::test {

// A case's description as a GoogleTest name: each word capitalised, everything but letters
// and digits left out. "layout above 3 is 3" is "LayoutAbove3Is3".
inline std::string CaseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte)) {
            name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
            wordStart = false;
        } else if (c == ' ' || c == '-' || c == ',') {
            wordStart = true;
        }
    }
    return name;
}

} // namespace tallimo::test
