/*
 * Keeps the newest activity time per assumption, together with the length and last event id of the
 * history it was built from. Appending first checks those two marks, rebuilds on a mismatch, then
 * records the new event and moves the marks on.
 */
#include "core/models/assumptions/AssumptionActivityIndex.hpp"

#include "core/models/events/WorkspaceEvent.hpp"

namespace dovede {

// The result points into the event, so it must not outlive it.
const AssumptionID* AssumptionActivityIndex::assumptionMadeNewer(const WorkspaceEvent& event) {
    if (const auto* created = event.getIf<WorkspaceEvent::AssumptionCreated>()) return &created->assumption.id;
    if (const auto* e = event.getIf<WorkspaceEvent::AssumptionChallenged>()) return &e->assumptionID;
    if (const auto* e = event.getIf<WorkspaceEvent::AssumptionEscalated>()) return &e->assumptionID;
    if (const auto* e = event.getIf<WorkspaceEvent::AssumptionResolved>()) return &e->assumptionID;
    if (const auto* e = event.getIf<WorkspaceEvent::AssumptionExpired>()) return &e->assumptionID;
    return nullptr;
}

bool AssumptionActivityIndex::covers(const std::vector<WorkspaceEvent>& history) const {
    if (coveredEventCount_ != history.size()) return false;
    if (history.empty()) return true;
    // The length matches here, so the last id tells apart two histories of equal length.
    return lastEventID_ && history.back().id() == *lastEventID_;
}

std::optional<Instant> AssumptionActivityIndex::latest(const AssumptionID& id) const {
    const auto found = latest_.find(id);
    return found == latest_.end() ? std::nullopt : std::optional(found->second);
}

void AssumptionActivityIndex::record(const WorkspaceEvent& event) {
    const AssumptionID* id = assumptionMadeNewer(event);
    if (id == nullptr) return;
    const Instant at = event.occurredAt();
    // A later event at the same instant counts as the latest.
    auto [entry, inserted] = latest_.try_emplace(*id, at);
    // Keeps the maximum: after an entry at 10:00, an event appended later but dated 09:00 changes
    // nothing.
    if (!inserted && !(at < entry->second)) entry->second = at;
}

void AssumptionActivityIndex::rebuild(const std::vector<WorkspaceEvent>& history) {
    latest_.clear();
    for (const auto& event : history) record(event);
    coveredEventCount_ = history.size();
    lastEventID_ = history.empty() ? std::nullopt : std::optional(history.back().id());
}

void AssumptionActivityIndex::recordAppending(const std::vector<WorkspaceEvent>& history, const WorkspaceEvent& event) {
    // Must come before record, because rebuild clears the map.
    if (!covers(history)) rebuild(history);
    record(event);
    // The event is not yet in the history: with three events there, the index now covers four.
    coveredEventCount_ = history.size() + 1;
    lastEventID_ = event.id();
}

}  // namespace dovede
