#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "core/models/sync/DecisionBasis.hpp"
#include "core/models/blockers/BlockerAutosaveDraft.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/assumptions/SentText.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/UnorderedHash.hpp"

namespace dovede {

struct WorkItem;
struct WorkspaceCommand;
struct WorkspaceSnapshot;

// One task's edit in a shared project that has not reached the server yet: the title and
// summary typing with the board values it started from, and the blocker fields as edited.
struct SharedEditDraft {
    // The title and summary typing. Each field is followed independently: untouched it
    // follows the board; the sent sets hold what this draft sent since the field restarted,
    // so that the board showing one of them is recognised as this client's own echo.
    struct Text {
        std::string title;
        std::string summary;
        std::string boardTitle;
        std::string boardSummary;
        bool titleTouched = false;
        bool summaryTouched = false;
        std::unordered_set<std::string> sentTitles;
        std::unordered_set<std::string> sentSummaries;

        // The outcome of resolving the typing against the task as it is now. A handed-back
        // text is typing that lost to somebody else's change, exactly as typed.
        struct Resolution {
            std::string title;
            std::string summary;
            std::optional<std::string> handedBackTitle;
            std::optional<std::string> handedBackSummary;

            bool handsBack() const { return handedBackTitle || handedBackSummary; }
            friend bool operator==(const Resolution&, const Resolution&) = default;
        };

        // A text following the task's title and summary, untouched.
        static Text board(const WorkItem& item);

        // A field typed differently from what it holds becomes touched and stays so, even
        // when the baseline is typed back.
        void type(std::string_view typedTitle, std::string_view typedSummary);
        // Untouched fields take the task's value; typing wins while nobody else changed the
        // field (or the board shows what this draft sent); otherwise the task's value wins
        // and the typing is handed back.
        Resolution resolved(const WorkItem& against) const;
        // Remembers the touched fields of a send that handed nothing back, so their echo is
        // recognised.
        void recordSent(const Resolution& sent);
        // The chosen fields follow the task again: typing, baseline and sent set reset.
        void restart(bool restartTitle, bool restartSummary, const WorkItem& from);
        // Untouched fields follow the task; fields being typed in keep their typing.
        void rebaseUntouched(const WorkItem& over);
        // Same touched flags and, for each touched field, the same typed value.
        bool hasSameTyping(const Text* other) const;
        // What the editor shows: the typing of touched fields, the given values otherwise.
        SentText shown(std::string_view currentTitle, std::string_view currentSummary) const;

        friend bool operator==(const Text&, const Text&) = default;
        std::size_t hashValue() const {
            return Hasher{}
                .combineAll(title, summary, boardTitle, boardSummary, titleTouched, summaryTouched)
                .combine(unorderedHash(sentTitles))
                .combine(unorderedHash(sentSummaries))
                .finalize();
        }
    };

    // The blocker as the server will record it once the draft is sent; both fields absent
    // means the blocker will be cleared.
    struct BlockerEcho {
        std::optional<std::string> reason;
        std::optional<PersonID> ownerID;
        friend bool operator==(const BlockerEcho&, const BlockerEcho&) = default;
    };

    struct Judgement {
        bool hasChanges = false;
        // The owner the blocker is being handed to.
        std::optional<PersonID> ownerAssignment;
        // Absent when the draft does not change the blocker.
        std::optional<BlockerEcho> blockerEcho;
        friend bool operator==(const Judgement&, const Judgement&) = default;
    };

    // What the draft writes to the blocker; absent (std::optional) when nothing.
    struct BlockerWrite {
        struct Update {
            BlockerKind kind;
            std::string reason;
            std::optional<PersonID> ownerID;
            friend bool operator==(const Update&, const Update&) = default;
        };
        struct Clear {
            friend bool operator==(const Clear&, const Clear&) = default;
        };
        std::variant<Update, Clear> value;
        friend bool operator==(const BlockerWrite&, const BlockerWrite&) = default;
    };

    using MakeCommandID = std::function<WorkspaceCommandID()>;

    WorkItemID itemID;
    // The local project the task belongs to.
    ProjectID projectID;
    std::optional<Text> text;
    std::optional<BlockerAutosaveDraft> blocker;
    // Owed to the server although not yet judged against the open project.
    bool isOwed = false;
    // The task's blocker as the board showed it when its fields were first typed into (a
    // `DecisionBasis::OnBlocker`): the draft's blocker write is a decision on it, refused
    // when its holder cleared it or handed it on meanwhile. Read again once a write of the
    // draft's blocker lands; none before any blocker typing.
    std::optional<DecisionBasis> blockerAsRead;

    // The commands that send the draft against the snapshot; `whoMember` is the member the
    // blocker's who names. No-op commands are dropped; an identifier is drawn per command
    // built, text command first.
    std::vector<WorkspaceCommand> pendingCommands(const WorkspaceSnapshot& against,
                                                  const std::optional<PersonID>& whoMember,
                                                  const MakeCommandID& makeID) const;
    Judgement judged(const WorkspaceSnapshot& against, const std::optional<PersonID>& whoMember) const;
    std::optional<BlockerWrite> blockerWrite(const WorkspaceSnapshot& against,
                                             const std::optional<PersonID>& whoMember) const;
    std::vector<WorkspaceCommand> commands(const WorkspaceSnapshot& against,
                                           const std::optional<BlockerWrite>& write,
                                           const MakeCommandID& makeID) const;

    friend bool operator==(const SharedEditDraft&, const SharedEditDraft&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedEditDraft::Text);
DOVEDE_STD_HASH(dovede::SharedEditDraft);

inline std::size_t dovede::SharedEditDraft::hashValue() const {
    return Hasher{}.combineAll(itemID, projectID, text, blocker, isOwed).finalize();
}
