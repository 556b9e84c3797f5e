/*
 * Turns what was typed about a shared task into the commands that would bring a given snapshot in
 * line with it. Each text field keeps its typed value, the board value it started from, whether it
 * was touched, and the values already sent; resolving it against the task's current value either
 * lets the typing through or hands it back. The blocker part is first reduced to an update, a
 * clear or nothing. Both feed `commands`, which drops whatever would change nothing, and `judged`
 * reuses the same steps to report on the draft without sending it.
 */
#include "core/models/sync/SharedEditDraft.hpp"

#include "core/models/workspace/WorkItem.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace {

// One field's typing against the task's current value. Only the typed value is trimmed:
// the task's value is compared as it is with the baseline and the sent set.
std::string resolvedField(const std::string& typed, const std::string& baseline, bool touched,
                          const std::unordered_set<std::string>& sent, const std::string& current,
                          std::optional<std::string>& handedBack) {
    if (!touched) return current;
    std::string typedTrimmed = text::trimmed(typed);
    // Typing goes through when the board still shows the baseline, already shows the typed value,
    // or shows a value this draft sent. With baseline "A" and typed " B ", a current "A" gives
    // "B". A current "C" that was never sent stays "C", and " B " is handed back untrimmed.
    if (current == baseline || current == typedTrimmed || sent.contains(current)) return typedTrimmed;
    handedBack = typed;
    return current;
}

void typeField(std::string& held, bool& touched, std::string_view typed) {
    // Setting the same text again does not count as typing. Once touched, a field stays touched
    // even if the old text is typed back, until it is restarted.
    if (held == typed) return;
    held = std::string(typed);
    touched = true;
}

void restartField(std::string& typed, std::string& baseline, bool& touched, std::unordered_set<std::string>& sent,
                  const std::string& current) {
    typed = current;
    baseline = current;
    touched = false;
    // Sent values belong to the old baseline; keeping them would let later typing overwrite a
    // board value that merely equals an earlier send.
    sent.clear();
}

}  // namespace

SharedEditDraft::Text SharedEditDraft::Text::board(const WorkItem& item) {
    Text text;
    text.title = item.title;
    text.boardTitle = item.title;
    text.summary = item.summary;
    text.boardSummary = item.summary;
    return text;
}

void SharedEditDraft::Text::type(std::string_view typedTitle, std::string_view typedSummary) {
    typeField(title, titleTouched, typedTitle);
    typeField(summary, summaryTouched, typedSummary);
}

SharedEditDraft::Text::Resolution SharedEditDraft::Text::resolved(const WorkItem& against) const {
    Resolution resolution;
    resolution.title =
        resolvedField(title, boardTitle, titleTouched, sentTitles, against.title, resolution.handedBackTitle);
    resolution.summary = resolvedField(summary, boardSummary, summaryTouched, sentSummaries, against.summary,
                                       resolution.handedBackSummary);
    return resolution;
}

// Only fields whose typing went through are recorded, in their trimmed form. After "B" is sent and
// typing moves on to "BC", a board showing "B" is then recognised as this draft's own write and
// does not block "BC".
void SharedEditDraft::Text::recordSent(const Resolution& sent) {
    if (titleTouched && !sent.handedBackTitle) sentTitles.insert(sent.title);
    if (summaryTouched && !sent.handedBackSummary) sentSummaries.insert(sent.summary);
}

void SharedEditDraft::Text::restart(bool restartTitle, bool restartSummary, const WorkItem& from) {
    if (restartTitle) restartField(title, boardTitle, titleTouched, sentTitles, from.title);
    if (restartSummary) restartField(summary, boardSummary, summaryTouched, sentSummaries, from.summary);
}

// Untouched fields take the task's value as both text and baseline, while touched ones keep their
// old baseline so that `resolved` can still detect a change made by others.
void SharedEditDraft::Text::rebaseUntouched(const WorkItem& over) {
    // Both flags are read before either field changes.
    const bool title = !titleTouched;
    const bool summary = !summaryTouched;
    restart(title, summary, over);
}

bool SharedEditDraft::Text::hasSameTyping(const Text* other) const {
    // A null `other` never matches, even when nothing was typed here. Past this line the touched
    // flags agree, so checking one side's flag is enough; the text of untouched fields is ignored.
    if (!other || other->titleTouched != titleTouched || other->summaryTouched != summaryTouched) return false;
    if (titleTouched && other->title != title) return false;
    if (summaryTouched && other->summary != summary) return false;
    return true;
}

SentText SharedEditDraft::Text::shown(std::string_view currentTitle, std::string_view currentSummary) const {
    return SentText{titleTouched ? title : std::string(currentTitle),
                    summaryTouched ? summary : std::string(currentSummary)};
}

