#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/people/Person.hpp"
#include "core/models/worldmodel/WorldModelExportState.hpp"
#include "core/models/worldmodel/WorldModelIngestionResponse.hpp"
#include "core/projections/worldmodel/WorldModelExportPlan.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

struct WorkspaceEvent;

// The export's delivery rules, as pure functions over the state and the history.
//
// Delivery is at least once: an event goes again until the ingest says "accepted" or
// "duplicate". The cursor names the furthest event known to be handled, and it never passes
// an event still waiting for a retry, so every event after the cursor is a candidate and
// the retries are among them. Finding the candidates walks the history back from its end
// to the cursor, so an edit with the cursor at the end costs the new events alone.
namespace WorldModelExportPlanning {

// The most envelopes one request carries.
inline constexpr std::size_t maximumEnvelopesPerRequest = 500;
// The most characters of a failure's text kept and shown.
inline constexpr std::size_t maximumErrorCharacters = 300;

// Who and what one run exports under.
struct Exporter {
    std::string tenantID;
    std::optional<std::string> projectID;
    Person actor;
    std::string accountEmail;
};

// The history positions a run considers, ascending: every event after the cursor, and the
// retries wherever they are. The whole history when there is no cursor or the history does
// not hold it.
std::vector<std::size_t> candidatePositions(const WorldModelExportState& state, std::span<const WorkspaceEvent> history,
                                            std::size_t* eventsVisited = nullptr);

WorldModelExportPlan plan(const WorldModelExportState& state, std::span<const WorkspaceEvent> history,
                          const Exporter& exporter);

// The state after the ingest answered for `plan.envelopes[begin, end)`: delivered events
// leave the retry list, the others join it (the retries of earlier answers stay), the
// cursor moves to the furthest handled event short of the first retry, and
// `rejectedInRun` (the run's refusals so far, this answer's included) sets the error.
WorldModelExportState applyAnswer(WorldModelExportState state, const WorldModelExportPlan& plan, std::size_t begin,
                                  std::size_t end, const WorldModelIngestionResponse& response,
                                  std::int64_t rejectedInRun, Instant now);

// The state after a push for `plan.envelopes[begin, end)` failed: its events join the
// retry list, the cursors stay, and the failure's text (cut) is the error.
WorldModelExportState applyFailure(WorldModelExportState state, const WorldModelExportPlan& plan, std::size_t begin,
                                   std::size_t end, std::string_view failure);

// "Data export rejected 2 event(s)."
std::string rejectionSentence(std::int64_t count);
// The text cut to `maximumErrorCharacters` characters, never inside a character.
std::string shortenedError(std::string_view text);

}  // namespace WorldModelExportPlanning

}  // namespace dovede
