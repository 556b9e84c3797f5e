#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/sync/SyncSession.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "support/SharedDeviceHarness.hpp"
#include "support/SyncDriverProcess.hpp"
#include "support/TestedPrograms.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

// Two accounts on one collective board over real HTTP: the owner through a store in this
// process (its own data folder, the real sync client), a member through the built
// dovede-sync program, driven line by line. Every poll is asked for explicitly: the
// store's delta poll, the driver's reload and read.
namespace dovede {
namespace sync_driver_collective_board_tests {

using Json = nlohmann::json;
using testing::Board;
using testing::BoardTask;
using testing::boardOf;
using testing::Device;
using C = WorkspaceCommand;

constexpr std::string_view assignedToAnother =
    "This task is assigned to another member. Ask them or the project owner to release it first.";
constexpr std::string_view claimBeforeDone = "Take this task before moving it to Done.";

std::string canonicalLocalID(const UUID& serverProjectID) { return "shared." + serverProjectID.lowercaseString(); }

struct CollectiveBoard : testing::SharedDeviceHarness {
    AuthSession dee = signUp("dee@example.com");
    AuthSession bo = signUp("bo@example.com");
    Device deeLaptop = open(dee, folder / "dee-laptop");
    // Dee's binding of the shared project.
    SharedWorkspaceProjectBinding shared;
    testing::SyncDriverProcess driver{testing::syncDriverProgram()};
    int requests = 0;
    // The application's workspace client, for what other accounts do by hand.
    SharedWorkspaceAPIClient client{server.server->baseURL(), transport, executor, queue};

    // Dee shares a collective project and Bo joins its workspace.
    void shareWithBo() {
        ASSERT_EQ(run(deeLaptop->sharing().createAndShareProject("Launch", ProjectBoardMode::collective, std::nullopt)),
                  std::nullopt);
        ASSERT_TRUE(deeLaptop->activeSharedProjectBinding());
        shared = *deeLaptop->activeSharedProjectBinding();
        join(bo);
    }
    // Dee invites the account, which accepts through the server's API.
    void join(const AuthSession& member) {
        ASSERT_EQ(run(deeLaptop->sharing().inviteToWorkspace(shared.workspaceID, member.user.email)), std::nullopt);
        const auto pending = run(client.listPendingInvites(member.tokens.accessToken));
        ASSERT_TRUE(pending && pending->size() == 1u);
        ASSERT_TRUE(run(client.acceptInvite(pending->front().id, member.tokens.accessToken)));
        // Dee's store learns of her new member the way the app does when it comes to the
        // front.
        EXPECT_EQ(run(deeLaptop->sync().refreshSharedWorkspaceStateWithRecovery()), SharedRefreshOutcome::refreshed());
    }
    // Bo's side: reconcile the listing, bind the shared project under its local id, focus it.
    void boFocuses(const std::filesystem::path& dataFolder) {
        const std::string localID = canonicalLocalID(shared.serverProjectID);
        attachAndAuthorise(dataFolder);
        const Json reconciled = send({{"command", "syncReconcile"}});
        EXPECT_EQ(reconciled["outcome"], "refreshed") << reconciled.dump();
        EXPECT_EQ(reconciled["workspaces"], 1);
        EXPECT_EQ(bind(shared.workspaceID, shared.serverProjectID, localID)["outcome"], "bound");
        EXPECT_EQ(send({{"command", "focus"}, {"projectID", localID}})["activeProjectID"], localID);
    }

