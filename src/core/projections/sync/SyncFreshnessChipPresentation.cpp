/*
 * Turns a sync phase into the chip's look, taking the words from `SyncCopy` and the colour from
 * `tone`. `look` asks for the label first and stops when there is none, so a phase without words
 * gets no chip.
 */
#include "core/projections/sync/SyncFreshnessChipPresentation.hpp"

#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/sync/SyncCopy.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::SyncFreshnessChipPresentation {

// Idle has a tone although `look` never uses it, because the status panel asks for the tone of
// whatever phase it is in.
ThemeColor tone(const SyncFreshnessPhase& phase) {
    return std::visit(Overloaded{
                          [](const SyncFreshnessPhase::UpToDate&) { return DovedeColor::positive; },
                          [](const SyncFreshnessPhase::Syncing&) { return DovedeColor::info; },
                          [](const SyncFreshnessPhase::OfflineRetrying&) { return DovedeColor::critical; },
                          [](const SyncFreshnessPhase::Idle&) { return DovedeColor::inkFaint; },
                      },
                      phase.value);
}

std::optional<SyncFreshnessChipLook> look(const SyncFreshnessPhase& phase, Instant now) {
    auto label = SyncCopy::freshnessChip(phase, now);
    if (!label) return std::nullopt;
    SyncFreshnessChipLook made;
    made.tone = tone(phase);
    // This copies the label before the next line moves it away; in the other order the accessible
    // name would lose its text.
    made.accessibleName = "Sync status: " + *label;
    made.label = std::move(*label);
    if (std::holds_alternative<SyncFreshnessPhase::UpToDate>(phase.value)) made.symbol = "checkmark.circle.fill";
    if (std::holds_alternative<SyncFreshnessPhase::OfflineRetrying>(phase.value)) made.symbol = "wifi.slash";
    made.showsSpinner = std::holds_alternative<SyncFreshnessPhase::Syncing>(phase.value);
    return made;
}

}  // namespace dovede::SyncFreshnessChipPresentation
