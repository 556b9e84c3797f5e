/*
 * Drops old events from a shared project's list when nothing still relevant depends on them, and
 * checks that the shorter list can still be replayed. The first routine collects references and
 * ends in one pass, then widens the set of kept events until it stops growing. The second takes
 * that result with the raw list and falls back to the raw one when a check fails. Ends and
 * revivals are read in list order, with the last one winning, so envelopes must arrive in the
 * order they are meant to be replayed.
 */
#include "core/storage/caches/SharedProjectCacheCompaction.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/AgentTaskReplay.hpp"
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/storage/caches/EventReferences.hpp"

namespace dovede::SharedProjectCacheCompaction {

namespace {

// Gives the same answer whichever set is larger, as the names only concern speed. An empty first
// set intersects nothing.
template <typename T>
bool intersects(const std::unordered_set<T>& small, const std::unordered_set<T>& large) {
    return std::any_of(small.begin(), small.end(), [&](const T& value) { return large.contains(value); });
}

// Still relevant: never ended, or ended at or after the cutoff.
template <typename ID>
std::unordered_set<ID> stillRelevant(const std::unordered_set<ID>& all, const std::unordered_map<ID, Instant>& ended,
                                     Instant cutoff) {
    std::unordered_set<ID> relevant;
    for (const auto& id : all) {
        auto end = ended.find(id);
        if (end == ended.end() || end->second >= cutoff) relevant.insert(id);
    }
    return relevant;
}

}  // namespace

std::vector<SharedWorkspaceEventEnvelope> compact(const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    if (envelopes.empty()) return envelopes;

    // Time is measured from the newest event, not from the clock, so the same list gives the same
    // result whenever it is compacted. The list need not be sorted by time, hence the full scan.
    Instant newest = envelopes.front().occurredAt;
    for (const auto& envelope : envelopes) newest = std::max(newest, envelope.occurredAt);
    const Instant cutoff = newest.addingSeconds(-maxLookback);

    std::vector<EventReferences> references;
    references.reserve(envelopes.size());
    std::unordered_set<WorkItemID> allItems;
    std::unordered_set<AssumptionID> allAssumptions;
    std::unordered_map<WorkItemID, Instant> itemEnds;
    std::unordered_map<AssumptionID, Instant> assumptionEnds;
    for (const auto& envelope : envelopes) {
        // Appended once per envelope, so references[i] belongs to envelopes[i] in the loop further
        // down.
        references.emplace_back(envelope.payload);
        const auto& refs = references.back();
        allItems.insert(refs.itemIDs.begin(), refs.itemIDs.end());
        allAssumptions.insert(refs.assumptionIDs.begin(), refs.assumptionIDs.end());
        if (const auto* ended = std::get_if<EventReferences::ItemsEnded>(&refs.lifecycle)) {
            // A later end replaces an earlier one, and a revival erases it. An item deleted and
            // then restored has no end left and stays relevant however old its events are.
            for (const auto& id : ended->itemIDs) itemEnds.insert_or_assign(id, envelope.occurredAt);
        } else if (const auto* revived = std::get_if<EventReferences::ItemsRevived>(&refs.lifecycle)) {
            for (const auto& id : revived->itemIDs) itemEnds.erase(id);
        } else if (const auto* ended = std::get_if<EventReferences::AssumptionsEnded>(&refs.lifecycle)) {
            for (const auto& id : ended->assumptionIDs) assumptionEnds.insert_or_assign(id, envelope.occurredAt);
        }
    }

    std::unordered_set<WorkItemID> relevantItems = stillRelevant(allItems, itemEnds, cutoff);
    std::unordered_set<AssumptionID> relevantAssumptions = stillRelevant(allAssumptions, assumptionEnds, cutoff);
    // People start out empty because no person is relevant alone; one is added when a kept event
    // names them.
    std::unordered_set<PersonID> keptPeople;
    std::unordered_set<std::string> keptBatches;
    std::vector<bool> kept(envelopes.size(), false);

    // Repeats because keeping one event can make others needed. Suppose an old upsert of person P
    // and an old event assigning P to a live item, neither in a batch: round one keeps the
    // assignment and adds P, round two keeps the upsert and finds nothing new. The sets only grow
    // and the list is finite, so the loop ends.
    for (;;) {
        auto newPeople = keptPeople;
        auto newItems = relevantItems;
        auto newAssumptions = relevantAssumptions;
        // Rebuilt from nothing each round, yet no batch is lost: the other sets only grow, so an
        // event kept once is kept again.
        std::unordered_set<std::string> newBatches;
        for (std::size_t i = 0; i < envelopes.size(); ++i) {
            const auto& envelope = envelopes[i];
            const auto& refs = references[i];
            const auto* upsert = envelope.payload.getIf<WorkspaceEvent::PersonUpserted>();
            // The upsert is tested through its payload because its references name no people. The
            // batch test keeps a batch whole: one kept member brings in the rest in the next
            // round.
            const bool keep = (upsert && keptPeople.contains(upsert->person.id)) ||
                              (envelope.batchID && keptBatches.contains(*envelope.batchID)) ||
                              envelope.occurredAt >= cutoff || refs.isMeetingEvent || refs.isWorkspaceLoaded ||
                              intersects(refs.itemIDs, relevantItems) ||
                              intersects(refs.assumptionIDs, relevantAssumptions);
            kept[i] = keep;
            if (!keep) continue;
            newPeople.insert(refs.personIDs.begin(), refs.personIDs.end());
            // Even an item that ended before the cutoff becomes relevant again when a kept event
            // names it, which brings back its other events, the deletion included.
            newItems.insert(refs.itemIDs.begin(), refs.itemIDs.end());
            newAssumptions.insert(refs.assumptionIDs.begin(), refs.assumptionIDs.end());
            if (envelope.batchID) newBatches.insert(*envelope.batchID);
        }
        const bool settled = newPeople == keptPeople && newItems == relevantItems &&
                             newAssumptions == relevantAssumptions && newBatches == keptBatches;
        // Stopping before the moves is sound because the flags in kept were computed from sets
        // equal to the new ones.
        if (settled) break;
        keptPeople = std::move(newPeople);
        relevantItems = std::move(newItems);
        relevantAssumptions = std::move(newAssumptions);
        keptBatches = std::move(newBatches);
    }

    if (std::all_of(kept.begin(), kept.end(), [](bool k) { return k; })) return envelopes;
    std::vector<SharedWorkspaceEventEnvelope> compacted;
    for (std::size_t i = 0; i < envelopes.size(); ++i) {
        if (kept[i]) compacted.push_back(envelopes[i]);
    }
    return compacted;
}

// Returns a reference to one of its two arguments, so both lists must outlive the use of the
// result.
const std::vector<SharedWorkspaceEventEnvelope>& validatedOrRaw(const std::vector<SharedWorkspaceEventEnvelope>& compacted,
                                                                const std::vector<SharedWorkspaceEventEnvelope>& raw,
                                                                ProjectBoardMode mode) {
    if (!AgentTaskReplay::validateGroups(compacted)) return raw;
    std::vector<WorkspaceEvent> payloads;
    payloads.reserve(compacted.size());
    for (const auto& envelope : compacted) payloads.push_back(envelope.payload);
    // The replay starts from an empty snapshot, so the compacted list has to make sense without
    // the dropped events.
    if (!AgentTaskReplay::validate(payloads, WorkspaceSnapshot::empty())) return raw;
    // This fold takes the envelopes rather than the bare payloads, and depends on the board mode.
    if (!TaskResponsibilityFold::foldForHistoricalProjection(mode, compacted, TaskResponsibilityState::empty())) {
        return raw;
    }
    return compacted;
}

}  // namespace dovede::SharedProjectCacheCompaction
