/*
 * Checks the deletion state of a workspace and what it tells the user about the time left to
 * restore it. The first tests build lifecycles directly and ask for the phrase or the day count at
 * a chosen instant. The later ones derive the lifecycle from a shared workspace or a local
 * project, both of which get a window of 36 hours from their deletion time. The last one covers
 * equality and hashing.
 */
#include <gtest/gtest.h>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/projects/WorkspaceLifecycle.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"

namespace dovede {
namespace workspace_lifecycle_tests {

const Instant reference = Instant::fromReferenceSeconds(801144000);  // 2026-05-22T12:00:00Z
const UUID deleter = *UUID::parse("00000000-0000-4000-8000-0000000000aa");

constexpr double hour = 3'600;

// Below 48 hours the time left is rounded up to whole hours, so 35 hours 59 minutes 59 seconds
// reads as 36. From 48 hours on it is rounded down to whole days, so 71 hours 59 minutes reads as
// 2 days.
TEST(WorkspaceLifecycle, RestoreWindowPhraseCountsHoursUpAndDaysDown) {
    struct Case {
        const char* name;
        double untilFromNow;  // restorableUntil − now, in seconds
        const char* phrase;
    };
    const std::vector<Case> cases = {
        {"half an hour left", 0.5 * hour, "Deleted. Restorable for 1 more hour."},
        {"one second after deletion", 36 * hour - 1, "Deleted. Restorable for 36 more hours."},
        {"exactly one hour", hour, "Deleted. Restorable for 1 more hour."},
        {"just over one hour", hour + 1, "Deleted. Restorable for 2 more hours."},
        {"one microsecond left", 0.000001, "Deleted. Restorable for 1 more hour."},
        {"just under 48 hours", 48 * hour - 1, "Deleted. Restorable for 48 more hours."},
        {"exactly 48 hours", 48 * hour, "Deleted. Restorable for 2 more days."},
        {"50 hours", 50 * hour, "Deleted. Restorable for 2 more days."},
        {"71 hours 59 minutes", 72 * hour - 60, "Deleted. Restorable for 2 more days."},
        {"72 hours", 72 * hour, "Deleted. Restorable for 3 more days."},
        {"window ends now", 0, "Deleted. The restore window has passed."},
        {"window ended long ago", -100 * hour, "Deleted. The restore window has passed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The deletion lies an hour before now, so the whole window is one hour longer than the
        // time left. The phrase is therefore set by the time left and not by the length of the
        // window.
        auto lifecycle = WorkspaceLifecycle::deleted(reference.addingSeconds(-hour), deleter,
                                                     reference.addingSeconds(c.untilFromNow));
        EXPECT_EQ(lifecycle.restoreWindowPhrase(reference), c.phrase);
    }
    // A live workspace has no phrase at all, which differs from the phrase for a window that has
    // passed.
    EXPECT_EQ(WorkspaceLifecycle::live().restoreWindowPhrase(reference), std::nullopt);
}

TEST(WorkspaceLifecycle, AClockStandingBeforeTheDeletionPromisesNoMoreThanTheWindow) {
    // The projection clock moves once a minute: read 40 s before the deletion it must still
    // say the 36 hours the deletion sheet promised, not 37.
    auto lifecycle = WorkspaceLifecycle::deleted(reference, deleter, reference.addingSeconds(WorkspaceLifecycle::retention));
    // The time left here is 36 hours and 40 seconds, which would round up to 37. Limiting it to
    // the length of the window keeps it at 36.
    EXPECT_EQ(lifecycle.restoreWindowPhrase(reference.addingSeconds(-40)), "Deleted. Restorable for 36 more hours.");
}

TEST(WorkspaceLifecycle, DaysRemainingCountsAnyPartOfADay) {
    struct Case {
        const char* name;
        double sinceDeletion;
        std::int64_t days;
    };
    // Days are rounded up here, unlike in the phrase: 36 hours less one second is about 1.5 days
    // and counts as 2. After the end the count stays at 0 and does not go negative.
    const std::vector<Case> cases = {
        {"one second after deletion", 1, 2},
        {"one hour before the end", 35 * hour, 1},
        {"at the end", 36 * hour, 0},
        {"after the end", 40 * hour, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lifecycle =
            WorkspaceLifecycle::deleted(reference, std::nullopt, reference.addingSeconds(WorkspaceLifecycle::retention));
        EXPECT_EQ(lifecycle.daysRemaining(reference.addingSeconds(c.sinceDeletion)), c.days);
    }
    EXPECT_EQ(WorkspaceLifecycle::live().daysRemaining(reference), std::nullopt);
    EXPECT_EQ(WorkspaceLifecycle::retentionPhrase(), "36 hours");
}

TEST(WorkspaceLifecycle, SharedWorkspaceIsDeletedOnlyWithADeletionTime) {
    SharedWorkspace workspace;
    EXPECT_EQ(workspace.lifecycle(), WorkspaceLifecycle::live());
    EXPECT_FALSE(workspace.lifecycle().isDeleted());

    workspace.deletedByUserID = deleter;  // a deleting user without a time is still live
    EXPECT_EQ(workspace.lifecycle(), WorkspaceLifecycle::live());

    workspace.deletedAt = reference;
    // 129,600 seconds are 36 hours. The end of the window is worked out from the deletion time,
    // and the deleter set earlier now becomes part of the lifecycle.
    EXPECT_EQ(workspace.lifecycle(),
              WorkspaceLifecycle::deleted(reference, deleter, reference.addingSeconds(129'600)));
    EXPECT_TRUE(workspace.lifecycle().isDeleted());
}

TEST(WorkspaceLifecycle, LocalProjectDeletionRecordsNoDeleter) {
    WorkspaceProject project{ProjectID("project.a"), "A", reference, reference, reference};
    EXPECT_EQ(WorkspaceProjectCatalog::lifecycle(project), WorkspaceLifecycle::live());

    // Setting the deletion time is enough to make a local project deleted; its lifecycle then
    // carries an empty deleter.
    project.deletedAt = reference;
    auto lifecycle = WorkspaceProjectCatalog::lifecycle(project);
    EXPECT_EQ(lifecycle, WorkspaceLifecycle::deleted(reference, std::nullopt, reference.addingSeconds(129'600)));
    EXPECT_EQ(lifecycle.restoreWindowPhrase(reference.addingSeconds(1)), "Deleted. Restorable for 36 more hours.");
}

TEST(WorkspaceLifecycle, EqualityAndHashCoverTheDeleter) {
    auto byNobody = WorkspaceLifecycle::deleted(reference, std::nullopt, reference.addingSeconds(hour));
    auto bySomeone = WorkspaceLifecycle::deleted(reference, deleter, reference.addingSeconds(hour));
    EXPECT_NE(byNobody, bySomeone);
    // Unequal values may share a hash in general, so this asks more than std::hash promises: the
    // deleter has to feed into the hash.
    EXPECT_NE(std::hash<WorkspaceLifecycle>{}(byNobody), std::hash<WorkspaceLifecycle>{}(bySomeone));
    EXPECT_EQ(std::hash<WorkspaceLifecycle>{}(WorkspaceLifecycle::live()),
              std::hash<WorkspaceLifecycle>{}(WorkspaceLifecycle{}));
}

}  // namespace workspace_lifecycle_tests
}  // namespace dovede
