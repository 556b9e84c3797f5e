#pragma once

#include <optional>
#include <string>
#include <string_view>

// A request line read as the router reads it. The front end judges a request (its
// admission, an endpoint's challenge) before the router runs, so it must see the very
// method and path the router will route: a request line split or decoded another way
// would let a request reach a route the front end never judged.
namespace dovede::devserver::RequestTarget {

struct Parts {
    std::string method;
    // The target's path, without its query, not percent-decoded, its dot segments removed.
    std::string path;
    // The target's query, without its "?".
    std::string query;
    // The authority ("host[:port]") an absolute-form target names; empty for any other.
    std::string authority;
};

// The request line (without its line end) split as the router splits it: its words lie
// between runs of spaces, each with spaces and tabs trimmed from its ends; the second word
// is the target, whose first non-empty piece between "?"s is the path and the second the
// query. A line the router refuses (another number of words) still gives its first two.
// The target is read in origin form, as `routedLine` hands it to the router: an
// absolute-form target ("http://host:port/path") as its path (this server forwards
// nothing, so whatever host it names, the request is for a resource of its own), a
// fragment dropped, and the path's "." and ".." segments removed (percent-encoded dots
// counted as dots).
Parts read(std::string_view requestLine);

// The request line as the router must be given it so that it routes what `read` reads:
// the same line with its target in origin form; nothing when it is already.
std::optional<std::string> routedLine(std::string_view requestLine);

// The path percent-decoded as the router decodes it before it matches routes: "%XX" as the
// byte XX, and "%uXXXX" as that code point in UTF-8; anything else as it is.
std::string routedPath(std::string_view path);

}  // namespace dovede::devserver::RequestTarget
