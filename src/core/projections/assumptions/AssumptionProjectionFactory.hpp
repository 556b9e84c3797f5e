#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/assumptions/AssumptionCardProjection.hpp"
#include "core/models/assumptions/AssumptionFilter.hpp"
#include "core/models/assumptions/AssumptionMetricsProjection.hpp"
#include "core/models/assumptions/AssumptionThreadEntryProjection.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {
class HeadsUpEventIndex;
}

// Pure views of a project's assumptions over a snapshot: cards, a board lane, the thread
// of one assumption and counts over many.
namespace dovede::AssumptionProjectionFactory {

// Every assumption, or those of one state group, newest first (equal creation times by
// identifier text).
std::vector<AssumptionCardProjection> cards(const WorkspaceSnapshot& snapshot, std::optional<AssumptionFilter> filter,
                                            Instant now);
// The same over an index of the snapshot that gathered the assumption events
// (`HeadsUpEventIndex::Parts::cards()`), so that the cards share one pass over the history.
std::vector<AssumptionCardProjection> cards(const HeadsUpEventIndex& index, std::optional<AssumptionFilter> filter,
                                            Instant now);

// The assumptions that tag the person, then narrowed by the filter.
std::vector<AssumptionCardProjection> taggedCards(const WorkspaceSnapshot& snapshot, const PersonID& personID,
                                                  std::optional<AssumptionFilter> filter, Instant now);

// The assumptions still in play: operating, challenged or escalated.
std::vector<AssumptionCardProjection> boardLane(const WorkspaceSnapshot& snapshot, Instant now);

AssumptionCardProjection card(const Assumption& assumption, const WorkspaceSnapshot& snapshot, Instant now);

// How much work rests on the assumption, from 35 to 100: 35, plus 12 for each linked
// task the snapshot holds, 12 once when some linked task is not in the snapshot, 9 for
// each downstream task of the linked tasks it holds (repeats counted) and 6 for each
// affected person; capped at 100.
std::int64_t momentumImpactScore(const Assumption& assumption, const WorkspaceSnapshot& snapshot);

// What is left of the operating window: "Expired window" once it has ended, whole hours
// ("5h left", at least 1) under a day, whole days from 24 hours on ("2d left").
std::string formatExpiry(Instant expiresAt, Instant now);

// Every event about the assumption, in history order, as thread entries; an entry's writer
// of `toldApartNames` (whose name another of the project shares) is named as she is told
// apart (`PersonNamePresentation`).
std::vector<AssumptionThreadEntryProjection> thread(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot,
                                                    const std::unordered_map<PersonID, std::string>& toldApartNames = {});
// What was typed about the assumption among `owed` (the open project's writes the server
// has not taken yet: comments, challenges, escalations, resolutions), in the order typed, as
// the entries the server's events will make, each with `SharedTypedWrite::owedMark`; a write
// that names no one is the viewer's.
std::vector<AssumptionThreadEntryProjection> owedThreadEntries(const AssumptionID& assumptionID,
                                                               const std::vector<WorkspaceCommand>& owed,
                                                               const WorkspaceSnapshot& snapshot,
                                                               const std::optional<PersonID>& viewer,
                                                               const std::unordered_map<PersonID, std::string>& toldApartNames = {});

// Counts over every assumption of the snapshot.
AssumptionMetricsProjection metrics(const WorkspaceSnapshot& snapshot);
// Counts over the assumptions that tag the person.
AssumptionMetricsProjection taggedMetrics(const WorkspaceSnapshot& snapshot, const PersonID& personID);

// Reference only: the cards built by walking the whole history once per card. Kept so
// that tests and benchmarks can hold the indexed form against it; nothing else uses it.
std::vector<AssumptionCardProjection> cardsByRescanningHistory(const WorkspaceSnapshot& snapshot,
                                                               std::optional<AssumptionFilter> filter, Instant now);

}  // namespace dovede::AssumptionProjectionFactory
