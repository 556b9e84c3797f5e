#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/connections/AgentConsentLink.hpp"

namespace dovede::ConsentLinkPolicy {

// A URL delivered to the window, against the consent link already waiting for review.
// Answers the link to hold from now on, which also means the window comes to the front;
// absent means the URL is dropped without a word: one review at a time, and anything
// that is not a consent link is ignored.
std::optional<AgentConsentLink> receive(const std::optional<AgentConsentLink>& pending, std::string_view url);

// What a launch that found the application already running on `dataFolder` hands to the
// running window: the argument when it is a consent link, nothing otherwise (an empty
// argument only brings the window up).
std::string handedOver(std::string_view argument);

// What that launch says before it leaves: "Dovede is already running on the data folder
// <folder>: " and "use its window." without an argument, "the link was handed to its
// window." for a consent link, and for anything else that it is not a Dovede link and
// nothing was handed over. The argument itself is not repeated: it can hold anything.
std::string alreadyRunningSentence(std::string_view dataFolder, std::string_view argument);

}  // namespace dovede::ConsentLinkPolicy
