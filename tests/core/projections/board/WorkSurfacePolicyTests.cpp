/*
 * Checks the small decisions behind cards and the availability pill on a shared board: whether an
 * action is enabled, what count and wording to show, which command an action turns into, and when
 * a card is marked as holding an unsent edit. The functions are called with plain values, and most
 * tests walk a table whose row name is printed on failure. The last test pins the colours and
 * texts of the card block, which follow from the action offered and whether it is enabled.
 */
#include <gtest/gtest.h>

#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/board/CollectiveCardBlockPresentation.hpp"
#include "core/projections/board/WorkSurfacePolicy.hpp"

namespace dovede {
namespace work_surface_policy_tests {

const UUID me = *UUID::parse("11111111-1111-4111-8111-111111111111");

// The role defaults to member, and the tests here vary just the board mode; the remaining fields
// keep their defaults.
SharedWorkspaceProjectBinding binding(ProjectBoardMode mode, SharedWorkspaceRole role = SharedWorkspaceRole::member) {
    SharedWorkspaceProjectBinding value;
    value.boardMode = mode;
    value.role = role;
    return value;
}

TEST(WorkSurfacePolicy, TakeAndReleaseNeedAnAccountAndAQuietSharedWorkspace) {
    struct Case {
        const char* name;
        std::optional<UUID> user;
        bool working;
        bool expected;
    };
    // The full truth table of the two inputs: an account must be present and no operation may be
    // running, so one row out of four enables the action.
    const std::vector<Case> cases{
        {"signed in, idle", me, false, true},
        {"signed in, an operation runs", me, true, false},
        {"signed out", std::nullopt, false, false},
        {"signed out while an operation runs", std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkSurfacePolicy::collectiveCardActionEnabled(c.user, c.working), c.expected) << c.name;
    }
}

TEST(WorkSurfacePolicy, ThePillCountsAvailableTasksOnlyOnACollectiveBoard) {
    struct Case {
        const char* name;
        std::optional<SharedWorkspaceProjectBinding> binding;
        std::int64_t available;
        std::optional<std::int64_t> expected;
    };
    // An absent count and a count of zero mean different things. A personal or local project gives
    // no value even with 3 tasks available, while a collective board with nothing to take still
    // reports 0.
    const std::vector<Case> cases{
        {"local project", std::nullopt, 3, std::nullopt},
        {"shared personal board", binding(ProjectBoardMode::personal), 3, std::nullopt},
        {"collective board", binding(ProjectBoardMode::collective), 3, 3},
        {"collective board with nothing to take", binding(ProjectBoardMode::collective), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkSurfacePolicy::availableTaskCount(c.binding, c.available), c.expected) << c.name;
    }
}

TEST(WorkSurfacePolicy, ThePillSaysHowManyTasksAreAvailable) {
    struct Case {
        std::int64_t count;
        const char* text;
        const char* accessibleName;
    };
    // Only a count of 1 takes the singular in the accessible name; 0 is plural. The number carries
    // no digit grouping, so 1200 stays "1200".
    const std::vector<Case> cases{
        {0, "0 available", "0 available tasks"},
        {1, "1 available", "1 available task"},
        {2, "2 available", "2 available tasks"},
        {1200, "1200 available", "1200 available tasks"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkSurfacePolicy::availablePillText(c.count), c.text);
        EXPECT_EQ(WorkSurfacePolicy::availablePillAccessibleName(c.count), c.accessibleName);
    }
}

TEST(WorkSurfacePolicy, ACardActionBecomesAClaimOrAReleaseUnlessTheClaimIsRefusedAlready) {
    using Action = CollectiveTaskCardAction;
    const WorkItemID task("work.task");
    const WorkspaceCommandID id("command.1");
    const WorkspaceCommand claim{WorkspaceCommand::ClaimWorkItem{id, task}};
    const WorkspaceCommand release{WorkspaceCommand::ReleaseWorkItem{id, task}};
    // The refusal is a sentence for the user. When it blocks a take it comes back word for word as
    // the error of the expected result.
    const std::optional<std::string> taken = "This task has just been taken.";
    const auto collective = binding(ProjectBoardMode::collective);
    struct Case {
        const char* name;
        Action action;
        std::optional<SharedWorkspaceProjectBinding> binding;
        std::optional<std::string> refusal;
        std::expected<WorkspaceCommand, std::string> expected;
    };
    // The refusal counts only when all three hold: the action is take, the board is collective and
    // a refusal is present. Release ignores it, so someone can give up a task whatever the claim
    // text says.
    const std::vector<Case> cases{
        {"take an available task", Action::take, collective, std::nullopt, claim},
        {"take a task just taken", Action::take, collective, taken, std::unexpected(*taken)},
        {"release, whatever the claim state says", Action::release, collective, taken, release},
        // Off a collective board the store answers with its own sentence.
        {"take on a personal board", Action::take, binding(ProjectBoardMode::personal), taken, claim},
        {"take on a local project", Action::take, std::nullopt, taken, claim},
    };
    for (const auto& c : cases) {
        // The command id is passed in, not generated, so the result can be compared as a whole
        // with the claim and release built above.
        EXPECT_EQ(WorkSurfacePolicy::collectiveActionCommand(c.action, task, id, c.binding, c.refusal), c.expected)
            << c.name;
    }
}

TEST(WorkSurfacePolicy, OnlyAnEditStagedInTheOpenProjectMarksACard) {
    const WorkItemID task("work.task");
    const ProjectID open("project.open");
    std::unordered_map<WorkItemID, SharedEditDraft> edits;
    EXPECT_FALSE(WorkSurfacePolicy::isSharedEditUnsent(edits, open, task)) << "nothing staged";
    // The map is keyed by task alone, so a draft staged in another project is found under the same
    // key; the projectID comparison is what keeps it from marking this card.
    edits[task] = SharedEditDraft{.itemID = task, .projectID = ProjectID("project.other")};
    EXPECT_FALSE(WorkSurfacePolicy::isSharedEditUnsent(edits, open, task)) << "staged in another project";
    edits[task].projectID = open;
    EXPECT_TRUE(WorkSurfacePolicy::isSharedEditUnsent(edits, open, task));
    EXPECT_FALSE(WorkSurfacePolicy::isSharedEditUnsent(edits, open, WorkItemID("work.other"))) << "another task";
}

TEST(CollectiveCardBlockPresentation, ChipAndButtonTones) {
    using namespace CollectiveCardBlockPresentation;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(chipTone(CollectiveTaskCardAction::take), (Tone{DovedeColor::positive, DovedeColor::positiveWash}));
    EXPECT_EQ(chipTone(CollectiveTaskCardAction::release), (Tone{DovedeColor::accent, DovedeColor::accentWash}));
    // With no action to offer, the chip takes the same accent tone as a release.
    EXPECT_EQ(chipTone(std::nullopt), (Tone{DovedeColor::accent, DovedeColor::accentWash}));
    EXPECT_EQ(actionTitle(CollectiveTaskCardAction::take), "Take task");
    EXPECT_EQ(actionTitle(CollectiveTaskCardAction::release), "Release");
    EXPECT_EQ(actionTone(true), (Tone{DovedeColor::accent, DovedeColor::accentWash}));
    EXPECT_EQ(actionTone(false), (Tone{DovedeColor::inkFaint, DovedeColor::quiet}));
    // An enabled action gives an empty hint, not a missing one; the disabled hint explains what is
    // required.
    EXPECT_EQ(actionHint(true), "");
    EXPECT_EQ(actionHint(false), "Shared workspace actions require a signed-in online session.");
}

}  // namespace work_surface_policy_tests
}  // namespace dovede
