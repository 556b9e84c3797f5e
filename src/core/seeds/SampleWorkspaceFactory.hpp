#pragma once

#include <utility>
#include <vector>

#include "core/models/blockers/Blocker.hpp"
#include "core/models/blockers/Meeting.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/support/time/Instant.hpp"

// The sample workspace: five people, seven tasks, three meetings and a short history of
// moves and blockers laid out around a given time. Fixed identifiers, no clock, no
// randomness: the same arguments always give the same records and events.
namespace dovede::SampleWorkspaceFactory {

// 2026-05-22T12:00:00Z, the time the sample is laid out around when no clock is used.
inline constexpr Instant referenceNow = Instant::fromUnixSeconds(Instant::referenceDateUnixSeconds + 801'144'000);

const std::vector<Person>& people();
std::vector<WorkItem> workItems(Instant now);
std::vector<Meeting> meetings(Instant now);
// The four blockers of the sample, each with the task it holds back.
std::vector<std::pair<WorkItemID, Blocker>> sampleBlockers(Instant now);

// The sample history: 14 events in time order (equal times by event identifier), every
// one carrying `commandID`.
std::vector<WorkspaceEvent> sampleEvents(const WorkspaceCommandID& commandID, Instant now);

// The replay of the sample history is `makeSnapshot` in reducers/SampleWorkspaceSnapshot.hpp:
// the reducer validates loading the sample with these events, so the seed sits below it.

}  // namespace dovede::SampleWorkspaceFactory
