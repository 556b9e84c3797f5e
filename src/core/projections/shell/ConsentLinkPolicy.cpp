/*
 * Decides what happens to a link that reaches an application already running, with
 * AgentConsentLink::parse as the one test of what counts as a link. Because handedOver and
 * alreadyRunningSentence share that test, the sentence reports a handover exactly when handedOver
 * returns text for the same argument.
 */
#include "core/projections/shell/ConsentLinkPolicy.hpp"

namespace dovede::ConsentLinkPolicy {

std::optional<AgentConsentLink> receive(const std::optional<AgentConsentLink>& pending, std::string_view url) {
    if (pending) {
        // This means no change, so the caller must keep the link it holds rather than overwrite it
        // with this result.
        return std::nullopt;
    }
    return AgentConsentLink::parse(url);
}

std::string handedOver(std::string_view argument) {
    return AgentConsentLink::parse(argument) ? std::string(argument) : std::string();
}

std::string alreadyRunningSentence(std::string_view dataFolder, std::string_view argument) {
    std::string sentence = "Dovede is already running on the data folder " + std::string(dataFolder) + ": ";
    if (argument.empty()) return sentence + "use its window.";
    if (AgentConsentLink::parse(argument)) return sentence + "the link was handed to its window.";
    return sentence + "the argument is not a Dovede link, so nothing was handed to its window.";
}

}  // namespace dovede::ConsentLinkPolicy
