#pragma once

#include <optional>

#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/agents/AgentBoardDisplay.hpp"
#include "core/projections/agents/AgentBoardChange.hpp"
#include "core/projections/agents/AgentBoardInputs.hpp"
#include "core/models/agents/AgentBoardProjection.hpp"
#include "core/models/agents/AgentDoneColumn.hpp"
#include "core/models/agents/AgentTaskProjection.hpp"
#include "core/models/agents/WholeSecond.hpp"
#include "core/projections/agents/AgentBoardKept.hpp"
#include "core/support/time/TimeZone.hpp"

// The agents board's whole display from the store's inputs: the availability state or
// the ready board with its stale banner, provider filter, lanes, selected detail and the
// instant it must next be rebuilt. Pure: equal inputs give equal displays.
namespace dovede::AgentBoardDisplayFactory {

AgentBoardDisplay make(const AgentBoardInputs& inputs);
// The same, reusing the records and cards `kept` holds from the last make wherever their
// inputs are unchanged, and leaving this make's in it for the next. Equal to `make`.
AgentBoardDisplay make(const AgentBoardInputs& inputs, AgentBoardKept& kept);
// The same over `snapshot`, read in place of the inputs' own (which is not read): the
// store hands in the snapshot it holds rather than copying it, history and all, into the
// inputs of every board it makes.
AgentBoardDisplay make(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot, AgentBoardKept& kept);
// The same, told what changed since the make `kept` holds: only the work states of some
// tasks, in the very snapshot of that make, lets it keep the tables it made of the snapshot.
AgentBoardDisplay make(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot, const AgentBoardChange& change,
                       AgentBoardKept& kept);
// The unfiltered board, with the heads-up rows and the viewer's supported actions.
AgentBoardProjection projection(const AgentBoardInputs& inputs);
// The same over `snapshot`, the inputs holding none.
AgentBoardProjection projection(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot);
// The selection kept only while a task of the board has it.
std::optional<WorkItemID> resolveSelection(const std::optional<WorkItemID>& selected, const AgentBoardProjection& board);
// One task opened on its own, on the filtered board, whatever the done window.
std::optional<AgentTaskExpansionDisplay> expansion(const WorkItemID& taskID, const AgentBoardInputs& inputs);
// The same over `snapshot` in place of the inputs' own.
std::optional<AgentTaskExpansionDisplay> expansion(const WorkItemID& taskID, const AgentBoardInputs& inputs,
                                                   const WorkspaceSnapshot& snapshot);
// The board of a project that is not shared.
AgentBoardDisplay notShared(WholeSecond asOf, const TimeZone& timeZone);
// The next instant, later than `asOf` and on a whole second, at which something on the
// ready board changes with time: a done task leaving the window, the selected task's day
// word turning, its stale note's wording changing.
std::optional<Instant> refreshAfter(const AgentBoardInputs& inputs, const AgentDoneColumn& doneColumn,
                                    const AgentTaskProjection* selected);
// Codex and Claude always; Other and Unspecified when the board has them or they are
// chosen. None for a board without tasks.
std::optional<AgentProviderFilterDisplay> providerFilter(const AgentBoardProjection& board,
                                                         const std::optional<AgentProvider>& selected);

}  // namespace dovede::AgentBoardDisplayFactory
