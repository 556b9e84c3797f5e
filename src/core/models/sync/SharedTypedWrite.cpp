/*
 * Finds the typed text inside a workspace command, the place it was written to, and the sentences
 * that tell the user what became of it. Each lookup tries the command kinds in turn and answers
 * none for the others. The sentences take their noun from the same lookup that extracts the text,
 * so a new kind added there is named correctly in both.
 */
#include "core/models/sync/SharedTypedWrite.hpp"


namespace dovede::SharedTypedWrite {

namespace {

using Command = WorkspaceCommand;

// The returned view stays valid after `found` is gone, because the nouns are string literals. A
// command without typed text is called a "change".
std::string_view nounOf(const WorkspaceCommand& command) {
    if (auto found = typed(command)) return found->noun;
    return "change";
}

}  // namespace

// A listed kind answers even when its text is empty, so callers that need something to show must
// test the text too, as `copyableText` does.
std::optional<Typed> typed(const WorkspaceCommand& command) {
    if (const auto* create = command.getIf<Command::CreateAssumption>()) return Typed{create->title, "assumption"};
    if (const auto* challenge = command.getIf<Command::ChallengeAssumption>()) return Typed{challenge->reason, "reason"};
    if (const auto* comment = command.getIf<Command::CommentOnAssumption>()) return Typed{comment->comment, "comment"};
    if (const auto* escalate = command.getIf<Command::EscalateAssumption>()) return Typed{escalate->note, "note"};
    if (const auto* resolve = command.getIf<Command::ResolveAssumption>()) return Typed{resolve->note, "note"};
    if (const auto* decision = command.getIf<Command::MarkDecisionNeeded>()) return Typed{decision->reason, "decision"};
    if (const auto* blocker = command.getIf<Command::UpdateBlocker>()) return Typed{blocker->reason, "blocker"};
    if (const auto* fields = command.getIf<Command::UpdateBlockerFields>()) return Typed{fields->what, "blocker"};
    return std::nullopt;
}

// No kind is listed both here and in `workItemID`, so a command has at most one of the two places.
std::optional<AssumptionID> assumptionID(const WorkspaceCommand& command) {
    if (const auto* challenge = command.getIf<Command::ChallengeAssumption>()) return challenge->assumptionID;
    if (const auto* comment = command.getIf<Command::CommentOnAssumption>()) return comment->assumptionID;
    if (const auto* escalate = command.getIf<Command::EscalateAssumption>()) return escalate->assumptionID;
    if (const auto* resolve = command.getIf<Command::ResolveAssumption>()) return resolve->assumptionID;
    return std::nullopt;
}

std::optional<WorkItemID> workItemID(const WorkspaceCommand& command) {
    if (const auto* create = command.getIf<Command::CreateAssumption>()) {
        // `front()` on an empty list is undefined, so an assumption linked to no task answers
        // none, and then it has no place at all.
        if (create->linkedWorkItemIDs.empty()) return std::nullopt;
        return create->linkedWorkItemIDs.front();
    }
    if (const auto* decision = command.getIf<Command::MarkDecisionNeeded>()) return decision->itemID;
    if (const auto* blocker = command.getIf<Command::UpdateBlocker>()) return blocker->itemID;
    if (const auto* fields = command.getIf<Command::UpdateBlockerFields>()) return fields->itemID;
    return std::nullopt;
}

// For a comment it begins "Someone else changed this before your comment reached the server".
std::string conflictSentence(const WorkspaceCommand& command) {
    return "Someone else changed this before your " + std::string(nounOf(command)) +
           " reached the server, so it was not saved. The latest state is shown, and what you typed is back where you "
           "typed it.";
}

std::string deferredSentence(const WorkspaceCommand& command) {
    return "Your " + std::string(nounOf(command)) +
           " is not saved yet: the server cannot take it right now. It is kept on this computer and sent again until "
           "it is saved.";
}

}  // namespace dovede::SharedTypedWrite