std::optional<SharedEditDraft::BlockerWrite> SharedEditDraft::blockerWrite(
    const WorkspaceSnapshot& against, const std::optional<PersonID>& whoMember) const {
    if (!blocker) return std::nullopt;
    // A blocker edit without a kind means clear the blocker, whereas no blocker edit at all means
    // leave it alone.
    if (!blocker->kind) return BlockerWrite{BlockerWrite::Clear{}};
    const BlockerKind kind = *blocker->kind;
    std::string reason = text::trimmed(composedReason(kind, blocker->who, blocker->what));
    // A blank reason yields no write rather than a clear, so a half-filled form leaves the
    // existing blocker in place.
    if (reason.empty()) return std::nullopt;

    std::optional<PersonID> owner;
    if (kind == BlockerKind::meeting || kind == BlockerKind::review) {
        // For these kinds the owner is always `whoMember`, so when that is empty the update
        // carries no owner, even if the current blocker has one.
        owner = whoMember;
    } else if (!text::trimmed(blocker->what).empty()) {
        owner = whoMember;
    } else if (auto current = against.blockers.find(itemID); current != against.blockers.end()) {
        // A dependency or decision whose what is still blank keeps the owner it has.
        owner = current->second.ownerID;
    }
    return BlockerWrite{BlockerWrite::Update{kind, std::move(reason), std::move(owner)}};
}

std::vector<WorkspaceCommand> SharedEditDraft::commands(const WorkspaceSnapshot& against,
                                                        const std::optional<BlockerWrite>& write,
                                                        const MakeCommandID& makeID) const {
    auto task = against.workItems.find(itemID);
    if (task == against.workItems.end()) return {};
    const WorkItem& item = task->second;

    std::vector<WorkspaceCommand> built;
    if (text) {
        auto resolution = text->resolved(item);
        // One command carries both fields. If only the title was typed, the summary sent is the
        // task's current one, so the comparison and the write leave it unchanged.
        if (resolution.title != item.title || resolution.summary != item.summary) {
            built.emplace_back(WorkspaceCommand::UpdateWorkItemText{makeID(), itemID, std::move(resolution.title),
                                                                    std::move(resolution.summary)});
        }
    }
    if (write) {
        if (const auto* update = std::get_if<BlockerWrite::Update>(&write->value)) {
            built.emplace_back(
                WorkspaceCommand::UpdateBlocker{makeID(), itemID, update->kind, update->reason, update->ownerID});
        } else {
            built.emplace_back(WorkspaceCommand::ClearBlocker{makeID(), itemID});
        }
    }
    // Judged against the same snapshot, so a blocker update that matches what is already there is
    // dropped. Its identifier has already been drawn from `makeID` by then.
    std::erase_if(built, [&](const WorkspaceCommand& command) { return command.isNoOp(against); });
    return built;
}

std::vector<WorkspaceCommand> SharedEditDraft::pendingCommands(const WorkspaceSnapshot& against,
                                                               const std::optional<PersonID>& whoMember,
                                                               const MakeCommandID& makeID) const {
    return commands(against, blockerWrite(against, whoMember), makeID);
}

SharedEditDraft::Judgement SharedEditDraft::judged(const WorkspaceSnapshot& against,
                                                   const std::optional<PersonID>& whoMember) const {
    // Worked out once and passed on to `commands`, so the echo, the owner assignment and the
    // change check all rest on the same write.
    const auto write = blockerWrite(against, whoMember);
    Judgement judgement;
    if (write) {
        if (const auto* update = std::get_if<BlockerWrite::Update>(&write->value)) {
            // Set for every update, even one that `commands` would drop as a no-op.
            judgement.blockerEcho = BlockerEcho{update->reason, update->ownerID};
            if (update->ownerID) {
                auto current = against.blockers.find(itemID);
                const bool sameOwner = current != against.blockers.end() && current->second.ownerID == update->ownerID;
                // Reported only when the owner differs from the current blocker's, or when there
                // is no blocker yet; rewording under the same owner assigns nobody.
                if (!sameOwner) judgement.ownerAssignment = update->ownerID;
            }
        } else {
            judgement.blockerEcho = BlockerEcho{};
        }
    }
    auto task = against.workItems.find(itemID);
    if (task == against.workItems.end()) return judgement;
    // Handed-back typing has to be counted separately: its field resolves to the task's current
    // value, so it produces no command and would otherwise look like no change.
    if (text && text->resolved(task->second).handsBack()) {
        judgement.hasChanges = true;
    } else {
        // Only counted: every command gets an empty identifier.
        judgement.hasChanges = !commands(against, write, [] { return WorkspaceCommandID(); }).empty();
    }
    return judgement;
}

}  // namespace dovede
