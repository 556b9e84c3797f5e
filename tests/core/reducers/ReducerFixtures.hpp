/*
 * Supplies the reducer tests with a fixed clock, short identifier builders and one known project.
 * Times are offsets in whole seconds from a single base instant, so tests can state expected times
 * as plain numbers. The value builders feed seedEvents(), which lists the project's events in
 * order; project() replays that list into a snapshot, and tests then change their copy through
 * further events. The context builders provide the time and identifiers that commands draw on, and
 * refusal() turns a validation result into text that can be compared.
 */
#pragma once

// A small project for the reducer's tests, built by replaying ordinary events, and
// builders for the contexts and events the tests compare against.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede::reducer_fixtures {

using Event = WorkspaceEvent;
using Command = WorkspaceCommand;
using Events = std::vector<WorkspaceEvent>;

// 2026-05-22T12:00:00Z moved by whole seconds.
inline Instant at(std::int64_t seconds = 0) {
    // The base lies 9272.5 days of 86400 seconds after the start of 2001, hence noon. The offset
    // is added in whole microseconds, so equal offsets give equal instants; at(-600) is 11:50:00
    // and at(7'200) is 14:00:00.
    return Instant::fromReferenceSeconds(801144000).addingMicroseconds(seconds * Instant::microsecondsPerSecond);
}
// The time every fixture context stamps.
inline Instant now() { return at(3'600); }

// The default differs from "command.seed", so events made under it can be told from the seeded
// ones.
inline WorkspaceCommandID cmd(const char* raw = "command.t") { return WorkspaceCommandID{raw}; }
inline WorkspaceEventID eid(const std::string& raw) { return WorkspaceEventID{raw}; }
inline WorkItemID wid(const char* raw) { return WorkItemID{raw}; }
inline PersonID pid(const char* raw) { return PersonID{raw}; }
inline MeetingID mid(const char* raw) { return MeetingID{raw}; }
inline AssumptionID aid(const char* raw) { return AssumptionID{raw}; }

// A context with `count` event identifiers "e0", "e1", … and every minted identifier.
inline WorkspaceCommandContext context(int count = 3) {
    // With the default count the identifiers are "e0", "e1" and "e2", in that order; a count of
    // zero gives an empty list.
    std::vector<WorkspaceEventID> ids;
    for (int i = 0; i < count; ++i) ids.push_back(eid("e" + std::to_string(i)));
    return WorkspaceCommandContext(now(), std::move(ids), WorkItemID{"work.minted"}, PersonID{"person.minted"},
                                   MeetingID{"meeting.minted"}, AssumptionID{"assumption.minted"},
                                   ChallengeID{"challenge.minted"}, ThreadEntryID{"thread.minted"},
                                   AttachmentID{"attachment.minted"}, AttachmentBlobID{"attachment-blob.minted"});
}

// A context with the event identifiers only.
inline WorkspaceCommandContext bareContext(int count = 3) {
    // Taking the time and event identifiers from context() keeps both kinds of context equal in
    // these, so they differ only in the minted identifiers, which are not passed on here.
    auto full = context(count);
    return WorkspaceCommandContext(full.now, full.eventIDs);
}

// Sets only the fields the tests look at and leaves the rest at WorkItem's defaults. The default
// update time is 11:50:00, the same instant as most of the seed events.
inline WorkItem task(const char* id, WorkStatus status, std::int64_t updated = -600) {
    WorkItem item;
    item.id = WorkItemID{id};
    item.title = std::string("Task ") + id;
    item.summary = std::string("About ") + id;
    item.status = status;
    item.suggestedRecovery = "Next step";
    item.updatedAt = at(updated);
    return item;
}

inline Person person(const char* id, const char* name) {
    return Person{.id = PersonID{id}, .name = name, .role = "Role", .email = std::nullopt};
}

// A blocker as the sample seed writes them: no episode fields.
inline Blocker legacyBlocker(BlockerKind kind, const char* reason, std::optional<PersonID> owner,
                             std::optional<Instant> waitingSince) {
    // The episode fields are left untouched rather than cleared, so they hold whatever a default
    // Blocker has. The fixed "Old" texts make a title or snippet carried over from here easy to
    // recognise.
    Blocker blocker;
    blocker.kind = kind;
    blocker.reason = reason;
    blocker.ownerID = std::move(owner);
    blocker.waitingSince = waitingSince;
    blocker.title = "Old title";
    blocker.snippet = "Old snippet";
    return blocker;
}

inline Blocker episodeBlocker(BlockerKind kind, const char* reason, std::optional<PersonID> owner,
                              const char* episode, Instant openedAt) {
    // openedAt serves twice, as the start of waiting and as the opening of the episode, so the two
    // instants agree in every blocker built here.
    Blocker blocker = legacyBlocker(kind, reason, std::move(owner), openedAt);
    blocker.episodeID = BlockerEpisodeID{episode};
    blocker.episodeOpenedAt = openedAt;
    blocker.lifecycleSchemaVersion = 2;
    return blocker;
}

// The blob identifier is derived from the whole attachment identifier: "attachment.1" gives
// "attachment-blob.attachment.1". Different attachments therefore get different blobs.
inline TaskAttachment attachment(const char* id, const char* itemID, std::int64_t created) {
    TaskAttachment value;
    value.id = AttachmentID{id};
    value.workItemID = WorkItemID{itemID};
    value.blobID = AttachmentBlobID{std::string("attachment-blob.") + id};
    value.filename = "plan.pdf";
    value.contentType = "application/pdf";
    value.byteSize = 2048;
    value.storageKind = AttachmentStorageKind::local;
    value.createdAt = at(created);
    return value;
}

inline Assumption assumption(const char* id, AssumptionState state, std::vector<WorkItemID> linked = {}) {
    Assumption value;
    value.id = AssumptionID{id};
    value.title = std::string("Assume ") + id;
    value.description = "Because";
    // Two hours before the base instant, and well before the seed events that introduce these
    // assumptions at at(-600). The gap shows which of the two times a result was taken from: the
    // activity index tests expect at(-600) for an untouched assumption.
    value.createdAt = at(-7'200);
    value.linkedWorkItemIDs = std::move(linked);
    value.state = state;
    return value;
}

// Events of the fixture project, all under the command "command.seed".
inline Events seedEvents() {
    const auto seed = cmd("command.seed");
    Events events;
    // The load comes first because the later events refer to its tasks and people. The two
    // completed tasks have different update times, work.c at -900 and work.d at -300, so work.d is
    // the more recent.
    events.push_back(Event::WorkspaceLoaded{
        .id = eid("seed.0"),
        .commandID = seed,
        .at = at(-3'600),
        .people = {person("person.ann", "Ann"), person("person.bo", "Bo")},
        .workItems = {task("work.a", WorkStatus::inMotion), task("work.b", WorkStatus::blocked),
                      task("work.c", WorkStatus::complete, -900), task("work.d", WorkStatus::complete, -300),
                      task("work.e", WorkStatus::waiting)},
        .meetings = {Meeting{.id = mid("meeting.m"),
                             .title = "Sync",
                             .effect = MeetingMomentumEffect::neutral,
                             .relatedItemIDs = {wid("work.a")},
                             .startsAt = at(7'200),
                             .durationMinutes = 30,
                             .summary = ""}}});
    // work.b: a blocker with an episode, owned by Ann. work.d: a legacy blocker.
    events.push_back(Event::BlockerUpdated{
        .id = eid("seed.1"),
        .commandID = seed,
        .at = at(-600),
        .itemID = wid("work.b"),
        .blocker = episodeBlocker(BlockerKind::dependency, "Waiting on vendor", pid("person.ann"),
                                  "blocker-episode.seed", at(-600))});
    // This event is later than the ones after it, which go back to -600. Replay follows the order
    // of the list, so do not sort it by time. The time equals work.d's own update time.
    events.push_back(Event::BlockerUpdated{
        .id = eid("seed.2"),
        .commandID = seed,
        .at = at(-300),
        .itemID = wid("work.d"),
        .blocker = legacyBlocker(BlockerKind::review, "Needs review", std::nullopt, at(-1'200))});
    // The task is named both in the event and in the attachment; the two must be kept the same
    // when either changes.
    events.push_back(Event::AttachmentAdded{
        .id = eid("seed.3"), .commandID = seed, .at = at(-600), .itemID = wid("work.a"),
        .attachment = attachment("attachment.1", "work.a", -600)});
    events.push_back(Event::AssumptionCreated{.id = eid("seed.4"),
                                              .commandID = seed,
                                              .at = at(-600),
                                              .assumption = assumption("assumption.op", AssumptionState::operating())});
    events.push_back(Event::AssumptionCreated{
        .id = eid("seed.5"),
        .commandID = seed,
        .at = at(-600),
        .assumption = assumption("assumption.ch", AssumptionState::challenged(ChallengeType::hard))});
    // The activity index tests rely on no later event touching this assumption, and expect its
    // latest activity to be this event's time.
    events.push_back(Event::AssumptionCreated{
        .id = eid("seed.6"),
        .commandID = seed,
        .at = at(-600),
        .assumption = assumption("assumption.done", AssumptionState::resolved(AssumptionResolutionOutcome::kept))});
    events.push_back(Event::AssumptionCreated{.id = eid("seed.7"),
                                              .commandID = seed,
                                              .at = at(-600),
                                              .assumption = assumption("assumption.gone", AssumptionState::expired())});
    return events;
}

// Each call replays the list afresh and returns the snapshot by value, so a test may change its
// project without affecting another test.
inline WorkspaceSnapshot project() { return WorkspaceReducer::replay(seedEvents()); }

// Gives a task agent work by enrolling it.
inline void enrolAgent(WorkspaceSnapshot& snapshot, const char* itemID) {
    // Applies the event directly to the caller's snapshot, without a command or its validation.
    // The event identifier comes from the task, as in "agent.work.a", so enrolling the same task
    // twice would repeat it. The time, -60, is later than every seed event.
    WorkspaceReducer::reduce(snapshot, Event::AgentTaskUpdated{
                                           .id = eid(std::string("agent.") + itemID),
                                           .commandID = cmd("command.agent"),
                                           .at = at(-60),
                                           .itemID = wid(itemID),
                                           .change = AgentTaskChange::enrolled(AgentExecutor{"agent.1", "Agent", {}})});
}

// The refusal sentence of a validation, or "" when it was accepted.
inline std::string refusal(const WorkspaceReducer::Result<Events>& result) {
    // The result is tested first because an error can be read only from a refusal. Comparing with
    // "" thus asserts acceptance, provided that every refusal has a sentence.
    return result ? std::string() : result.error().errorDescription();
}

}  // namespace dovede::reducer_fixtures
