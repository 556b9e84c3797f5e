/*
 * Builds a shared board by replaying server envelopes and then reducing this machine's attachment
 * events into the result. Helpers cut a batch down by cursor or by known event identifiers and
 * check it for gaps. snapshotForReload ties the main steps together: it validates the batch,
 * replays it, lays the attachments over it, and turns to the local log only when the server side
 * has shown no tasks.
 */
#include "core/sync/SharedBoardReconstruction.hpp"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "core/reducers/AgentTaskReplay.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/storage/eventlog/AgentReplayFailureText.hpp"

namespace dovede::SharedBoardReconstruction {

namespace {

std::vector<WorkspaceEvent> payloads(const Envelopes& envelopes) {
    std::vector<WorkspaceEvent> events;
    events.reserve(envelopes.size());
    for (const auto& envelope : envelopes) events.push_back(envelope.payload);
    return events;
}

bool isAttachmentEvent(const WorkspaceEvent& event) {
    return event.is<WorkspaceEvent::AttachmentAdded>() || event.is<WorkspaceEvent::AttachmentRemoved>() ||
           event.is<WorkspaceEvent::AttachmentStoragePromoted>();
}

}  // namespace

Envelopes after(const Envelopes& envelopes, std::int64_t cursor) {
    Envelopes above;
    for (const auto& envelope : envelopes) {
        if (envelope.serverSequence > cursor) above.push_back(envelope);
    }
    return above;
}

std::int64_t highestSequence(const Envelopes& envelopes) {
    std::int64_t highest = 0;
    for (const auto& envelope : envelopes) highest = std::max(highest, envelope.serverSequence);
    return highest;
}

// Three tests together prove full coverage: the right count, every sequence in range, and no
// repeats. With cursor 5 and latest 8 the count must be 3, so 6, 7, 8 pass in any order, while 6,
// 6, 8 fails at the second 6. When latest equals cursor, only an empty batch passes.
bool coversContiguously(const Envelopes& envelopes, std::int64_t cursor, std::int64_t latest) {
    // Must precede the cast below, where a negative difference would become a huge unsigned count.
    if (latest < cursor) return false;
    const auto expected = static_cast<std::size_t>(latest - cursor);
    if (envelopes.size() != expected) return false;
    std::set<std::int64_t> sequences;
    for (const auto& envelope : envelopes) {
        if (envelope.serverSequence <= cursor || envelope.serverSequence > latest) return false;
        if (!sequences.insert(envelope.serverSequence).second) return false;
    }
    return true;
}

Envelopes withoutAppliedEvents(const Envelopes& envelopes, const std::vector<WorkspaceEvent>& applied) {
    std::unordered_set<WorkspaceEventID> batchIDs;
    for (const auto& envelope : envelopes) batchIDs.insert(envelope.eventID);
    // One pass over the history, looking up only the batch's identifiers, so that a long
    // history costs a scan rather than a set of all its identifiers.
    std::unordered_set<WorkspaceEventID> seen;
    for (const auto& event : applied) {
        if (batchIDs.contains(event.id())) seen.insert(event.id());
    }
    Envelopes fresh;
    for (const auto& envelope : envelopes) {
        // By now seen holds the batch's already applied identifiers, and it also gathers those
        // kept here, so one failed insert rules out both an applied event and a repeat within the
        // batch.
        if (seen.insert(envelope.eventID).second) fresh.push_back(envelope);
    }
    return fresh;
}

Envelopes withoutAppliedEvents(const Envelopes& envelopes, const std::unordered_set<WorkspaceEventID>& applied) {
    std::unordered_set<WorkspaceEventID> seen;
    Envelopes fresh;
    for (const auto& envelope : envelopes) {
        if (!applied.contains(envelope.eventID) && seen.insert(envelope.eventID).second) fresh.push_back(envelope);
    }
    return fresh;
}

WorkspaceSnapshot replayShared(const Envelopes& envelopes) { return WorkspaceReducer::replay(payloads(envelopes)); }

std::vector<WorkspaceEvent> localAttachmentEvents(const std::vector<WorkspaceEvent>& localLog) {
    std::vector<WorkspaceEvent> events;
    for (const auto& event : localLog) {
        if (isAttachmentEvent(event)) events.push_back(event);
    }
    return events;
}

void layLocalAttachments(WorkspaceSnapshot& snapshot, const std::vector<WorkspaceEvent>& attachmentEvents) {
    if (attachmentEvents.empty()) return;
    std::unordered_set<WorkspaceEventID> wanted;
    for (const auto& event : attachmentEvents) wanted.insert(event.id());
    std::unordered_set<WorkspaceEventID> held;
    for (const auto& event : snapshot.eventHistory) {
        if (wanted.contains(event.id())) held.insert(event.id());
    }
    for (const auto& event : attachmentEvents) {
        // The insert also records the event as held, so an identifier listed twice in
        // attachmentEvents is reduced once.
        if (held.insert(event.id()).second) WorkspaceReducer::reduce(snapshot, event);
    }
}

void layLocalAttachments(WorkspaceSnapshot& snapshot, const std::vector<WorkspaceEvent>& attachmentEvents,
                         const std::unordered_set<WorkspaceEventID>& held, const Envelopes& alsoHeld) {
    // Starts from the identifiers in alsoHeld and grows with each event reduced here. The caller's
    // held set is not updated, so repeats within attachmentEvents are caught by this set alone.
    std::unordered_set<WorkspaceEventID> laid;
    for (const auto& envelope : alsoHeld) laid.insert(envelope.eventID);
    for (const auto& event : attachmentEvents) {
        if (held.contains(event.id())) continue;
        if (laid.insert(event.id()).second) WorkspaceReducer::reduce(snapshot, event);
    }
}

// Looks at event kinds only, not at the resulting board: a task created and later deleted still
// counts. Other kinds, such as a move, do not.
bool speaksAboutTasks(const Envelopes& envelopes) {
    return std::any_of(envelopes.begin(), envelopes.end(), [](const SharedWorkspaceEventEnvelope& envelope) {
        const auto& event = envelope.payload;
        return event.is<WorkspaceEvent::WorkspaceLoaded>() || event.is<WorkspaceEvent::WorkItemCreated>() ||
               event.is<WorkspaceEvent::CompletedWorkItemsDeleted>() || event.is<WorkspaceEvent::WorkItemsDeleted>() ||
               event.is<WorkspaceEvent::WorkItemsRestored>();
    });
}

std::expected<SharedReloadSnapshot, SharedWriteError> snapshotForReload(const Envelopes& envelopes,
                                                                        const std::vector<WorkspaceEvent>& attachmentEvents,
                                                                        const LocalBoardSourceReader& localSource) {
    // Checked against the empty snapshot because the replay below starts from it too. A batch that
    // fails returns its error before any board is built.
    if (auto valid = validateAgentBatch(envelopes, WorkspaceSnapshot::empty()); !valid) {
        return std::unexpected(valid.error());
    }
    WorkspaceSnapshot board = replayShared(envelopes);
    layLocalAttachments(board, attachmentEvents);
    // An empty localSource counts as having no fallback; calling it below would throw
    // std::bad_function_call.
    if (!board.workItems.empty() || speaksAboutTasks(envelopes) || !localSource) {
        return SharedReloadSnapshot{std::move(board), std::nullopt};
    }
    auto source = localSource();
    if (!source) return std::unexpected(source.error());
    // The result has two layers: the outer one, tested above, reports a failed read, while an
    // empty inner optional means there is no local board to offer and the server's board stands.
    if (!*source) return SharedReloadSnapshot{std::move(board), std::nullopt};

    WorkspaceSnapshot local = WorkspaceReducer::replay((*source)->localLog);
    // A local log without tasks has nothing better to show, so the server's board is kept, with
    // its attachments and no seeded responsibilities.
    if (local.workItems.empty()) return SharedReloadSnapshot{std::move(board), std::nullopt};
    std::unordered_map<WorkItemID, UUID> owners;
    for (const auto& [id, item] : local.workItems) owners.emplace(id, (*source)->viewer);
    // Must run before the return below moves local away, since it reads the tasks from it.
    TaskResponsibilityState seeded = TaskResponsibilityState::seeded(local.workItems, owners, {});
    // The local log already holds its attachment events: no overlay here.
    return SharedReloadSnapshot{std::move(local), std::move(seeded)};
}

// Judges each envelope by itself, not the final state: a task completed and then reopened in the
// same batch is still listed. Completions of A, B, A give A, B.
std::vector<WorkItemID> completedWorkItemIDs(const Envelopes& envelopes) {
    std::vector<WorkItemID> ids;
    std::unordered_set<WorkItemID> seen;
    for (const auto& envelope : envelopes) {
        std::optional<WorkItemID> completed;
        if (const auto* details = envelope.payload.getIf<WorkspaceEvent::WorkItemDetailsUpdated>()) {
            if (details->status == WorkStatus::complete) completed = details->itemID;
        } else if (const auto* moved = envelope.payload.getIf<WorkspaceEvent::ItemMoved>()) {
            if (moved->status == WorkStatus::complete) completed = moved->itemID;
        }
        if (completed && seen.insert(*completed).second) ids.push_back(*completed);
    }
    return ids;
}

std::expected<void, SharedWriteError> validateAgentBatch(const Envelopes& envelopes, const WorkspaceSnapshot& from) {
    // Groups are checked on the envelopes themselves, before payloads() strips them to bare events
    // for the replay check. The first check to fail supplies the error text.
    if (auto groups = AgentTaskReplay::validateGroups(envelopes); !groups) {
        return std::unexpected(SharedWriteError::described(agentReplayFailureText(AgentReplayFailure(groups.error()))));
    }
    if (auto replay = AgentTaskReplay::validate(payloads(envelopes), from); !replay) {
        return std::unexpected(SharedWriteError::described(agentReplayFailureText(replay.error())));
    }
    return {};
}

}  // namespace dovede::SharedBoardReconstruction
