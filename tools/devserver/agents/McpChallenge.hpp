#pragma once

#include <string>
#include <string_view>

// The challenge every 401 of an MCP endpoint carries, whichever road refuses the caller
// (the front end before the body has arrived, or the endpoint once it has): an agent app
// that meets any of them learns from it where the endpoint's protected-resource metadata
// lies, and so how to authorize itself.
namespace dovede::devserver::McpChallenge {

inline constexpr std::string_view fieldName = "WWW-Authenticate";

// Whether a path, as the router matches it (percent-decoded), is an MCP endpoint's:
// "/mcp/<project>…", whatever follows.
bool namesEndpoint(std::string_view routedPath);

// The project segment of such a path, as the request names it, without a path parameter
// (";…") it carries.
std::string projectSegment(std::string_view routedPath);

// The field's value for the endpoint whose project segment is `projectSegment` (as the
// request names it; a segment that is no project id names none), reached at `origin`
// (LoopbackOrigins::reachedAt).
std::string fieldValue(const std::string& origin, const std::string& projectSegment);

}  // namespace dovede::devserver::McpChallenge
