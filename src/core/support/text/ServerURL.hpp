#pragma once

#include <optional>
#include <string_view>

namespace dovede {

// Links that a server hands back for the user to open (a consent return address, an
// install link) are read strictly before anything opens them: one reading, shared by
// every check, so no two checks can disagree about where a link leads.
namespace ServerURL {

// Printable ASCII without a space or a backslash: a text in which every reader sees the
// same characters (no look-alike letters, no separators a browser might reinterpret).
bool isUnambiguousURLText(std::string_view text);

// The authority as written: the text after the first "//" up to the first "/", "?" or
// "#", or to the end; empty when there is no "//". It keeps what a parser may drop, such
// as a bare ":" after the host.
std::string_view rawAuthority(std::string_view link);

// A link split by the generic URI syntax, its parts as written (nothing decoded or
// lowered). A part that is absent is not the same as an empty one: "https://a#" has an
// empty fragment.
struct Components {
    std::optional<std::string_view> scheme;
    std::optional<std::string_view> user;
    std::optional<std::string_view> password;
    // An IPv6 literal keeps its brackets.
    std::optional<std::string_view> host;
    // Digits only; empty for a bare ":" after the host.
    std::optional<std::string_view> port;
    std::string_view path;
    std::optional<std::string_view> query;
    std::optional<std::string_view> fragment;
};

// None when the text is not a well-formed URI reference: a character outside the URI
// alphabet, a broken percent escape, a bracket outside the host, a port that is not
// digits or a host that holds characters a host cannot.
std::optional<Components> split(std::string_view link);

}  // namespace ServerURL

}  // namespace dovede
