/*
 * Checks what a person sees when moving, deleting or transferring a project: who may move it,
 * which new owners are offered, how the confirm button reads and what the closing notice says. The
 * builders turn small integers into ids, so the same number in a workspace, a team list and an
 * owner list means the same team or user. The button test carries one ProjectMoveChoice through
 * choosing, failing and demandingConfirmation and feeds each resulting value to confirmButton. The
 * last test covers the delete and transfer texts, where the names put in titles are wrapped in
 * directional isolates.
 */
#include <gtest/gtest.h>

#include "core/projections/projects/ProjectLifecyclePresentation.hpp"
#include "core/projections/projects/ProjectMoveChoice.hpp"
#include "core/projections/projects/WorkspaceOwnerMoveProjection.hpp"

namespace dovede {
namespace workspace_owner_move_projection_tests {

// Pads n to twelve digits behind a 24-character prefix, so 36 characters and the terminator fill
// the buffer exactly. For example, 9 ends in 000000000009. The dereference relies on parse
// accepting that shape.
UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *UUID::parse(text);
}

// The id and the name are fixed so that expected titles can be written as literals. Deletion,
// owning team and members keep their defaults, and a test sets the ones it is about.
SharedWorkspace project(SharedWorkspaceRole role) {
    SharedWorkspace made;
    made.id = uuid(9);
    made.name = "Roadmap";
    made.role = role;
    return made;
}

SharedTeam team(int n, std::string name, TeamCreationPolicy policy, SharedWorkspaceRole role) {
    SharedTeam made;
    made.id = uuid(n);
    made.name = std::move(name);
    made.projectCreationPolicy = policy;
    made.role = role;
    return made;
}

// The membership id and the user id differ on purpose: member(2) has id 102 and user id 2, so
// mixing the two up shows in the transfer checks.
SharedWorkspaceMember member(int user) {
    SharedWorkspaceMember made;
    made.id = uuid(100 + user);
    made.userID = uuid(user);
    return made;
}

// Keeps the order of the destinations, so comparing titles checks their sequence as well as which
// ones are offered.
std::vector<std::string> titles(const std::vector<WorkspaceMoveDestination>& destinations) {
    std::vector<std::string> made;
    for (const auto& destination : destinations) made.push_back(destination.title);
    return made;
}

TEST(WorkspaceOwnerMoveProjection, MoveRefusalsInOrder) {
    const auto owner = SharedWorkspaceRole::owner;
    const auto memberRole = SharedWorkspaceRole::member;
    const std::optional<UUID> viewer = uuid(1);
    auto deletedUnknownViewer = project(owner);
    // Two refusals apply here, since the first case also passes no viewer. The expected text is
    // the one about deletion, which shows that it is tested before the account check.
    deletedUnknownViewer.deletedAt = Instant::fromUnixSeconds(std::int64_t{5});
    auto opaque = project(owner);
    // Just the team's id is known, with no role in that team, so owning the project itself is not
    // enough to move it.
    opaque.ownerTeamID = uuid(70);
    auto teamNotOwned = project(owner);
    // Once the owning team is described, the viewer's role in that team decides: a project owner
    // who is a plain team member is refused, and the refusal names the team.
    teamNotOwned.ownerTeam = SharedWorkspaceOwnerTeam{uuid(70), "Ops", TeamCreationPolicy::everyone, memberRole};
    auto teamOwned = project(memberRole);
    // The reverse pairing: a plain project member who owns the team may move the project, even
    // though the team's creation policy is the stricter one.
    teamOwned.ownerTeam = SharedWorkspaceOwnerTeam{uuid(70), "Ops", TeamCreationPolicy::owners, owner};
    struct Case {
        SharedWorkspace workspace;
        std::optional<UUID> viewer;
        std::optional<std::string> reason;
    };
    const std::vector<Case> cases{
        {deletedUnknownViewer, std::nullopt, "This project is deleted. Restore it before moving it."},
        {project(owner), std::nullopt, "Checking your account \u2014 try again in a moment."},
        {project(memberRole), viewer, "Only this project's owner can move it."},
        {opaque, viewer, "Only an owner of the team that owns this project can move it."},
        {teamNotOwned, viewer, "Only an owner of Ops can move this project."},
        {teamOwned, viewer, std::nullopt},
        {project(owner), viewer, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto affordance = WorkspaceOwnerMoveProjection::moveAffordance(c.workspace, c.viewer);
        EXPECT_EQ(affordance.disabledReason, c.reason);
        // A button is enabled exactly when no reason is given. The titles checked below stay the
        // same in refused and allowed cases.
        EXPECT_EQ(affordance.isEnabled, !c.reason.has_value());
        EXPECT_EQ(affordance.confirmTitle, "Move \u2068Roadmap\u2069");
        EXPECT_EQ(affordance.confirmActionTitle, "Move project");
    }
}

TEST(WorkspaceOwnerMoveProjection, Destinations) {
    const auto owner = SharedWorkspaceRole::owner;
    const auto memberRole = SharedWorkspaceRole::member;
    // Policy and role are varied together: Ops admits a plain member because everyone may create
    // there, Closed turns the same role away, and Mine admits its owner despite the stricter
    // policy.
    const std::vector<SharedTeam> teams{
        team(70, "Ops", TeamCreationPolicy::everyone, memberRole),
        team(71, "Closed", TeamCreationPolicy::owners, memberRole),
        team(72, "Mine", TeamCreationPolicy::owners, owner),
        [] {
            // This team would pass on both policy and role, so the deletion date is what keeps it
            // out of the destinations.
            auto gone = team(73, "Gone", TeamCreationPolicy::everyone, owner);
            gone.deletedAt = Instant::fromUnixSeconds(std::int64_t{5});
            return gone;
        }(),
    };
    // Team 74 has no entry in the team list, so its policy can't be checked and it is not offered.
    // Ops carries a different name here than in the team list, to tell which of the two ends up in
    // the title.
    const std::vector<WorkspaceBillingOwner> owners{
        WorkspaceBillingOwner::personal(),          WorkspaceBillingOwner::team(uuid(70), "Ops (as listed)"),
        WorkspaceBillingOwner::team(uuid(71), "Closed"), WorkspaceBillingOwner::team(uuid(72), "Mine"),
        WorkspaceBillingOwner::team(uuid(73), "Gone"),   WorkspaceBillingOwner::team(uuid(74), "Unknown"),
    };
    // A personal project: "Just me" is the current owner; the owner value's name is shown.
    EXPECT_EQ(titles(WorkspaceOwnerMoveProjection::destinations(project(owner), owners, teams)),
              (std::vector<std::string>{"Ops (as listed)", "Mine"}));
    // Only a bare team id: no owner is the current one.
    auto opaque = project(owner);
    // The bare id equals that of Mine, yet Mine is still expected among the results along with the
    // personal owner.
    opaque.ownerTeamID = uuid(72);
    EXPECT_EQ(titles(WorkspaceOwnerMoveProjection::destinations(opaque, owners, teams)),
              (std::vector<std::string>{"Just me", "Ops (as listed)", "Mine"}));
    // Owned by a described team: that team (by id and name) is left out, "Just me" offered.
    auto teamOwned = project(memberRole);
    teamOwned.ownerTeam = SharedWorkspaceOwnerTeam{uuid(72), "Mine", TeamCreationPolicy::owners, owner};
    const auto fromTeam = WorkspaceOwnerMoveProjection::destinations(teamOwned, owners, teams);
    EXPECT_EQ(titles(fromTeam), (std::vector<std::string>{"Just me", "Ops (as listed)"}));
    // The personal destination has a fixed textual id and no team id, while a team destination
    // hands back the id of its team.
    EXPECT_EQ(fromTeam[0].id(), "personal");
    EXPECT_EQ(fromTeam[0].teamID(), std::nullopt);
    EXPECT_EQ(fromTeam[1].teamID(), uuid(70));
    // When the current owner is the sole candidate, nothing is left to move to and the list is
    // empty.
    EXPECT_TRUE(WorkspaceOwnerMoveProjection::destinations(project(owner), {WorkspaceBillingOwner::personal()}, teams)
                    .empty());
}

TEST(WorkspaceOwnerMoveProjection, ConfirmButtonAfterADemandAndAfterChoosingAgain) {
    const auto workspace = project(SharedWorkspaceRole::owner);
    const WorkspaceMoveDestination ops{WorkspaceBillingOwner::team(uuid(70), "Ops"), "Ops"};
    // Passes on just the destination and the demand flag of a choice. An error held in the choice
    // therefore has no influence on the button.
    auto button = [&](const ProjectMoveChoice& choice, bool working) {
        return WorkspaceOwnerMoveProjection::confirmButton(workspace, choice.destination,
                                                           choice.serverDemandedConfirmation, working);
    };
    // Without a destination the button is present but can't be pressed. Choosing one below turns a
    // single flag to true and leaves the wording and the missing warning as they were.
    const ProjectMoveChoice empty;
    EXPECT_EQ(button(empty, false), (WorkspaceOwnerMoveProjection::MoveConfirmButton{"Move project", false, false,
                                                                                     false, std::nullopt}));
    const auto chosen = empty.choosing(ops);
    EXPECT_EQ(button(chosen, false), (WorkspaceOwnerMoveProjection::MoveConfirmButton{"Move project", false, true,
                                                                                      false, std::nullopt}));
    // Work in progress disables the button although a destination is chosen.
    EXPECT_FALSE(button(chosen, true).isEnabled);

    // Each step returns a new choice and leaves the old one as it was, so chosen can still serve
    // as the reference further down. The server's demand replaces the earlier error instead of
    // standing beside it.
    const auto demanded = chosen.failing("Server down.").demandingConfirmation();
    EXPECT_EQ(demanded.error, std::nullopt);
    const auto destructive = button(demanded, false);
    EXPECT_EQ(destructive.title, "Move and Delete Files");
    // After a demand the three flags go together: the button looks destructive, can be pressed,
    // and its press carries the consent to delete files.
    EXPECT_TRUE(destructive.isDestructive && destructive.isEnabled && destructive.sendsDeletionConfirmation);
    // An assertion and not an expectation, because the next lines dereference the warning. It has
    // to name both the project and its new owner.
    ASSERT_TRUE(destructive.warning);
    EXPECT_NE(destructive.warning->find("Roadmap"), std::string::npos);
    EXPECT_NE(destructive.warning->find("Ops"), std::string::npos);
    EXPECT_FALSE(button(demanded, true).isEnabled);

    // A failure keeps the demand; choosing again, even the same owner, withdraws it.
    const auto failedAfter = demanded.failing("Server down.");
    EXPECT_TRUE(failedAfter.serverDemandedConfirmation);
    EXPECT_EQ(failedAfter.error, "Server down.");
    const auto again = failedAfter.choosing(ops);
    // Comparing whole values shows that both the error and the demand are gone, so consent given
    // for an earlier attempt can't carry over into a new choice.
    EXPECT_EQ(again, chosen);
    EXPECT_FALSE(button(again, false).sendsDeletionConfirmation);
}

TEST(WorkspaceOwnerMoveProjection, CompletionNotice) {
    // With a count of zero the attachment sentence is dropped altogether; one takes the singular
    // and three the plural.
    EXPECT_EQ(WorkspaceOwnerMoveProjection::completionNotice(0), "Project moved.");
    EXPECT_EQ(WorkspaceOwnerMoveProjection::completionNotice(1), "Project moved. 1 remote attachment deleted.");
    EXPECT_EQ(WorkspaceOwnerMoveProjection::completionNotice(3), "Project moved. 3 remote attachments deleted.");
}

TEST(ProjectLifecyclePresentation, DeleteAndTransferTexts) {
    EXPECT_EQ(ProjectLifecyclePresentation::deleteTitle("Roadmap"), "Delete \u2068Roadmap\u2069?");
    // A right-to-left override inside a name is spelled out as its code point, so it can't reverse
    // the text of the question.
    EXPECT_EQ(ProjectLifecyclePresentation::deleteTitle("\u202Epam"), "Delete \u2068[U+202E]pam\u2069?");
    // One member gets the wording without a count. Zero goes through the counted form, so it reads
    // "all 0 members".
    EXPECT_EQ(ProjectLifecyclePresentation::deleteConsequence(1),
              "This removes the project straight away. You can restore it for 36 hours.");
    EXPECT_EQ(ProjectLifecyclePresentation::deleteConsequence(0),
              "This removes the project for all 0 members straight away. You can restore it for 36 hours.");
    // The name stands here without isolate marks, unlike in the titles, since this label shows the
    // text to be typed.
    EXPECT_EQ(ProjectLifecyclePresentation::deleteConfirmLabel("Roadmap"), "Type Roadmap to confirm");
    EXPECT_EQ(ProjectLifecyclePresentation::transferTitle("Roadmap"), "Transfer \u2068Roadmap\u2069");

    auto shared = project(SharedWorkspaceRole::owner);
    shared.members = {member(1), member(2), member(3)};
    // Without a known viewer it is unclear whom to leave out, so nobody is offered.
    EXPECT_TRUE(ProjectLifecyclePresentation::transferCandidates(shared, std::nullopt).empty());
    // The viewer is matched by user id and removed, which leaves users 2 and 3 in member order.
    const auto candidates = ProjectLifecyclePresentation::transferCandidates(shared, uuid(1));
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].userID, uuid(2));
    EXPECT_TRUE(ProjectLifecyclePresentation::canTransfer(member(3), candidates));
    // A transfer needs a chosen member who is among the candidates, so both the viewer and an
    // empty choice are refused.
    EXPECT_FALSE(ProjectLifecyclePresentation::canTransfer(member(1), candidates));
    EXPECT_FALSE(ProjectLifecyclePresentation::canTransfer(std::nullopt, candidates));
}

}  // namespace workspace_owner_move_projection_tests
}  // namespace dovede
