/*
 * Checks who can be chosen as the owner of a new project. Teams pass through
 * teamsAvailableForNewProjects, which filters and sorts them, and options then puts the personal
 * entry in front. billingOwners works from the same team list but skips the policy check. The
 * locale is passed in by the caller, so the order doesn't depend on the machine running the tests.
 */
#include <gtest/gtest.h>

#include "core/projections/settings/CreateProjectOwnerProjection.hpp"

namespace dovede {
namespace create_project_owner_projection_tests {

// Deletion is marked with a default Instant, as it is the presence of a date that matters and not
// its value.
SharedTeam team(const char* id, const char* name, TeamCreationPolicy policy, SharedWorkspaceRole role,
                bool deleted = false) {
    SharedTeam made;
    made.id = *UUID::parse(id);
    made.name = name;
    made.projectCreationPolicy = policy;
    made.role = role;
    if (deleted) made.deletedAt = Instant{};
    return made;
}

TEST(CreateProjectOwnerProjection, AvailableTeamsFollowThePolicyWhileOwnersTakeEveryLiveTeam) {
    const auto beta = team("00000000-0000-0000-0000-000000000001", "beta", TeamCreationPolicy::everyone,
                           SharedWorkspaceRole::member);
    const auto alpha = team("00000000-0000-0000-0000-000000000002", "Alpha", TeamCreationPolicy::owners,
                            SharedWorkspaceRole::owner);
    // A plain member under an owners-only policy: missing from the available teams, yet expected
    // among the billing owners.
    const auto closed = team("00000000-0000-0000-0000-000000000003", "Closed", TeamCreationPolicy::owners,
                             SharedWorkspaceRole::member);
    // Policy and role would both admit this team, so its absence from both lists comes from the
    // deletion alone.
    const auto gone = team("00000000-0000-0000-0000-000000000004", "Gone", TeamCreationPolicy::everyone,
                           SharedWorkspaceRole::owner, true);
    // Differs from Alpha in letter case only and has the lower id. It stands last in the input but
    // is expected first, which shows that the result is sorted.
    const auto alphaTwin = team("00000000-0000-0000-0000-000000000000", "ALPHA", TeamCreationPolicy::everyone,
                                SharedWorkspaceRole::member);
    const std::vector<SharedTeam> teams{beta, alpha, closed, gone, alphaTwin};

    const auto available = CreateProjectOwnerProjection::teamsAvailableForNewProjects(teams, "en_US");
    EXPECT_EQ(available, (std::vector<SharedTeam>{alphaTwin, alpha, beta}));
    EXPECT_EQ(CreateProjectOwnerProjection::billingOwners(teams, "en_US"),
              (std::vector<WorkspaceBillingOwner>{WorkspaceBillingOwner::personal(),
                                                  WorkspaceBillingOwner::team(alphaTwin.id, "ALPHA"),
                                                  WorkspaceBillingOwner::team(alpha.id, "Alpha"),
                                                  WorkspaceBillingOwner::team(beta.id, "beta"),
                                                  WorkspaceBillingOwner::team(closed.id, "Closed")}));
    // Three available teams and the personal entry make four. A team option takes its id from the
    // team, the personal one has a fixed word.
    const auto options = CreateProjectOwnerProjection::options(available);
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0].title, "Just me");
    EXPECT_EQ(options[0].id(), "personal");
    EXPECT_EQ(options[1].id(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(CreateProjectOwnerProjection::isPickerMeaningful(options.size()));

    // With no teams the personal entry remains, and a picker with a single choice is not worth
    // showing.
    const auto alone = CreateProjectOwnerProjection::options(
        CreateProjectOwnerProjection::teamsAvailableForNewProjects({}, "en_US"));
    EXPECT_EQ(alone.size(), 1u);
    EXPECT_FALSE(CreateProjectOwnerProjection::isPickerMeaningful(alone.size()));
    EXPECT_EQ(CreateProjectOwnerProjection::billingOwners({}, "en_US"),
              std::vector<WorkspaceBillingOwner>{WorkspaceBillingOwner::personal()});
    EXPECT_TRUE(CreateProjectOwnerProjection::teamOrder(alphaTwin, alpha, "en_US"));
}

}  // namespace create_project_owner_projection_tests
}  // namespace dovede
