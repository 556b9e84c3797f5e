/*
 * Checks how projects are created on the workspace server, how an open local project is shared,
 * and how the resulting bindings are saved. A test queues replies on the harness client, runs one
 * action to its end, then compares the returned value with the store's state, the requests the
 * client recorded and the cache file. The thread through the creation tests is the pending
 * creation: it is written to the cache with its own id, survives failures whose outcome is open,
 * and goes once the project opens or the server definitively refuses. Replies must be queued
 * before the action that consumes them, and they are taken in order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/projects/SharedProjectBindingPolicy.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SharingStoreHarness.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede {
namespace workspace_store_sharing_tests {

using Harness = testing::SharingStoreHarness;
using Error = SharedWorkspaceAPIError;
using testing::at;

// The hex digits are upper case on purpose here and in the project id: the local id below has them
// in lower case, so a comparison or derivation that keeps the server's spelling fails.
constexpr const char* createdWorkspace = "11111111-0000-0000-0000-00000000000A";
constexpr const char* createdProject = "22222222-0000-0000-0000-0000000000CD";
// A created project gets its local id from the server's project id: "shared." followed by the UUID
// in lower case, so one ending in CD becomes one ending in cd.
const ProjectID createdLocal("shared.22222222-0000-0000-0000-0000000000cd");
// Dereferenced without a check during static initialisation, so the literal has to stay a valid
// UUID.
const UUID team = *UUID::parse("77777777-0000-0000-0000-000000000001");

const std::string unexpected = "The workspace server returned an unexpected response.";
// Shared by creation and sharing: both give this sentence for a missing client and for a
// signed-out account.
const std::string actionsSession = "Shared workspace actions require a signed-in online session.";

// Fetches the cache again on each call and returns a copy, so a check made after an action sees
// what that action saved, not an earlier reading or the store's memory.
std::optional<PendingSharedProjectCreation> pendingOnDisk(const Harness& harness) {
    return harness.cacheOnDisk().pendingProjectCreation;
}

TEST(WorkspaceStoreSharing, CreatingASharedProjectBindsOpensAndForgetsTheCreation) {
    Harness harness;
    auto& store = *harness.store;
    // An old error is planted so that the check for no error at the end proves success clears it,
    // rather than that none was ever set.
    store.setLastError("earlier");
    harness.client->createWorkspaceResults.push_back(Harness::workspace(createdWorkspace, createdProject));

    // The leading space and the trailing newline must be gone from the request, which carries
    // "Launch". An empty optional is the success answer; a failure would return its sentence.
    EXPECT_EQ(harness.run(store.sharing().createAndShareProject(" Launch\n", ProjectBoardMode::personal, team)), std::nullopt);

    ASSERT_EQ(harness.client->createRequests.size(), 1u);
    const auto& request = harness.client->createRequests.front();
    EXPECT_EQ(request.name, "Launch");
    EXPECT_EQ(request.boardMode, ProjectBoardMode::personal);
    EXPECT_EQ(request.ownerTeamID, team);
    EXPECT_EQ(harness.client->calls.front().accessToken, "access");
    EXPECT_EQ(store.activeProjectID(), createdLocal);
    EXPECT_TRUE(harness.catalogLists(createdLocal));
    EXPECT_EQ(store.sharedWorkspaces().size(), 1u);
    ASSERT_EQ(harness.cacheOnDisk().bindings.size(), 1u);
    EXPECT_EQ(harness.cacheOnDisk().bindings.front().localProjectID, createdLocal);
    // The pending record has to go on success. Left behind, it would give the next identical
    // request the id of a creation that is already finished.
    EXPECT_FALSE(pendingOnDisk(harness));
    EXPECT_FALSE(store.lastError());
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
}

TEST(WorkspaceStoreSharing, ACreationAnswersWithTheCreatedProjectsIds) {
    // What follows a creation (turning agent reporting on) names the created project by
    // these ids rather than reading whichever project is open when the answer comes.
    Harness harness;
    auto& store = *harness.store;
    harness.client->createWorkspaceResults.push_back(Harness::workspace(createdWorkspace, createdProject));

    const auto created = harness.run(store.sharing().createSharedProject("Launch", ProjectBoardMode::personal, std::nullopt));
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->workspaceID, *UUID::parse(createdWorkspace));
    EXPECT_EQ(created->projectID, *UUID::parse(createdProject));

    // No second reply is queued, since a name that is blank after trimming is refused before the
    // client is asked. The same sentence must reach the caller and the store's last error.
    const auto refused = harness.run(store.sharing().createSharedProject(" ", ProjectBoardMode::personal, std::nullopt));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "Project name cannot be empty.");
    EXPECT_EQ(store.lastError(), "Project name cannot be empty.");
}

TEST(WorkspaceStoreSharing, CreationRefusalsSendNothing) {
    // Each case breaks one precondition through arrange, and sentence is expected both as the
    // returned value and as the store's last error.
    struct Case {
        std::string name;
        std::string projectName;
        std::function<void(Harness&)> arrange;
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {"blank name", " \n\t", [](Harness&) {}, "Project name cannot be empty."},
        {"no client", "Launch", [](Harness& h) { servicesOf(*h.store).account.setSharedAPIClient(nullptr); }, actionsSession},
        {"signed out", "Launch", [](Harness& h) { h.signOut(); }, actionsSession},
        {"no local storage", "Launch",
         [](Harness& h) {
             // A store never bound to an account's folder has no shared cache.
             h.store = h.makeStore();
             // The replacement store needs the client as well; otherwise the missing client could
             // be what refuses the creation, and the storage check would not be reached.
             servicesOf(*h.store).account.setSharedAPIClient(h.client);
         },
         "Shared project creation requires local workspace storage."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Harness harness;
        test.arrange(harness);
        // Taken after arrange, because the local storage case puts a different store into the
        // harness. A reference bound earlier would still point at the one it replaced.
        auto& store = *harness.store;
        EXPECT_EQ(harness.run(store.sharing().createAndShareProject(test.projectName, ProjectBoardMode::personal, std::nullopt)),
                  test.sentence);
        EXPECT_EQ(store.lastError(), test.sentence);
        EXPECT_TRUE(harness.client->createRequests.empty());
        // The working flag is checked on refusals and failures as well as on success: a path that
        // returned early with it still raised would leave the store looking busy.
        EXPECT_FALSE(store.isSharedWorkspaceWorking());
    }
}

TEST(WorkspaceStoreSharing, AnUnreadableCacheStopsTheCreationBeforeItIsSent) {
    Harness harness;
    auto& store = *harness.store;
    // The file is damaged after the harness has set up its store, so the creation must find this
    // out by reading the file again. Sending first would risk a project on the server with no
    // saved id to retry it by.
    testing::writeFile(harness.accountFolder("ann@example.com") / "shared-workspaces.json", "{ not json");

    const auto result = harness.run(store.sharing().createAndShareProject("Launch", ProjectBoardMode::personal, std::nullopt));
    ASSERT_TRUE(result);
    // A search limited to position 0 makes this a starts-with check. The detail that follows the
    // fixed sentence is left open.
    EXPECT_EQ(result->rfind("Shared workspace cache could not be read. ", 0), 0u);
    EXPECT_EQ(store.lastError(), result);
    EXPECT_TRUE(harness.client->createRequests.empty());
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
}

// The store shows another account by the time the server answers: nothing is bound or
// opened in it, and the create sheet hears what happened instead of a success.
TEST(WorkspaceStoreSharing, ACreationAnsweredAfterTheAccountChangedIsNotBoundIntoTheNewOne) {
    // Expected when the server did create the project but the account changed meanwhile. It is
    // neither a plain success nor a failure, so the caller gets its own sentence.
    const std::string createdThere =
        "The project was created for the account that was signed in when you asked, and appears there.";
    const auto live = Harness::workspace(createdWorkspace, createdProject);
    auto deleted = live;
    deleted.deletedAt = at(1);  // cannot open, so the first finish turns to the listing
    // The changedDuring field names the client operation during which the account is switched,
    // which decides how far the creation has got by then.
    struct Case {
        std::string name;
        std::expected<SharedWorkspace, Error> created;
        std::string changedDuring;
        std::string sentence;
    };
    // The refusal keeps the server's own words, wrapped in the Unicode isolates U+2068 and U+2069
    // so that their text direction cannot disturb the text around them. A 409 normally drops the
    // pending creation, yet here it stays like the others, because the account it belongs to is no
    // longer the one shown.
    const std::vector<Case> cases = {
        {"the creation answered", live, "createWorkspace", createdThere},
        {"the creation refused", std::unexpected(Error::server(409, "Name taken.")), "createWorkspace", "\u2068Name taken.\u2069"},
        {"the listing after a failed finish answered", deleted, "listWorkspaces", createdThere},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Harness harness;
        auto& store = *harness.store;
        const ProjectID before = store.activeProjectID();
        harness.client->createWorkspaceResults.push_back(test.created);
        // Queued for all cases, but needed just by the one whose first finish fails and goes on to
        // the listing.
        harness.client->listWorkspacesResults.push_back(std::vector{live});
        // Switching inside the client call places the change between the request and its answer,
        // the moment the store has to check for once the answer arrives.
        harness.client->onCall = [&harness, &test](const std::string& operation) {
            if (operation != test.changedDuring) return;
            auto other = Harness::session("cy@example.com");
            // The user id changes along with the address, so the loaded session is a different
            // account and not a refreshed session of the same one.
            other.user.id = *UUID::parse("99999999-0000-0000-0000-000000000009");
            servicesOf(*harness.store).account.setLoadedSession(other);
        };

        EXPECT_EQ(harness.run(store.sharing().createAndShareProject("Launch", ProjectBoardMode::personal, std::nullopt)),
                  test.sentence);
        // The sentence goes back to the caller alone. Setting it as the last error would show one
        // account's outcome in the other account's store.
        EXPECT_NE(store.lastError(), test.sentence);
        EXPECT_EQ(store.activeProjectID(), before);
        // The listing case is left out because its first finish ran before the account changed;
        // the two others had bound nothing by then.
        if (test.changedDuring == "createWorkspace") { EXPECT_TRUE(store.sharedProjectBindings().empty()); }
        // Still pending where it was written, for the same request to finish.
        EXPECT_TRUE(pendingOnDisk(harness));
        EXPECT_FALSE(store.isSharedWorkspaceWorking());
    }
}

TEST(WorkspaceStoreSharing, ARepeatedCreationReusesItsIdUntilAnotherIsAskedFor) {
    Harness harness;
    // Goes through harness.store on each call instead of keeping a reference, so it also works
    // with the store the harness holds after a restart. The board mode stays the same, leaving the
    // name as what varies between requests.
    const auto create = [&](const std::string& name) {
        return harness.run(harness.store->sharing().createAndShareProject(name, ProjectBoardMode::collective, std::nullopt));
    };
    const auto lostReply = Error::transport("The network connection was lost.");
    // Two lost replies, one for each attempt before the restart. With a lost reply the client
    // cannot tell whether the server made the project, which is why the id has to be kept.
    harness.client->createWorkspaceResults.push_back(std::unexpected(lostReply));
    harness.client->createWorkspaceResults.push_back(std::unexpected(lostReply));

    EXPECT_EQ(create("Launch"), lostReply.errorDescription());
    EXPECT_EQ(harness.store->lastError(), lostReply.errorDescription());
    // Copied out of the vector, since later requests are appended to it and could move its
    // elements.
    const UUID first = harness.client->createRequests.at(0).clientCreationID;
    ASSERT_TRUE(pendingOnDisk(harness));
    EXPECT_EQ(pendingOnDisk(harness)->clientCreationID, first);
    EXPECT_EQ(pendingOnDisk(harness)->normalizedName, "Launch");

    // The same request, after a restart too, names the same creation.
    EXPECT_EQ(create(" Launch "), lostReply.errorDescription());
    // From here on the id can come from the cache file alone, so the third request shows that the
    // saved record is enough to resume.
    harness.restart();
    // The reply has to say collective as the request did.
    harness.client->createWorkspaceResults.push_back(
        Harness::workspace(createdWorkspace, createdProject, SharedWorkspaceRole::owner, ProjectBoardMode::collective));
    EXPECT_EQ(create("Launch"), std::nullopt);
    // Requests 0, 1 and 2 are the lost one, the repeat with spaces around the name and the one
    // after the restart. All three carry the first id, so trimming happens before names are
    // compared.
    ASSERT_EQ(harness.client->createRequests.size(), 3u);
    EXPECT_EQ(harness.client->createRequests.at(1).clientCreationID, first);
    EXPECT_EQ(harness.client->createRequests.at(2).clientCreationID, first);
    EXPECT_EQ(harness.store->activeProjectID(), createdLocal);
    EXPECT_FALSE(pendingOnDisk(harness));

    // A new request after the finished one, and another name, each get a fresh id.
    harness.client->createWorkspaceResults.push_back(std::unexpected(lostReply));
    harness.client->createWorkspaceResults.push_back(std::unexpected(lostReply));
    (void)create("Launch");
    (void)create("Roadmap");
    // Indexes 3 and 4 follow the three requests above. "Launch" gets a new id although the name
    // was used before, because the finished creation had already been forgotten.
    const UUID second = harness.client->createRequests.at(3).clientCreationID;
    const UUID third = harness.client->createRequests.at(4).clientCreationID;
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);
    // The cache has room for one pending creation, so asking for "Roadmap" replaces the unfinished
    // "Launch" instead of being kept beside it.
    EXPECT_EQ(pendingOnDisk(harness)->clientCreationID, third);
    EXPECT_EQ(pendingOnDisk(harness)->normalizedName, "Roadmap");
}

TEST(WorkspaceStoreSharing, OnlyADefinitiveFailureDropsTheCreation) {
    struct Case {
        std::string name;
        Error failure;
        bool dropped;
    };
    // 408, 425 and 429 are client errors by number but ask for a later attempt, so they keep the
    // creation just as 503 and a transport failure do.
    const std::vector<Case> cases = {
        {"409", Error::server(409, "Conflict."), true},
        {"422", Error::server(422, "Unprocessable."), true},
        {"408", Error::server(408, "Timeout."), false},
        {"425", Error::server(425, "Too early."), false},
        {"429", Error::server(429, "Slow down."), false},
        {"503", Error::server(503, "Unavailable."), false},
        {"transport", Error::transport("offline"), false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Harness harness;
        auto& store = *harness.store;
        // Queued twice because the request is made twice; the second one shows which id is used
        // after the failure.
        harness.client->createWorkspaceResults.push_back(std::unexpected(test.failure));
        harness.client->createWorkspaceResults.push_back(std::unexpected(test.failure));

        EXPECT_EQ(harness.run(store.sharing().createAndShareProject("Launch", ProjectBoardMode::personal, std::nullopt)),
                  test.failure.errorDescription());
        EXPECT_EQ(pendingOnDisk(harness).has_value(), !test.dropped);
        (void)harness.run(store.sharing().createAndShareProject("Launch", ProjectBoardMode::personal, std::nullopt));
        const auto& requests = harness.client->createRequests;
        // Follows from the check on the cache: after a 409 the record is gone and the two ids
        // differ, while after a 503 it is still there and the ids match.
        EXPECT_EQ(requests.at(0).clientCreationID == requests.at(1).clientCreationID, !test.dropped);
        EXPECT_FALSE(store.isSharedWorkspaceWorking());
    }
}

TEST(WorkspaceStoreSharing, WhichCreateFailuresAreDefinitive) {
    // The server rows pin the edges of the range: 400 and 499 are definitive, 399 and 500 are not.
    // An invalid response is not definitive either, because the server did answer and may have
    // created the project; dropping the id then could lead to a duplicate on retry.
    const std::vector<std::pair<Error, bool>> cases = {
        {Error::staleSequence(3), true},
        {Error::clientUpdateRequired(6), true},
        {Error::commandInvalid("bad"), true},
        {Error::refusedByRule(RuleRefusalCode::taskOwnerRequired, "no"), true},
        {Error::server(400, ""), true},
        {Error::server(499, ""), true},
        {Error::server(399, ""), false},
        {Error::server(500, ""), false},
        {Error::transport("offline"), false},
        {Error::invalidBaseURL(), true},
        {Error::invalidURL(), true},
        {Error::invalidResponse(), false},
        {Error::workspaceDeleted(), true},
        {Error::downgradeDeletesAttachments(), true},
    };
    for (const auto& [error, definitive] : cases) {
        // The description is dereferenced, so an error added to the table must have one.
        SCOPED_TRACE(*error.errorDescription());
        EXPECT_EQ(SharingStore::isDefinitiveCreateFailure(error), definitive);
    }
}

TEST(WorkspaceStoreSharing, AnUnexpectedCreationReplyKeepsTheRequestedCreation) {
    Harness harness;
    auto& store = *harness.store;
    const ProjectID before = store.activeProjectID();
    // A collective board must come at event contract 3.
    harness.client->createWorkspaceResults.push_back(Harness::workspace(
        createdWorkspace, createdProject, SharedWorkspaceRole::owner, ProjectBoardMode::collective, 2));

    EXPECT_EQ(harness.run(store.sharing().createAndShareProject("Launch", ProjectBoardMode::collective, std::nullopt)),
              unexpected);
    EXPECT_EQ(store.lastError(), unexpected);
    ASSERT_TRUE(pendingOnDisk(harness));
    // The reply was rejected before its ids were recorded, so the record still holds just the
    // request. A reply that is accepted but cannot be opened does leave its ids there.
    EXPECT_FALSE(pendingOnDisk(harness)->serverWorkspaceID);
    EXPECT_FALSE(pendingOnDisk(harness)->serverProjectID);
    EXPECT_TRUE(store.sharedProjectBindings().empty());
    EXPECT_EQ(store.activeProjectID(), before);
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
}

TEST(WorkspaceStoreSharing, AFinishThatFailsIsRetriedFromTheListing) {
    // An empty result means the retry succeeded. Otherwise it is the sentence expected from both
    // the call and the last error.
    struct Case {
        std::string name;
        std::optional<std::expected<std::vector<SharedWorkspace>, Error>> listing;
        std::optional<std::string> result;
    };
    const auto live = Harness::workspace(createdWorkspace, createdProject);
    // The creation's own reply fails to open in all three cases, so the listing decides: found
    // live it opens the project, absent it counts as an unexpected response, and a failing listing
    // passes on its own error.
    const std::vector<Case> cases = {
        {"listed", std::vector{live}, std::nullopt},
        {"not listed", std::vector<SharedWorkspace>{}, unexpected},
        {"listing fails", std::unexpected(Error::server(500, "Listing failed.")), "\u2068Listing failed.\u2069"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Harness harness;
        auto& store = *harness.store;
        // Answered as deleted: the project cannot open, so the first finish fails.
        auto deleted = live;
        deleted.deletedAt = at(1);
        harness.client->createWorkspaceResults.push_back(deleted);
        if (test.listing) harness.client->listWorkspacesResults.push_back(*test.listing);

        EXPECT_EQ(harness.run(store.sharing().createAndShareProject("Launch", ProjectBoardMode::personal, std::nullopt)),
                  test.result);
        EXPECT_EQ(store.lastError(), test.result);
        // The project is open exactly when no error was returned. The pending check that follows
        // is its mirror image.
        EXPECT_EQ(store.activeProjectID() == createdLocal, !test.result);
        // Unfinished, the answered creation stays for the next identical request.
        EXPECT_EQ(pendingOnDisk(harness).has_value(), test.result.has_value());
        if (test.result) {
            // The creation was answered, so the project id the server gave is saved with the
            // pending record even though opening failed.
            EXPECT_EQ(pendingOnDisk(harness)->serverProjectID, *UUID::parse(createdProject));
        }
        EXPECT_FALSE(store.isSharedWorkspaceWorking());
    }
}

// --- Sharing the open local project

SharedWorkspace shareReply(const ProjectID& local) {
    auto reply = Harness::workspace(createdWorkspace, createdProject);
    // The reply is matched to the shared project by this id. Passing a different one produces the
    // reply that leaves out the project being shared.
    reply.projects.front().clientProjectID = local;
    reply.projects.front().latestSequence = 2;
    return reply;
}

TEST(WorkspaceStoreSharing, SharingUploadsTheHistoryAndBindsTheProjectUnderItsOwnId) {
    Harness harness;
    auto& store = *harness.store;
    const ProjectID local = *store.projects().createProject("Notes", false);
    store.editing().createWorkItem("Draft", "", WorkStatus::backlog, "");
    store.editing().createWorkItem("Review", "", WorkStatus::backlog, "");
    // A copy from before the share, so the upload is compared with the history as it stood then
    // and not with whatever the store holds afterwards.
    const auto history = store.snapshot().eventHistory;
    // Without this an empty history would make the event comparison below pass without comparing
    // anything.
    ASSERT_FALSE(history.empty());
    store.setLastError("earlier");
    harness.client->shareResults.push_back(shareReply(local));
    const int reloads = harness.sync->reloadCount;

    harness.run(store.sharing().shareActiveProject());

    ASSERT_EQ(harness.client->shareRequests.size(), 1u);
    const auto& request = harness.client->shareRequests.front();
    EXPECT_EQ(request.workspaceName, "Notes");
    EXPECT_EQ(request.project.clientProjectID, local);
    EXPECT_EQ(request.project.name, "Notes");
    EXPECT_EQ(request.boardMode, ProjectBoardMode::personal);
    EXPECT_FALSE(request.producerContract);
    // Stops the test on a size mismatch, since the loop indexes both lists by the same position.
    // The upload must keep the order of the history.
    ASSERT_EQ(request.events.size(), history.size());
    for (std::size_t index = 0; index < history.size(); ++index) {
        EXPECT_EQ(request.events[index], SharedEventUpload::of(history[index]));
    }
    // Unlike a project created on the server, a shared one keeps its local id instead of moving to
    // a "shared." one; the binding is what ties it to the server's project.
    EXPECT_EQ(store.activeProjectID(), local);
    ASSERT_TRUE(store.activeSharedProjectBinding());
    EXPECT_EQ(store.activeSharedProjectBinding()->serverProjectID, *UUID::parse(createdProject));
    EXPECT_EQ(harness.cacheOnDisk().bindings.size(), 1u);
    // Counted against the value from before the share, so exactly one reload is required whatever
    // setup had already caused.
    EXPECT_EQ(harness.sync->reloadCount, reloads + 1);
    EXPECT_FALSE(store.lastError());
    EXPECT_FALSE(store.isSharedWorkspaceWorking());

    // Shared already: a second share does nothing.
    store.setLastError("kept");
    // The planted error must survive, which shows the call returns before it clears the last error
    // and not merely before it sends.
    harness.run(store.sharing().shareActiveProject());
    EXPECT_EQ(harness.client->shareRequests.size(), 1u);
    EXPECT_EQ(store.lastError(), "kept");
}

TEST(WorkspaceStoreSharing, AReloadThatFailsAfterSharingStaysVisible) {
    Harness harness;
    auto& store = *harness.store;
    const ProjectID local = *store.projects().createProject("Notes", false);
    harness.client->shareResults.push_back(shareReply(local));
    // The reload reports its failure by setting the last error. Sharing therefore has to clear old
    // errors before it reloads; clearing afterwards would wipe this message while the project
    // stays bound.
    harness.sync->onReload = [&] { store.setLastError("The workspace server could not be reached."); };

    harness.run(store.sharing().shareActiveProject());
    EXPECT_TRUE(store.activeSharedProjectBinding());
    EXPECT_EQ(store.lastError(), "The workspace server could not be reached.");
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
}

TEST(WorkspaceStoreSharing, SharingRefusalsAndFailuresLeaveTheProjectLocal) {
    struct Case {
        std::string name;
        std::function<void(Harness&, const ProjectID&)> arrange;
        std::string sentence;
        // Tells the two kinds of failure apart: 0 when the store refuses by itself, 1 when the
        // request went out and the answer was the problem.
        std::size_t requests;
    };
    const std::vector<Case> cases = {
        {"the introduction project",
         [](Harness& h, const ProjectID&) {
             const auto& projects = h.store->projects().list();
             // The introduction project is recognised by having an introductionVersion. The
             // harness store must contain one, because the result is used directly.
             const auto intro = std::find_if(projects.begin(), projects.end(),
                                             [](const auto& project) { return project.introductionVersion.has_value(); });
             // Sharing acts on the active project, so the introduction has to replace "Notes" as
             // the open one.
             h.store->projects().switchProject(intro->id);
         },
         "Start Here is a demo project. Create your project before sharing.", 0},
        {"no client", [](Harness& h, const ProjectID&) { servicesOf(*h.store).account.setSharedAPIClient(nullptr); }, actionsSession, 0},
        {"signed out", [](Harness& h, const ProjectID&) { h.signOut(); }, actionsSession, 0},
        {"server refuses",
         [](Harness& h, const ProjectID&) {
             h.client->shareResults.push_back(std::unexpected(Error::server(403, "Plan limit reached.")));
         },
         "\u2068Plan limit reached.\u2069", 1},
        {"reply without the project",
         [](Harness& h, const ProjectID&) { h.client->shareResults.push_back(shareReply(ProjectID("project.other"))); },
         "The shared workspace response did not include the project being shared.", 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Harness harness;
        auto& store = *harness.store;
        const ProjectID local = *store.projects().createProject("Notes", false);
        test.arrange(harness, local);
        // Taken after arrange, so a reload caused by switching projects or signing out is not
        // blamed on the share.
        const int reloads = harness.sync->reloadCount;

        harness.run(store.sharing().shareActiveProject());
        EXPECT_EQ(store.lastError(), test.sentence);
        EXPECT_EQ(harness.client->shareRequests.size(), test.requests);
        EXPECT_TRUE(store.sharedProjectBindings().empty());
        EXPECT_EQ(harness.sync->reloadCount, reloads);
        EXPECT_FALSE(store.isSharedWorkspaceWorking());
    }
}

TEST(WorkspaceStoreSharing, ShareEventsLeaveOutAttachmentEventsOnlyWhenAsked) {
    Harness harness;
    auto& store = *harness.store;
    (void)store.projects().createProject("Notes", false);
    store.editing().createWorkItem("Draft", "", WorkStatus::backlog, "");
    auto snapshot = store.snapshot();
    // Copied before the attachment event is added, which makes it the expected result when such
    // events are left out.
    const auto kept = snapshot.eventHistory;
    // The event is appended to the snapshot by hand, so no real attachment is needed. It stands
    // last, and the filtered list must equal the history without it, order included.
    snapshot.eventHistory.push_back(WorkspaceEvent::AttachmentRemoved{WorkspaceEventID("event.9"),
                                                                      WorkspaceCommandID("command.9"), at(3),
                                                                      WorkItemID("item.1"), AttachmentID("a.1")});
    store.setSnapshot(snapshot);
    EXPECT_EQ(store.sharing().initialShareEvents(false), snapshot.eventHistory);
    EXPECT_EQ(store.sharing().initialShareEvents(true), kept);
}

TEST(WorkspaceStoreSharing, BindingBookkeeping) {
    Harness harness;
    auto& store = *harness.store;
    auto workspace = Harness::workspace(createdWorkspace, createdProject);
    const auto& project = workspace.projects.front();
    // Nothing is bound yet, so the id is derived from the server's project id. Once a binding
    // exists its local id wins, as the same call shows after the project has moved.
    EXPECT_EQ(store.projects().sharedLocalProjectID(project), createdLocal);

    // A second upsert under the same id keeps the cursor; another id starts over and
    // takes the binding.
    ASSERT_TRUE(store.projects().upsertSharedWorkspace(workspace, createdLocal, false));
    auto bindings = store.sharedProjectBindings();
    // A cursor other than zero makes the difference visible: the upsert under the same id must
    // leave 7 in place while still taking the new workspace name.
    bindings.front().lastServerSequence = 7;
    store.setSharedProjectBindings(bindings);
    workspace.name = "Renamed";
    ASSERT_TRUE(store.projects().upsertSharedWorkspace(workspace, createdLocal, false));
    EXPECT_EQ(store.sharedProjectBindings().front().lastServerSequence, 7);
    EXPECT_EQ(store.sharedProjectBindings().front().workspaceName, "Renamed");
    const ProjectID moved = *store.projects().createProject("Other", false);
    // Binding the same server project to another local id moves the single binding instead of
    // adding a second. The cursor returns to 0, since the new local project has received none of
    // the server's events.
    ASSERT_TRUE(store.projects().upsertSharedWorkspace(workspace, moved, false));
    ASSERT_EQ(store.sharedProjectBindings().size(), 1u);
    EXPECT_EQ(store.sharedProjectBindings().front().localProjectID, moved);
    EXPECT_EQ(store.sharedProjectBindings().front().lastServerSequence, 0);
    EXPECT_EQ(store.projects().sharedLocalProjectID(project), moved);

    // A workspace without projects changes nothing.
    auto empty = workspace;
    empty.projects.clear();
    // The failed upsert must leave the existing binding as it was, so the workspace has to be
    // checked before anything is replaced.
    EXPECT_EQ(store.projects().upsertSharedWorkspace(empty, createdLocal, false), std::unexpected(unexpected));
    EXPECT_EQ(store.sharedProjectBindings().front().localProjectID, moved);

    // Holds the same project id under a different workspace id. It must stay in the list, so
    // replacement goes by the workspace's id and not by its projects.
    auto other = Harness::workspace("11111111-0000-0000-0000-0000000000FF", createdProject);
    EXPECT_EQ(SharedProjectBindingPolicy::replacing(workspace, {other}), (std::vector{other, workspace}));
    workspace.name = "Again";
    // Now the list does contain an older copy with the same workspace id. It gives way to the one
    // named "Again" and the list keeps two entries.
    EXPECT_EQ(SharedProjectBindingPolicy::replacing(workspace, {other, Harness::workspace(createdWorkspace, createdProject)}),
              (std::vector{other, workspace}));
}

// A binding save reads the file first to keep what it holds beside the bindings; a file it
// cannot read is left alone and the caller hears why.
TEST(WorkspaceStoreSharing, ABindingSaveOverAnUnreadableCacheWritesNothingAndFails) {
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> write;
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {"a newer schema holding a creation in flight",
         [](const std::filesystem::path& url) {
             // A well-formed file with a later schema version. It also holds a pending creation,
             // which a save that started from an empty cache would destroy.
             SharedWorkspaceCacheEnvelope newer;
             newer.schemaVersion = 3;
             newer.pendingProjectCreation = PendingSharedProjectCreation{
                 "Launch", ProjectBoardMode::collective, team, std::nullopt, std::nullopt, std::nullopt};
             // The fatal assertion returns from this lambda alone, so the test body would still
             // run on after a failed save.
             ASSERT_TRUE(SharedWorkspaceCacheStore(url).save(newer));
         },
         "Shared workspace cache uses an unsupported schema version: 3."},
        {"damaged content", [](const std::filesystem::path& url) { testing::writeFile(url, "{ not json"); },
         "Shared workspace cache could not be read. "},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Harness harness;
        auto& store = *harness.store;
        const auto folder = harness.accountFolder("ann@example.com");
        const auto url = folder / "shared-workspaces.json";
        test.write(url);
        // The whole content is kept for comparison: a rewrite that changed as much as the
        // formatting would count as touching the file.
        const std::string before = testing::readFile(url);
        // The catalog is compared too, because a project listed without its binding saved would be
        // half bound.
        const auto catalogBefore = servicesOf(store).folder.projectCatalog();

        const auto bound = store.projects().upsertSharedWorkspace(Harness::workspace(createdWorkspace, createdProject), createdLocal,
                                                       false);

        // The error may be read only when there is no value, so this has to stop the test before
        // the next line.
        ASSERT_FALSE(bound);
        EXPECT_TRUE(bound.error().starts_with(test.sentence)) << bound.error();
        EXPECT_EQ(testing::readFile(url), before);
        // The file must not be copied aside under this name either: it stays where it is, for
        // something that can read it.
        EXPECT_FALSE(std::filesystem::exists(folder / "shared-workspaces.unreadable.json"));
        EXPECT_TRUE(store.sharedProjectBindings().empty());
        EXPECT_EQ(servicesOf(store).folder.projectCatalog(), catalogBefore);
    }
}

}  // namespace workspace_store_sharing_tests
}  // namespace dovede
