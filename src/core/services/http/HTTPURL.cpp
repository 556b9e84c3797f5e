/*
 * Takes URLs apart with curl's URL parser and puts them together again. Both parse and resolve end
 * in fromHandle, which accepts only http and https and lower-cases scheme and host, so origins can
 * be compared as plain strings. User names, passwords and fragments are not kept and so never
 * reach the rebuilt text.
 */
#include "core/services/http/HTTPURL.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace dovede {
namespace {

struct URLHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using URLHandle = std::unique_ptr<CURLU, URLHandleDeleter>;

std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    // The string belongs to curl and is freed after copying. A part that is absent and one that
    // cannot be read both give nullopt.
    if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
    std::string text(value);
    curl_free(value);
    return text;
}

std::string lowercased(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<HTTPURL> fromHandle(CURLU* handle) {
    auto scheme = part(handle, CURLUPART_SCHEME);
    auto host = part(handle, CURLUPART_HOST);
    // The flag fills in the scheme's port when the URL names none, such as 443 for https.
    auto port = part(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || host->empty() || !port) return std::nullopt;
    HTTPURL url;
    url.scheme = lowercased(*scheme);
    if (url.scheme != "http" && url.scheme != "https") return std::nullopt;
    url.host = lowercased(*host);
    try {
        url.port = std::stoi(*port);
    } catch (...) {
        return std::nullopt;
    }
    url.path = part(handle, CURLUPART_PATH).value_or("/");
    if (url.path.empty()) url.path = "/";
    url.query = part(handle, CURLUPART_QUERY);
    return url;
}

}  // namespace

std::optional<HTTPURL> HTTPURL::parse(std::string_view text) {
    URLHandle handle(curl_url());
    if (!handle) return std::nullopt;
    const std::string copy(text);
    if (curl_url_set(handle.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) return std::nullopt;
    return fromHandle(handle.get());
}

std::optional<HTTPURL> HTTPURL::resolve(std::string_view base, std::string_view reference) {
    URLHandle handle(curl_url());
    if (!handle) return std::nullopt;
    const std::string baseCopy(base);
    const std::string referenceCopy(reference);
    if (curl_url_set(handle.get(), CURLUPART_URL, baseCopy.c_str(), 0) != CURLUE_OK) return std::nullopt;
    if (!fromHandle(handle.get())) return std::nullopt;
    // Setting a URL on a handle that already holds one resolves it against that one: "c" on a base
    // path "/a/b" gives "/a/c". A full URL replaces the base, so the result is checked again.
    if (curl_url_set(handle.get(), CURLUPART_URL, referenceCopy.c_str(), 0) != CURLUE_OK) return std::nullopt;
    return fromHandle(handle.get());
}

std::string HTTPURL::textWithoutQuery() const {
    const bool defaultPort = (scheme == "https" && port == 443) || (scheme == "http" && port == 80);
    std::string out = scheme + "://" + host;
    if (!defaultPort) out += ":" + std::to_string(port);
    return out + path;
}

std::string HTTPURL::text() const { return query ? textWithoutQuery() + "?" + *query : textWithoutQuery(); }

// The port is always written, so an https URL with ":443" and one without have the same origin.
std::string HTTPURL::origin() const { return scheme + "://" + host + ":" + std::to_string(port); }

bool HTTPURL::isLoopbackHost() const {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    // Names are not looked up: apart from "localhost", a host name is not loopback, wherever it
    // leads.
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

bool HTTPURL::mayCarryCredentials() const { return scheme == "https" || (scheme == "http" && isLoopbackHost()); }

}  // namespace dovede
