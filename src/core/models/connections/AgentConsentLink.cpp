#include "core/models/connections/AgentConsentLink.hpp"

namespace dovede {

std::optional<AgentConsentLink> AgentConsentLink::parse(std::string_view url) {
    // The whole authority must be the host: a user, a password or a port would appear
    // between "//" and the path, so comparing the prefix rules them out.
    constexpr std::string_view prefix = "dovede://connect/";
    if (!url.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view path = url.substr(prefix.size());
    // A query, a fragment, a further path segment or a percent-encoded character all
    // make the rest longer or put a character into it that a UUID cannot hold.
    if (path.size() != 36) {
        return std::nullopt;
    }
    auto id = UUID::parse(path);
    if (!id) {
        return std::nullopt;
    }
    return AgentConsentLink{*id};
}

}  // namespace dovede
