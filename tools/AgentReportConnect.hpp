#pragma once

namespace dovede::agent_report {

// `dovede-agent-report connect …`: authorizes the agent for one project's MCP endpoint
// and writes its tokens to a file only the user can read. The exit status: 0 connected,
// 1 refused or timed out (with the sentence on standard error), 2 a usage error.
int runConnect(int argc, char** argv);

}  // namespace dovede::agent_report
