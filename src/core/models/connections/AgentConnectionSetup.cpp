#include "core/models/connections/AgentConnectionSetup.hpp"

#include "core/support/text/ServerURL.hpp"

namespace dovede {

std::optional<std::string_view> AgentConnectionSetup::installHost(AgentConnectionClientKind kind) {
    // Claude's web application installs a connector from a link; no other kind has one.
    if (kind == AgentConnectionClientKind::claude) return "claude.ai";
    return std::nullopt;
}

std::optional<std::string> AgentConnectionSetup::installURL(AgentConnectionClientKind kind) const {
    const auto entry = installLinks.find(std::string(rawValue(kind)));
    if (entry == installLinks.end()) return std::nullopt;
    const std::string& link = entry->second;
    if (!ServerURL::isUnambiguousURLText(link)) return std::nullopt;
    const auto parts = ServerURL::split(link);
    if (!parts || parts->scheme != "https") return std::nullopt;
    const auto host = installHost(kind);
    if (!host || parts->host != *host) return std::nullopt;
    if (parts->port || parts->user || parts->password) return std::nullopt;
    // A parser may drop a bare ":" after the host without reporting a port.
    if (ServerURL::rawAuthority(link).find(':') != std::string_view::npos) return std::nullopt;
    return link;
}

}  // namespace dovede
