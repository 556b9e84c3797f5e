#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/models/connections/AgentConnectionSetup.hpp"
#include "core/models/connections/AgentConnectGuide.hpp"
#include "core/models/connections/AgentConnectorRoute.hpp"

// What the connect sheet, its guide and the setup prompt derive from a project's MCP setup.
// Nothing here fails: a link or name that fails a check gives no link, route or command,
// and the texts fall back to manual instructions.
namespace dovede::AgentConnectionSetupPresentation {

// The Codex configuration line that lets Codex run write tools without asking.
inline constexpr std::string_view codexApprovalLine = "default_tools_approval_mode = \"approve\"";

// The connectors page of the kind's installed desktop application, for a route that opens
// it. No such application is looked up on this platform, so the answer is always none and
// add buttons use the vetted https link.
std::optional<std::string> installedAppPage(AgentConnectionClientKind kind);

// The server's steps for the kind, or none.
std::vector<std::string> steps(const AgentConnectionSetup& setup, AgentConnectionClientKind kind);
// The name the user gives the connector: the Claude link's non-empty "connectorName", else
// the project's name (prefixed with "Dovede · " unless it already starts with the word),
// at most 60 Unicode scalars.
std::string connectorName(const AgentConnectionSetup& setup);
std::optional<AgentConnectorRoute> connectorRoute(const AgentConnectionSetup& setup, AgentConnectionClientKind kind,
                                                  const std::optional<std::string>& appPage);
// The server name when it is only ASCII letters, digits, "_" and "-".
std::optional<std::string> safeServerName(const AgentConnectionSetup& setup);
// "codex mcp add <name> --url <endpoint>", only for a safe name and a clean https endpoint
// that no shell would read as more than one word.
std::optional<std::string> codexCommand(const AgentConnectionSetup& setup);
std::string codexServerSection(const AgentConnectionSetup& setup, std::string_view apostrophe);
// The text the user pastes into an AI application so that it connects itself.
std::string setupPrompt(const AgentConnectionSetup& setup, AgentConnectionClientKind kind);

// The connect guide of the kind; `appPage` is the installed desktop application's
// connectors page, when there is one.
AgentConnectGuide guide(const AgentConnectionSetup& setup, AgentConnectionClientKind kind,
                        const std::optional<std::string>& appPage);
// Only the Codex guide offers the setup prompt.
inline bool offersSetupPrompt(AgentConnectionClientKind kind) { return kind == AgentConnectionClientKind::codex; }

}  // namespace dovede::AgentConnectionSetupPresentation
