#pragma once

#include "core/stores/inspector/TaskInspectorBoardStoring.hpp"
#include "core/stores/inspector/TaskInspectorCreating.hpp"
#include "core/stores/inspector/TaskInspectorDraftKeeping.hpp"
#include "core/stores/inspector/TaskInspectorEditing.hpp"
#include "core/stores/inspector/TaskInspectorSelecting.hpp"
#include "core/stores/inspector/TaskInspectorSharedEditing.hpp"

namespace dovede {

// The workspace store as the task inspector sees it: one narrow port per concern, so that
// its rules are tested over fakes and over the real store alike. Main thread only.
struct TaskInspectorPorts {
    TaskInspectorSelecting& selection;
    TaskInspectorBoardStoring& board;
    TaskInspectorSharedEditing& sharedEdits;
    TaskInspectorEditing& editing;
    TaskInspectorCreating& creating;
    TaskInspectorDraftKeeping& drafts;
};

}  // namespace dovede
