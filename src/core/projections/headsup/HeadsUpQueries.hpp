#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/assumptions/AssumptionCardProjection.hpp"
#include "core/models/assumptions/AssumptionFilter.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/AssumptionMetricsProjection.hpp"
#include "core/models/assumptions/AssumptionThreadEntryProjection.hpp"
#include "core/models/blockers/BlockerInboxItem.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/headsup/HeadsUpItemKind.hpp"
#include "core/models/headsup/HeadsUpRows.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/assumptions/RecentlyDecidedItem.hpp"
#include "core/models/assumptions/ReplyViewer.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"

// What waits on the viewer: the heads-up inbox, the decisions of the last two weeks, the
// assumptions that tag the viewer, the blockers the viewer owns and the sidebar's badges,
// read from the snapshot for one viewer at one moment. Without a viewer's person each
// answer is empty (the metrics all zeros, the badge none).
namespace dovede::HeadsUpQueries {

// How far back, in seconds, and how many decisions the recently decided list shows.
inline constexpr double recentlyDecidedWindow = 1209600;
inline constexpr std::int64_t recentlyDecidedLimit = 20;

// The viewer's inbox in heads-up order, kept to one kind when `filter` names one; each
// person of `toldApartNames` (whose name another of the project shares) named apart.
std::vector<HeadsUpItem> items(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& viewer, Instant now,
                               const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames,
                               std::optional<HeadsUpItemKind> filter = std::nullopt,
                               const std::unordered_map<PersonID, std::string>& toldApartNames = {});
// The viewer's recent decisions, each person of `toldApartNames` named apart.
std::vector<RecentlyDecidedItem> recentlyDecided(const WorkspaceSnapshot& snapshot,
                                                 const std::optional<PersonID>& viewer, Instant now,
                                                 const std::unordered_map<PersonID, std::string>& toldApartNames = {});
std::vector<AssumptionCardProjection> taggedCards(const WorkspaceSnapshot& snapshot,
                                                  const std::optional<PersonID>& viewer,
                                                  std::optional<AssumptionFilter> filter, Instant now);
AssumptionMetricsProjection taggedMetrics(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& viewer);
// Empty when no assumption is given.
std::vector<AssumptionThreadEntryProjection> thread(const WorkspaceSnapshot& snapshot,
                                                    const std::optional<AssumptionID>& assumptionID,
                                                    const std::unordered_map<PersonID, std::string>& toldApartNames = {});
// The items waiting on the reply viewer's person; none when signed out or when the account
// resolves to no person.
HeadsUpRows rows(const WorkspaceSnapshot& snapshot, const ReplyViewer& viewer, Instant now,
                 const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames,
                 const std::unordered_map<PersonID, std::string>& toldApartNames = {});
// The blockers the viewer owns: oldest wait first, undated ones last, equal dates by task.
std::vector<BlockerInboxItem> blockersAwaitingMe(const WorkspaceSnapshot& snapshot,
                                                 const std::optional<PersonID>& viewer);
// The badge of a sidebar section: for the work section, the open tasks of the viewer's
// own list (`personalItemIDs`) that name the viewer; for Settings, the invitations waiting
// for the account (`pendingInvitationCount`), with or without a viewer; none when there are
// none, and none for the sections whose counts belong to other lists.
std::optional<std::int64_t> sidebarNotificationCount(NavigationSection section, const WorkspaceSnapshot& snapshot,
                                                     const std::optional<PersonID>& viewer,
                                                     const std::unordered_set<WorkItemID>& personalItemIDs,
                                                     std::size_t pendingInvitationCount);

}  // namespace dovede::HeadsUpQueries
