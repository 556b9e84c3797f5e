/*
 * Checks a typed base address and composes issue links from a base and a key. The two functions
 * share no state: make takes its base unchecked, so it relies on the caller to pass the text of a
 * Valid result, which ends without a slash and joins with the "/browse/" put after it.
 */
#include "core/importing/csv/JiraSourceURL.hpp"

#include "core/importing/ImportNormalization.hpp"
#include "core/support/text/ServerURL.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::JiraSourceURL {
namespace {

// RFC 3986 path-segment characters: unreserved, sub-delimiters, ":" and "@".
bool staysInSegment(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

JiraBaseURLValidation validateBaseURL(std::string_view typed) {
    const std::string_view text = ImportNormalization::trimmedView(typed);
    if (text.empty()) return JiraBaseURLValidation::absent();
    const auto parts = ServerURL::split(text);
    if (!parts) return JiraBaseURLValidation::invalid();
    if (!parts->scheme || text::lowercased(*parts->scheme) != "https") return JiraBaseURLValidation::invalid();
    if (!parts->host || parts->host->empty()) return JiraBaseURLValidation::invalid();
    if (parts->user || parts->password || parts->query || parts->fragment) return JiraBaseURLValidation::invalid();
    if (!parts->path.empty() && parts->path != "/") return JiraBaseURLValidation::invalid();
    // A bare ":" after the host names no port and is left out.
    std::string base = "https://";
    base += *parts->host;
    if (parts->port && !parts->port->empty()) {
        base += ':';
        base += *parts->port;
    }
    return JiraBaseURLValidation::valid(std::move(base));
}

std::string make(std::string_view baseURL, std::string_view issueKey) {
    const std::string_view key = ImportNormalization::trimmedView(issueKey);
    if (key.empty()) return {};
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // In the worst case each byte becomes three characters, so this one reservation is enough.
    encoded.reserve(key.size() * 3);
    for (char c : key) {
        // Without the unsigned cast, a byte from 0x80 up could be negative and index outside the
        // hex table.
        const auto byte = static_cast<unsigned char>(c);
        if (staysInSegment(byte)) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            // High half first: "/" is 0x2F and becomes "%2F", so a slash in the key cannot start
            // another path segment.
            encoded.push_back(hex[byte >> 4]);
            encoded.push_back(hex[byte & 0x0F]);
        }
    }
    std::string link(baseURL);
    link += "/browse/";
    link += encoded;
    return link;
}

}  // namespace dovede::JiraSourceURL
