/*
 * Runs changes to teams through TeamsStore against a recording fake client and checks what is
 * sent, what the caller is told and what state is left. A test scripts the fake's answers, then
 * ChangesHarness::run starts the store's task and drains the shared queue, so checks read a
 * settled store. The harness also records how the working flag moves while a change is under way.
 * Answers must be queued before run, because the queue is drained inside it. The tables cover
 * refusals and accepted changes; the later tests cover server errors, an account switch, moving a
 * workspace's owner and plain reads.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/sync/SharedWorkspaceFailureText.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/SharedListingFixtures.hpp"

namespace dovede {
namespace teams_store_changes_tests {

using testing::AccountStoreHarness;
using testing::FakeSharedWorkspaceAPIClient;
using Sentence = std::optional<std::string>;

// Only ownedID and joinedID are listed in the teams the store starts with. someoneID stands for a
// person in the role changes and for an unlisted team elsewhere, so it must stay out of that list.
const UUID ownedID = listingfixture::workspaceUUID(601);
const UUID joinedID = listingfixture::workspaceUUID(602);
const UUID someoneID = listingfixture::workspaceUUID(603);
const UUID creationKey = listingfixture::workspaceUUID(604);
// The same sentence answers a missing client and a missing session; the refusal table tells the
// two apart by whether lastError is set.
constexpr const char* sessionSentence = "Teams require a signed-in online session.";
// What a run answers for a change that succeeded: it ended, with no sentence.
const std::optional<Sentence> succeeded{std::in_place};

// Sets only id, name and role. The company link and the creation policy keep their defaults, and
// the last test relies on that default policy for "Ops".
SharedTeam listedTeam(const UUID& id, std::string name, SharedWorkspaceRole role) {
    SharedTeam made;
    made.id = id;
    made.name = std::move(name);
    made.role = role;
    return made;
}

// The last test picks these by index, so the order matters: the owned team first, the joined one
// second. They must stay below the ids, since globals in one source file are initialized in the
// order they are written.
const std::vector<SharedTeam> known{listedTeam(ownedID, "Design", SharedWorkspaceRole::owner),
                                    listedTeam(joinedID, "Ops", SharedWorkspaceRole::member)};

// A store signed in as "ann@example.com" that knows two teams: one she owns, one she is a
// member of; its workspace server client is a recording fake.
struct ChangesHarness {
    // Members are destroyed in reverse order: the subscription goes first, before the flags its
    // callback writes and the store it reads, and the harness with the queue goes last.
    AccountStoreHarness harness;
    std::shared_ptr<FakeSharedWorkspaceAPIClient> client;
    std::unique_ptr<WorkspaceStore> store;
    std::vector<bool> workingFlags;
    WorkspaceStore::Subscription subscription;

    // The order counts. The account is loaded before the teams are set, because loading another
    // account forgets them. The recorded calls are then cleared and the subscription comes last,
    // so setup leaves no trace in what the tests check. Without a client the pointer may be null,
    // hence the guard.
    explicit ChangesHarness(bool withClient = true) {
        store = harness.makeStoreWithFakeClient(client, withClient);
        harness.load(*store, "ann@example.com");
        store->teams().setTeamsState(TeamsLoadState::loaded(known));
        if (client) client->calls.clear();
        // Stores the flag's new value at each notification, so a change that raises and lowers it
        // once leaves {true, false}, and one refused beforehand leaves an empty list.
        subscription = store->subscribe([this](const WorkspaceStore::FieldSet& changed) {
            if (changed.contains(WorkspaceStore::Field::isSharedWorkspaceWorking)) {
                workingFlags.push_back(store->isSharedWorkspaceWorking());
            }
        });
    }

    // The outer optional says whether the task ended: it stays empty if the queue ran dry with the
    // task still waiting. For a change, whose value is itself an optional sentence, that gives
    // three readings: empty means never ended, a held nullopt means success, and a held text is
    // the refusal.
    template <typename Value>
    std::optional<Value> run(Task<Value> task) {
        std::optional<Value> result;
        std::move(task).start([&](Value value) { result = std::move(value); });
        harness.queue.runUntilIdle();
        return result;
    }

    // Gives an empty list when there is no client, so the refusal table can make the same "nothing
    // sent" check on its rows with and without one.
    std::vector<std::string> operations() const { return client ? client->operations() : std::vector<std::string>{}; }
};

using Operation = std::function<Task<Sentence>(TeamsStore&)>;

// Rows break two rules at once where the order of the checks matters, and the sentence shows which
// check came first. A blank name wins over a missing client, ownership wins over a bad address,
// and a missing session wins over a bad address.
TEST(TeamsStoreChanges, EachChangeRefusesInItsOrderAndSendsNothingWhenItDoes) {
    struct Case {
        const char* name;
        Operation operation;
        bool withClient = true;
        bool signedIn = true;
        TeamsLoadState teams = TeamsLoadState::loaded(known);
        Sentence expected;
        // True only for the rows without a session: there the sentence is also left in lastError,
        // while the other refusals are told to the caller alone.
        bool setsLastError = false;
    };
    // The address is captured by value because the returned operation runs later, from the loop,
    // when this parameter is gone.
    const auto invite = [](std::string email) {
        return [email](TeamsStore& teams) { return teams.inviteToTeam(ownedID, email); };
    };
    // Asks for the same person and the same new role each time, so the outcome depends only on the
    // team and on what the store knows of it.
    const auto role = [](UUID team) {
        return [team](TeamsStore& teams) { return teams.setTeamMemberRole(team, someoneID, SharedWorkspaceRole::owner); };
    };
    // An unknown state and an unlisted team are both refused like a team the viewer does not own:
    // ownership has to be shown by the list. Of the two session sentences for owners, the row
    // without a client leaves lastError alone and the row without a session sets it.
    const std::vector<Case> cases = {
        {.name = "a blank team name, even offline",
         .operation = [](TeamsStore& t) { return t.createTeam(" \n\t", creationKey); },
         .withClient = false,
         .expected = "Give the team a name."},
        {.name = "roles while nothing is known",
         .operation = role(ownedID),
         .teams = TeamsLoadState::unknown(),
         .expected = "Only a team owner can change roles."},
        {.name = "roles in a team the viewer only belongs to", .operation = role(joinedID),
         .expected = "Only a team owner can change roles."},
        {.name = "policy in a team not listed",
         .operation = [](TeamsStore& t) { return t.setTeamCreationPolicy(someoneID, TeamCreationPolicy::everyone); },
         .expected = "Only a team owner can change who creates projects."},
        {.name = "deleting a team the viewer only belongs to",
         .operation = [](TeamsStore& t) { return t.deleteTeam(joinedID); },
         .expected = "Only a team owner can delete a team."},
        {.name = "linking a team the viewer only belongs to",
         .operation = [](TeamsStore& t) { return t.linkTeamToCompany(joinedID); },
         .expected = "Only a team owner can link this team to a company."},
        {.name = "unlinking a team the viewer only belongs to",
         .operation = [](TeamsStore& t) { return t.unlinkTeamFromCompany(joinedID); },
         .expected = "Only a team owner can unlink this team from a company."},
        {.name = "inviting into a team the viewer only belongs to, before looking at the address",
         .operation = [](TeamsStore& t) { return t.inviteToTeam(joinedID, "no address"); },
         .expected = "Only a team owner can invite people."},
        {.name = "an owner's change without a server client", .operation = role(ownedID), .withClient = false,
         .expected = sessionSentence},
        {.name = "without a session the session sentence comes before the address check",
         .operation = invite("no address"),
         .signedIn = false,
         .expected = sessionSentence,
         .setsLastError = true},
        {.name = "with a session an address without @ is refused", .operation = invite("  ann.example.com "),
         .expected = "Enter a valid email address."},
        {.name = "leaving without a session", .operation = [](TeamsStore& t) { return t.leaveTeam(someoneID); },
         .signedIn = false,
         .expected = sessionSentence,
         .setsLastError = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChangesHarness h(c.withClient);
        // Replaces the list the harness set up, so a row can start from an unknown state. The
        // session is dropped only afterwards, and the final check shows that dropping it leaves
        // the teams as they were.
        h.store->teams().setTeamsState(c.teams);
        if (!c.signedIn) servicesOf(*h.store).account.setLoadedSession(std::nullopt);
        // Clears whatever setup may have left, so an error found below comes from the operation
        // itself.
        h.store->setLastError(std::nullopt);

        // The expected sentence is wrapped once more, which demands a task that ended with this
        // text; a task still waiting would compare unequal.
        EXPECT_EQ(h.run(c.operation(h.store->teams())), std::optional<Sentence>(c.expected));

        EXPECT_TRUE(h.operations().empty()) << "nothing is sent on a refusal";
        EXPECT_TRUE(h.workingFlags.empty()) << "the working flag is not touched";
        EXPECT_EQ(h.store->lastError().has_value(), c.setsLastError);
        EXPECT_EQ(h.store->teams().teamsState(), c.teams);
    }
}

// Each row scripts one accepted answer and one listing, then checks the whole course: flag up,
// change sent, teams listed again, flag down. Leaving is the row for an unlisted team, so it goes
// out without an ownership check in the store.
TEST(TeamsStoreChanges, AnAcceptedChangeSendsWhatWasAskedThenReloadsTheTeams) {
    struct Case {
        const char* name;
        Operation operation;
        // Serves as the key for the scripted answer, the filter for the call observer and the
        // first entry expected in the call log, so it must match the fake's name for the call
        // exactly.
        std::string operationName;
        std::string sent;
        // Counts refreshes of the shared state beyond the teams listing. Leaving expects one, the
        // other rows none.
        int sharedRefreshes = 0;
    };
    const std::string owned = ownedID.uuidString();
    const std::vector<Case> cases = {
        {"a team name goes trimmed with its creation key",
         [](TeamsStore& t) { return t.createTeam("  Acme design \n", creationKey); }, "createTeam",
         "createTeam|Acme design|" + creationKey.uuidString()},
        {"an address goes trimmed, its letters as typed",
         [](TeamsStore& t) { return t.inviteToTeam(ownedID, " Bea@Example.com\t"); }, "createTeamInvite",
         "createTeamInvite|" + owned + "|Bea@Example.com"},
        {"a role", [](TeamsStore& t) { return t.setTeamMemberRole(ownedID, someoneID, SharedWorkspaceRole::member); },
         "updateTeamMemberRole", "updateTeamMemberRole|" + owned + "|" + someoneID.uuidString() + "|member"},
        {"the creation policy",
         [](TeamsStore& t) { return t.setTeamCreationPolicy(ownedID, TeamCreationPolicy::everyone); },
         "updateTeamCreationPolicy", "updateTeamCreationPolicy|" + owned + "|everyone"},
        {"leaving a team not listed also refreshes the shared state",
         [](TeamsStore& t) { return t.leaveTeam(someoneID); }, "leaveTeam", "leaveTeam|" + someoneID.uuidString(), 1},
        {"deleting", [](TeamsStore& t) { return t.deleteTeam(ownedID); }, "deleteTeam", "deleteTeam|" + owned},
        {"linking", [](TeamsStore& t) { return t.linkTeamToCompany(ownedID); }, "linkTeamToCompany",
         "linkTeamToCompany|" + owned},
        {"unlinking", [](TeamsStore& t) { return t.unlinkTeamFromCompany(ownedID); }, "unlinkTeamFromCompany",
         "unlinkTeamFromCompany|" + owned},
    };
    // Differs from the starting list in both name and length, so finding it in the store proves
    // the listing was taken over. Even after deleting the owned team the store shows that team,
    // because the server's answer still has it.
    const std::vector<SharedTeam> reloaded{listedTeam(ownedID, "Design 2", SharedWorkspaceRole::owner)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChangesHarness h;
        // A nullopt means the server raised no error, so the change is accepted; the refusal test
        // queues an error here instead.
        h.client->teamChanges[c.operationName].push_back(std::nullopt);
        h.client->teamListings.push_back(reloaded);
        // Starts empty so that a call that never happened differs from one made with the flag
        // down. The observer ignores the listing that follows and samples the flag only while the
        // change itself is out.
        std::optional<bool> workingWhileSent;
        h.client->onCall = [&](const std::string& operation) {
            if (operation == c.operationName) workingWhileSent = h.store->isSharedWorkspaceWorking();
        };
        // Measured as a difference, because loading the account in setup may already have counted.
        const int refreshesBefore = h.harness.sync->refreshCount;

        EXPECT_EQ(h.run(c.operation(h.store->teams())), succeeded);

        EXPECT_EQ(h.operations(), (std::vector<std::string>{c.operationName, "listTeams"}));
        EXPECT_EQ(h.client->teamChangeArguments, std::vector<std::string>{c.sent});
        EXPECT_EQ(h.client->calls.front().accessToken, "access");
        EXPECT_EQ(workingWhileSent, true);
        // One rise and one fall for the whole change, although two requests went out.
        EXPECT_EQ(h.workingFlags, (std::vector<bool>{true, false}));
        EXPECT_EQ(h.store->teams().teamsState(), TeamsLoadState::loaded(reloaded)) << "the reload is the only source";
        EXPECT_EQ(h.harness.sync->refreshCount - refreshesBefore, c.sharedRefreshes);
    }
}

// Covers both ways a change can go wrong: the server refuses it, or accepts it and then fails to
// list the teams. Only the first is reported to the caller as a failure.
TEST(TeamsStoreChanges, ARefusedChangeShowsTheServersSentenceAndKeepsTheTeams) {
    ChangesHarness h;
    const auto refusal = SharedWorkspaceAPIError::server(409, "You manage no company in Yondel.");
    h.client->teamChanges["linkTeamToCompany"].push_back(refusal);

    // The expected text is made from the same error object, so this checks which error is shown
    // without fixing its wording.
    EXPECT_EQ(h.run(h.store->teams().linkTeamToCompany(ownedID)),
              std::optional<Sentence>(sharedWorkspaceFailureText(refusal)));
    EXPECT_EQ(h.operations(), std::vector<std::string>{"linkTeamToCompany"}) << "no reload after a refusal";
    EXPECT_EQ(h.store->teams().teamsState(), TeamsLoadState::loaded(known));
    // The flag comes down after a refusal too; otherwise the store would look busy for good.
    EXPECT_EQ(h.workingFlags, (std::vector<bool>{true, false}));

    // Accepted, but the reload fails: still a success, with the teams marked stale.
    h.client->teamChanges["deleteTeam"].push_back(std::nullopt);
    // The change stands although the listing fails, so the old list is kept but marked
    // unavailable. It still holds the deleted team until a later load succeeds.
    h.client->teamListings.push_back(std::unexpected(SharedWorkspaceAPIError::transport("offline")));
    EXPECT_EQ(h.run(h.store->teams().deleteTeam(ownedID)), succeeded);
    EXPECT_EQ(h.store->teams().teamsState(), TeamsLoadState::unavailable(known));
}

// The second account is loaded while the first one's request is out. The caller still hears that
// its change succeeded, but the follow-up that would touch the store is skipped.
TEST(TeamsStoreChanges, AnAnswerAfterAnAccountSwitchWritesNothingIntoTheNewAccount) {
    ChangesHarness h;
    h.client->teamChanges["createTeam"].push_back(std::nullopt);
    // Scripted although it should stay unused: if the store did reload, these teams would appear
    // in the new account and the checks below would fail.
    h.client->teamListings.push_back(known);
    h.client->onCall = [&](const std::string& operation) {
        if (operation == "createTeam") h.harness.load(*h.store, "bea@example.com");
    };

    EXPECT_EQ(h.run(h.store->teams().createTeam("Ops", creationKey)), succeeded);

    EXPECT_EQ(h.operations(), std::vector<std::string>{"createTeam"}) << "Bea's store reloads no teams for Ann";
    EXPECT_EQ(h.store->teams().teamsState(), TeamsLoadState::unknown());
    EXPECT_FALSE(h.store->isSharedWorkspaceWorking());
}

// The outcomes are moved, failed and needing a confirmation that attachments will be deleted.
// Unlike the changes above, which refuse a missing session with the flag untouched, this one
// raises the flag first and must lower it on each way out.
TEST(TeamsStoreChanges, TheOwnerMoveEndsInOneOfThreeOutcomes) {
    const UUID workspaceID = listingfixture::workspaceUUID(700);
    const WorkspaceOwnerMoveResult moved{workspaceID, ownedID, 2};
    // Fixes the workspace and the new owner, leaving the confirmation as the one thing that varies
    // between calls.
    const auto run = [&](ChangesHarness& h, bool confirm) {
        return h.run(h.store->teams().moveWorkspaceOwner(workspaceID, ownedID, confirm));
    };

    {
        SCOPED_TRACE("without a client the flag never goes up");
        ChangesHarness h(false);
        EXPECT_EQ(run(h, false), WorkspaceOwnerMoveOutcome::failed(sessionSentence));
        EXPECT_TRUE(h.workingFlags.empty());
    }
    {
        SCOPED_TRACE("without a session the flag goes up and down");
        ChangesHarness h;
        servicesOf(*h.store).account.setLoadedSession(std::nullopt);
        EXPECT_EQ(run(h, false), WorkspaceOwnerMoveOutcome::failed(sessionSentence));
        EXPECT_EQ(h.workingFlags, (std::vector<bool>{true, false}));
        EXPECT_TRUE(h.operations().empty());
    }
    {
        SCOPED_TRACE("a refusal for attachments asks for a confirmation, which goes with the next call only");
        ChangesHarness h;
        // The two answers are used in order: the refusal by the first call, the result by the
        // second.
        h.client->moveWorkspaceOwnerResults.push_back(
            std::unexpected(SharedWorkspaceAPIError::downgradeDeletesAttachments()));
        h.client->moveWorkspaceOwnerResults.push_back(moved);
        EXPECT_EQ(run(h, false), WorkspaceOwnerMoveOutcome::needsDeletionConfirmation());
        EXPECT_FALSE(h.store->isSharedWorkspaceWorking());
        EXPECT_EQ(h.operations(), std::vector<std::string>{"moveWorkspaceOwner"});
        // Taken after the refused call, so the single refresh counted below belongs to the
        // confirmed move. The refused call also listed no teams, as the call log above shows.
        const int refreshesBefore = h.harness.sync->refreshCount;

        EXPECT_EQ(run(h, true), WorkspaceOwnerMoveOutcome::moved(moved));
        // The confirmation comes from the caller's argument: the first call goes out unconfirmed,
        // and only the repeated call with true is marked confirmed.
        EXPECT_EQ(h.client->teamChangeArguments,
                  (std::vector<std::string>{workspaceID.uuidString() + "|" + ownedID.uuidString() + "|unconfirmed",
                                            workspaceID.uuidString() + "|" + ownedID.uuidString() + "|confirmed"}));
        EXPECT_EQ(h.operations(), (std::vector<std::string>{"moveWorkspaceOwner", "moveWorkspaceOwner", "listTeams"}));
        EXPECT_EQ(h.harness.sync->refreshCount - refreshesBefore, 1);
        EXPECT_FALSE(h.store->isSharedWorkspaceWorking());
    }
    {
        SCOPED_TRACE("any other error fails with its sentence");
        ChangesHarness h;
        const auto error = SharedWorkspaceAPIError::lastTeamOwner();
        h.client->moveWorkspaceOwnerResults.push_back(std::unexpected(error));
        EXPECT_EQ(run(h, false), WorkspaceOwnerMoveOutcome::failed(sharedWorkspaceFailureText(error)));
        EXPECT_EQ(h.workingFlags, (std::vector<bool>{true, false}));
    }
}

// The list is set as unavailable on purpose: lookups and filters must keep working over a stale
// list, and only an unknown state leaves them without teams.
TEST(TeamsStoreChanges, ReadsOverTheKnownTeams) {
    ChangesHarness h;
    auto linked = listedTeam(someoneID, "Sales", SharedWorkspaceRole::member);
    const UUID company = listingfixture::workspaceUUID(800);
    linked.companyLink = CompanyLinkState::linked(SharedTeamCompanyLink{company, "Acme", Instant{}});
    linked.projectCreationPolicy = TeamCreationPolicy::owners;
    // Owned, but with a company link that could not be read. It adds no id to the linked
    // companies, yet stays available for new projects.
    auto unreadable = listedTeam(creationKey, "Zed", SharedWorkspaceRole::owner);
    unreadable.companyLink = CompanyLinkState::unreadable();
    h.store->teams().setTeamsState(TeamsLoadState::unavailable({known[0], known[1], linked, unreadable}));

    EXPECT_EQ(h.store->teams().team(joinedID), known[1]);
    EXPECT_EQ(h.store->teams().team(listingfixture::workspaceUUID(999)), std::nullopt);
    EXPECT_EQ(h.store->teams().linkedCompanyIDs(), std::set<UUID>{company});
    // Owners pass whatever the policy, so "Design" and "Zed" remain. "Ops" and "Sales" drop out
    // because the viewer is a plain member and the policy admits owners only. The names keep the
    // list's order.
    std::vector<std::string> available;
    for (const auto& team : h.store->teams().teamsAvailableForNewProjects()) available.push_back(team.name);
    EXPECT_EQ(available, (std::vector<std::string>{"Design", "Zed"})) << "Ops lets owners only by default; so does Sales";
    EXPECT_EQ(h.store->teams().billingOwners().size(), 5u);

    // Going back to unknown hides even a team that was found a moment ago.
    h.store->teams().setTeamsState(TeamsLoadState::unknown());
    EXPECT_EQ(h.store->teams().team(ownedID), std::nullopt);
}

}  // namespace teams_store_changes_tests
}  // namespace dovede
