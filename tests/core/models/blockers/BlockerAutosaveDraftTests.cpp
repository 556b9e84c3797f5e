/*
 * Checks the draft of a blocker's kind, who and what during editing: which reason text it yields,
 * whether it is ready for an owner, and which route an edit takes to being saved. The route
 * depends on the field edited, on the draft's readiness and on four flags supplied by the caller.
 * Routes are compared as whole values, so both the alternative and its flags must match. The last
 * test covers reading a draft from JSON.
 */
#include <gtest/gtest.h>

#include "core/json/JsonCoding.hpp"
#include "core/models/blockers/BlockerAutosaveDraft.hpp"
#include "core/models/blockers/BlockerAutosaveDraftJson.hpp"

namespace dovede {
namespace blocker_autosave_draft_tests {

using Route = BlockerEditRoute;
using Site = BlockerEditSite;

// Two bools in a row are easily swapped: commit(false, true) is a debounced save that does not
// notify the owner.
Route commit(bool notifyOwner, bool debounced) { return Route{Route::Commit{notifyOwner, debounced}}; }
Route keepWindow(bool debounced) { return Route{Route::CommitKeepingNotifyWindow{debounced}}; }
Route openWindow() { return Route{Route::OpenNotifyWindow{}}; }

TEST(BlockerAutosaveDraft, ReasonAndReadiness) {
    struct Case {
        const char* name;
        BlockerAutosaveDraft draft;
        std::optional<std::string> reason;
        bool ready;
    };
    // Having a reason does not make a draft ready. Meeting and review are ready even with a blank
    // who, while dependency and decision need a what with more than white space; until then their
    // reason falls back to the kind's title. Without a kind there is no reason, whatever the other
    // fields hold.
    const std::vector<Case> cases{
        {"no kind", {std::nullopt, "Ana", "x"}, std::nullopt, false},
        {"meeting with a name", {BlockerKind::meeting, "  Ana ", ""}, "Meeting required with Ana", true},
        {"meeting without a name", {BlockerKind::meeting, " ", "ignored"}, "Meeting Required", true},
        {"review with a name", {BlockerKind::review, "Bo", ""}, "Review needed from Bo", true},
        {"review without a name", {BlockerKind::review, "", ""}, "Review", true},
        {"dependency with text", {BlockerKind::dependency, "Ana", " API keys\n"}, "API keys", true},
        {"dependency of spaces", {BlockerKind::dependency, "Ana", "   "}, "Dependency", false},
        {"decision empty", {BlockerKind::decision, "", ""}, "Decision Needed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.draft.reason(), c.reason);
        EXPECT_EQ(c.draft.readyForOwnerAssignment(), c.ready);
    }
}

TEST(BlockerAutosaveDraft, AssigningWhoTakesOnlyTheOtherWho) {
    // The two drafts differ in each field, so a kind or what taken over by mistake would show.
    const BlockerAutosaveDraft draft{BlockerKind::dependency, "Ana", "keys"};
    const BlockerAutosaveDraft other{BlockerKind::review, "Bo", "other"};
    EXPECT_EQ(draft.assigningWho(other), (BlockerAutosaveDraft{BlockerKind::dependency, "Bo", "keys"}));
}

TEST(BlockerAutosaveDraft, EditRoutes) {
    const BlockerAutosaveDraft ready{BlockerKind::dependency, "Ana", "keys"};
    const BlockerAutosaveDraft notReady{BlockerKind::dependency, "Ana", "   "};
    struct Case {
        const char* name;
        BlockerAutosaveDraft draft;
        Site site;
        // The rows fill these by position. In the row names, pending is the open window.
        bool member, syncing, pending, owed;
        std::optional<Route> route;
    };
    // Syncing outranks everything and gives no route. Next, a non-member gets a commit that
    // notifies the owner, whatever is pending or owed. A member gets a plain commit if the draft
    // is not ready or nothing is owed. Only a ready draft with something owed uses the window:
    // kind and what keep one that is pending, who opens it anew, and with none pending it is
    // opened.
    const std::vector<Case> cases{
        {"syncing ignores every edit", ready, Site::who, true, true, false, true, std::nullopt},
        {"syncing ignores a non-member too", notReady, Site::kind, false, true, true, false, std::nullopt},
        {"ready, nothing owed, kind", ready, Site::kind, true, false, false, false, commit(false, false)},
        {"ready, nothing owed, what", ready, Site::what, true, false, true, false, commit(false, true)},
        {"ready, owed, window open, kind", ready, Site::kind, true, false, true, true, keepWindow(false)},
        {"ready, owed, window open, what", ready, Site::what, true, false, true, true, keepWindow(true)},
        {"ready, owed, window open, who restarts it", ready, Site::who, true, false, true, true, openWindow()},
        {"ready, owed, no window, kind", ready, Site::kind, true, false, false, true, openWindow()},
        {"ready, owed, no window, what", ready, Site::what, true, false, false, true, openWindow()},
        {"member but what blank", notReady, Site::what, true, false, false, true, commit(false, true)},
        {"member but no kind", {std::nullopt, "Ana", ""}, Site::kind, true, false, false, true, commit(false, false)},
        {"non-member what", ready, Site::what, false, false, false, true, commit(true, true)},
        {"non-member who", ready, Site::who, false, false, true, false, commit(true, true)},
        {"non-member kind saves at once", ready, Site::kind, false, false, false, false, commit(true, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.draft.editRoute(c.site, c.member, c.syncing, c.pending, c.owed), c.route);
    }
}

TEST(BlockerAutosaveDraft, DecodesWithoutKindAndRequiresWhat) {
    auto draft = json::decodeText<BlockerAutosaveDraft>(R"({"who":"Ana","what":""})");
    ASSERT_TRUE(draft);
    EXPECT_EQ(*draft, (BlockerAutosaveDraft{std::nullopt, "Ana", ""}));
    auto nullKind = json::decodeText<BlockerAutosaveDraft>(R"({"kind":null,"who":"","what":"x","extra":1})");
    ASSERT_TRUE(nullKind);
    EXPECT_EQ(nullKind->kind, std::nullopt);
    // Unlike kind, what has no default: it must be present even when it is empty.
    EXPECT_FALSE(json::decodeText<BlockerAutosaveDraft>(R"({"kind":"meeting","who":"Ana"})"));
}

}  // namespace blocker_autosave_draft_tests
}  // namespace dovede
