/*
 * Checks link text character by character and cuts a link into its parts without decoding or
 * copying. `split` takes the fragment, the query and the scheme off first, then divides the
 * authority into user, host and port, and what remains is the path. The parts are views into the
 * caller's text, so that text must outlive them. `rawAuthority` cuts without checking, so it can
 * give an authority for a link that `split` refuses.
 */
#include "core/support/text/ServerURL.hpp"

#include <algorithm>

namespace dovede::ServerURL {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelimiter(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

// Every character of the text may stand in a URI, brackets aside, and every "%" starts
// an escape of two hexadecimal digits.
bool isURIText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // "%4" at the end of the text is refused, because its second digit would lie past the
            // end.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
            continue;
        }
        if (isUnreserved(c) || isSubDelimiter(c) || std::string_view(":/?#@").find(c) != std::string_view::npos) {
            continue;
        }
        return false;
    }
    return true;
}

bool isRegisteredName(std::string_view host) {
    // A "%" passes here whatever follows it; `split` also runs `isURIText` on the host, which
    // checks the two digits.
    return std::ranges::all_of(host, [](char c) { return isUnreserved(c) || isSubDelimiter(c) || c == '%'; });
}

bool isIPLiteral(std::string_view inner) {
    // Tests the characters alone and does not parse the address.
    return !inner.empty() && std::ranges::all_of(inner, [](char c) { return isHex(c) || c == ':' || c == '.'; });
}

}  // namespace

bool isUnambiguousURLText(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        const auto value = static_cast<unsigned char>(c);
        return value >= 33 && value <= 126 && c != '\\';
    });
}

std::string_view rawAuthority(std::string_view link) {
    const auto start = link.find("//");
    if (start == std::string_view::npos) return {};
    const std::string_view rest = link.substr(start + 2);
    return rest.substr(0, rest.find_first_of("/?#"));
}

std::optional<Components> split(std::string_view link) {
    Components parts;
    std::string_view rest = link;

    // The fragment goes first because it may hold a "?": "a#b?c" has the fragment "b?c" and no
    // query.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    // A scheme is letters first, then letters, digits, "+", "-" or ".", up to a ":" that
    // comes before any "/"; anything else is a relative reference.
    if (const auto colon = rest.find(':'); colon != std::string_view::npos && colon > 0 &&
                                           colon < rest.find('/') && isAlpha(rest.front()) &&
                                           std::ranges::all_of(rest.substr(0, colon), [](char c) {
                                               return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
                                           })) {
        // "mailto:a" gets here, since `find('/')` gives `npos`, which is larger than the colon's
        // position; "a/b:c" does not, and stays a path.
        parts.scheme = rest.substr(0, colon);
        rest = rest.substr(colon + 1);
    }
    if (rest.starts_with("//")) {
        rest = rest.substr(2);
        const auto end = rest.find('/');
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // The last "@" ends the user information. "a@b@c" leaves "a@b" in front of the host, which
        // the check below refuses, so a second "@" cannot shift the host unnoticed.
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
            const std::string_view userInfo = authority.substr(0, at);
            authority = authority.substr(at + 1);
            const auto colon = userInfo.find(':');
            parts.user = userInfo.substr(0, colon);
            // The first colon divides: "u:p:q" has the password "p:q" and "u:" an empty one, while
            // "u" has none.
            if (colon != std::string_view::npos) parts.password = userInfo.substr(colon + 1);
            if (!isURIText(userInfo) || userInfo.find_first_of("@[]") != std::string_view::npos) return std::nullopt;
        }
        std::string_view host = authority;
        std::string_view afterHost;
        if (authority.starts_with('[')) {
            const auto close = authority.find(']');
            if (close == std::string_view::npos || !isIPLiteral(authority.substr(1, close - 1))) return std::nullopt;
            host = authority.substr(0, close + 1);
            afterHost = authority.substr(close + 1);
            if (!afterHost.empty() && afterHost.front() != ':') return std::nullopt;
        } else {
            const auto colon = authority.find(':');
            // A second colon ends up in the port text, where the digits check refuses it: "a:b:80"
            // gives the host "a" and the port text "b:80".
            host = authority.substr(0, colon);
            if (colon != std::string_view::npos) afterHost = authority.substr(colon);
            if (!isRegisteredName(host) || !isURIText(host)) return std::nullopt;
        }
        parts.host = host;
        if (!afterHost.empty()) {
            const std::string_view port = afterHost.substr(1);
            if (!std::ranges::all_of(port, isDigit)) return std::nullopt;
            parts.port = port;
        }
    }
    parts.path = rest;
    const auto outsideHost = [](std::string_view text) {
        return isURIText(text) && text.find_first_of("[]") == std::string_view::npos;
    };
    // `isURIText` lets "#" through. Path and query cannot hold one, as the link was cut at its
    // first "#", but the fragment can, so "a#b#c" is refused here.
    const bool wellFormed = outsideHost(parts.path) && (!parts.query || outsideHost(*parts.query)) &&
                            (!parts.fragment || (outsideHost(*parts.fragment) &&
                                                 parts.fragment->find('#') == std::string_view::npos));
    if (!wellFormed) return std::nullopt;
    return parts;
}

}  // namespace dovede::ServerURL
