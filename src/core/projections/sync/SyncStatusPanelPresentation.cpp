/*
 * Builds the whole sync status panel from one `Input`, without changing it or keeping anything.
 * `project` works out the phase first, because the tone, the freshness text and the wording of
 * ages depend on it. Whether there is a binding then decides between server and local facts, and
 * the entries are added to `rows` and `details` in a fixed order.
 */
#include "core/projections/sync/SyncStatusPanelPresentation.hpp"

#include "core/projections/text/RelativeAge.hpp"
#include "core/projections/sync/SyncCopy.hpp"
#include "core/projections/sync/SyncFreshnessChipPresentation.hpp"

namespace dovede::SyncStatusPanelPresentation {

namespace {

constexpr std::string_view none = "\u2014";

// Zero is a known number and reads "0"; the fallback is for a missing one.
std::string numberOr(const std::optional<std::int64_t>& number, std::string_view fallback) {
    return number ? std::to_string(*number) : std::string(fallback);
}

std::string named(const std::string& name, const UUID& id) { return name.empty() ? id.uuidString() : name; }

// How long ago, said so that it never sits beside "Offline" as "just now": while the
// project is offline a moment under a minute old reads "under a minute ago".
std::string age(Instant at, Instant now, bool offline) {
    // The test is on the exact words `relativeAge` returns, so a change to them there has to be
    // made here too.
    std::string said = relativeAge(at, now);
    if (offline && said == "just now") said = "under a minute ago";
    return said;
}

std::string withAge(std::string_view text, Instant at, Instant now, bool offline) {
    return std::string(text) + " (" + age(at, now, offline) + ")";
}

}  // namespace

SyncStatusPanelProjection project(const Input& input) {
    using Tone = SyncStatusRow::Tone;
    const bool shared = input.binding.has_value();
    // `shared` comes first because it guards the read of the binding. With 40 cached and 42
    // reported the board is behind; with 42 and 42, or with no reported number, it is not.
    const bool boardBehind = shared && input.serverLatestSequence &&
                             input.binding->lastServerSequence < *input.serverLatestSequence;
    const SyncFreshnessPhase phase = input.status.freshnessPhase(input.isWorking, shared, boardBehind);

    const bool offline = std::holds_alternative<SyncFreshnessPhase::OfflineRetrying>(phase.value);
    SyncStatusPanelProjection panel;
    panel.freshnessTone = SyncFreshnessChipPresentation::tone(phase);
    if (shared) {
        // An idle phase has no label. The chip then disappears, but the panel has a line to fill,
        // so it says "Not synced yet".
        panel.freshnessText = SyncCopy::freshnessChip(phase, input.now).value_or("Not synced yet");
    } else {
        // The text of an unshared project does not come from the phase, though the tone set above
        // still does.
        panel.freshnessText = SyncCopy::deviceLocalLabel(input.deviceNoun);
    }

    auto& rows = panel.rows;
    auto& details = panel.details;
    rows.push_back({"Binding",
                    shared ? std::string(SyncCopy::sharedBindingLabel) : SyncCopy::personalBindingLabel(input.deviceNoun),
                    false, Tone::normal});
    if (shared) {
        const auto& binding = *input.binding;
        const bool behind =
            input.serverLatestSequence && binding.lastServerSequence < *input.serverLatestSequence;
        // Names, as the person knows them; an identifier only when the server gave no name.
        rows.push_back({"Workspace", named(binding.workspaceName, binding.workspaceID), false, Tone::normal});
        rows.push_back({"Server project", named(binding.projectName, binding.serverProjectID), false, Tone::normal});
        details.push_back({"Cached sequence", std::to_string(binding.lastServerSequence), true, Tone::normal});
        // With 40 cached and 42 reported this entry turns critical. An unknown latest reads
        // "Unknown" in the normal tone, since nothing shows that the cache is behind.
        details.push_back({"Reported latest", numberOr(input.serverLatestSequence, "Unknown"), true,
                           behind ? Tone::critical : Tone::normal});
        details.push_back({"Cached events", numberOr(input.cachedEventCount, none), true, Tone::normal});
    } else {
        details.push_back({"Local event log", input.localEventLogPath.value_or(std::string(none)), true, Tone::normal});
        details.push_back({"Local events", numberOr(input.localEventCount, none), true, Tone::normal});
    }

    const auto& status = input.status;
    rows.push_back({"Last successful refresh",
                    status.lastSuccessfulRefreshAt ? age(*status.lastSuccessfulRefreshAt, input.now, offline) : "Never",
                    false, Tone::normal});
    rows.push_back({"Last refresh error",
                    status.lastError ? withAge(status.lastError->message, status.lastError->at, input.now, offline)
                                     : "None",
                    false, status.lastError ? Tone::critical : Tone::normal});
    // A skip keeps the normal tone, unlike an error, which turns its row critical.
    details.push_back({"Last skip reason",
                    status.lastSkip ? withAge(displayLabel(status.lastSkip->reason), status.lastSkip->at, input.now, offline)
                                    : "None",
                    false, Tone::normal});
    rows.push_back({"Signed-in account", input.accountEmail.value_or("Not signed in"), false, Tone::normal});
    rows.push_back({"You on this board", input.viewerName.value_or(std::string(none)), false, Tone::normal});

    // While work is under way the label says so and the buttons are disabled together, both from
    // `isWorking` rather than from the phase.
    panel.refreshLabel = input.isWorking ? std::string(SyncCopy::syncingLabel) : "Refresh now";
    panel.buttonsEnabled = !input.isWorking;
    panel.showsResync = shared;
    return panel;
}

}  // namespace dovede::SyncStatusPanelPresentation
