#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "core/models/BlockerAutosaveDraft.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/support/ProjectID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/UnorderedHash.hpp"

namespace dovede {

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

        friend bool operator==(const Text&, const Text&) = default;
        std::size_t hashValue() const {
            return Hasher{}
                .combineAll(title, summary, boardTitle, boardSummary, titleTouched, summaryTouched)
                .combine(unorderedHash(sentTitles))
                .combine(unorderedHash(sentSummaries))
                .finalize();
        }
    };

    WorkItemID itemID;
    // The local project the task belongs to.
    ProjectID projectID;
    std::optional<Text> text;
    std::optional<BlockerAutosaveDraft> blocker;
    // Owed to the server although not yet judged against the open project.
    bool isOwed = false;

    friend bool operator==(const SharedEditDraft&, const SharedEditDraft&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedEditDraft::Text);
DOVEDE_STD_HASH(dovede::SharedEditDraft);

inline std::size_t dovede::SharedEditDraft::hashValue() const {
    return Hasher{}.combineAll(itemID, projectID, text, blocker, isOwed).finalize();
}
