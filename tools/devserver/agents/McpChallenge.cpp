#include "devserver/agents/McpChallenge.hpp"

#include "devserver/RouteFields.hpp"

namespace dovede::devserver::McpChallenge {

std::string fieldValue(const std::string& origin, const std::string& projectSegment) {
    return "Bearer resource_metadata=\"" + origin + "/.well-known/oauth-protected-resource/mcp/" +
           recordID(projectSegment).value_or("") + "\"";
}

}  // namespace dovede::devserver::McpChallenge
