#pragma once

#include <optional>
#include <string>

#include "core/models/assumptions/SentText.hpp"
#include "core/models/blockers/BlockerAutosaveDraft.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// The task inspector's shared-edit staging: a shared project's edits are kept and sent
// later. Main thread only.
class TaskInspectorSharedEditing {
public:
    virtual ~TaskInspectorSharedEditing() = default;

    // The typed title and summary of the task's unsent shared edit; none when nothing is
    // owed.
    virtual std::optional<SentText> openSharedEditorText(const WorkItemID& itemID) const = 0;
    // The blocker fields of the task's unsent shared edit, when it carries any.
    virtual std::optional<BlockerAutosaveDraft> sharedEditorBlocker(const WorkItemID& itemID) const = 0;
    // Whether the task's shared edit is staged and not sent yet.
    virtual bool isSharedEditUnsent(const WorkItemID& itemID) const = 0;
    // Whether sending the task's shared edit would give its blocker an owner other than
    // the stored one (that person is notified).
    virtual bool sharedEditAssignsOwner(const WorkItemID& itemID) const = 0;
    virtual void stageSharedText(const WorkItemID& itemID, const std::string& title, const std::string& summary) = 0;
    // The blocker the staged edit will write, or none when it is not the edit waiting
    // to be sent.
    virtual std::optional<SharedEditDraft::BlockerEcho> stageSharedBlocker(const WorkItemID& itemID,
                                                                           const BlockerAutosaveDraft& draft) = 0;
    // Sends every unsent shared edit now; nothing for a local project.
    virtual void sendSharedEditDraft() = 0;
};

}  // namespace dovede
