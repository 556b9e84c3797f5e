/*
 * Finds, replaces and removes a request's headers, matching names by length and then without
 * regard to case.
 */
#include "core/services/http/HTTPRequest.hpp"

#include <strings.h>

#include <algorithm>

namespace dovede {
namespace {

bool sameHeaderName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::optional<std::string> HTTPRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameHeaderName(key, name)) return value;
    }
    return std::nullopt;
}

void HTTPRequest::setHeader(std::string name, std::string value) {
    // Leaves one entry per name: setting "accept" over two "Accept" entries drops both and adds
    // the new one last.
    removeHeader(name);
    headers.emplace_back(std::move(name), std::move(value));
}

void HTTPRequest::removeHeader(std::string_view name) {
    std::erase_if(headers, [&](const auto& entry) { return sameHeaderName(entry.first, name); });
}

}  // namespace dovede
