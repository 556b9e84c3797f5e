/*
 * Checks the project switcher's decisions: which card is selected, where an arrow or tab key goes
 * next, what line and mode label a card shows, and how it is coloured. The cards bring these
 * together, taking their detail line, active mark and selection from the same kinds of input that
 * the smaller functions are tested with. Tables of named cases show which rule wins when several
 * apply.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/projects/ProjectSwitcherPresentation.hpp"
#include "core/support/time/RelativeTimeFormatter.hpp"

namespace dovede {
namespace project_switcher_presentation_tests {

namespace P = ProjectSwitcherPresentation;

const Instant now = Instant::fromReferenceSeconds(801144000);  // 2026-05-22T12:00:00Z
const UUID workspaceA = *UUID::parse("00000000-0000-4000-8000-00000000000a");
const UUID workspaceB = *UUID::parse("00000000-0000-4000-8000-00000000000b");

// lastOpened is the one time a caller can change; the detail line of a local project that is not
// open is worked out from it.
WorkspaceProject project(const std::string& id, Instant lastOpened = now) {
    return WorkspaceProject{ProjectID(id), "Project " + id, now, now, lastOpened};
}

std::vector<WorkspaceProject> projects(std::initializer_list<const char*> ids) {
    std::vector<WorkspaceProject> made;
    for (const char* id : ids) made.push_back(project(id));
    return made;
}

// The same UUID goes into two ID parameters. workspaceA is the default, and a test that needs two
// workspaces names them.
SharedWorkspaceProjectBinding binding(const std::string& localID, const std::string& workspaceName,
                                      SharedWorkspaceRole role, ProjectBoardMode mode, UUID workspace = workspaceA) {
    return SharedWorkspaceProjectBinding(ProjectID(localID), workspace, workspace, workspaceName, "Server", role, 0,
                                         mode);
}

// Lets the tables write an ID as plain text and its absence as nullptr. The null check must come
// first, as building a string from a null pointer is undefined behaviour.
std::optional<ProjectID> id(const char* raw) {
    if (!raw) return std::nullopt;
    return ProjectID(raw);
}

TEST(ProjectSwitcherPresentation, EffectiveSelectionKeepsTheChoiceThenTheOpenProjectThenTheFirst) {
    struct Case {
        const char* name;
        std::vector<WorkspaceProject> switchable;
        const char* selected;
        const char* active;
        const char* expected;
    };
    // The choice, the open project and the first project are tried in that order, and one that is
    // not switchable is passed over: with "gone" chosen and "deleted" open, the result is "a".
    const std::vector<Case> cases{
        {"a switchable choice is kept", projects({"a", "b", "c"}), "c", "b", "c"},
        {"no choice: the open project", projects({"a", "b", "c"}), nullptr, "b", "b"},
        {"a choice that left: the open project", projects({"a", "b", "c"}), "gone", "b", "b"},
        {"open project not switchable: the first", projects({"a", "b", "c"}), "gone", "deleted", "a"},
        {"nothing switchable: none", {}, "a", "a", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(P::effectiveSelection(c.switchable, id(c.selected), ProjectID(c.active)), id(c.expected)) << c.name;
    }
}

TEST(ProjectSwitcherPresentation, StepsAreClampedAtBothEndsAndStartAtTheFirstWithoutASelection) {
    struct Case {
        const char* name;
        const char* from;
        int step;
        const char* expected;
    };
    const auto row = projects({"a", "b", "c"});
    // Positions run from 0 to 2 and no selection counts as 0. So +1 without a selection gives 1,
    // "b", while -1 is held at 0, "a".
    const std::vector<Case> cases{
        {"right from the middle", "b", +1, "c"},
        {"left from the middle", "b", -1, "a"},
        {"left at the first stays", "a", -1, "a"},
        {"right at the last stays", "c", +1, "c"},
        {"right without a selection: from the first", nullptr, +1, "b"},
        {"left without a selection: the first", nullptr, -1, "a"},
        {"a selection no longer listed counts as the first", "gone", +1, "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(P::steppedSelection(row, id(c.from), c.step), id(c.expected)) << c.name;
    }
    // An empty row has no first project to fall back on, so the answer is none.
    EXPECT_EQ(P::steppedSelection({}, std::nullopt, +1), std::nullopt);
    EXPECT_EQ(P::steppedSelection(projects({"only"}), id("only"), +1), id("only"));
}

TEST(ProjectSwitcherPresentation, KeyboardSpotsRunAlongTheCardsToTheNewProjectTile) {
    struct Case {
        const char* name;
        std::vector<WorkspaceProject> switchable;
        const char* from;  // none: the new-project tile
        int step;
        bool wraps;
        const char* expected;  // none: the new-project tile
    };
    const auto row = projects({"a", "b", "c"});
    // The tile takes the place after the last card: a, b, c are 0 to 2 and the tile is 3. Arrows
    // stop at both ends, while tab, with wraps set, goes from 3 to 0 and from 0 back to 3. Without
    // cards the tile is the sole place, so both steps stay on it.
    const std::vector<Case> cases{
        {"right from the last card reaches the tile", row, "c", +1, false, nullptr},
        {"right on the tile stays", row, nullptr, +1, false, nullptr},
        {"left from the tile: the last card", row, nullptr, -1, false, "c"},
        {"left at the first card stays", row, "a", -1, false, "a"},
        {"right between cards", row, "a", +1, false, "b"},
        {"tab from the last card reaches the tile", row, "c", +1, true, nullptr},
        {"tab from the tile goes round to the first card", row, nullptr, +1, true, "a"},
        {"shift-tab from the first card goes round to the tile", row, "a", -1, true, nullptr},
        {"shift-tab from the tile: the last card", row, nullptr, -1, true, "c"},
        {"a card no longer listed counts as the first", row, "gone", +1, false, "b"},
        {"one card: right reaches the tile", projects({"only"}), "only", +1, false, nullptr},
        {"one card: tab from the tile back to it", projects({"only"}), nullptr, +1, true, "only"},
        {"nothing to open: the tile by arrow", {}, nullptr, -1, false, nullptr},
        {"nothing to open: the tile by tab", {}, nullptr, +1, true, nullptr},
    };
    for (const auto& c : cases) {
        // A null from means the tile here, not a missing selection as in the stepping test before.
        // It has to be passed as its own flag, because id() turns it into an empty optional that
        // says nothing of the tile.
        const bool fromTile = c.from == nullptr;
        const auto spot = P::steppedSpot(c.switchable, id(c.from), fromTile, c.step, c.wraps);
        EXPECT_EQ(spot.card, id(c.expected)) << c.name;
        EXPECT_EQ(spot.isNewProjectTile(), c.expected == nullptr) << c.name;
    }
}

TEST(ProjectSwitcherPresentation, DetailLinePrecedence) {
    // The locale is given so that "3 days ago" does not hang on the machine's language.
    RelativeTimeFormatter relative("en_US");
    auto demo = project("demo");
    // Besides ID and name, this field is what sets the demo project apart from the others here.
    demo.introductionVersion = 1;
    const auto ownerBinding = binding("shared", "Studio", SharedWorkspaceRole::owner, ProjectBoardMode::collective);
    const auto memberBinding = binding("member", "Guild", SharedWorkspaceRole::member, ProjectBoardMode::personal);
    const auto open = project("open");
    const auto older = project("older", now.addingSeconds(-3 * 86'400));

    struct Case {
        const char* name;
        WorkspaceProject project;
        const SharedWorkspaceProjectBinding* binding;
        const char* active;
        std::size_t taskCount;
        std::string expected;
    };
    // The order is demo, binding, the open project's task count, then the last opened time. A row
    // that meets several conditions shows which wins: the first is demo, bound and open with 4
    // tasks, yet gives "Demo project".
    const std::vector<Case> cases{
        {"the demo project, even when open and bound", demo, &ownerBinding, "demo", 4, "Demo project"},
        {"a bound project as owner", project("shared"), &ownerBinding, "other", 0, "Studio \u00b7 owner"},
        {"a bound project as member, even when open", project("member"), &memberBinding, "member", 3,
         "Guild \u00b7 member"},
        {"the open local project with one task", open, nullptr, "open", 1, "1 tasks"},
        {"the open local project with none", open, nullptr, "open", 0, "0 tasks"},
        {"the open local project with many", open, nullptr, "open", 12, "12 tasks"},
        {"another local project", older, nullptr, "open", 5, "Opened 3 days ago"},
    };
    for (const auto& c : cases) {
        const P::DetailContext context{ProjectID(c.active), c.taskCount, now, relative};
        EXPECT_EQ(P::detail(c.project, c.binding, context), c.expected) << c.name;
    }
}

TEST(ProjectSwitcherPresentation, CardsTakeTheFirstBindingOfEachProjectAndMarkActiveAndSelected) {
    RelativeTimeFormatter relative("en_US");
    const auto switchable = projects({"local", "shared", "personal"});
    // "shared" is bound twice with different names, roles and modes, so the card's text shows
    // which binding was taken.
    const std::vector<SharedWorkspaceProjectBinding> bindings{
        binding("shared", "First", SharedWorkspaceRole::owner, ProjectBoardMode::collective, workspaceA),
        binding("shared", "Second", SharedWorkspaceRole::member, ProjectBoardMode::personal, workspaceB),
        binding("personal", "Home", SharedWorkspaceRole::member, ProjectBoardMode::personal, workspaceB),
    };
    const auto made = P::cards({switchable, bindings, ProjectID("local"), 2, id("personal"), now, relative});
    ASSERT_EQ(made.size(), 3u);

    EXPECT_EQ(made[0].detail, "2 tasks");
    EXPECT_EQ(made[0].boardMode, std::nullopt);
    // A project without a binding has no board mode and gets a label whose last field is false;
    // the two bound projects have true there.
    EXPECT_EQ(made[0].modeLabel, (ProjectSwitcherModeLabel{"desktopcomputer", "On this computer", false}));
    EXPECT_TRUE(made[0].isActive);
    EXPECT_FALSE(made[0].isSelected);

    EXPECT_EQ(made[1].detail, "First \u00b7 owner");
    EXPECT_EQ(made[1].modeLabel, (ProjectSwitcherModeLabel{"rectangle.3.group.fill", "Collective board", true}));

    EXPECT_EQ(made[2].modeLabel, (ProjectSwitcherModeLabel{"person.2.fill", "Personal boards", true}));
    // The chosen card is selected while the open one is just active, so the two marks can sit on
    // different cards.
    EXPECT_TRUE(made[2].isSelected);
    EXPECT_FALSE(made[2].isActive);

    // Without a choice the open project is both active and selected.
    const auto fresh = P::cards({switchable, bindings, ProjectID("local"), 2, std::nullopt, now, relative});
    EXPECT_TRUE(fresh[0].isActive && fresh[0].isSelected);

    // While the keyboard is on the new-project tile no card is selected, the open one included.
    const auto onTile = P::cards({switchable, bindings, ProjectID("local"), 2, id("personal"), now, relative, true});
    for (const auto& card : onTile) EXPECT_FALSE(card.isSelected) << card.id.rawValue;
    // Being on the tile takes away the selection mark but not the active one.
    EXPECT_TRUE(onTile[0].isActive);
}

TEST(ProjectSwitcherPresentation, CreatingNeedsANameOrTheDemo) {
    struct Case {
        const char* name;
        const char* text;
        bool demo;
        bool expected;
    };
    // The text is trimmed before the test for emptiness, line breaks and tabs included. The demo
    // needs no name, so its flag alone is enough.
    const std::vector<Case> cases{
        {"empty", "", false, false},
        {"spaces only", "   ", false, false},
        {"spaces and line breaks", " \n\t ", false, false},
        {"a name", "  Launch ", false, true},
        {"demo with no name", "", true, true},
        {"demo with spaces", "   ", true, true},
    };
    for (const auto& c : cases) EXPECT_EQ(P::canCreateProject(c.text, c.demo), c.expected) << c.name;
    EXPECT_EQ(P::createTitle(true), "Create Demo");
    EXPECT_EQ(P::createTitle(false), "Create");
    // Looks for the quoted words alone, curly quotes included, so the rest of the note can change
    // freely.
    EXPECT_NE(P::demoNote().find("\u201cStart Here\u201d"), std::string::npos);
}

TEST(ProjectSwitcherPresentation, CardLookFollowsActiveThenSelectedThenHovered) {
    struct Case {
        const char* name;
        bool active;
        bool selected;
        bool hovered;
        ThemeColor fill;
        ThemeColor stroke;
        double lineWidth;
    };
    const ThemeColor activeStroke = DovedeColor::accent.withOpacity(0.48);
    const ThemeColor emphasisStroke = DovedeColor::accent.withOpacity(0.3);
    // Selected and hovered share fill and stroke and differ in line width, 1.5 against 1. The rows
    // with several flags set show that active hides selected, and selected hides hovered.
    const std::vector<Case> cases{
        {"active", true, false, false, DovedeColor::accentWash, activeStroke, 1.5},
        {"active and selected looks active", true, true, false, DovedeColor::accentWash, activeStroke, 1.5},
        {"active, selected and hovered looks active", true, true, true, DovedeColor::accentWash, activeStroke, 1.5},
        {"selected", false, true, false, DovedeColor::cardHover, emphasisStroke, 1.5},
        {"selected and hovered looks selected", false, true, true, DovedeColor::cardHover, emphasisStroke, 1.5},
        {"hovered", false, false, true, DovedeColor::cardHover, emphasisStroke, 1},
        {"plain", false, false, false, DovedeColor::inset.withOpacity(0.82), ThemeColor{1, 1, 1, 0.28}, 1},
    };
    for (const auto& c : cases) {
        const auto look = P::cardLook(c.active, c.selected, c.hovered);
        EXPECT_EQ(look.fill, c.fill) << c.name;
        EXPECT_EQ(look.stroke, c.stroke) << c.name;
        // 1.5 and 1 are exact in binary, so comparing the doubles with == needs no tolerance.
        EXPECT_EQ(look.lineWidth, c.lineWidth) << c.name;
        // The shadow lifts with the hover alone.
        EXPECT_EQ(look.shadowRadius, c.hovered ? 12 : 3) << c.name;
    }
}

}  // namespace project_switcher_presentation_tests
}  // namespace dovede
