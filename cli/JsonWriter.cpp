#include "cli/JsonWriter.h"

#include <nlohmann/json.hpp>

namespace tallimo::cli {

void AppendJsonString(std::string& out, std::string_view text) {
    using Json = nlohmann::json;
    out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace tallimo::cli
