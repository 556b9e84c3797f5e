/*
 * Checks, table by table, who may move a task on a board, who may create one in a given status,
 * and how each decision is spelled and explained. The move and creation tables feed plain values
 * to the policy and compare the decision that comes back, with no snapshot or events involved. The
 * last test takes the same decisions and ties each to its raw value, its refusal sentence and
 * whether it stops the move.
 */
#include <gtest/gtest.h>

#include "core/models/responsibility/TaskOwnershipWording.hpp"
#include "core/reducers/TaskMoveResponsibilityPolicy.hpp"

namespace dovede {
namespace task_move_responsibility_policy_tests {

using Decision = TaskMoveResponsibilityDecision;
using C = CountedResponsibility;
using S = WorkStatus;

// parse() returns an optional that is dereferenced unchecked while the program starts, so these
// literals must stay well formed. The three differ in their last digit only, which is enough to
// make them different people.
const UUID actor = *UUID::parse("00000000-0000-0000-0000-00000000000A");
const UUID other = *UUID::parse("00000000-0000-0000-0000-00000000000B");
const UUID projectOwner = *UUID::parse("00000000-0000-0000-0000-00000000000C");
const std::optional<UUID> none;

// Rows are filled by position. The last three identifiers have the same type, so swapping the
// actor, the task's owner and the project's owner still compiles and quietly tests something else.
struct MoveCase {
    const char* name;
    // An extra demand on top of the other rules, not a replacement: an owner who meets it still
    // goes through the checks that follow.
    bool requiresOwner;
    ProjectBoardMode mode;
    S current;
    S target;
    // No value means the responsibility is not known yet, which refuses the move on a collective
    // board. That differs from C::unclaimed(), where it is known that nobody holds the task.
    std::optional<C> responsibility;
    std::optional<UUID> actorID;
    std::optional<UUID> ownerID;
    std::optional<UUID> projectOwnerID;
    Decision expected;
};

// The rows pin the order of the checks as well as their results. A personal board allows the move
// before anything else is asked. On a collective board the owner-only demand comes next, then
// unknown responsibility, then a missing actor. With owner and actor both missing, the owner-only
// demand does not refuse; the later checks do. A claim decides after that: the claimant may move
// the task anywhere, even to Done, while anyone else is refused, even when they own both the task
// and the project.
TEST(TaskMoveResponsibilityPolicy, MoveDecisions) {
    const auto P = ProjectBoardMode::personal;
    const auto K = ProjectBoardMode::collective;
    // For unclaimed tasks the lane matters, not the exact status: backlog, waiting and
    // needsDecision act as Backlog, while inMotion, blocked and recentlyUnblocked act as In
    // Progress. Entering In Progress from another lane claims the task, entering Done needs a
    // claim first, and other moves need the task's owner. A lapsed claim follows the same rules
    // with one exception: leaving Done needs the project's owner, and the task's owner is refused.
    // Moving from complete to complete leaves no lane, so the task's owner may do it.
    const MoveCase cases[] = {
        {"personal allows without anything", false, P, S::backlog, S::complete, std::nullopt, none, none, none,
         Decision::allow},
        {"personal allows owner-only gestures", true, P, S::backlog, S::complete, C::claimed(other), actor, other, none,
         Decision::allow},
        {"owner-only by a non-owner", true, K, S::backlog, S::inMotion, C::claimed(actor), actor, other, none,
         Decision::ownerRequired},
        {"owner-only with owner unknown", true, K, S::backlog, S::inMotion, C::claimed(actor), actor, none, none,
         Decision::ownerRequired},
        {"owner-only, neither known, no responsibility", true, K, S::backlog, S::inMotion, std::nullopt, none, none,
         none, Decision::responsibilityUnavailable},
        {"owner-only, neither known, no actor", true, K, S::backlog, S::inMotion, C::unclaimed(), none, none, none,
         Decision::authenticationRequired},
        {"owner-only by the owner goes on", true, K, S::inMotion, S::complete, C::claimed(actor), actor, actor, none,
         Decision::allow},
        {"responsibility unknown before actor", false, K, S::backlog, S::inMotion, std::nullopt, none, none, none,
         Decision::responsibilityUnavailable},
        {"no actor", false, K, S::backlog, S::inMotion, C::unclaimed(), none, none, none,
         Decision::authenticationRequired},
        {"claimant moves to Done", false, K, S::backlog, S::complete, C::claimed(actor), actor, actor, none,
         Decision::allow},
        {"claimant moves into In Progress: no auto claim", false, K, S::backlog, S::inMotion, C::claimed(actor), actor,
         actor, none, Decision::allow},
        {"claimed by another", false, K, S::backlog, S::waiting, C::claimed(other), actor, actor, actor,
         Decision::assignedToAnother},
        {"unclaimed within Backlog by non-owner", false, K, S::backlog, S::waiting, C::unclaimed(), actor, other, none,
         Decision::ownerRequired},
        {"unclaimed within Backlog by owner", false, K, S::backlog, S::waiting, C::unclaimed(), actor, actor, none,
         Decision::allow},
        {"unclaimed within In Progress by non-owner", false, K, S::inMotion, S::blocked, C::unclaimed(), actor, other,
         none, Decision::ownerRequired},
        {"unclaimed back to Backlog by non-owner", false, K, S::inMotion, S::needsDecision, C::unclaimed(), actor,
         other, none, Decision::ownerRequired},
        {"unclaimed into In Progress", false, K, S::backlog, S::recentlyUnblocked, C::unclaimed(), actor, other, none,
         Decision::autoClaim},
        {"unclaimed into Done", false, K, S::backlog, S::complete, C::unclaimed(), actor, actor, none,
         Decision::claimRequired},
        {"unclaimed from In Progress to Done by the project owner", false, K, S::inMotion, S::complete, C::unclaimed(),
         projectOwner, projectOwner, projectOwner, Decision::claimRequired},
        {"unclaimed reopened from Done", false, K, S::complete, S::inMotion, C::unclaimed(), actor, other, none,
         Decision::autoClaim},
        {"unclaimed Done to Backlog by owner", false, K, S::complete, S::backlog, C::unclaimed(), actor, actor, none,
         Decision::allow},
        {"lapsed reopened into In Progress by project owner", false, K, S::complete, S::inMotion, C::lapsed(other),
         projectOwner, other, projectOwner, Decision::autoClaim},
        {"lapsed reopened into Backlog by project owner", false, K, S::complete, S::backlog, C::lapsed(other),
         projectOwner, other, projectOwner, Decision::allow},
        {"lapsed reopened by the task owner", false, K, S::complete, S::inMotion, C::lapsed(other), actor, actor,
         projectOwner, Decision::ownerRequired},
        {"lapsed reopened, project owner unknown", false, K, S::complete, S::backlog, C::lapsed(other), actor, actor,
         none, Decision::ownerRequired},
        {"lapsed open task into In Progress", false, K, S::backlog, S::inMotion, C::lapsed(other), actor, other, none,
         Decision::autoClaim},
        {"lapsed open task within lane by owner", false, K, S::backlog, S::waiting, C::lapsed(other), actor, actor,
         none, Decision::allow},
        {"lapsed stays in Done by owner", false, K, S::complete, S::complete, C::lapsed(other), actor, actor, none,
         Decision::allow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TaskMoveResponsibilityPolicy::decision(c.requiresOwner, c.mode, c.current, c.target,
                                                         c.responsibility, c.actorID, c.ownerID, c.projectOwnerID),
                  c.expected);
        // The shorter overload has no way to ask for the owner, so it must match the rows without
        // that demand. An owner-only row would not fit: a claimant who is not the owner is refused
        // there, yet is allowed by claim alone.
        if (!c.requiresOwner) {
            EXPECT_EQ(TaskMoveResponsibilityPolicy::decision(c.mode, c.current, c.target, c.responsibility, c.actorID,
                                                             c.ownerID, c.projectOwnerID),
                      c.expected);
        }
    }
}

// Creation has no earlier status, claim or owner to weigh, so only the mode, the creator and the
// target status count. A personal board allows even complete without a creator; a collective one
// asks for the creator before looking at the status.
TEST(TaskMoveResponsibilityPolicy, CreationDecisions) {
    struct Case {
        S status;
        ProjectBoardMode mode;
        std::optional<UUID> creator;
        Decision expected;
    };
    // The statuses fall into the same lanes as for moves, with meetingRequired in Backlog.
    // Creating straight into complete is refused even for a known creator, since nobody has
    // claimed the task yet.
    const Case cases[] = {
        {S::complete, ProjectBoardMode::personal, none, Decision::allow},
        {S::backlog, ProjectBoardMode::collective, none, Decision::authenticationRequired},
        {S::needsDecision, ProjectBoardMode::collective, actor, Decision::allow},
        {S::meetingRequired, ProjectBoardMode::collective, actor, Decision::allow},
        {S::blocked, ProjectBoardMode::collective, actor, Decision::autoClaim},
        {S::inMotion, ProjectBoardMode::collective, actor, Decision::autoClaim},
        {S::complete, ProjectBoardMode::collective, actor, Decision::claimRequired},
    };
    for (const auto& c : cases) {
        // Status and mode are both named because complete appears once for each mode, with
        // different results.
        SCOPED_TRACE(std::string(rawValue(c.status)) + " on " + std::string(rawValue(c.mode)));
        EXPECT_EQ(TaskMoveResponsibilityPolicy::decisionCreatingInto(c.status, c.mode, c.creator), c.expected);
    }
}

TEST(TaskMoveResponsibilityDecision, RawValuesRefusalsAndSentences) {
    struct Case {
        Decision decision;
        const char* raw;
        // No sentence means the move goes ahead. The loop also derives the expected refusesMove()
        // from this, so a decision cannot refuse without a sentence or carry one while allowing.
        std::optional<std::string_view> message;
    };
    const Case cases[] = {
        {Decision::allow, "allow", std::nullopt},
        {Decision::autoClaim, "auto_claim", std::nullopt},
        {Decision::assignedToAnother, "assigned_to_another",
         "This task is assigned to another member. Ask them or the project owner to release it first."},
        {Decision::authenticationRequired, "authentication_required", "Shared workspace edits require network access."},
        {Decision::responsibilityUnavailable, "responsibility_unavailable",
         "Task responsibility is still syncing. Try again shortly."},
        {Decision::claimRequired, "claim_required", "Take this task before moving it to Done."},
        {Decision::ownerRequired, "owner_required",
         "Only this task's owner can change it. Take the task to make it yours."},
    };
    // Stops the test before the loop, which uses one index for both lists and would read past the
    // end of a shorter one. A newly added decision fails here until it gets a row.
    ASSERT_EQ(allCases<Decision>().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.raw);
        // The rows must follow the order in which allCases() lists the decisions.
        EXPECT_EQ(allCases<Decision>()[i], c.decision);
        EXPECT_EQ(rawValue(c.decision), c.raw);
        EXPECT_EQ(fromRawValue<Decision>(c.raw), c.decision);
        EXPECT_EQ(refusalMessage(c.decision), c.message);
        EXPECT_EQ(refusesMove(c.decision), c.message.has_value());
    }
    // Parsing is exact: neither a different case nor the C++ name in place of "auto_claim" is
    // accepted.
    EXPECT_EQ(fromRawValue<Decision>("Allow"), std::nullopt);
    EXPECT_EQ(fromRawValue<Decision>("autoClaim"), std::nullopt);

    EXPECT_EQ(TaskOwnershipWording::claimBeforeDone, "Take this task before moving it to Done.");
    // The flag adds the second sentence, the offer to take the task. The ownerRequired refusal
    // above uses this longer form, so a change of wording has to be made in both expectations.
    EXPECT_EQ(TaskOwnershipWording::ownerOnly(true),
              "Only this task's owner can change it. Take the task to make it yours.");
    EXPECT_EQ(TaskOwnershipWording::ownerOnly(false), "Only this task's owner can change it.");
}

}  // namespace task_move_responsibility_policy_tests
}  // namespace dovede
