/*
 * Checks the words, symbols, flags and badge figures of the sidebar, and the draft handling of an
 * editable title. The sidebar tests pass plain values built by the two helpers below and compare
 * each result exactly, so a changed word, symbol name or shortcut fails a test. The TitleEditState
 * tests drive one object through beginEditing, typing into draftName, and then commit or abandon;
 * there the order of calls decides what is saved.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/projections/shell/SidebarPresentation.hpp"
#include "core/projections/inspector/TitleEditState.hpp"

namespace dovede {
namespace sidebar_presentation_tests {

// The parse result is dereferenced without a check, so both literals must stay valid UUIDs. They
// must also stay different, because the roster tests tell the signed-in user from other members by
// id.
const UUID me = *UUID::parse("00000000-0000-0000-0000-00000000000a");
const UUID someoneElse = *UUID::parse("00000000-0000-0000-0000-00000000000b");

// The user id is fixed to me, so a member matches this session by id only when it is built with me
// as well. Everything not set here keeps its default.
AuthSession session(std::string email, std::optional<std::string> profileName) {
    AuthSession result;
    result.user.id = me;
    result.user.email = std::move(email);
    result.user.profileDisplayName = std::move(profileName);
    return result;
}

// The default id is someoneElse, so a member built without an explicit id can be tied to the
// session only through the e-mail address.
SharedWorkspaceMember member(std::string email, std::optional<std::string> displayName, UUID userID = someoneElse,
                             std::string personID = "person.member") {
    SharedWorkspaceMember result;
    result.userID = userID;
    result.email = std::move(email);
    result.displayName = std::move(displayName);
    result.personID = PersonID(std::move(personID));
    return result;
}

TEST(SidebarPresentation, ProjectTitleFallsBackToTheProductName) {
    EXPECT_EQ(SidebarPresentation::projectTitle(std::nullopt), "Vizaduze");
    WorkspaceProject project;
    project.name = "Garden Shed";
    EXPECT_EQ(SidebarPresentation::projectTitle(project), "Garden Shed");
}

TEST(SidebarPresentation, FourRowsWithTitlesSymbolsTooltipsAndBadges) {
    std::map<NavigationSection, int> asked;
    // The callback supplies the counts: 3 for headsUp and nullopt for the rest, so exactly one
    // expected row carries a badge.
    const auto rows = SidebarPresentation::rows(NavigationSection::headsUp, [&](NavigationSection section) {
        // operator[] starts a missing section at zero, so the map ends up holding just the
        // sections that were asked for. The later contains call inserts nothing and cannot disturb
        // that.
        ++asked[section];
        return section == NavigationSection::headsUp ? std::optional<std::int64_t>(3) : std::nullopt;
    });
    // Vectors compare element by element, so the order of the rows is checked too. The last two
    // values of a row are its selection flag, true only for the section passed in as selected, and
    // its badge count.
    const std::vector<SidebarRow> expected = {
        {NavigationSection::work, "Tasks", "square.stack.3d.up", "Tasks (Ctrl+Shift+T)", false, std::nullopt},
        {NavigationSection::headsUp, "Varid Ez", "tray.full", "Varid Ez (Ctrl+Shift+H)", true, 3},
        {NavigationSection::momentum, "Vizaduze", "waveform.path.ecg", "Vizaduze (Ctrl+Shift+M)", false, std::nullopt},
        {NavigationSection::settings, "Settings", "gearshape", "Settings (Ctrl+,)", false, std::nullopt},
    };
    EXPECT_EQ(rows, expected);
    // Each count is asked for exactly once per change, and Meetings never.
    EXPECT_EQ(asked.size(), 4u);
    for (const auto& [section, times] : asked) {
        EXPECT_EQ(times, 1) << id(section);
    }
    EXPECT_FALSE(asked.contains(NavigationSection::meetings));
}

TEST(SidebarPresentation, MeetingsSelectedHighlightsNoRow) {
    // The braces pass a default-built callback, so rows must cope with having no source of counts
    // and leave each count unset.
    for (const auto& row : SidebarPresentation::rows(NavigationSection::meetings, {})) {
        EXPECT_FALSE(row.isSelected) << row.title;
        EXPECT_EQ(row.notificationCount, std::nullopt);
    }
}

TEST(SidebarPresentation, BadgeTextPaddingAndLabel) {
    struct Case {
        std::int64_t value;
        std::string text;
        int padding;
        std::string label;
    };
    // Padding depends on whether there is more than one digit, not on how many: 9 gives 0, 10
    // gives 5, and 12345 still gives 5. Large counts are written out in full, with no separator or
    // upper cap.
    const Case cases[] = {
        {1, "1", 0, "1 notifications"},
        {9, "9", 0, "9 notifications"},
        {10, "10", 5, "10 notifications"},
        {12345, "12345", 5, "12345 notifications"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SidebarPresentation::badgeText(c.value), c.text);
        EXPECT_EQ(SidebarPresentation::badgeSidePadding(c.value), c.padding) << c.value;
        EXPECT_EQ(SidebarPresentation::badgeAccessibleLabel(c.value), c.label);
    }
}

TEST(SidebarPresentation, AccountNamePrecedence) {
    struct Case {
        const char* what;
        std::optional<AuthSession> session;
        std::optional<std::string> shared;
        std::string expected;
    };
    const Case cases[] = {
        {"profile name wins, trimmed", session("ana@example.com", "  Ana K \n"), "Shared Ana", "Ana K"},
        {"blank profile falls to the shared name", session("ana@example.com", "   "), "Shared Ana", "Shared Ana"},
        {"then the account's own name", session("ana.k@example.com", "   "), std::nullopt, "ana.k"},
        {"no session, shared name", std::nullopt, "Shared Ana", "Shared Ana"},
        {"no session and no member", std::nullopt, std::nullopt, "Account"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SidebarPresentation::accountDisplayName(c.session, c.shared), c.expected) << c.what;
    }
}

TEST(SidebarPresentation, SharedWorkspaceProfileName) {
    const auto signedIn = session("  Ana@Example.com ", std::nullopt);
    const std::vector<SharedWorkspaceMember> roster = {
        member("bob@example.com", "Bob"),
        member("ana@example.COM", "Ana From Server"),
    };
    // Without a session there is no shared name.
    EXPECT_EQ(SidebarPresentation::sharedWorkspaceProfileName(std::nullopt, roster[1], roster), std::nullopt);
    // The member matched by user id comes first.
    EXPECT_EQ(SidebarPresentation::sharedWorkspaceProfileName(signedIn, member("x@y.z", "Current", me), roster),
              "Current");
    // Otherwise the first member whose e-mail differs only in letter case.
    EXPECT_EQ(SidebarPresentation::sharedWorkspaceProfileName(signedIn, std::nullopt, roster), "Ana From Server");
    // No member at all.
    EXPECT_EQ(SidebarPresentation::sharedWorkspaceProfileName(signedIn, std::nullopt, {roster[0]}), std::nullopt);
    // A server name with an at sign is never shown, nor a blank one: the part of her
    // address before the "@" is.
    EXPECT_EQ(SidebarPresentation::sharedWorkspaceProfileName(signedIn, member("ana@example.com", "ana@x.y", me), roster),
              "ana");
    // The expected "ana" is in lower case as in the member's address, whereas the session's
    // address begins with "Ana".
    EXPECT_EQ(SidebarPresentation::sharedWorkspaceProfileName(
                  signedIn, member("ana@example.com", "  ", me, "person.unknown"), roster),
              "ana");
}

TEST(SidebarPresentation, ProjectTypeLabel) {
    // The two bindings differ only in boardMode, so that field is what picks the label; having no
    // binding at all means a local project.
    SharedWorkspaceProjectBinding collective;
    collective.boardMode = ProjectBoardMode::collective;
    SharedWorkspaceProjectBinding personal;
    personal.boardMode = ProjectBoardMode::personal;
    EXPECT_EQ(SidebarPresentation::activeProjectTypeLabel(std::nullopt), "Local project");
    EXPECT_EQ(SidebarPresentation::activeProjectTypeLabel(collective), "Collective board");
    EXPECT_EQ(SidebarPresentation::activeProjectTypeLabel(personal), "Personal boards");
}

TEST(TitleEditState, CommitsTrimmedTextOnceAndAbandonsOnEscape) {
    struct Case {
        const char* what;
        std::string typed;
        bool escape;
        std::vector<std::optional<std::string>> commits;  // Return, then the blur
    };
    // In the first row the first commit trims the draft to "New Name" and ends the edit, so the
    // second finds nothing to save. "Old" is returned although it equals the name at the start, so
    // spotting a rename that changes nothing is left to the caller. The Escape row has one entry
    // because Return is not pressed there.
    const Case cases[] = {
        {"Return then blur renames once", "  New Name \n", false, {"New Name", std::nullopt}},
        {"blank draft renames nothing", "   ", false, {std::nullopt, std::nullopt}},
        {"unchanged name is passed on", "Old", false, {"Old", std::nullopt}},
        {"Escape then blur renames nothing", "Typed", true, {std::nullopt}},
    };
    for (const auto& c : cases) {
        TitleEditState state;
        state.beginEditing("Old");
        EXPECT_EQ(state.draftName, "Old") << c.what;
        EXPECT_TRUE(state.isEditing);
        state.draftName = c.typed;
        if (c.escape) {
            // Restoring the draft is not enough: an unchanged "Old" would still be returned by
            // commit, as the third row shows. Abandoning must also end the edit, so that the blur
            // after it yields nullopt.
            state.abandon("Old");
            EXPECT_EQ(state.draftName, "Old") << c.what;
        }
        for (const auto& expected : c.commits) {
            EXPECT_EQ(state.commit(), expected) << c.what;
            // Holds for the blank draft too: the edit is over even when commit returned no name.
            EXPECT_FALSE(state.isEditing);
        }
    }
}

TEST(TitleEditState, TabOutSavesAndNameChangesRespectTheDraft) {
    TitleEditState state;
    // No edit has begun, so the new name replaces the draft; the same call during an edit must
    // leave the draft alone.
    state.nameChanged("Shown");
    EXPECT_EQ(state.draftName, "Shown");
    state.beginEditing("Shown");
    state.draftName = "Typed";
    // A rename from elsewhere while editing keeps what was typed.
    state.nameChanged("Renamed Elsewhere");
    EXPECT_EQ(state.draftName, "Typed");
    // Leaving the field (Tab) is a focus loss: it saves.
    EXPECT_EQ(state.commit(), "Typed");
    // Without an edit, a commit does nothing.
    EXPECT_EQ(state.commit(), std::nullopt);
}

}  // namespace sidebar_presentation_tests
}  // namespace dovede
