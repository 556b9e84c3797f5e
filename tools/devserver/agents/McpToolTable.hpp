#pragma once

#include <vector>

#include "devserver/agents/McpTool.hpp"

namespace dovede::devserver {

// Every tool a project's MCP endpoint offers, in the order it lists them.
namespace McpToolTable {

inline constexpr const char* readScope = "dovede.read";
inline constexpr const char* createScope = "dovede.create";
inline constexpr const char* reportScope = "dovede.report";
inline constexpr const char* completeScope = "dovede.complete";

const std::vector<McpTool>& tools();

}  // namespace McpToolTable

}  // namespace dovede::devserver
