#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/inspector/KeptInspectorDrafts.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// Where the task inspector keeps what the person typed and it could not save, so that the
// next inspector (after another section, another project, a rebuilt screen) shows it
// again, and how it hears that the open project is about to be left while it can still
// save into it. Everything is of the open project. Main thread only.
class TaskInspectorDraftKeeping {
public:
    virtual ~TaskInspectorDraftKeeping() = default;

    // Takes the rows kept for the task (empty when none), leaving none behind.
    virtual std::vector<DraftAssumption> takeKeptAssumptionRows(const WorkItemID& itemID) = 0;
    // Keeps the task's rows, in place of any kept before; an empty list keeps none.
    virtual void keepAssumptionRows(const WorkItemID& itemID, std::vector<DraftAssumption> rows) = 0;
    // Takes the composer kept for the open project, leaving none behind.
    virtual std::optional<KeptInspectorDrafts::Composer> takeKeptComposer() = 0;
    // Keeps the composer of the open project, in place of any kept before.
    virtual void keepComposer(KeptInspectorDrafts::Composer composer) = 0;
    // The blocker Who typed on the task that the shared project could not take (it names
    // no one member), kept across leaving the task and a quit; none when none is.
    virtual std::optional<std::string> refusedBlockerWho(const WorkItemID& itemID) const = 0;
    // Keeps it in place of the last; none: the task's Who was taken, or cleared.
    virtual void keepRefusedBlockerWho(const WorkItemID& itemID, std::optional<std::string> who) = 0;
    // The blocker Who chosen on the task while its What was blank (it is handed the blocker
    // once What is typed), kept across leaving the task and a quit; none when none is.
    virtual std::optional<std::string> blockerWhoAwaitingWhat(const WorkItemID& itemID) const = 0;
    virtual void keepBlockerWhoAwaitingWhat(const WorkItemID& itemID, std::optional<std::string> who) = 0;
    // What the inspector shows and has not saved now (the rows typed on the task it shows,
    // or the composer's typing), in place of the last note: kept across a quit or a crash
    // with what is kept, never handed back by the takes above. Nothing: nothing unsaved.
    virtual void noteUnsavedTyping(std::optional<WorkItemID> itemID, std::vector<DraftAssumption> rows,
                                   std::optional<KeptInspectorDrafts::Composer> composer) = 0;
    // `returned` runs after rows the store took to save came back unsaved for a task of the
    // open project (its kept rows, to take); an empty callback stops it.
    virtual void setRowsReturnedHandler(std::function<void(const WorkItemID&)> returned) = 0;
    // `leaving` runs before the open project is left (another project opened or created),
    // while the store still writes into it; an empty callback stops it.
    virtual void setProjectLeavingHandler(std::function<void()> leaving) = 0;
};

}  // namespace dovede
