#pragma once

#include <optional>
#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What the inspector shows for a selected task the viewer may not change: the ownership
// chip, the task's texts and the line that says who may change it. A context-only task
// (a teammate's task followed on the viewer's board) also offers to leave the board.
struct ReadOnlyTaskInspectorContent {
    std::string chip;
    std::string title;
    // Empty: no summary line.
    std::string summary;
    // "Blocked: " and the reason, for a blocked task of the read-only inspector only.
    std::optional<std::string> blockedLine;
    std::string note;
    // The context-only face: inset chrome, texts not selectable, and the remove button.
    bool isContextOnly = false;

    friend bool operator==(const ReadOnlyTaskInspectorContent&, const ReadOnlyTaskInspectorContent&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(chip, title, summary, blockedLine, note, isContextOnly).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::ReadOnlyTaskInspectorContent);
