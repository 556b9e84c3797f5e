/*
 * Builds a demo workspace as a history of events placed relative to a given `now`. The small
 * helpers turn literals into typed values, and `people`, `workItems`, `meetings` and
 * `sampleBlockers` hold the content. `sampleEvents` loads the first three in one event, adds
 * status moves, a later task and the blockers, and sorts the lot by time. The parts refer to one
 * another by literal identifiers, so a renamed identifier has to be changed wherever it appears.
 */
#include "core/seeds/SampleWorkspaceFactory.hpp"

#include <algorithm>
#include <string>

#include "core/models/workspace/IdentifierTextOrder.hpp"

namespace dovede::SampleWorkspaceFactory {

namespace {

// Counted in seconds, the unit `shifted` takes.
constexpr std::int64_t hour = 3'600;

// Negative seconds give an instant in the past: -72 * hour is 259,200 seconds, or three days,
// before `now`.
Instant shifted(Instant now, std::int64_t seconds) {
    return now.addingMicroseconds(seconds * Instant::microsecondsPerSecond);
}

// Keeps the order of the literals. Nothing checks that an identifier belongs to a task, so a
// typing mistake compiles and leaves a link that leads nowhere.
std::vector<WorkItemID> items(std::initializer_list<const char*> ids) {
    std::vector<WorkItemID> out;
    for (const char* id : ids) out.emplace_back(id);
    return out;
}

std::vector<PersonID> persons(std::initializer_list<const char*> ids) {
    std::vector<PersonID> out;
    for (const char* id : ids) out.emplace_back(id);
    return out;
}

// Dependencies come before downstream tasks and both have the same type, so swapping them compiles
// and reverses the link. The status defaults to in motion, which the calls here rely on;
// `sampleEvents` sets the later states through moves.
WorkItem sampleTask(const char* id, const char* title, const char* summary, std::vector<WorkItemID> dependencyIDs,
                    std::vector<WorkItemID> downstreamIDs, std::vector<PersonID> affected,
                    std::optional<MeetingID> meetingID, const char* suggestedRecovery, Instant updatedAt,
                    WorkStatus status = WorkStatus::inMotion) {
    WorkItem item;
    item.id = WorkItemID{id};
    item.title = title;
    item.summary = summary;
    item.status = status;
    item.dependencyIDs = std::move(dependencyIDs);
    item.downstreamIDs = std::move(downstreamIDs);
    item.affectedPersonIDs = std::move(affected);
    item.meetingID = std::move(meetingID);
    item.suggestedRecovery = suggestedRecovery;
    item.updatedAt = updatedAt;
    return item;
}

// Sets the descriptive fields and leaves the episode fields and the lifecycle schema version at
// their defaults. Without `waitingSince`, `sampleEvents` picks the opening time itself.
Blocker sampleBlocker(BlockerKind kind, const char* reason, std::optional<PersonID> ownerID,
                      std::optional<Instant> waitingSince, const char* title, const char* snippet) {
    Blocker blocker;
    blocker.kind = kind;
    blocker.reason = reason;
    blocker.ownerID = std::move(ownerID);
    blocker.waitingSince = waitingSince;
    blocker.title = title;
    blocker.snippet = snippet;
    return blocker;
}

}  // namespace

// Nothing here depends on `now`, so the list is built once, on the first call, and the reference
// stays valid until the program ends. The other lists hold instants and are built anew for each
// call.
const std::vector<Person>& people() {
    static const std::vector<Person> sample{
        Person{.id = PersonID{"person.orrin"}, .name = "Orrin", .role = "Product", .email = std::nullopt},
        Person{.id = PersonID{"person.alice"}, .name = "Alice", .role = "Design", .email = std::nullopt},
        Person{.id = PersonID{"person.priya"}, .name = "Priya", .role = "Engineering", .email = std::nullopt},
        Person{.id = PersonID{"person.marcus"}, .name = "Marcus", .role = "Mobile", .email = std::nullopt},
        Person{.id = PersonID{"person.nora"}, .name = "Nora", .role = "Data", .email = std::nullopt},
    };
    return sample;
}

std::vector<WorkItem> workItems(Instant now) {
    // Fourteen days back, the same instant as the load event in `sampleEvents`, so no task looks
    // updated before or after it was loaded. The tasks start in motion and get their present
    // states from later events. The first one already names `work.activation-copy` as downstream,
    // although that task is created 12 days later by an event of its own.
    const Instant built = shifted(now, -14 * 24 * hour);
    return {
        sampleTask("work.onboarding-redesign", "Shipping onboarding redesign",
                   "Desktop flows are ready; mobile handoff is the remaining constraint.",
                   items({"work.mobile-handoff"}), items({"work.activation-copy", "work.analytics-review"}),
                   persons({"person.priya", "person.alice"}), MeetingID{"meeting.design-sync"},
                   "15min Design + PM sync", built),
        sampleTask("work.mobile-handoff", "Mobile interaction handoff",
                   "Gesture and spacing decisions are still being resolved.", {}, items({"work.onboarding-redesign"}),
                   persons({"person.priya"}), std::nullopt, "Ask for a single annotated screen", built),
        sampleTask("work.pricing-research", "Pricing research synthesis",
                   "Research is moving, but the status meeting is adding coordination drag.", {},
                   items({"work.packaging-decision"}), persons({"person.nora"}), MeetingID{"meeting.status-loop"},
                   "Replace the meeting with a written decision note", built),
        sampleTask("work.packaging-decision", "Packaging decision",
                   "A go-to-market choice is holding campaign sequencing.", items({"work.pricing-research"}), {},
                   persons({"person.alice", "person.nora"}), std::nullopt,
                   "Capture the tradeoff in a one-page decision brief", built),
        sampleTask("work.partner-api", "Partner API readiness",
                   "Engineering needs one focused conversation to unblock integration scope.", {}, {},
                   persons({"person.priya", "person.orrin"}), std::nullopt,
                   "Schedule a 20min scope reset with partner lead", built),
        sampleTask("work.reliability-notes", "Reliability notes",
                   "Incident notes are complete and ready to fold into the release plan.", {}, {},
                   persons({"person.priya"}), MeetingID{"meeting.incident-retro"},
                   "Move the resolved notes into launch readiness", built),
        sampleTask("work.analytics-review", "Activation analytics review", "Instrumentation checks are complete.", {},
                   {}, persons({"person.nora"}), std::nullopt, "No action needed", built),
    };
}

// The meetings start after `now`, at 4, 24 and 28 hours. `relatedItemIDs` mirrors the `meetingID`
// on the tasks: the design sync and the onboarding redesign name each other, as do the other two
// pairs. A meeting moved to another task needs both ends changed.
std::vector<Meeting> meetings(Instant now) {
    return {
        Meeting{.id = MeetingID{"meeting.design-sync"},
                .title = "Design + PM sync",
                .effect = MeetingMomentumEffect::resolvingBlocker,
                .relatedItemIDs = items({"work.onboarding-redesign"}),
                .startsAt = shifted(now, 4 * hour),
                .durationMinutes = 15,
                .summary = "Shortest path to release mobile handoff."},
        Meeting{.id = MeetingID{"meeting.status-loop"},
                .title = "Weekly status loop",
                .effect = MeetingMomentumEffect::causingDrag,
                .relatedItemIDs = items({"work.pricing-research"}),
                .startsAt = shifted(now, 24 * hour),
                .durationMinutes = 60,
                .summary = "Repeats updates already captured in the workspace."},
        Meeting{.id = MeetingID{"meeting.incident-retro"},
                .title = "Incident review",
                .effect = MeetingMomentumEffect::neutral,
                .relatedItemIDs = items({"work.reliability-notes"}),
                .startsAt = shifted(now, 28 * hour),
                .durationMinutes = 30,
                .summary = "Useful context, not currently blocking momentum."},
    };
}

// These are the blockers still open at the end of the story; the one on the reliability notes is
// written directly in `sampleEvents`. A position in this list becomes part of an event identifier,
// so inserting an entry in the middle renumbers the ones after it. The waiting times match the
// status moves of the same tasks: 72, 20 and 10 hours. The mobile handoff has no waiting time and
// the partner task has no owner, so the sample covers blockers with those fields absent.
std::vector<std::pair<WorkItemID, Blocker>> sampleBlockers(Instant now) {
    return {
        {WorkItemID{"work.onboarding-redesign"},
         sampleBlocker(BlockerKind::dependency, "Waiting on mobile designs", PersonID{"person.marcus"},
                       shifted(now, -72 * hour), "Shipping onboarding redesign",
                       "Desktop flows are ready; mobile handoff is the remaining constraint.")},
        {WorkItemID{"work.mobile-handoff"},
         sampleBlocker(BlockerKind::review, "Awaiting prototype pass from mobile", PersonID{"person.marcus"},
                       std::nullopt, "Mobile interaction handoff",
                       "Gesture and spacing decisions are still being resolved.")},
        {WorkItemID{"work.packaging-decision"},
         sampleBlocker(BlockerKind::decision, "Awaiting owner call on launch packaging", PersonID{"person.orrin"},
                       shifted(now, -20 * hour), "Packaging decision",
                       "Launch comms need one owner call before we can package.")},
        {WorkItemID{"work.partner-api"},
         sampleBlocker(BlockerKind::meeting, "Scope mismatch between partner expectations and available endpoints",
                       std::nullopt, shifted(now, -10 * hour), "Partner API readiness",
                       "External launch depends on endpoint scope and partner timing.")},
    };
}

// The event identifiers are fixed and the command is shared by the whole batch. Two calls
// therefore give events with the same identifiers, and a different `now` merely shifts their
// times.
std::vector<WorkspaceEvent> sampleEvents(const WorkspaceCommandID& commandID, Instant now) {
    using Event = WorkspaceEvent;
    std::vector<Event> events;
    // Takes a positive age in seconds and negates it, so 46 * hour means 46 hours ago. A negative
    // age would put the event in the future.
    const auto move = [&](const char* eventID, std::int64_t secondsAgo, const char* itemID, WorkStatus status) {
        events.push_back(Event{Event::ItemMoved{.id = WorkspaceEventID{eventID},
                                                .commandID = commandID,
                                                .at = shifted(now, -secondsAgo),
                                                .itemID = WorkItemID{itemID},
                                                .status = status}});
    };

    // Has the earliest time of the batch, since the events after it refer to the tasks and people
    // it brings in.
    events.push_back(Event{Event::WorkspaceLoaded{.id = WorkspaceEventID{"event.workspace.loaded"},
                                                  .commandID = commandID,
                                                  .at = shifted(now, -14 * 24 * hour),
                                                  .people = people(),
                                                  .workItems = workItems(now),
                                                  .meetings = meetings(now)}});
    // Opened five days ago, four days before the move to recently unblocked further down, so the
    // task has a blocked past to recover from.
    events.push_back(Event{Event::BlockerUpdated{
        .id = WorkspaceEventID{"event.blocker.reliability"},
        .commandID = commandID,
        .at = shifted(now, -120 * hour),
        .itemID = WorkItemID{"work.reliability-notes"},
        .blocker = sampleBlocker(BlockerKind::review, "Incident notes needed a second reviewer",
                                 PersonID{"person.priya"}, shifted(now, -120 * hour), "Reliability notes",
                                 "Post-incident detail required sign-off before folding into the plan.")}});
    move("event.move.onboarding.blocked", 72 * hour, "work.onboarding-redesign", WorkStatus::blocked);
    // Created 48 hours ago, after the load, so the history also contains a task that was added
    // later. It depends on the onboarding redesign, which has listed it as downstream from the
    // start.
    events.push_back(Event{Event::WorkItemCreated{
        .id = WorkspaceEventID{"event.create.activation-copy"},
        .commandID = commandID,
        .at = shifted(now, -48 * hour),
        .item = sampleTask("work.activation-copy", "Activation copy refresh",
                           "New onboarding voice applied to the activation emails.",
                           items({"work.onboarding-redesign"}), {}, persons({"person.alice"}), std::nullopt,
                           "Draft against the current desktop flows", shifted(now, -48 * hour))}});
    move("event.move.analytics.complete", 46 * hour, "work.analytics-review", WorkStatus::complete);
    move("event.move.mobile.waiting", 30 * hour, "work.mobile-handoff", WorkStatus::waiting);
    move("event.move.reliability.unblocked", 24 * hour, "work.reliability-notes", WorkStatus::recentlyUnblocked);
    move("event.move.packaging.decision", 20 * hour, "work.packaging-decision", WorkStatus::needsDecision);
    move("event.move.partner.meeting", 10 * hour, "work.partner-api", WorkStatus::meetingRequired);
    // Written as minutes times 60, unlike its neighbours in hours: 42 minutes ago, the latest
    // event of the batch. The task was loaded in motion already, so the move adds recent activity,
    // not a new status.
    move("event.move.pricing.motion", 42 * 60, "work.pricing-research", WorkStatus::inMotion);

    const auto blockers = sampleBlockers(now);
    for (std::size_t index = 0; index < blockers.size(); ++index) {
        const auto& [itemID, blocker] = blockers[index];
        // The fallback of 30 hours serves the mobile handoff, whose blocker has no waiting time,
        // and equals the age of its move to waiting. Change the two together, or the blocker may
        // come before the move. The blocker itself still carries no waiting time.
        const Instant opened = blocker.waitingSince.value_or(shifted(now, -30 * hour));
        events.push_back(Event{Event::BlockerUpdated{.id = WorkspaceEventID{"event.blocker." + std::to_string(index)},
                                                     .commandID = commandID,
                                                     .at = shifted(opened, 60),
                                                     .itemID = itemID,
                                                     .blocker = blocker}});
    }

    // Needed because the blockers were appended last although they belong among the earlier moves:
    // `event.blocker.0` ends up between the onboarding move and the creation of the activation
    // copy. No two of the present times are equal; the identifier comparison gives a fixed order
    // should an added event share an instant with another.
    std::stable_sort(events.begin(), events.end(), [](const Event& lhs, const Event& rhs) {
        if (lhs.occurredAt() != rhs.occurredAt()) return lhs.occurredAt() < rhs.occurredAt();
        return identifier_text_order::less(lhs.id().rawValue, rhs.id().rawValue);
    });
    return events;
}

}  // namespace dovede::SampleWorkspaceFactory
