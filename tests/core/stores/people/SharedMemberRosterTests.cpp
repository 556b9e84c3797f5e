#include <gtest/gtest.h>

#include "core/stores/people/SharedMemberRoster.hpp"
#include "support/SharedStoreFixture.hpp"

namespace dovede {
namespace shared_member_roster_tests {

using namespace testing;

const UUID thirdUser = *UUID::parse("00000000-0000-0000-0000-00000000000d");
const UUID fourthUser = *UUID::parse("00000000-0000-0000-0000-00000000000e");

SharedWorkspaceMember named(const UUID& user, std::string email, std::string personID,
                            std::optional<std::string> name) {
    auto member = sharedMember(user, std::move(email), std::move(personID));
    member.displayName = std::move(name);
    return member;
}

// Two members share a name (the store lists "mate@" before "vee@"), one has only blanks
// and one has no name at all.
std::vector<SharedWorkspaceMember> team() {
    return {named(viewerUser, "vee@example.com", "person.viewer", "  Amélie Durand "),
            named(teammateUser, "mate@example.com", "person.mate", "amélie durand"),
            named(thirdUser, "blank@example.com", "person.blank", "   "),
            named(fourthUser, "nameless@example.com", "person.nameless", std::nullopt)};
}

struct Roster : ::testing::Test {
    StoreHarness harness;
    SharedStore shared{harness, {}, ProjectBoardMode::personal};
    WorkspaceStore& store = *shared.store;
    SharedMemberRoster roster{store.access()};

    void setMembers(std::vector<SharedWorkspaceMember> members) {
        auto workspaces = store.sharedWorkspaces();
        workspaces.front().members = std::move(members);
        store.setSharedWorkspaces(std::move(workspaces));
    }
};

TEST_F(Roster, FindsMembersByTrimmedNameRegardlessOfCaseInTheStoresOrder) {
    setMembers(team());
    EXPECT_EQ(roster.names(), (std::vector<std::string>{"amélie durand", "Amélie Durand"}));

    struct Case {
        std::string typed;
        std::optional<PersonID> found;
    };
    const std::vector<Case> cases{
        {"AMÉLIE DURAND  ", PersonID("person.mate")},
        {"amélie durand", PersonID("person.mate")},
        {"Amélie", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(roster.personNamed(c.typed), c.found);
    }
    EXPECT_EQ(roster.nameOf(PersonID("person.viewer")), "Amélie Durand");
    EXPECT_EQ(roster.nameOf(PersonID("person.blank")), std::nullopt);
    EXPECT_EQ(roster.nameOf(PersonID("person.nameless")), std::nullopt);
    EXPECT_EQ(roster.namesByPerson().size(), 2u);
}

TEST_F(Roster, FollowsTheMembersAsTheyChangeAndKeepsItsRevisionOtherwise) {
    setMembers(team());
    const auto first = roster.revision();
    EXPECT_EQ(roster.revision(), first);
    EXPECT_EQ(roster.personNamed("Bruno"), std::nullopt);

    auto renamed = team();
    renamed[1].displayName = "Bruno";
    setMembers(renamed);
    EXPECT_EQ(roster.personNamed("bruno"), PersonID("person.mate"));
    EXPECT_EQ(roster.personNamed("Amélie Durand"), PersonID("person.viewer"));
    EXPECT_GT(roster.revision(), first);

    // Leaving the shared project leaves no members to offer.
    store.setSharedProjectBindings({});
    EXPECT_TRUE(roster.members().empty());
    EXPECT_EQ(roster.personNamed("bruno"), std::nullopt);
}

}  // namespace shared_member_roster_tests
}  // namespace dovede
