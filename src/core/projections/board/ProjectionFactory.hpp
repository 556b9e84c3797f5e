#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/models/board/BoardColumnProjection.hpp"
#include "core/models/board/CollectiveBoardContext.hpp"
#include "core/models/board/FocusListGroupProjection.hpp"
#include "core/models/headsup/HeadsUpInboxProjection.hpp"
#include "core/models/headsup/HeadsUpRows.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/inspector/TaskDetailProjection.hpp"
#include "core/models/workspace/ViewerProjection.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/board/WorkItemCardProjection.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/projects/WorkspaceVocabularyProjection.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/projections/inspector/TaskEventIndex.hpp"
#include "core/support/time/Instant.hpp"

// Pure builders of the screens' view models from a snapshot. Every input is an argument:
// the snapshot, the projection clock's reading, the viewer's board context and the
// user's locale. Texts written by people (titles, reasons, names) are passed through as
// stored.
namespace dovede::ProjectionFactory {

// The card of one task. The task need not be in the snapshot: everything about it is
// read from `item`, and the snapshot supplies its blocker, people, meeting, events,
// assumptions and links. Without a context the card has no ownership line.
WorkItemCardProjection cardProjection(const WorkItem& item, const WorkspaceSnapshot& snapshot, Instant now,
                                      const CollectiveBoardContext* collective = nullptr);

// The same card, reading the task's events and assumptions from an index of the snapshot
// instead of walking them. Gives exactly the card above.
WorkItemCardProjection cardProjection(const WorkItem& item, const TaskEventIndex& index, Instant now,
                                      const CollectiveBoardContext* collective = nullptr);

// The same card for a caller that has looked up the task's blocker (`nullptr` when it
// has none) and its row in the index already, as a board of many cards does while it
// orders them.
WorkItemCardProjection cardProjection(const WorkItem& item, const Blocker* currentBlocker, TaskEventIndex::TaskRow row,
                                      const TaskEventIndex& index, Instant now,
                                      const CollectiveBoardContext* collective = nullptr);

// The three lanes Backlog, In Progress and Done, always all three, each with its active
// cards before its blocked ones. Tasks whose identifiers are in `excluding` are left out.
std::vector<BoardColumnProjection> boardColumns(const WorkspaceSnapshot& snapshot, Instant now,
                                                const CollectiveBoardContext* collective = nullptr,
                                                const std::unordered_set<WorkItemID>& excluding = {});

// The same, with an index the caller keeps for this snapshot.
std::vector<BoardColumnProjection> boardColumns(const TaskEventIndex& index, Instant now,
                                                const CollectiveBoardContext* collective = nullptr,
                                                const std::unordered_set<WorkItemID>& excluding = {});

// The focus list of unblocked work in progress: no group when nothing qualifies,
// otherwise one In Progress group. Tasks whose identifiers are in `excluding` are left out.
std::vector<FocusListGroupProjection> focusGroups(const WorkspaceSnapshot& snapshot, Instant now,
                                                  const std::unordered_set<WorkItemID>& excluding = {});

// The detail of a task; absent when the snapshot holds no such task.
std::optional<TaskDetailProjection> taskDetail(const WorkItemID& itemID, const WorkspaceSnapshot& snapshot);

// The blocker kinds and the people an editor offers.
WorkspaceVocabularyProjection workspaceVocabulary(const WorkspaceSnapshot& snapshot);

// The resolved viewer as a view model; absent when nobody can be resolved. People are
// ordered by name in the given ICU locale ("en_US").
std::optional<ViewerProjection> viewer(const WorkspaceSnapshot& snapshot, const WorkspaceViewer::AccountContext& account,
                                       const std::string& localeIdentifier);

// The heads-up inbox of the account's person, or `viewerUnresolved` when the account
// matches nobody of the project. People are ordered by name in the given ICU locale
// when the viewer is found by fallback. Blocker sentences name nobody from outside the
// snapshot.
HeadsUpInboxProjection headsUp(const WorkspaceSnapshot& snapshot, Instant now,
                               const WorkspaceViewer::AccountContext& account, const std::string& localeIdentifier);

// The inbox of heads-up rows: `waitingOn` the identity the rows are answered as (a roster
// person the snapshot does not hold included), `viewerUnresolved` without one.
HeadsUpInboxProjection headsUp(const HeadsUpRows& rows);

// A short waiting age: whole hours, at least "1h", and whole days from 24 hours ("1d").
std::string shortWaitingAge(Instant from, Instant to);

// "Ada stalled", "Ada and Lin stalled", "3 people stalled".
std::string stalledPeopleLabel(const std::vector<std::string>& names);

}  // namespace dovede::ProjectionFactory
