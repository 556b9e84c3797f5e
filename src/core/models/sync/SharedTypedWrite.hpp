#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// What a person typed into a shared write outside the task editor (an assumption row, a
// comment, a challenge or reject reason, a resolve or escalate note, a decision, blocker
// fields), and the sentences that say what became of it. Commands that carry no typed text
// answer none.
namespace SharedTypedWrite {

struct Typed {
    // The text as it went into the command.
    std::string text;
    // How the sentences name it: "assumption", "reason", "comment", "note", "decision", "blocker".
    std::string_view noun;
    friend bool operator==(const Typed&, const Typed&) = default;
};

std::optional<Typed> typed(const WorkspaceCommand& command);
// The assumption the text was written to; none for a new assumption and for task writes.
std::optional<AssumptionID> assumptionID(const WorkspaceCommand& command);
// The task the text was written to or about: a blocker's or decision's task, the first task
// a new assumption is linked to.
std::optional<WorkItemID> workItemID(const WorkspaceCommand& command);

// Someone else's change reached the server first.
std::string conflictSentence(const WorkspaceCommand& command);
// The server could not take it now (busy, too many changes at once, no network): it is kept
// and sent again.
std::string deferredSentence(const WorkspaceCommand& command);
// The quiet line beside what was typed, where it was typed, while it is kept and sent again.
inline constexpr std::string_view owedMark = "Not saved yet — sent again until the server takes it";

}  // namespace SharedTypedWrite

}  // namespace dovede
