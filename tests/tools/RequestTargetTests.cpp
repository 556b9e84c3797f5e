// A request line read as the router will route it: the target in origin form, whatever
// form it was sent in, and the line the router is given in its place when they differ.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "devserver/front/RequestTarget.hpp"

namespace dovede::devserver {
namespace {

// Runs a table of request lines through both static functions of RequestTarget: read gives the
// path, query and authority, and routedLine gives the rewritten line or nothing. Every rewritten
// line then goes through both again, so a rewrite must keep its meaning and need no second one.
TEST(RequestTarget, ATargetIsReadInOriginFormAndTheRouterIsGivenThatForm) {
    struct Case {
        std::string name;
        std::string line;
        // Dot segments are already resolved here, percent-encoded ones included:
        // /mcp/%2e%2E/mcp/%2e/p is expected as /mcp/p.
        std::string path;
        // Held without its question mark, and empty when the target has none.
        std::string query;
        // Host and port of an absolute-form target; empty for the other forms.
        std::string authority;
        // The line the router is given; nothing when it is the line as sent.
        std::optional<std::string> routed;
    };
    // A fragment is cut before the query ends, so /mcp/p?x=1#f?g leaves x=1 and the later question
    // mark starts nothing. Dot segments count only in the path: b/../c after a question mark
    // stays.
    const std::vector<Case> cases = {
        {"origin form", "POST /mcp/p?x=1 HTTP/1.1", "/mcp/p", "x=1", "", std::nullopt},
        {"absolute form", "POST http://127.0.0.1:8080/mcp/p HTTP/1.1", "/mcp/p", "", "127.0.0.1:8080",
         "POST /mcp/p HTTP/1.1"},
        {"absolute form, its scheme in capitals, with a query", "GET HTTPS://localhost:1/a?b=c HTTP/1.1", "/a", "b=c",
         "localhost:1", "GET /a?b=c HTTP/1.1"},
        {"absolute form with no path", "GET http://localhost:1 HTTP/1.1", "/", "", "localhost:1", "GET / HTTP/1.1"},
        {"absolute form with a query and no path", "GET http://localhost:1?q HTTP/1.1", "/", "q", "localhost:1",
         "GET /?q HTTP/1.1"},
        {"a parent segment", "POST /mcp/../mcp/p HTTP/1.1", "/mcp/p", "", "", "POST /mcp/p HTTP/1.1"},
        {"parent segments above the root", "POST /../../mcp/p HTTP/1.1", "/mcp/p", "", "", "POST /mcp/p HTTP/1.1"},
        {"current segments", "POST /./mcp/./p HTTP/1.1", "/mcp/p", "", "", "POST /mcp/p HTTP/1.1"},
        {"a closing parent segment keeps its slash", "GET /a/b/.. HTTP/1.1", "/a/", "", "", "GET /a/ HTTP/1.1"},
        {"encoded dots", "POST /mcp/%2e%2E/mcp/%2e/p HTTP/1.1", "/mcp/p", "", "", "POST /mcp/p HTTP/1.1"},
        {"dots inside a segment are no dot segment", "GET /a/..b/.../c. HTTP/1.1", "/a/..b/.../c.", "", "",
         std::nullopt},
        {"an empty segment stays", "GET /a//b HTTP/1.1", "/a//b", "", "", std::nullopt},
        {"a fragment", "POST /mcp/p#frag HTTP/1.1", "/mcp/p", "", "", "POST /mcp/p HTTP/1.1"},
        {"a fragment after a query", "POST /mcp/p?x=1#f?g HTTP/1.1", "/mcp/p", "x=1", "", "POST /mcp/p?x=1 HTTP/1.1"},
        {"a path parameter is part of its segment", "POST /mcp/p;x HTTP/1.1", "/mcp/p;x", "", "", std::nullopt},
        {"runs of spaces around the target are kept", "POST   /a/../b   HTTP/1.1", "/b", "", "",
         "POST   /b   HTTP/1.1"},
        {"a target opening with its query mark", "GET ?/a/../b HTTP/1.1", "/b", "", "", "GET ?/b HTTP/1.1"},
        {"a query with a parent segment is left as it is", "GET /a?b/../c HTTP/1.1", "/a", "b/../c", "",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parts = RequestTarget::read(c.line);
        EXPECT_EQ(parts.path, c.path);
        EXPECT_EQ(parts.query, c.query);
        EXPECT_EQ(parts.authority, c.authority);
        // Compared as an optional, so handing back an unchanged line instead of nothing would fail
        // the row.
        const auto routed = RequestTarget::routedLine(c.line);
        EXPECT_EQ(routed, c.routed);
        // The router, given that line, reads the same target.
        if (routed) {
            const auto again = RequestTarget::read(*routed);
            EXPECT_EQ(again.path, c.path);
            EXPECT_EQ(again.query, c.query);
            // One pass must settle the line: /../../mcp/p becomes /mcp/p, which has nothing left
            // to rewrite.
            EXPECT_EQ(RequestTarget::routedLine(*routed), std::nullopt);
        }
    }
}

}  // namespace
}  // namespace dovede::devserver
