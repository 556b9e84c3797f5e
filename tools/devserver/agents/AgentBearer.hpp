#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "devserver/AccountDatabase.hpp"

namespace dovede::devserver {

class WorkspaceAreaContext;

// Whether an MCP request's Authorization field holds a live agent connection's access
// token: a token stored under its digest and not expired, of its connection's current
// generation, the connection connected (or awaiting its first request) and within its
// refresh deadline, and its account still there. Every road to the endpoint asks this one
// question, so a caller refused on one is refused with the same challenge on all.
namespace AgentBearer {

struct Holder {
    // The connection's stored document, as JSON text.
    std::string connection;
    StoredUser owner;
};

// The connection and account behind `authorization` ("Bearer <token>"), or nothing.
std::optional<Holder> holder(WorkspaceAreaContext& shared, std::string_view authorization);

}  // namespace AgentBearer

}  // namespace dovede::devserver
