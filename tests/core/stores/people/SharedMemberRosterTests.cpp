#include <gtest/gtest.h>

#include <algorithm>

#include "core/models/blockers/BlockerAutosaveDraft.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/inspector/TaskInspectorWorkspaceStore.hpp"
#include "core/stores/people/SharedMemberRoster.hpp"
#include "core/support/text/IsolatedText.hpp"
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

TEST_F(Roster, FindsMembersByTheirShownNameRegardlessOfCaseInTheStoresOrder) {
    setMembers(team());
    // Suggestions hold no e-mail fallback, and two members of one name each with her
    // address; matching a typed name reaches every member by its shown name, and the one
    // the name with her address picks.
    EXPECT_EQ(roster.names(), (std::vector<std::string>{"amélie durand (mate@example.com)",
                                                        "Amélie Durand (vee@example.com)"}));
    EXPECT_EQ(roster.personNamed("Amélie Durand (vee@example.com)"), PersonID("person.viewer"));
    EXPECT_EQ(roster.personNamed("amélie durand (mate@example.com)"), PersonID("person.mate"));
    EXPECT_EQ(roster.namesByPerson().at(PersonID("person.viewer")), "Amélie Durand (vee@example.com)");

    // The name the two share, however typed, picks neither of them: one is chosen as
    // offered, with her address.
    struct Case {
        std::string typed;
        std::optional<PersonID> found;
        bool several = false;
    };
    const std::vector<Case> cases{
        {"AMÉLIE DURAND  ", std::nullopt, true},
        {"amélie durand", std::nullopt, true},
        {"Amélie  Durand", std::nullopt, true},
        {"Amélie", std::nullopt},
        {"amelie durand", std::nullopt},
        {"Nameless", PersonID("person.nameless")},
        {"blank", PersonID("person.blank")},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(roster.personNamed(c.typed), c.found);
        EXPECT_EQ(roster.namesSeveral(c.typed), c.several);
    }
    EXPECT_EQ(roster.nameOf(PersonID("person.viewer")), "Amélie Durand");
    EXPECT_EQ(roster.nameOf(PersonID("person.blank")), "blank");
    EXPECT_EQ(roster.nameOf(PersonID("person.nameless")), "nameless");
    EXPECT_EQ(roster.namesByPerson().size(), 4u);
}

// Two members named "Ann Rivera" and a person of no account named "Ann  Rivera": the
// board's cards and the task inspector name each blocker's holder apart, from the members
// the store lists and the project's people.
TEST_F(Roster, TheBoardAndTheInspectorNameABlockersHolderApart) {
    auto snapshot = store.snapshot();
    const auto add = [&snapshot](std::string id, std::string name, std::optional<std::string> email) {
        snapshot.people.insert_or_assign(PersonID(id), Person{PersonID(id), std::move(name), "Teammate", std::move(email)});
    };
    add("person.viewer", "Ann Rivera", "ann@example.com");
    add("person.mate", "Ann Rivera", "ann.r@example.com");
    add("person.local", "Ann  Rivera", std::nullopt);
    const auto blocked = [&snapshot](std::string id, std::string owner, std::string ownerName) {
        WorkItem task = item(id, WorkStatus::waiting);
        snapshot.workItems.insert_or_assign(task.id, task);
        Blocker held = blocker(PersonID(std::move(owner)));
        held.kind = BlockerKind::review;
        held.reason = reasonForWho(BlockerKind::review, ownerName);
        snapshot.blockers.insert_or_assign(task.id, held);
    };
    blocked("work.viewer", "person.viewer", "Ann Rivera");
    blocked("work.mate", "person.mate", "Ann Rivera");
    blocked("work.local", "person.local", "Ann  Rivera");
    store.setSnapshot(snapshot);
    // The viewer holds the three tasks, so that her board shows them.
    shared.holders({{"work.viewer", viewerUser}, {"work.mate", viewerUser}, {"work.local", viewerUser}});
    setMembers({named(viewerUser, "ann@example.com", "person.viewer", "Ann Rivera"),
                named(teammateUser, "ann.r@example.com", "person.mate", "Ann Rivera")});

    TaskInspectorWorkspaceStore inspector(TaskInspectorWorkspaceStore::storesOf(store), harness.scheduler);
    struct Case {
        const char* id;
        const char* owner;
        std::string apart;
    };
    const std::vector<Case> cases = {
        {"work.viewer", "person.viewer", "Ann Rivera (ann@example.com)"},
        {"work.mate", "person.mate", "Ann Rivera (ann.r@example.com)"},
        {"work.local", "person.local", "Ann  Rivera (not a member)"},
    };
    const auto columns = store.board().boardColumns();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string shown = "Review needed from " + IsolatedText::bounded(c.apart);
        std::optional<std::string> label;
        for (const auto& column : columns) {
            for (const auto& card : column.items()) {
                if (card.id == WorkItemID(c.id) && !card.signals.empty()) label = card.signals.front().label;
            }
        }
        EXPECT_EQ(label, shown);
        const auto row = inspector.shownBlocker(WorkItemID(c.id));
        ASSERT_TRUE(row);
        EXPECT_EQ(std::string(row->reason), shown);
    }
    // Varid Ez names the viewer's own request apart too: its detail and its heading.
    const std::string viewerShown = "Review needed from " + IsolatedText::bounded("Ann Rivera (ann@example.com)");
    const auto inbox = store.headsUp().headsUpItems();
    const auto request = std::find_if(inbox.begin(), inbox.end(), [](const HeadsUpItem& each) {
        return each.ref() == HeadsUpItem::Ref::blocker(WorkItemID("work.viewer"));
    });
    ASSERT_NE(request, inbox.end());
    EXPECT_EQ(request->detail(), viewerShown);
    EXPECT_EQ(HeadsUpProjectionFactory::blockerHeading(WorkItemID("work.viewer"),
                                                       store.snapshot().blockers.at(WorkItemID("work.viewer")),
                                                       store.snapshot(), std::nullopt,
                                                       store.access().toldApartPersonNames()),
              viewerShown);
    // The editable owner field names a member apart in the words that pick her again.
    EXPECT_EQ(inspector.ownerDisplayName(PersonID("person.mate")), "Ann Rivera (ann.r@example.com)");
    EXPECT_EQ(inspector.memberPersonID(inspector.ownerDisplayName(PersonID("person.mate"))), PersonID("person.mate"));
}

