#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dovede {

// An absolute http or https URL taken apart. Parsing follows RFC 3986 (the curl URL
// parser), so what is checked here is what the transport connects to.
struct HTTPURL {
    std::string scheme;  // lower case
    std::string host;    // lower case; an IPv6 address keeps its brackets
    int port = 0;        // the explicit or the scheme's default port
    std::string path;    // "/" at least
    std::optional<std::string> query;

    static std::optional<HTTPURL> parse(std::string_view text);
    // Resolves `reference` against `base` (RFC 3986): an absolute path replaces the
    // base's path, keeping scheme, host and port.
    static std::optional<HTTPURL> resolve(std::string_view base, std::string_view reference);

    // scheme://host[:port]path?query, the port only when it is not the default.
    std::string text() const;
    // The same without the query, for messages: queries may carry secrets.
    std::string textWithoutQuery() const;
    // scheme://host:port; redirects across origins lose their credentials.
    std::string origin() const;

    bool isLoopbackHost() const;
    // https anywhere, http only to this computer.
    bool mayCarryCredentials() const;

    friend bool operator==(const HTTPURL&, const HTTPURL&) = default;
};

// The sentence of a refused insecure address.
inline constexpr std::string_view insecureServerAddressSentence =
    "The server address must start with https:// (plain http:// is allowed only for this computer).";

}  // namespace dovede
