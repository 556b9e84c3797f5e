/*
 * Scans the received headers in order; a missing name gives nullopt, while a header without text
 * gives an empty string.
 */
#include "core/services/http/HTTPResponse.hpp"

#include <strings.h>

namespace dovede {

std::optional<std::string> HTTPResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
    }
    return std::nullopt;
}

}  // namespace dovede
