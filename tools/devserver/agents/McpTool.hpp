#pragma once

#include <string>
#include <vector>

#include "devserver/agents/McpArgument.hpp"
#include "devserver/agents/McpRecordField.hpp"

namespace dovede::devserver {

// One tool of a project's MCP endpoint: its name, what it does, the permission it needs,
// its arguments (the one description its schema and its check are read from) and the
// hints the protocol's tool annotations carry. A reporting tool also names the case of
// the agent task change it records and lists that case's fields: which argument fills
// each, and which the server stamps.
struct McpTool {
    std::string name;
    std::string description;
    std::string scope;
    McpArgument arguments;
    std::string caseName;
    std::vector<McpRecordField> record;
    // Whether it changes the project; a change takes an optional "command_id".
    bool writes = false;
    // May it take back or overwrite what was reported before, and does the same call
    // again leave the task as the first left it.
    bool destructive = false;
    bool idempotent = false;
};

}  // namespace dovede::devserver