    Json send(Json request) {
        request["id"] = ++requests;
        Json answer = driver.answer(request);
        EXPECT_EQ(answer["id"], requests) << answer.dump();
        return answer;
    }
    Json attachAndAuthorise(const std::filesystem::path& dataFolder) {
        const Json attached =
            send({{"command", "attach"}, {"dataFolder", dataFolder.string()}, {"server", server.server->baseURL()}});
        EXPECT_EQ(attached["ok"], true) << attached.dump();
        return send({{"command", "authorise"}, {"accessToken", bo.tokens.accessToken}, {"userID", bo.user.id.lowercaseString()}});
    }
    Json bind(const UUID& workspaceID, const UUID& serverProjectID, const std::string& localID) {
        return send({{"command", "bind"},
                     {"workspaceID", workspaceID.lowercaseString()},
                     {"serverProjectID", serverProjectID.lowercaseString()},
                     {"localProjectID", localID}});
    }
    Json submit(const WorkspaceCommand& command) {
        return send({{"command", "submit"}, {"workspaceCommand", json::Codec<WorkspaceCommand>::encode(command)}});
    }
    WorkspaceCommandID commandID() { return WorkspaceCommandID("bo." + UUID::random().lowercaseString()); }

    // The board the driver's "read" answers.
    static Board boardRead(const Json& read) {
        Board board;
        for (const auto& task : read["tasks"]) {
            std::optional<UUID> holder;
            if (task.contains("holder")) holder = UUID::parse(task["holder"].get<std::string>());
            const auto status = fromRawValue<WorkStatus>(task["status"].get<std::string>());
            EXPECT_TRUE(status) << task.dump();
            EXPECT_EQ(task["lane"], std::string(rawValue(lane(status.value_or(WorkStatus::backlog)))));
            board.emplace(task["id"], BoardTask{task["title"], status.value_or(WorkStatus::backlog), holder});
        }
        return board;
    }
    // The id of the task of this title on the board the driver read.
    static WorkItemID taskTitled(const Json& read, const std::string& title) {
        for (const auto& task : read["tasks"]) {
            if (task["title"] == title) return WorkItemID(task["id"].get<std::string>());
        }
        ADD_FAILURE() << "no task \"" << title << "\" in " << read.dump();
        return WorkItemID("missing");
    }

    // The board as the server lists it: its whole event history, reduced and folded here.
    Board serverBoard(std::int64_t* latestSequence = nullptr) {
        const auto listed = server.caller.call("GET",
                                               "/api/v1/workspaces/" + shared.workspaceID.lowercaseString() +
                                                   "/projects/" + shared.serverProjectID.lowercaseString() +
                                                   "/events?after_sequence=0",
                                               std::nullopt, dee.tokens.accessToken);
        EXPECT_EQ(listed.status, 200) << listed.text;
        std::vector<SharedWorkspaceEventEnvelope> envelopes;
        std::vector<WorkspaceEvent> events;
        for (const auto& item : listed.body) {
            envelopes.push_back(json::Codec<SharedWorkspaceEventEnvelope>::decode(item));
            events.push_back(envelopes.back().payload);
        }
        if (latestSequence) *latestSequence = envelopes.empty() ? 0 : envelopes.back().serverSequence;
        const WorkspaceSnapshot snapshot = WorkspaceReducer::replay(std::move(events));
        const auto folded = TaskResponsibilityFold::fold(ProjectBoardMode::collective, envelopes,
                                                         TaskResponsibilityState::empty());
        EXPECT_TRUE(folded);
        const auto owners = folded ? folded->owners() : std::unordered_map<WorkItemID, UUID>{};
        Board board;
        for (const auto& [id, item] : snapshot.workItems) {
            const auto holder = owners.find(id);
            board.emplace(id.rawValue, BoardTask{item.title, item.status,
                                                 holder == owners.end() ? std::nullopt : std::optional(holder->second)});
        }
        return board;
    }

    // A teammate joins after Bo's listing was read, and Dee adds a task for the teammate to
    // take; the task, or none when it could not be made.
    std::optional<WorkItemID> teammateJoinsAfterBosListing(const AuthSession& teammate) {
        shareWithBo();
        boFocuses(folder / "bo-driver");
        join(teammate);
        return run(deeLaptop->editing().createWorkItemAndWait("Hire a caterer", "", WorkStatus::backlog, ""));
    }
    // The account takes the task through the server's API, as its own app would.
    void takes(const AuthSession& account, const WorkItemID& itemID) {
        std::int64_t latest = 0;
        serverBoard(&latest);
        const WorkspaceCommand claim = C::ClaimWorkItem{WorkspaceCommandID("take." + account.user.email), itemID};
        const auto taken = run(client.appendCommand(shared.workspaceID, shared.serverProjectID, latest, claim,
                                                    ProjectBoardMode::collective, account.tokens.accessToken));
        EXPECT_TRUE(taken);
    }

