/*
 * Runs the sharing store's invitation and notification calls against a scripted client and checks
 * what they leave behind. A check queues the server's answers on the harness's client, starts one
 * call through the harness, and then compares the returned outcome with the store's last error,
 * its inbox, its open project and the requests the client recorded. Answers must be queued before
 * the call that uses them. The last error is shared by all calls, so many checks set it beforehand
 * to see whether a call clears, replaces or leaves it.
 */
#include <gtest/gtest.h>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "support/SharingStoreHarness.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede {
namespace workspace_store_invitations_tests {

using Harness = testing::SharingStoreHarness;
using testing::at;

constexpr const char* ownedWorkspace = "11111111-0000-0000-0000-000000000001";
constexpr const char* memberWorkspace = "11111111-0000-0000-0000-000000000002";
// The capital AB is deliberate input: the local project id made from it is expected in lower case.
constexpr const char* joinedProject = "22222222-0000-0000-0000-0000000000AB";
// The parsed value is dereferenced unchecked, here and below, so each literal must be a
// well-formed UUID.
const UUID inviteID = *UUID::parse("33333333-0000-0000-0000-000000000001");
const UUID otherInviteID = *UUID::parse("33333333-0000-0000-0000-000000000002");
const UUID companyID = *UUID::parse("44444444-0000-0000-0000-000000000001");

const std::string unexpected = "The workspace server returned an unexpected response.";
// These two sentences differ only in "invites" and "invitations", which tells a refused project
// invite from a refused company invitation.
const std::string acceptSession = "Accepting invites requires a signed-in online session.";
const std::string companySession = "Accepting invitations requires a signed-in online session.";

// The defaults give a pending invite to the owned workspace that expires at 1000; a check
// overrides just the values it is about, such as the expiry when the order matters.
SharedWorkspaceInvite invite(UUID id, std::string status = "pending", Instant createdAt = at(0),
                             Instant expiresAt = at(1000), const char* workspace = ownedWorkspace) {
    SharedWorkspaceInvite made;
    made.id = id;
    made.workspaceID = *UUID::parse(workspace);
    made.invitedEmail = "bob@example.com";
    made.status = std::move(status);
    made.createdAt = createdAt;
    made.expiresAt = expiresAt;
    return made;
}

// The id is the invitation's own while the company is the same throughout, so a company invitation
// can share its id with a project invite.
YondelCompanyInvitation companyInvitation(UUID id, Instant expiresAt = at(1000)) {
    YondelCompanyInvitation made;
    made.id = id;
    made.companyID = companyID;
    made.companyName = "Yondel";
    made.expiresAt = expiresAt;
    return made;
}

// Without a read time the notification counts as unread.
SharedWorkspaceNotification notification(const std::string& id, std::optional<Instant> readAt = std::nullopt) {
    SharedWorkspaceNotification made;
    made.id = *UUID::parse(id);
    made.type = "invite_accepted";
    made.readAt = readAt;
    return made;
}

// Rows that fail on two counts prove the order. An unknown workspace without a client gets the
// owner sentence, so ownership comes before connectivity; a signed-out account with the address
// "bob" gets the session sentence, so connectivity comes before the address.
TEST(WorkspaceStoreInvitations, InvitingChecksOwnershipThenConnectivityThenTheAddress) {
    const std::string owner = "Only the project owner can invite people.";
    const std::string session = "Shared workspace invites require a signed-in online session.";
    struct Case {
        std::string name;
        const char* workspace;
        std::string email;
        bool withClient;
        bool signedIn;
        // No value means the invite was sent; otherwise this is the sentence to show.
        std::optional<std::string> result;
        std::optional<std::string> lastError;  // after the call, starting from none
        std::size_t serverCalls;
    };
    // A missing client and a missing session give the same answer, but only the missing session
    // also leaves the sentence in the last error.
    const std::vector<Case> cases = {
        {"unknown workspace, offline", "11111111-0000-0000-0000-0000000000ff", "bob@example.com", false, true, owner,
         std::nullopt, 0},
        {"viewer is a member", memberWorkspace, "bob@example.com", true, true, owner, std::nullopt, 0},
        {"no client", ownedWorkspace, "bob@example.com", false, true, session, std::nullopt, 0},
        {"signed out, bad address", ownedWorkspace, "bob", true, false, session, session, 0},
        {"no at sign", ownedWorkspace, "  bob.example.com ", true, true, "Enter a valid email address.",
         std::nullopt, 0},
        {"sent as given", ownedWorkspace, "  Bob@Example.COM\n", true, true, std::nullopt, std::nullopt, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Harness harness;
        auto& store = *harness.store;
        store.setSharedWorkspaces({Harness::workspace(ownedWorkspace, joinedProject),
                                   Harness::workspace(memberWorkspace, joinedProject, SharedWorkspaceRole::member)});
        // Only the store loses its client. The harness keeps its own pointer, so the recorded
        // calls can still be counted below.
        if (!test.withClient) servicesOf(store).account.setSharedAPIClient(nullptr);
        if (!test.signedIn) harness.signOut();
        // Cleared after the client and session are changed, so that anything those steps leave in
        // the last error is not taken for the call's doing.
        store.setLastError(std::nullopt);
        // Queued for refused rows too, so the number of server calls shows the refusal, not the
        // lack of an answer.
        harness.client->inviteResults.push_back(invite(inviteID));
        // Taken after the setup, because only the refreshes caused by the call matter.
        const int refreshes = harness.sync->refreshCount;

        EXPECT_EQ(harness.run(store.sharing().inviteToWorkspace(*UUID::parse(test.workspace), test.email)), test.result);
        EXPECT_EQ(store.lastError(), test.lastError);
        EXPECT_EQ(harness.client->calls.size(), test.serverCalls);
        // Holds for each row: a refusal, like a success, must not leave the store marked as busy.
        EXPECT_FALSE(store.isSharedWorkspaceWorking());
        if (test.serverCalls == 1) {
            // The address arrives with its spaces, capitals and line break untouched, so the check
            // for an at sign does not rewrite what is sent.
            EXPECT_EQ(harness.client->invitedEmails, std::vector<std::string>{test.email});
            EXPECT_EQ(harness.client->calls.front().workspaceID, *UUID::parse(ownedWorkspace));
            EXPECT_EQ(harness.client->calls.front().accessToken, "access");
            // The new invite reaches the screens through the refresh that follows.
            EXPECT_EQ(harness.sync->refreshCount, refreshes + 1);
        }
    }
}

TEST(WorkspaceStoreInvitations, AFailedInviteIsTheAnswerNotTheStoresError) {
    Harness harness;
    auto& store = *harness.store;
    store.setSharedWorkspaces({Harness::workspace(ownedWorkspace, joinedProject)});
    // An error left by something else must survive, since this failure is only returned to the
    // caller.
    store.setLastError("earlier");
    harness.client->inviteResults.push_back(std::unexpected(SharedWorkspaceAPIError::server(409, "Already invited.")));
    const int refreshes = harness.sync->refreshCount;

    // The server's words come back between U+2068 and U+2069, the Unicode marks that isolate a
    // piece of text, so that its writing direction does not disturb the text around it.
    EXPECT_EQ(harness.run(store.sharing().inviteToWorkspace(*UUID::parse(ownedWorkspace), "bob@example.com")),
              "\u2068Already invited.\u2069");
    EXPECT_EQ(store.lastError(), "earlier");
    // Nothing was created on the server, so there is nothing new to fetch.
    EXPECT_EQ(harness.sync->refreshCount, refreshes);
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
}

TEST(WorkspaceStoreInvitations, AcceptingAProjectInviteBindsAndOpensTheProject) {
    Harness harness;
    auto& store = *harness.store;
    const ProjectID before = store.activeProjectID();
    // Two of the three entries carry the accepted id, one of each kind. Both must go, which leaves
    // only the invite that expires at 30.
    store.sharing().applySharedInboxForTesting({InboundInvitation::project(invite(inviteID, "pending", at(0), at(10))),
                                      InboundInvitation::company(companyInvitation(inviteID, at(20))),
                                      InboundInvitation::project(invite(otherInviteID, "pending", at(0), at(30)))},
                                     {});
    store.setLastError("earlier");
    const auto joined = Harness::workspace(memberWorkspace, joinedProject, SharedWorkspaceRole::member);
    harness.client->acceptInviteResults.push_back(joined);

    // The flag in the outcome says whether the project was also opened, not whether the server
    // accepted; the next check accepts an invite and gets false.
    EXPECT_EQ(harness.run(store.sharing().acceptSharedInvite(invite(inviteID))), InvitationAcceptOutcome::accepted(true));

    // The local id is "shared." followed by the server's project id in lower case, so 0000000000AB
    // ends as 0000000000ab.
    const ProjectID local("shared.22222222-0000-0000-0000-0000000000ab");
    // Makes sure the joined project was not already the open one, or the next line would prove
    // nothing.
    EXPECT_NE(before, local);
    EXPECT_EQ(store.activeProjectID(), local);
    EXPECT_EQ(harness.client->acceptedInviteIDs, std::vector<UUID>{inviteID});
    // The server's answer itself becomes the list of workspaces; no separate listing is queued
    // here.
    EXPECT_EQ(store.sharedWorkspaces(), std::vector<SharedWorkspace>{joined});
    ASSERT_EQ(store.sharing().pendingInvitations().size(), 1u);
    EXPECT_EQ(store.sharing().pendingInvitations().front().id(), otherInviteID);
    EXPECT_FALSE(store.lastError());
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
    // The binding is read back from the cache on disk, so it must have been written and not just
    // held in memory. It ties the local id to the role the server gave.
    ASSERT_EQ(harness.cacheOnDisk().bindings.size(), 1u);
    EXPECT_EQ(harness.cacheOnDisk().bindings.front().localProjectID, local);
    EXPECT_EQ(harness.cacheOnDisk().bindings.front().role, SharedWorkspaceRole::member);
    EXPECT_TRUE(harness.catalogLists(local));
}

TEST(WorkspaceStoreInvitations, AnAcceptedProjectThatCannotOpenKeepsTheOpenProjectAndSaysWhy) {
    Harness harness;
    auto& store = *harness.store;
    const ProjectID before = store.activeProjectID();
    auto joined = Harness::workspace(memberWorkspace, joinedProject, SharedWorkspaceRole::member);
    // A workspace the server lists as deleted is hidden from the switcher, so it cannot open.
    joined.deletedAt = at(5);
    harness.client->acceptInviteResults.push_back(joined);

    // The server did accept, so this is no failure. False only says that the project did not open,
    // and the reason is in the last error.
    EXPECT_EQ(harness.run(store.sharing().acceptSharedInvite(invite(inviteID))), InvitationAcceptOutcome::accepted(false));
    EXPECT_EQ(store.activeProjectID(), before);
    // The catalog is checked beside the store's own id, so that a switch recorded there but not
    // carried out would show.
    EXPECT_EQ(servicesOf(store).folder.projectCatalog().activeProjectID, before);
    EXPECT_EQ(store.lastError(), "That project has been deleted. Restore it from Settings to open it again.");
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
}

TEST(WorkspaceStoreInvitations, AcceptingAProjectInviteThatFails) {
    struct Case {
        std::string name;
        bool withClient;
        bool signedIn;
        // No value means that no answer is queued, because the call must stop before asking.
        // Otherwise it holds the workspace or the error to answer with.
        std::optional<std::expected<SharedWorkspace, SharedWorkspaceAPIError>> answer;
        std::string sentence;
    };
    // An accepted invite whose workspace lists no project has nothing to bind or open, so it is
    // treated as an unexpected response.
    SharedWorkspace empty = Harness::workspace(memberWorkspace, joinedProject);
    empty.projects.clear();
    const std::vector<Case> cases = {
        {"no client", false, true, std::nullopt, acceptSession},
        {"signed out", true, false, std::nullopt, acceptSession},
        {"server refuses", true, true, std::unexpected(SharedWorkspaceAPIError::server(410, "Invite expired.")),
         "\u2068Invite expired.\u2069"},
        {"no project in the answer", true, true, empty, unexpected},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Harness harness;
        auto& store = *harness.store;
        const ProjectID before = store.activeProjectID();
        store.sharing().applySharedInboxForTesting({InboundInvitation::project(invite(inviteID))}, {});
        if (!test.withClient) servicesOf(store).account.setSharedAPIClient(nullptr);
        if (!test.signedIn) harness.signOut();
        if (test.answer) harness.client->acceptInviteResults.push_back(*test.answer);

        EXPECT_EQ(harness.run(store.sharing().acceptSharedInvite(invite(inviteID))),
                  InvitationAcceptOutcome::failed(test.sentence));
        // Unlike a failed invite to someone else, a failed acceptance is both returned and left in
        // the last error, in the same words.
        EXPECT_EQ(store.lastError(), test.sentence);
        // The invitation stays in the inbox after each kind of failure.
        EXPECT_EQ(store.sharing().pendingInvitations().size(), 1u);
        // This matters most for the row without a project: the server sent a workspace, yet it
        // must not be listed.
        EXPECT_TRUE(store.sharedWorkspaces().empty());
        EXPECT_TRUE(store.sharedProjectBindings().empty());
        EXPECT_EQ(store.activeProjectID(), before);
        EXPECT_FALSE(store.isSharedWorkspaceWorking());
    }
}

TEST(WorkspaceStoreInvitations, AJoinAnsweredAfterTheAccountChangedIsNotWrittenIntoTheNewOne) {
    Harness harness;
    auto& store = *harness.store;
    const ProjectID before = store.activeProjectID();
    harness.client->acceptInviteResults.push_back(Harness::workspace(memberWorkspace, joinedProject));
    // Arranged before the call, so that the account changes between the request and the answer.
    harness.changeAccountWhileTheServerIsAsked();

    // The join succeeded on the server, so the outcome is accepted, but false because it belongs
    // to the account that has gone. Nothing of it may reach the new account's workspaces or
    // bindings.
    EXPECT_EQ(harness.run(store.sharing().acceptSharedInvite(invite(inviteID))), InvitationAcceptOutcome::accepted(false));
    EXPECT_TRUE(store.sharedProjectBindings().empty());
    EXPECT_TRUE(store.sharedWorkspaces().empty());
    EXPECT_EQ(store.activeProjectID(), before);
    // Dropping the answer must still end the busy state, or the new account would start with it.
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
}

TEST(WorkspaceStoreInvitations, AcceptingACompanyInvitation) {
    struct Case {
        std::string name;
        bool withClient;
        // When set, the client answers with this error; otherwise a successful acceptance is
        // queued.
        std::optional<SharedWorkspaceAPIError> failure;
        InvitationAcceptOutcome outcome;
        std::optional<std::string> lastError;
        std::size_t invitationsLeft;
    };
    // Three invitations are held at the start. Acceptance removes the two that share the id and
    // leaves 1, and a failure leaves all 3. The accepted outcome carries false, since joining a
    // company opens no project.
    const std::vector<Case> cases = {
        {"accepted", true, std::nullopt, InvitationAcceptOutcome::accepted(false), std::nullopt, 1},
        {"no client", false, std::nullopt, InvitationAcceptOutcome::failed(companySession), companySession, 3},
        {"server refuses", true, SharedWorkspaceAPIError::server(404, "No such invitation."),
         InvitationAcceptOutcome::failed("\u2068No such invitation.\u2069"), "\u2068No such invitation.\u2069", 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Harness harness;
        auto& store = *harness.store;
        const ProjectID before = store.activeProjectID();
        // Both kinds carry the accepted id: both go.
        store.sharing().applySharedInboxForTesting({InboundInvitation::company(companyInvitation(inviteID, at(10))),
                                          InboundInvitation::project(invite(inviteID, "pending", at(0), at(20))),
                                          InboundInvitation::project(invite(otherInviteID, "pending", at(0), at(30)))},
                                         {});
        // An older error must be gone after each row: success clears it and a failure puts its own
        // sentence in its place.
        store.setLastError("earlier");
        if (!test.withClient) servicesOf(store).account.setSharedAPIClient(nullptr);
        if (test.failure) {
            harness.client->companyAcceptanceResults.push_back(std::unexpected(*test.failure));
        } else {
            harness.client->companyAcceptanceResults.push_back(YondelCompanyAcceptanceResponse{companyID, false});
        }
        const int refreshes = harness.sync->refreshCount;

        EXPECT_EQ(harness.run(store.sharing().acceptCompanyInvitation(companyInvitation(inviteID))), test.outcome);
        EXPECT_EQ(store.lastError(), test.lastError);
        EXPECT_EQ(store.sharing().pendingInvitations().size(), test.invitationsLeft);
        EXPECT_EQ(store.activeProjectID(), before);
        // Even success asks for no refresh, unlike inviting someone to a workspace. The inbox is
        // corrected in the store itself.
        EXPECT_EQ(harness.sync->refreshCount, refreshes);
        EXPECT_FALSE(store.isSharedWorkspaceWorking());
        // Checked for the refused row too, since the request is recorded whatever the answer.
        // Without a client no request could be made.
        if (test.withClient) {
            // The company, then the invitation itself.
            EXPECT_EQ(harness.client->acceptedCompanyInvitations,
                      (std::vector<std::pair<UUID, UUID>>{{companyID, inviteID}}));
        }
    }
}

TEST(WorkspaceStoreInvitations, TheNotificationPollAndMarkingRead) {
    const auto first = notification("55555555-0000-0000-0000-000000000001");
    const auto second = notification("55555555-0000-0000-0000-000000000002");
    // The same id as the one above with a read time added, standing for the server's updated copy.
    const auto secondRead = notification("55555555-0000-0000-0000-000000000002", at(9));
    const auto stranger = notification("55555555-0000-0000-0000-000000000003");
    const auto failure = SharedWorkspaceAPIError::transport("offline");
    // Taken from the error itself, so the check follows its wording instead of repeating it.
    const std::string failureSentence = *failure.errorDescription();

    Harness harness;
    auto& store = *harness.store;
    store.setLastError(std::nullopt);

    // Listed in the server's order.
    harness.client->notificationResults.push_back(std::vector{second, first});
    // The answer lists the higher id first, so sorting by id would show up as a changed order.
    harness.run(store.sharing().pollSharedNotifications());
    EXPECT_EQ(store.sharing().sharedNotifications(), (std::vector{second, first}));

    // Read: the server's copy replaces the held one in place.
    harness.client->readResults.push_back(secondRead);
    harness.run(store.sharing().markSharedNotificationRead(second));
    EXPECT_EQ(harness.client->readNotificationIDs, std::vector<UUID>{second.id});
    // The read copy keeps first place; marking as read must not move a notification in the list.
    EXPECT_EQ(store.sharing().sharedNotifications(), (std::vector{secondRead, first}));

    // Read of one no longer held: nothing changes, nothing is said.
    harness.client->readResults.push_back(stranger);
    harness.run(store.sharing().markSharedNotificationRead(stranger));
    EXPECT_EQ(store.sharing().sharedNotifications(), (std::vector{secondRead, first}));
    EXPECT_FALSE(store.lastError());

    // Failures keep what is held and say why.
    harness.client->notificationResults.push_back(std::unexpected(failure));
    harness.run(store.sharing().pollSharedNotifications());
    EXPECT_EQ(store.sharing().sharedNotifications(), (std::vector{secondRead, first}));
    EXPECT_EQ(store.lastError(), failureSentence);
    // Cleared so that the sentence expected next can only come from the failed marking, not from
    // the failed poll before it.
    store.setLastError(std::nullopt);
    harness.client->readResults.push_back(std::unexpected(failure));
    harness.run(store.sharing().markSharedNotificationRead(first));
    EXPECT_EQ(store.lastError(), failureSentence);

    // Without a client or a session both are silent and ask nothing.
    store.setLastError(std::nullopt);
    // Counted before signing out; the three silent calls below must not add to it.
    const auto calls = harness.client->calls.size();
    harness.signOut();
    harness.run(store.sharing().pollSharedNotifications());
    harness.run(store.sharing().markSharedNotificationRead(first));
    // The session is already gone at this point, so the last poll runs with neither a session nor
    // a client.
    servicesOf(store).account.setSharedAPIClient(nullptr);
    harness.run(store.sharing().pollSharedNotifications());
    EXPECT_EQ(harness.client->calls.size(), calls);
    EXPECT_FALSE(store.lastError());
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
}

TEST(WorkspaceStoreInvitations, AFailingCompanyListingKeepsTheCompanyInvitationsShown) {
    Harness harness;
    auto& store = *harness.store;
    const auto held = companyInvitation(inviteID, at(10));
    store.sharing().applySharedInboxForTesting(
        {InboundInvitation::project(invite(otherInviteID, "pending", at(0), at(5))), InboundInvitation::company(held)},
        {});

    harness.client->companyInvitationResults.push_back(std::unexpected(SharedWorkspaceAPIError::server(502, "down")));
    // What is held is the fallback for a failed listing, and only its company part: the project
    // invite in the inbox is not returned.
    EXPECT_EQ(harness.run(store.sharing().companyInvitations(harness.client, "access")), std::vector{held});
    EXPECT_FALSE(store.lastError());

    const auto fresh = companyInvitation(*UUID::parse("33333333-0000-0000-0000-0000000000ff"));
    harness.client->companyInvitationResults.push_back(std::vector{fresh});
    // A listing that succeeds is taken as it is. The invitation held earlier is not merged in,
    // though it was never withdrawn.
    EXPECT_EQ(harness.run(store.sharing().companyInvitations(harness.client, "access")), std::vector{fresh});
}

TEST(WorkspaceStoreInvitations, TheInboxIsOrderedByUrgency) {
    const UUID low = *UUID::parse("0AAAAAAA-0000-0000-0000-000000000000");
    const UUID high = *UUID::parse("FAAAAAAA-0000-0000-0000-000000000000");
    Harness harness;
    auto& store = *harness.store;
    // Given out of order on purpose. Two entries expire at 50, with the higher id first and of
    // different kinds, and the one that expires at 90 stands between them.
    store.sharing().applySharedInboxForTesting({InboundInvitation::project(invite(high, "pending", at(0), at(50))),
                                      InboundInvitation::company(companyInvitation(otherInviteID, at(90))),
                                      InboundInvitation::company(companyInvitation(low, at(50)))},
                                     {notification("55555555-0000-0000-0000-000000000002"),
                                      notification("55555555-0000-0000-0000-000000000001")});
    std::vector<UUID> order;
    for (const auto& invitation : store.sharing().pendingInvitations()) order.push_back(invitation.id());
    // Earliest expiry first, then the lower id: 50 with 0A, 50 with FA, then 90. The kind plays no
    // part, as a company invitation comes before a project one and another after it.
    EXPECT_EQ(order, (std::vector<UUID>{low, high, otherInviteID}));
    // Notifications keep the order given.
    EXPECT_EQ(store.sharing().sharedNotifications().front().id, *UUID::parse("55555555-0000-0000-0000-000000000002"));
}

TEST(WorkspaceStoreInvitations, TheSharingStoresSubscriptionHearsTheInboxOnceAndNothingElse) {
    Harness harness;
    auto& store = *harness.store;
    std::vector<WorkspaceStore::FieldSet> heard;
    // The subscription is kept in a local, so it lasts through all the steps below.
    auto subscription = store.sharing().subscribe([&](const WorkspaceStore::FieldSet& changed) { heard.push_back(changed); });
    store.selection().setSelectedNavigation(NavigationSection::headsUp);
    EXPECT_TRUE(heard.empty()) << "a field of the kernel is not the sharing store's";

    store.sharing().applySharedInboxForTesting({InboundInvitation::project(invite(inviteID))},
                                               {notification("55555555-0000-0000-0000-000000000001")});
    ASSERT_EQ(heard.size(), 1u) << "invitations and notifications are told together";
    EXPECT_EQ(heard.back(), (WorkspaceStore::FieldSet{WorkspaceStore::Field::pendingInvitations,
                                                      WorkspaceStore::Field::sharedNotifications}));
    // These are newly built objects with equal contents, so the store has to compare values to
    // stay silent.
    store.sharing().applySharedInboxForTesting({InboundInvitation::project(invite(inviteID))},
                                               {notification("55555555-0000-0000-0000-000000000001")});
    EXPECT_EQ(heard.size(), 1u) << "the same inbox again changes nothing";
}

TEST(WorkspaceStoreInvitations, TheActiveProjectsPendingInvitesAndMembers) {
    Harness harness;
    auto& store = *harness.store;
    auto joined = Harness::workspace(memberWorkspace, joinedProject, SharedWorkspaceRole::member);
    const UUID third = *UUID::parse("33333333-0000-0000-0000-000000000003");
    const UUID fourth = *UUID::parse("33333333-0000-0000-0000-000000000004");
    // Only three of the six may show. The second is dropped for its capital P, the fifth for being
    // accepted and the sixth for naming another workspace. The sixth is also the newest, created
    // at 50, so it would lead the list if it slipped through.
    joined.invites = {invite(inviteID, "pending", at(10), at(99), memberWorkspace),
                      invite(otherInviteID, "Pending", at(30), at(99), memberWorkspace),
                      invite(third, "pending", at(20), at(99), memberWorkspace),
                      invite(fourth, "pending", at(10), at(99), memberWorkspace),
                      invite(*UUID::parse("33333333-0000-0000-0000-000000000005"), "accepted", at(40), at(99),
                             memberWorkspace),
                      invite(*UUID::parse("33333333-0000-0000-0000-000000000006"), "pending", at(50), at(99),
                             ownedWorkspace)};
    // The id of the signed-in user, given below to just one member, so that member can be found by
    // user and not by address.
    const UUID viewer = Harness::session("ann@example.com").user.id;
    const auto member = [](const char* id, UUID user, std::string email) {
        SharedWorkspaceMember made;
        made.id = *UUID::parse(id);
        made.userID = user;
        made.email = std::move(email);
        return made;
    };
    const auto zed = member("66666666-0000-0000-0000-000000000001", UUID::random(), "zed@example.com");
    // The address differs in case from the session's, while annLower has it exactly but belongs to
    // another user. Matching by e-mail would therefore find the wrong member.
    const auto annUpper = member("66666666-0000-0000-0000-000000000003", viewer, "Ann@example.com");
    const auto annLower = member("66666666-0000-0000-0000-000000000002", UUID::random(), "ann@example.com");
    // Listed in neither the expected order nor its reverse, so the members must really be sorted.
    joined.members = {zed, annUpper, annLower};

    EXPECT_TRUE(store.sharing().activePendingInvites().empty());  // not a shared project yet
    harness.client->acceptInviteResults.push_back(joined);
    // Stops on failure, because everything below reads the active project, which this acceptance
    // opens.
    ASSERT_EQ(harness.run(store.sharing().acceptSharedInvite(invite(inviteID))), InvitationAcceptOutcome::accepted(true));

    std::vector<UUID> pending;
    for (const auto& shown : store.sharing().activePendingInvites()) pending.push_back(shown.id);
    // Latest created first; equal times in the server's order; only exactly "pending".
    EXPECT_EQ(pending, (std::vector<UUID>{third, inviteID, fourth}));

    // E-mails equal but for case fall back to the member id.
    EXPECT_EQ(store.access().activeSharedMembers(), (std::vector{annLower, annUpper, zed}));
    EXPECT_EQ(store.access().activeSharedMemberForCurrentAccount(), annUpper);
    // With no session there is no user to match, so no member is the current one, though the
    // members are still held.
    servicesOf(store).account.setLoadedSession(std::nullopt);
    EXPECT_FALSE(store.access().activeSharedMemberForCurrentAccount());
}

TEST(WorkspaceStoreInvitations, TheCurrentAccessToken) {
    Harness harness;
    auto& store = *harness.store;
    // The argument is the sentence to leave in the last error when there is no token; here there
    // is one, so none is needed.
    EXPECT_EQ(harness.run(store.sharing().currentAccessToken(std::nullopt)), "access");
    harness.signOut();
    // The caller gets no token, and the sentence it passed in is what the last error then says,
    // word for word.
    EXPECT_EQ(harness.run(store.sharing().currentAccessToken(std::string("Sign in first."))), std::nullopt);
    EXPECT_EQ(store.lastError(), "Sign in first.");
}

}  // namespace workspace_store_invitations_tests
}  // namespace dovede
