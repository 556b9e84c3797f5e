#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/momentum/server/DovedeMomentumFacadeResponse.hpp"
#include "core/models/momentum/MomentumAnalyticsProjection.hpp"
#include "core/models/momentum/MomentumLocalProjection.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"

namespace dovede {
class MomentumBucketReplay;
}

// The Vizaduze analytics of one project: its score and trend by replay of its history,
// its flow rows, headline and waiting-on rows, and its blocker rows and team pressure
// (from this device's snapshot or from the workspace server's momentum answer). Days are
// counted in the Gregorian calendar of the given zone; without a clock reading the
// snapshot's latest date (assumptions included) stands for now.
namespace dovede::MomentumAnalyticsProjectionFactory {

// The whole model, replaying the snapshot's history afresh.
MomentumAnalyticsProjection analytics(const WorkspaceSnapshot& snapshot, MomentumTimeRange range,
                                      std::optional<Instant> now, const TimeZone& zone,
                                      const std::optional<PersonID>& currentUserID);
// The same from a replay already made for the range at its analysis date.
MomentumAnalyticsProjection analytics(const MomentumBucketReplay& replay, const TimeZone& zone,
                                      const std::optional<PersonID>& currentUserID);
// Brings the model made from the replay before its last continuation (with the same zone
// and viewer) up to date: the rows of the tasks the continuation reached are built again
// and put in their places, every other row is kept as it was.
void continueAnalytics(MomentumAnalyticsProjection& model, const MomentumBucketReplay& replay, const TimeZone& zone,
                       const std::optional<PersonID>& currentUserID);

// The model with each person of `toldApartNames` (whose name another of the project
// shares, named with what tells her apart) so named in its waiting-on rows, as the
// holder of its stalled rows (their annotations too) and in its headline; everyone else
// as the model names her. Given `current`, the snapshot the model was made from, the
// others a row waiting on the viewer affects are so named in its annotation too.
MomentumAnalyticsProjection withNamesApart(MomentumAnalyticsProjection model,
                                           const std::unordered_map<PersonID, std::string>& toldApartNames,
                                           const WorkspaceSnapshot* current = nullptr);

// The share of active tasks not held back; 100 with nothing active.
MomentumScoreProjection score(const WorkspaceSnapshot& snapshot);
// Against the most recent earlier point whose score differs; steady when none does.
MomentumDelta delta(const std::vector<MomentumTrendPoint>& trend);

TaskFlowDayState dayState(const WorkItemID& itemID, const WorkspaceSnapshot& snapshot);
TaskFlowDayState dayState(const WorkItem& item, const WorkspaceSnapshot& snapshot);
// The flow rows of the range, without a viewer.
std::vector<TaskFlowRow> flowRows(const WorkspaceSnapshot& snapshot, MomentumTimeRange range,
                                  std::optional<Instant> now, const TimeZone& zone);
// Dated stalls first, oldest first; then by title and identifier.
bool stalledRowIsBefore(const TaskFlowRow& lhs, const TaskFlowRow& rhs);

MomentumHeadline headline(const std::vector<TaskFlowRow>& flowRows, const MomentumScoreProjection& score,
                          std::int64_t waitingOnYouCount);
std::vector<WaitingOnRow> waitingOn(const WorkspaceSnapshot& snapshot, std::optional<Instant> now,
                                    const TimeZone& zone, const std::optional<PersonID>& currentUserID);
// The open tasks whose blocker the viewer holds while somebody else waits.
std::unordered_set<WorkItemID> outboundItemIDs(const WorkspaceSnapshot& snapshot, const PersonID& currentUserID);
// Assumptions challenged or escalated.
std::int64_t assumptionsAwaitingCall(const WorkspaceSnapshot& snapshot);

// The blocker rows and team pressure from this device's snapshot (nothing replayed).
MomentumLocalProjection localMomentum(const WorkspaceSnapshot& snapshot, std::optional<Instant> now,
                                      const TimeZone& zone, const std::optional<PersonID>& currentUserID);
// The same rows from the server's momentum answer, enriched by what the snapshot knows;
// a team member of `toldApartNames` (whose name another of the project shares) is named
// as she is told apart (`PersonNamePresentation`).
MomentumLocalProjection worldModelMomentum(const DovedeMomentumFacadeResponse& response,
                                           const WorkspaceSnapshot& snapshot, std::optional<Instant> now,
                                           const TimeZone& zone,
                                           const std::unordered_map<PersonID, std::string>& toldApartNames = {});

}  // namespace dovede::MomentumAnalyticsProjectionFactory