// A member "Ann Rivera" and a person of no account of her name, who holds a review: the
// owner field shows the holder as not a member (her name alone would pick the member), and
// a shared edit that keeps that text keeps her as the holder and names her by her record,
// whatever kind or words change; the member's name typed in the field picks the member.
TEST_F(Roster, TheOwnerFieldShowsAHolderWithNoAccountApartAndReadsHerBack) {
    auto snapshot = store.snapshot();
    snapshot.people.insert_or_assign(PersonID("person.viewer"), Person{PersonID("person.viewer"), "Ann Rivera",
                                                                       "Teammate", std::string("ann@example.com")});
    snapshot.people.insert_or_assign(PersonID("person.local"),
                                     Person{PersonID("person.local"), "Ann  Rivera", "Teammate", std::nullopt});
    WorkItem task = item("work.local", WorkStatus::waiting);
    snapshot.workItems.insert_or_assign(task.id, task);
    Blocker held = blocker(PersonID("person.local"));
    held.kind = BlockerKind::review;
    held.reason = reasonForWho(BlockerKind::review, "Ann  Rivera");
    snapshot.blockers.insert_or_assign(task.id, held);
    store.setSnapshot(snapshot);
    shared.holders({{"work.local", viewerUser}});
    setMembers({named(viewerUser, "ann@example.com", "person.viewer", "Ann Rivera")});

    TaskInspectorWorkspaceStore inspector(TaskInspectorWorkspaceStore::storesOf(store), harness.scheduler);
    const std::string shown = inspector.ownerDisplayName(PersonID("person.local"));
    EXPECT_EQ(shown, "Ann  Rivera (not a member)");
    EXPECT_EQ(inspector.ownerDisplayName(PersonID("person.viewer")), "Ann Rivera");
    EXPECT_EQ(inspector.memberPersonID(shown), std::nullopt);

    using Echo = SharedEditDraft::BlockerEcho;
    struct Case {
        const char* name;
        BlockerAutosaveDraft draft;
        Echo echo;
    };
    const std::vector<Case> cases = {
        {"the shown text kept", {BlockerKind::review, shown, ""},
         Echo{"Review needed from Ann  Rivera", PersonID("person.local")}},
        {"with spaces around it", {BlockerKind::review, "  " + shown + " ", ""},
         Echo{"Review needed from Ann  Rivera", PersonID("person.local")}},
        {"another kind", {BlockerKind::meeting, shown, ""},
         Echo{"Meeting required with Ann  Rivera", PersonID("person.local")}},
        {"a dependency's words", {BlockerKind::dependency, shown, "Design files"},
         Echo{"Design files", PersonID("person.local")}},
        {"the member's name typed", {BlockerKind::review, "Ann Rivera", ""},
         Echo{"Review needed from Ann Rivera", PersonID("person.viewer")}},
    };
    auto& session = store.sharedBoard().sharedEditSession();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(session.stageSharedBlocker(WorkItemID("work.local"), c.draft), c.echo);
    }
    // Shown for another holder, the text is only words: it picks no one.
    snapshot = store.snapshot();
    snapshot.blockers.at(WorkItemID("work.local")).ownerID = PersonID("person.viewer");
    store.setSnapshot(snapshot);
    const auto other = session.stageSharedBlocker(WorkItemID("work.local"), {BlockerKind::review, shown, ""});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->ownerID, std::nullopt);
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

    // A project person never names a member, not under her id nor carrying her address:
    // her name comes from her account alone, and the people's changes name nobody again.
    const auto beforePeople = roster.revision();
    auto snapshot = store.snapshot();
    snapshot.people.emplace(PersonID("person.nameless"),
                            Person{PersonID("person.nameless"), "Noor Haddad", "Teammate", std::nullopt});
    snapshot.people.emplace(PersonID("person.planted"),
                            Person{PersonID("person.planted"), "Boss", "Teammate", "nameless@example.com"});
    store.setSnapshot(snapshot);
    EXPECT_EQ(roster.personNamed("noor haddad"), std::nullopt);
    EXPECT_EQ(roster.personNamed("boss"), std::nullopt);
    EXPECT_EQ(roster.nameOf(PersonID("person.nameless")), "nameless");
    EXPECT_EQ(roster.revision(), beforePeople);

    // Leaving the shared project leaves no members to offer.
    store.setSharedProjectBindings({});
    EXPECT_TRUE(roster.members().empty());
    EXPECT_EQ(roster.personNamed("bruno"), std::nullopt);
}

}  // namespace shared_member_roster_tests
}  // namespace dovede
