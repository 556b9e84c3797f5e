#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/support/identity/Uuid.hpp"

namespace dovede {

// A link of the application's URL scheme that asks the user to connect an agent:
// "dovede://connect/<uuid>". Only the identifier travels; everything else about the
// request is fetched from the server when the user reviews it.
struct AgentConsentLink {
    UUID id;

    // Accepts exactly the scheme "dovede", the host "connect" and a path of "/" and one
    // UUID, with no user, password, port, query or fragment and nothing percent-encoded.
    // Anything else is not a consent link: a browser or another program hands us the
    // text, so it is read strictly.
    static std::optional<AgentConsentLink> parse(std::string_view url);

    friend bool operator==(const AgentConsentLink&, const AgentConsentLink&) = default;
};

}  // namespace dovede

template <>
struct std::hash<dovede::AgentConsentLink> {
    std::size_t operator()(const dovede::AgentConsentLink& link) const noexcept {
        return std::hash<dovede::UUID>{}(link.id);
    }
};