    // Dee's store takes in what the server has after her cursor, as its foreground tick does.
    void deeCatchesUp() {
        EXPECT_EQ(run(deeLaptop->sync().pollActiveSharedProjectDelta()), SharedRefreshOutcome::refreshed());
    }
};

// The owner in the store and a member through the driver change one collective board in
// turns, each often behind the other's latest writes; both end on the server's board.
TEST(SyncDriverCollectiveBoard, TheDriverAndAStoreEndOnTheServersBoard) {
    CollectiveBoard wire;
    wire.shareWithBo();
    const std::string localID = canonicalLocalID(wire.shared.serverProjectID);

    wire.boFocuses(wire.folder / "bo-driver");
    EXPECT_EQ(wire.bind(wire.shared.workspaceID, wire.shared.serverProjectID, localID)["outcome"], "alreadyBound");
    EXPECT_EQ(wire.send({{"command", "reload"}})["workItems"], 0);

    // Dee adds two tasks; Bo reloads and sees them, nobody holding either.
    const auto brief = wire.run(wire.deeLaptop->editing().createWorkItemAndWait("Write the brief", "", WorkStatus::backlog, ""));
    const auto room = wire.run(wire.deeLaptop->editing().createWorkItemAndWait("Book the room", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(brief && room);
    EXPECT_EQ(wire.send({{"command", "reload"}})["workItems"], 2);
    Json read = wire.send({{"command", "read"}});
    EXPECT_EQ(CollectiveBoard::boardRead(read), boardOf(*wire.deeLaptop.store));
    EXPECT_EQ(read["projection"]["availableCount"], 2);
    EXPECT_EQ(read["projection"]["activeProjectID"], localID);

    // Bo takes the room and starts on it.
    EXPECT_EQ(wire.submit(C::ClaimWorkItem{wire.commandID(), *room})["outcome"], "applied");
    EXPECT_EQ(wire.submit(C::MoveItem{wire.commandID(), *room, WorkStatus::inMotion})["outcome"], "applied");

    // Dee catches up: the room is Bo's, so she may not finish it. She takes the brief and
    // finishes that.
    wire.deeCatchesUp();
    EXPECT_EQ(wire.deeLaptop->sharedBoard().sharedTaskOwners().at(*room), wire.bo.user.id);
    wire.deeLaptop->editing().moveItem(*room, WorkLane::done);
    wire.settle();
    EXPECT_EQ(wire.deeLaptop->lastError(), std::string(assignedToAnother));
    wire.deeLaptop->setLastError(std::nullopt);
    wire.deeLaptop->editing().performCollectiveAction(*brief, CollectiveTaskCardAction::take);
    wire.settle();
    wire.deeLaptop->editing().moveItem(*brief, WorkLane::done);
    wire.settle();
    EXPECT_FALSE(wire.deeLaptop->lastError()) << *wire.deeLaptop->lastError();

    // An open task moved into In Progress by the owner is accepted and still held by
    // nobody, so her move on to Done asks her to take it first.
    const auto badges = wire.run(wire.deeLaptop->editing().createWorkItemAndWait("Order badges", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(badges);
    wire.deeLaptop->editing().moveItem(*badges, WorkLane::inProgress);
    wire.settle();
    EXPECT_FALSE(wire.deeLaptop->lastError()) << *wire.deeLaptop->lastError();
    EXPECT_EQ(wire.serverBoard().at(badges->rawValue), (BoardTask{"Order badges", WorkStatus::inMotion, std::nullopt}));
    wire.deeLaptop->editing().moveItem(*badges, WorkLane::done);
    wire.settle();
    EXPECT_EQ(wire.deeLaptop->lastError(), std::string(claimBeforeDone));
    wire.deeLaptop->setLastError(std::nullopt);

    // Bo, behind all of that, makes twelve tasks and finishes each; half-way Dee adds one
    // more, so Bo's next write is behind again.
    std::vector<std::string> titles;
    std::optional<WorkItemID> agenda;
    for (int n = 1; n <= 12; ++n) {
        titles.push_back("Pack box " + std::to_string(n));
        const Json created = wire.submit(C::CreateWorkItem{wire.commandID(), titles.back(), "", WorkStatus::backlog, ""});
        EXPECT_EQ(created["outcome"], "applied") << created.dump();
        if (n == 6) {
            agenda = wire.run(wire.deeLaptop->editing().createWorkItemAndWait("Print the agenda", "", WorkStatus::backlog, ""));
            ASSERT_TRUE(agenda);
        }
    }
    read = wire.send({{"command", "read"}});
    for (const auto& title : titles) {
        const WorkItemID box = CollectiveBoard::taskTitled(read, title);
        EXPECT_EQ(wire.submit(C::ClaimWorkItem{wire.commandID(), box})["outcome"], "applied") << title;
        EXPECT_EQ(wire.submit(C::MoveItem{wire.commandID(), box, WorkStatus::complete})["outcome"], "applied") << title;
    }

    // Dee's finished brief is hers: Bo's clear passes it over. Ten of his twelve go in the
    // first clear, which says it stopped short; the second takes the rest.
    const Json firstClear = wire.submit(C::ClearCompletedWorkItems{wire.commandID()});
    EXPECT_EQ(firstClear["outcome"], "applied") << firstClear.dump();
    EXPECT_EQ(firstClear["cleared"], 10);
    EXPECT_EQ(firstClear["left"], 2);
    EXPECT_EQ(firstClear["message"],
              "The clear stopped after deleting 10 completed tasks; 2 completed tasks are left. Send the clear "
              "again to delete the rest.");
    wire.deeCatchesUp();
    EXPECT_EQ(wire.deeLaptop->snapshot().workItems.size(), 6u) << "room, brief, badges, agenda and two boxes";

    // Dee moves the agenda on and takes it between Bo's clears.
    wire.deeLaptop->editing().performCollectiveAction(*agenda, CollectiveTaskCardAction::take);
    wire.settle();
    wire.deeLaptop->editing().moveItem(*agenda, WorkLane::inProgress);
    wire.settle();
    EXPECT_FALSE(wire.deeLaptop->lastError()) << *wire.deeLaptop->lastError();

    // Bo has not heard of Dee's take when he asks for the agenda himself: his write is
    // behind, and once caught up the claim no longer applies.
    const Json lateClaim = wire.submit(C::ClaimWorkItem{wire.commandID(), *agenda});
    EXPECT_EQ(lateClaim["outcome"], "refused") << lateClaim.dump();
    EXPECT_EQ(lateClaim["message"], "This task has just been taken.");
    const Json afterLateClaim = wire.send({{"command", "read"}});
    EXPECT_EQ(afterLateClaim["lastError"], "This task has just been taken.");
    EXPECT_EQ(CollectiveBoard::boardRead(afterLateClaim).at(agenda->rawValue).holder, wire.dee.user.id);

    const Json secondClear = wire.submit(C::ClearCompletedWorkItems{wire.commandID()});
    EXPECT_EQ(secondClear["outcome"], "applied") << secondClear.dump();
    EXPECT_EQ(secondClear["cleared"], 2);
    EXPECT_EQ(secondClear["left"], 0);
    EXPECT_FALSE(secondClear.contains("message")) << secondClear.dump();

    // Both sides, and the server, show the same four tasks.
    wire.deeCatchesUp();
    EXPECT_EQ(wire.send({{"command", "syncReconcile"}})["outcome"], "refreshed");
    EXPECT_EQ(wire.send({{"command", "reload"}})["workItems"], 4);
    read = wire.send({{"command", "read"}});
    std::int64_t latest = 0;
    const Board onServer = wire.serverBoard(&latest);
    const Board expected{
        {brief->rawValue, BoardTask{"Write the brief", WorkStatus::complete, wire.dee.user.id}},
        {room->rawValue, BoardTask{"Book the room", WorkStatus::inMotion, wire.bo.user.id}},
        {badges->rawValue, BoardTask{"Order badges", WorkStatus::inMotion, std::nullopt}},
        {agenda->rawValue, BoardTask{"Print the agenda", WorkStatus::inMotion, wire.dee.user.id}},
    };
    EXPECT_EQ(onServer, expected);
    EXPECT_EQ(boardOf(*wire.deeLaptop.store), expected);
    EXPECT_EQ(CollectiveBoard::boardRead(read), expected);
    EXPECT_EQ(read["projection"]["availableCount"], wire.deeLaptop->board().availableCollectiveTaskCount());
    EXPECT_EQ(read["projection"]["serverLatestSequence"], latest);
    EXPECT_EQ(wire.deeLaptop->activeSharedProjectBinding()->lastServerSequence, latest);
    EXPECT_FALSE(read.contains("lastError")) << read.dump();
    EXPECT_FALSE(wire.deeLaptop->lastError()) << *wire.deeLaptop->lastError();

    EXPECT_EQ(wire.driver.finish(), 0);
    EXPECT_EQ(wire.driver.transcript().find(wire.bo.tokens.accessToken), std::string::npos);
}

// A teammate takes a task after Bo's board was read: his move passes here and goes out
// behind the claim. Caught up, it is sent once more, and the server refuses it by its
// rule, with its code. His board now counts the claim, although his listing was read
// before the teammate joined, so the same move is refused before it is sent.
TEST(SyncDriverCollectiveBoard, TheServersRuleRefusalReachesTheDriverWithItsCode) {
    CollectiveBoard wire;
    const AuthSession cy = wire.signUp("cy@example.com");
    const auto caterer = wire.teammateJoinsAfterBosListing(cy);
    ASSERT_TRUE(caterer);
    EXPECT_EQ(wire.send({{"command", "reload"}})["workItems"], 1);
    wire.takes(cy, *caterer);

    const Json refused = wire.submit(C::MoveItem{wire.commandID(), *caterer, WorkStatus::inMotion});
    EXPECT_EQ(refused["outcome"], "refusedByServer") << refused.dump();
    EXPECT_EQ(refused["code"], "TASK_MOVE_REQUIRES_CLAIMANT");
    EXPECT_EQ(refused["message"], "\u2068" + std::string(assignedToAnother) + "\u2069");

    const Json refusedHere = wire.submit(C::MoveItem{wire.commandID(), *caterer, WorkStatus::inMotion});
    EXPECT_EQ(refusedHere["outcome"], "refused") << refusedHere.dump();
    EXPECT_EQ(refusedHere["message"], std::string(assignedToAnother));
    EXPECT_EQ(wire.serverBoard().at(caterer->rawValue), (BoardTask{"Hire a caterer", WorkStatus::backlog, cy.user.id}));
}

// A teammate who joined after Bo's listing was read takes a task; Bo's board, rebuilt from
// the whole history, counts the claim as the teammate's: the task is held and not free to
// take, and Bo's move is refused before anything is sent.
TEST(SyncDriverCollectiveBoard, AReloadWithAStaleListingCountsATeammatesClaim) {
    CollectiveBoard wire;
    const AuthSession cy = wire.signUp("cy@example.com");
    const auto caterer = wire.teammateJoinsAfterBosListing(cy);
    ASSERT_TRUE(caterer);
    wire.takes(cy, *caterer);

    EXPECT_EQ(wire.send({{"command", "reload"}})["workItems"], 1);
    const Json read = wire.send({{"command", "read"}});
    EXPECT_EQ(CollectiveBoard::boardRead(read).at(caterer->rawValue).holder, cy.user.id);
    EXPECT_EQ(read["projection"]["availableCount"], 0);

    std::int64_t before = 0;
    wire.serverBoard(&before);
    const Json refusedHere = wire.submit(C::MoveItem{wire.commandID(), *caterer, WorkStatus::inMotion});
    EXPECT_EQ(refusedHere["outcome"], "refused") << refusedHere.dump();
    EXPECT_EQ(refusedHere["message"], std::string(assignedToAnother));
    std::int64_t after = 0;
    EXPECT_EQ(wire.serverBoard(&after).at(caterer->rawValue), (BoardTask{"Hire a caterer", WorkStatus::backlog, cy.user.id}));
    EXPECT_EQ(after, before) << "nothing was sent";
}

// Every refusal of a bind, each from a real listing of the server and the account's own
// cache of bindings; a refused bind leaves the cache as it was.
TEST(SyncDriverCollectiveBoard, ABindIsRefusedWithTheSentenceOfEachConflict) {
    CollectiveBoard wire;
    wire.shareWithBo();
    const UUID workspace = wire.shared.workspaceID;
    const UUID project = wire.shared.serverProjectID;
    const std::string localID = canonicalLocalID(project);
    const UUID elsewhere = UUID::random();
    std::string upperLocalID = "shared." + project.uuidString();
    const auto binding = [&](std::string local, UUID workspaceID, UUID projectID) {
        return SharedWorkspaceProjectBinding(ProjectID(std::move(local)), workspaceID, projectID, "Launch", "Launch",
                                             SharedWorkspaceRole::member, 0, ProjectBoardMode::collective);
    };

    struct BindCase {
        std::string name;
        // The bindings the account's cache holds before the driver attaches.
        std::vector<SharedWorkspaceProjectBinding> cached;
        bool reconciles;
        UUID workspaceID;
        UUID serverProjectID;
        std::string localID;
        std::string outcome;
        std::string message;
    };
    const std::vector<BindCase> cases = {
        {"before any listing", {}, false, workspace, project, localID, "notReconciled",
         std::string(SyncSession::notReconciledMessage)},
        {"a workspace the account is not in", {}, true, elsewhere, project, localID, "refused",
         std::string(SyncSession::unknownWorkspaceMessage)},
        {"a project the workspace does not have", {}, true, workspace, elsewhere, canonicalLocalID(elsewhere),
         "refused", "No bindable project with that id is in shared workspace \"Launch\"."},
        {"an upper-case local id", {}, true, workspace, project, upperLocalID, "refused",
         "The local project id for this shared project is \"" + localID + "\", not \"" + upperLocalID + "\"."},
        {"the project already bound under another id", {binding("project.launch", workspace, project)}, true,
         workspace, project, localID, "refused", "This shared project is already bound to \"project.launch\"."},
        {"the local id bound to another project", {binding(localID, elsewhere, elsewhere)}, true, workspace, project,
         localID, "refused", "Local project \"" + localID + "\" is already bound to a different shared project."},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path account = wire.folder / ("bo-bind-" + std::to_string(++index));
        std::filesystem::create_directories(account);
        const SharedWorkspaceCacheStore cache(account / "shared-workspaces.json");
        SharedWorkspaceCacheEnvelope seeded;
        seeded.bindings = c.cached;
        ASSERT_TRUE(cache.save(seeded));

        wire.attachAndAuthorise(account);
        if (c.reconciles) { EXPECT_EQ(wire.send({{"command", "syncReconcile"}})["outcome"], "refreshed"); }
        const Json answer = wire.bind(c.workspaceID, c.serverProjectID, c.localID);
        EXPECT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_EQ(answer["outcome"], c.outcome);
        EXPECT_EQ(answer["message"], c.message);

        const auto kept = cache.load();
        ASSERT_TRUE(kept);
        ASSERT_EQ(kept->bindings.size(), c.cached.size());
        for (std::size_t n = 0; n < c.cached.size(); ++n) {
            EXPECT_EQ(kept->bindings[n].localProjectID, c.cached[n].localProjectID);
            EXPECT_EQ(kept->bindings[n].serverProjectID, c.cached[n].serverProjectID);
        }
    }
}

}  // namespace sync_driver_collective_board_tests
}  // namespace dovede
