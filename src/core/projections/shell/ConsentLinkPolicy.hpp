#pragma once

#include <optional>
#include <string_view>

#include "core/models/connections/AgentConsentLink.hpp"

namespace dovede::ConsentLinkPolicy {

// A URL delivered to the window, against the consent link already waiting for review.
// Answers the link to hold from now on, which also means the window comes to the front;
// absent means the URL is dropped without a word: one review at a time, and anything
// that is not a consent link is ignored.
std::optional<AgentConsentLink> receive(const std::optional<AgentConsentLink>& pending, std::string_view url);

}  // namespace dovede::ConsentLinkPolicy
