#pragma once

#include <optional>
#include <string>

#include "core/support/identity/Hashing.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// What the inspector shows for a selected task the viewer may not change: the ownership
// chip, the task's texts and the line that says who may change it. A context-only task
// (a teammate's task followed on the viewer's board) also offers to leave the board. The
// task's texts and its blocker's reason are shared with the task, never copied: a text
// kept before its bound can be megabytes long, and the inspector shows only its start.
struct ReadOnlyTaskInspectorContent {
    std::string chip;
    SharedText title;
    // Empty: no summary line.
    SharedText summary;
    // The blocker's reason, for a blocked task of the read-only inspector only: its line
    // says "Blocked: " and the reason's start (ReadOnlyTaskInspectorPresentation::blockedLine).
    std::optional<SharedText> blockedReason;
    std::string note;
    // The context-only face: inset chrome, texts not selectable, and the remove button.
    bool isContextOnly = false;

    friend bool operator==(const ReadOnlyTaskInspectorContent&, const ReadOnlyTaskInspectorContent&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(chip, title, summary, blockedReason, note, isContextOnly).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::ReadOnlyTaskInspectorContent);
