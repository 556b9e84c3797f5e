/*
 * Builds the sync wording that depends on its input: the freshness label of a phase, the labels
 * that carry a device noun, and the sentence for a write the server refused. The functions keep no
 * state, and the current time is passed in.
 */
#include "core/projections/sync/SyncCopy.hpp"

#include "core/projections/text/RelativeAge.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::SyncCopy {

std::optional<std::string> freshnessChip(const SyncFreshnessPhase& phase, Instant now) {
    // The return type is spelled out because `std::visit` needs the same one from every branch,
    // and `nullopt` and a string would otherwise differ.
    return std::visit(Overloaded{
                          [&](const SyncFreshnessPhase::UpToDate& upToDate) -> std::optional<std::string> {
                              return "Updated " + relativeAge(upToDate.since, now);
                          },
                          [](const SyncFreshnessPhase::Syncing&) -> std::optional<std::string> {
                              return std::string(syncingLabel);
                          },
                          [](const SyncFreshnessPhase::OfflineRetrying&) -> std::optional<std::string> {
                              return std::string(offlineRetryingLabel);
                          },
                          [](const SyncFreshnessPhase::Idle&) -> std::optional<std::string> { return std::nullopt; },
                      },
                      phase.value);
}

std::string deviceLocalLabel(std::string_view deviceNoun) { return "On this " + std::string(deviceNoun); }

std::string personalBindingLabel(std::string_view deviceNoun) {
    return "Personal \u00b7 this " + std::string(deviceNoun);
}

}  // namespace dovede::SyncCopy

namespace dovede::SyncCopy {

// The message is trimmed before the cut so that leading blanks do not use up the limit, and again
// after it because the cut can leave a blank at the end.
std::string serverRefusedWrite(std::string_view serverMessage) {
    constexpr std::string_view refused = "The server refused this change, so it was not saved";
    constexpr std::string_view nextStep = " Change it and save it again.";
    // The reason is the server's text: bounded, and isolated with its controls written out,
    // so that nothing in it can turn the app's own words around it.
    const std::string reason =
        text::trimmed(text::prefixWithinScalarLimit(text::trimmed(serverMessage), refusalReasonLimit));
    if (reason.empty()) return std::string(refused) + "." + std::string(nextStep);
    // Reading the last character needs a reason that is not empty, which the return above ensures.
    // "Name too long" gains a full stop, while "Name taken!" keeps its own mark.
    const char last = reason.back();
    const std::string_view stop = last != '.' && last != '!' && last != '?' ? "." : "";
    return std::string(refused) + ": " + IsolatedText::isolated(reason) + std::string(stop) + std::string(nextStep);
}

}  // namespace dovede::SyncCopy
