#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What an outside AI application needs to reach a shared project's MCP endpoint, as the
// server hands it out. The maps are keyed by the client kinds' raw values.
struct AgentConnectionSetup {
    std::string mcpURL;
    std::string serverName;
    std::string projectName;
    // Per kind, the server's own setup steps in order.
    std::map<std::string, std::vector<std::string>> clients;
    // Per kind, a one-click install link; offered only once `installURL` accepts it.
    std::map<std::string, std::string> installLinks;

    static constexpr auto members = std::tuple{
        &AgentConnectionSetup::mcpURL, &AgentConnectionSetup::serverName, &AgentConnectionSetup::projectName,
        &AgentConnectionSetup::clients, &AgentConnectionSetup::installLinks
    };

    // The host a kind's install link must lead to; none for a kind without one, whose
    // links are then never offered.
    static std::optional<std::string_view> installHost(AgentConnectionClientKind kind);

    // The kind's install link, only when it is an unambiguous https link to exactly the
    // kind's install host, with no user, password or port, not even a bare ":". The
    // server's text is opened in the browser, so anything looser could send the user
    // elsewhere.
    std::optional<std::string> installURL(AgentConnectionClientKind kind) const;

    friend bool operator==(const AgentConnectionSetup&, const AgentConnectionSetup&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentConnectionSetup);
