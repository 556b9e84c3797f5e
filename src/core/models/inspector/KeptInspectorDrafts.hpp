#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/attachments/DraftTaskAttachment.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// What a person typed into the task inspector and could not be saved when the inspector
// went (another section, another project, a rebuilt screen), kept beside the store for
// the next inspector that shows the same project: the assumption rows of each task, the
// composer of a task not created yet, and the blocker Who a shared project could not take.
// Held in memory for the signed-in account.
struct KeptInspectorDrafts {
    // The new-task composer as the person left it.
    struct Composer {
        std::string title;
        std::string summary;
        WorkLane createLane = WorkLane::backlog;
        std::optional<BlockerKind> blockerKind;
        std::string blockerWho;
        std::string blockerWhat;
        std::vector<DraftAssumption> draftAssumptions;
        std::vector<DraftTaskAttachment> draftAttachments;
        // The Who was refused as typed: a member who takes the name meanwhile is offered,
        // never given the blocker unasked.
        bool blockerWhoRefused = false;

        friend bool operator==(const Composer&, const Composer&) = default;
    };

    // Rows by the project and task they were typed for.
    std::map<std::pair<ProjectID, WorkItemID>, std::vector<DraftAssumption>> assumptionRows;
    std::map<ProjectID, Composer> composers;
    // A blocker's Who as typed, by project and task, while it names no one member of the
    // shared project: nothing was stored under it, and the field shows it again.
    std::map<std::pair<ProjectID, WorkItemID>, std::string> refusedBlockerWhos;
    // A blocker's Who chosen while its What was blank, by project and task: it is handed the
    // blocker once What says what is needed, and the field shows it again meanwhile.
    std::map<std::pair<ProjectID, WorkItemID>, std::string> blockerWhosAwaitingWhat;

    friend bool operator==(const KeptInspectorDrafts&, const KeptInspectorDrafts&) = default;
};

}  // namespace dovede
