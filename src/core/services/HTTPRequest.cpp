/*
 * Looks up, replaces and removes HTTP headers held as an ordered list of name and value pairs,
 * with one case-insensitive name test behind all of it and one lookup shared by requests and
 * responses.
 */
#include "core/services/HTTPRequest.hpp"

#include <strings.h>

#include <algorithm>

#include "core/services/HTTPResponse.hpp"

namespace dovede {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    // Comparing sizes first keeps `strncasecmp` within both views, which need not end in a null:
    // "Accept" (6) never matches "Accept-Language" (15).
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// With repeated names the earliest entry wins. A header present with an empty value gives an empty
// string, not `nullopt`.
std::optional<std::string> firstValue(const std::vector<std::pair<std::string, std::string>>& headers,
                                      std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> HTTPRequest::header(std::string_view name) const { return firstValue(headers, name); }

void HTTPRequest::setHeader(std::string name, std::string value) {
    // Removal comes before the append, so exactly one entry of this name remains, at the end of
    // the list; it also has to read `name` before the move below empties it.
    removeHeader(name);
    headers.emplace_back(std::move(name), std::move(value));
}

void HTTPRequest::removeHeader(std::string_view name) {
    std::erase_if(headers, [&](const auto& entry) { return sameName(entry.first, name); });
}

std::optional<std::string> HTTPResponse::header(std::string_view name) const { return firstValue(headers, name); }

}  // namespace dovede
