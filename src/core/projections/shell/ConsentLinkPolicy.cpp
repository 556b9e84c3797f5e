#include "core/projections/shell/ConsentLinkPolicy.hpp"

namespace dovede::ConsentLinkPolicy {

std::optional<AgentConsentLink> receive(const std::optional<AgentConsentLink>& pending, std::string_view url) {
    if (pending) {
        return std::nullopt;
    }
    return AgentConsentLink::parse(url);
}

}  // namespace dovede::ConsentLinkPolicy
