#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// Typing of a shared task's edit, or a shared write of typed text (an assumption row, a
// comment, a reason, a note, a decision), that could not be saved, handed back to the user
// with the reason, so that it is not lost.
struct SharedEditHandBack {
    // Unique within the store's run.
    std::int64_t id = 0;
    WorkItemID itemID;
    std::optional<std::string> title;
    std::optional<std::string> summary;
    std::optional<std::string> blockerWhat;
    // Why the edit was not saved.
    std::string message;
    // The local project of the task; absent in hand-backs kept before it was recorded. A
    // hand-back is shown only while its project is open.
    std::optional<ProjectID> projectID;
    // The typed write that was not saved, as it was sent; none for a task edit's hand-back.
    // Its place (the assumption or task it was written to) is where the text goes back.
    std::optional<WorkspaceCommand> command;
    static constexpr auto members = std::tuple{
        &SharedEditHandBack::id,          &SharedEditHandBack::itemID,  &SharedEditHandBack::title,
        &SharedEditHandBack::summary,     &SharedEditHandBack::blockerWhat, &SharedEditHandBack::message,
        &SharedEditHandBack::projectID,   &SharedEditHandBack::command};

    // The texts the copy button puts on the pasteboard: title, summary, blocker text and the
    // typed write's text, those present and not empty, a blank line between them.
    std::string copyableText() const;

    friend bool operator==(const SharedEditHandBack&, const SharedEditHandBack&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedEditHandBack);
