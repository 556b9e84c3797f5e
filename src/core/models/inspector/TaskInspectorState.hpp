#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/attachments/AttachmentPreviewSelection.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/attachments/DraftTaskAttachment.hpp"
#include "core/models/inspector/BlockerWhoHold.hpp"
#include "core/models/inspector/TaskInspectorEmptyState.hpp"
#include "core/models/inspector/TaskInspectorMode.hpp"
#include "core/models/inspector/TaskTitleFocusTarget.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Everything the task inspector shows, as one value: the mode chosen from the store and
// the fields the user edits. The column beside the board and the expanded sheet show the
// same value.
struct TaskInspectorState {
    TaskInspectorMode mode = TaskInspectorMode::empty;
    // The task shown in edit, context-only and read-only mode.
    std::optional<WorkItemID> shownItemID;
    // Set in the empty state only.
    std::optional<TaskInspectorEmptyState> emptyState;

    std::string title;
    std::string summary;
    // The lane a task being created lands in.
    WorkLane createLane = WorkLane::backlog;
    // No kind: the task has no blocker.
    std::optional<BlockerKind> blockerKind;
    std::string blockerWho;
    std::string blockerWhat;
    // Why a shared project's blocker cannot take the Who as typed (a name no member has, a
    // name two members share): said under the field, which keeps the name; none otherwise.
    std::optional<std::string> blockerWhoRefusal;
    // The member a kept, refused Who now names (she took that name since): offered, and
    // given the blocker only once the person chooses her. The Who stays held meanwhile and
    // `blockerWhoRefusal` says so.
    std::optional<std::string> blockerWhoOffer;
    // Why the Who as shown is not stored, if it is not; `blockerWhoRefusal` says it.
    BlockerWhoHold blockerWhoHold = BlockerWhoHold::none;

    // Assumption rows typed but not saved yet, in display order; never empty.
    std::vector<DraftAssumption> draftAssumptions;
    // The task the rows belong to; none in the composer.
    std::optional<WorkItemID> draftAssumptionItemID;
    // The row whose notify window is open; none while no window is open.
    std::optional<UUID> notifyingDraftID;
    // Files picked in the composer, imported once the task exists.
    std::vector<DraftTaskAttachment> draftAttachments;

    // True while the fields are being loaded from the store: field changes are not edits.
    bool isSyncing = false;
    bool isSubmittingCreate = false;
    // The sentence the composer shows after a failed creation.
    std::optional<std::string> createError;
    bool showingExpandedTaskEditor = false;
    // The attachment whose preview sheet is open.
    std::optional<AttachmentPreviewSelection> attachmentPreview;
    std::optional<TaskTitleFocusTarget> focusedTitleField;
    // Raised each time no control should keep keyboard focus (the window gives up its
    // focused widget when it sees the number change).
    std::uint64_t focusReleaseCount = 0;

    friend bool operator==(const TaskInspectorState&, const TaskInspectorState&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(mode, shownItemID, emptyState, title, summary, createLane, blockerKind, blockerWho,
                        blockerWhat, blockerWhoRefusal, blockerWhoOffer, blockerWhoHold, draftAssumptions, draftAssumptionItemID, notifyingDraftID, draftAttachments)
            .combineAll(isSyncing, isSubmittingCreate, createError, showingExpandedTaskEditor, focusedTitleField,
                        focusReleaseCount, attachmentPreview)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::TaskInspectorState);
