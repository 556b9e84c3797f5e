/*
 * Recognises MCP paths, takes the project segment out of them and builds the header value that
 * points to the metadata.
 */
#include "devserver/agents/McpChallenge.hpp"

#include "devserver/RouteFields.hpp"

namespace dovede::devserver::McpChallenge {

namespace {
constexpr std::string_view endpointPrefix = "/mcp/";
}

bool namesEndpoint(std::string_view routedPath) { return routedPath.starts_with(endpointPrefix); }

std::string projectSegment(std::string_view routedPath) {
    if (!namesEndpoint(routedPath)) return {};
    // "/mcp/abc;v=1/x" gives "abc"; with no separator the whole rest is the segment.
    const std::string_view rest = routedPath.substr(endpointPrefix.size());
    // A path parameter (";…") is not part of the project id the segment names.
    return std::string(rest.substr(0, rest.find_first_of("/;")));
}

std::string fieldValue(const std::string& origin, const std::string& projectSegment) {
    // A segment that is no record id leaves the address ending in "/mcp/", so unchecked request
    // text is not copied into the header.
    return "Bearer resource_metadata=\"" + origin + "/.well-known/oauth-protected-resource/mcp/" +
           recordID(projectSegment).value_or("") + "\"";
}

}  // namespace dovede::devserver::McpChallenge
