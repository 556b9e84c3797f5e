// Shares of long local histories by one account while others work: an account has a
// bounded number of large uploads under way and another account's is let in past it; a
// share is stored in pieces that nobody sees until the last, so one stopped halfway (the
// server killed there) leaves nothing visible and the server starts soundly on it; and the
// others' requests are answered while a share is under way.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "devserver/DevServer.hpp"
#include "devserver/SqliteStatement.hpp"
#include "support/AccountGate.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/LocalShareBodies.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace dev_server_large_share_tests {

using devserver::DevServerOptions;
using json = nlohmann::json;
using Answer = testing::DevServerAnswer;
using namespace std::chrono_literals;

constexpr const char* sharePath = "/api/v1/workspaces/share-local-project";
// Envelopes of these task creations are some 1,000 bytes each: a long share's history is
// stored in several pieces (of 256 KiB).
constexpr int longShare = 1000;

// A share of a local project holding `count` task creations, as the app uploads one.
json shareOf(const std::string& clientProjectID, int count) {
    return testing::localShareOf(clientProjectID, count, "Notes that make the envelope longer, as a task's notes often are");
}

using ShareGate = testing::AccountGate;

struct Account {
    std::string id;
    std::string token;
};

// A body counts as large from 64 KiB, so a share of two hundred tasks is one.
struct ShareFixture : testing::InProcessDevServer {
    explicit ShareFixture(ShareGate& gate, std::function<void(DevServerOptions&)> more = {})
        : InProcessDevServer([&gate, more](DevServerOptions& options) {
              options.connections.largeBodyBytes = 64 * 1024;
              options.beforeSharePiece = [&gate](const std::string& accountID) { gate.pass(accountID); };
              if (more) more(options);
          }) {}

    Account account(const std::string& email) {
        const Answer signedUp = caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        return {signedUp.body["user"]["id"].get<std::string>(), signedUp.body["access_token"].get<std::string>()};
    }
    // A share on a connection of its own, for a share to run while the test goes on.
    std::thread shareAside(const Account& who, const std::string& name, int count, Answer& answer) {
        return std::thread([url = caller.baseURL, body = shareOf(name, count), token = who.token, &answer] {
            testing::DevServerCaller own{url, {}};
            answer = own.call("POST", sharePath, body, token);
        });
    }
    json workspacesOf(const Account& who) { return caller.call("GET", "/api/v1/workspaces", std::nullopt, who.token).body; }
};

std::string eventsPath(const json& workspace) {
    return "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" +
           workspace["projects"][0]["id"].get<std::string>() + "/events";
}

// The rows of a table of the workspaces' database, read with no server on it.
std::int64_t rowsIn(const std::filesystem::path& dataFolder, const std::string& table) {
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2((dataFolder / "workspaces.sqlite3").c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(connection);
        throw std::runtime_error("the database did not open");
    }
    devserver::SqliteStatement count(connection, ("SELECT COUNT(*) FROM " + table).c_str());
    const std::int64_t rows = count.nextRow() ? count.integer(0) : -1;
    sqlite3_close_v2(connection);
    return rows;
}

TEST(DevServerLargeShares, AnAccountHasABoundedNumberOfLargeUploadsUnderWayAndOthersAreLetIn) {
    ShareGate gate;
    ShareFixture f(gate);
    const Account bob = f.account("bob@example.com");
    const Account zed = f.account("zed@example.com");

    gate.close(bob.id);
    std::vector<Answer> held(2);
    std::vector<std::thread> sharers;
    for (std::size_t index = 0; index < held.size(); ++index) {
        sharers.push_back(f.shareAside(bob, "bob." + std::to_string(index), 200, held[index]));
    }
    ASSERT_TRUE(gate.waitForWaiting(2, 10s)) << "bob's two shares did not start";

    // A third large upload of bob's is told when to come back, at once; his small requests
    // are answered.
    const Answer third = f.caller.call("POST", sharePath, shareOf("bob.third", 200), bob.token);
    EXPECT_EQ(third.status, 503) << third.text.substr(0, 300);
    EXPECT_EQ(third.header("Retry-After"), "1");
    EXPECT_TRUE(third.body["detail"]["message"].is_string()) << third.text;
    EXPECT_EQ(f.caller.call("GET", "/api/v1/auth/me", std::nullopt, bob.token).status, 200);
    // zed's is let in and stored whole meanwhile.
    const Answer zeds = f.caller.call("POST", sharePath, shareOf("zed", 200), zed.token);
    ASSERT_EQ(zeds.status, 200) << zeds.text.substr(0, 300);
    const Answer zedsEvents = f.caller.call("GET", eventsPath(zeds.body) + "?after_sequence=0", std::nullopt, zed.token);
    ASSERT_EQ(zedsEvents.status, 200);
    EXPECT_EQ(zedsEvents.body.size(), 200u);

    gate.open();
    for (auto& sharer : sharers) sharer.join();
    for (const auto& answer : held) EXPECT_EQ(answer.status, 200) << answer.text.substr(0, 300);
    // Both turns are free again.
    EXPECT_EQ(f.caller.call("POST", sharePath, shareOf("bob.third", 200), bob.token).status, 200);
    EXPECT_EQ(f.workspacesOf(bob).size(), 3u);
}

TEST(DevServerLargeShares, AShareStoppedHalfwayLeavesNothingVisibleAndTheServerStartsSoundOnIt) {
    ShareGate gate;
    ShareFixture f(gate);
    const Account bob = f.account("bob@example.com");
    // Its first piece is stored, then it waits before the next.
    gate.close(bob.id, 1);
    Answer first;
    std::thread sharer = f.shareAside(bob, "half", longShare, first);
    ASSERT_TRUE(gate.waitForWaiting(1, 10s)) << "bob's share did not start";

    // Nobody sees any of it meanwhile.
    EXPECT_EQ(f.workspacesOf(bob), json::array());
    // The data folder as the server killed here leaves it.
    testing::ScratchFolder crashed;
    std::filesystem::copy(f.folder / "data", crashed / "data", std::filesystem::copy_options::recursive);
    gate.open();
    sharer.join();
    ASSERT_EQ(first.status, 200) << first.text.substr(0, 300);
    const std::int64_t stored = rowsIn(crashed / "data", "events");
    EXPECT_GT(stored, 0) << "nothing of the share was stored before the kill";
    EXPECT_LT(stored, longShare);

    // The server starts on what the kill left: nothing of the share is there, and the same
    // share again is stored whole.
    {
        DevServerOptions options;
        options.dataFolder = crashed / "data";
        options.passwordIterations = 1000;
        options.clock = [&f] { return f.now.load(); };
        auto restarted = devserver::DevServer::open(options);
        ASSERT_TRUE(restarted) << restarted.error();
        (*restarted)->start();
        testing::DevServerCaller caller{(*restarted)->baseURL(), {}};
        EXPECT_EQ(caller.call("GET", "/api/v1/workspaces", std::nullopt, bob.token).body, json::array());
        const Answer again = caller.call("POST", sharePath, shareOf("half", longShare), bob.token);
        ASSERT_EQ(again.status, 200) << again.text.substr(0, 300);
        const Answer listed = caller.call("GET", eventsPath(again.body) + "?after_sequence=0", std::nullopt, bob.token);
        ASSERT_EQ(listed.status, 200);
        EXPECT_EQ(listed.body.size(), static_cast<std::size_t>(longShare));
    }
    for (const char* table : {"unfinished_shares", "workspaces", "projects"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rowsIn(crashed / "data", table), std::string(table) == "unfinished_shares" ? 0 : 1);
    }
    EXPECT_EQ(rowsIn(crashed / "data", "events"), longShare);
}

TEST(DevServerLargeShares, TwoSharesOfOneProjectAtOnceMakeOneWorkspaceAndLeaveNothingOfTheOther) {
    ShareGate gate;
    ShareFixture f(gate);
    const Account bob = f.account("bob@example.com");
    // Both are stored side by side, a piece each, before either is finished.
    gate.close(bob.id, 2);
    std::vector<Answer> answers(2);
    std::vector<std::thread> sharers;
    for (auto& answer : answers) sharers.push_back(f.shareAside(bob, "same", longShare, answer));
    ASSERT_TRUE(gate.waitForWaiting(2, 10s)) << "bob's shares did not start";
    gate.open();
    for (auto& sharer : sharers) sharer.join();
    for (const auto& answer : answers) ASSERT_EQ(answer.status, 200) << answer.text.substr(0, 300);
    EXPECT_EQ(answers[0].body["id"], answers[1].body["id"]);
    EXPECT_EQ(f.workspacesOf(bob).size(), 1u);
    const Answer listed =
        f.caller.call("GET", eventsPath(answers[0].body) + "?after_sequence=0", std::nullopt, bob.token);
    EXPECT_EQ(listed.body.size(), static_cast<std::size_t>(longShare));
    // The one left out is taken away whole.
    f.server.reset();
    for (const char* table : {"unfinished_shares", "workspaces", "projects"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rowsIn(f.folder / "data", table), std::string(table) == "unfinished_shares" ? 0 : 1);
    }
    EXPECT_EQ(rowsIn(f.folder / "data", "events"), longShare);
}

TEST(DevServerLargeShares, OthersAreServedWhileALongShareIsUnderWay) {
    ShareGate gate;
    ShareFixture f(gate);
    const Account bob = f.account("bob@example.com");
    const Account zed = f.account("zed@example.com");
    const Answer zedsOwn = f.caller.call("POST", sharePath, shareOf("zed.own", 3), zed.token);
    ASSERT_EQ(zedsOwn.status, 200);
    const std::string zedsEvents = eventsPath(zedsOwn.body);

    gate.close(bob.id, 1);
    Answer bobs;
    std::thread sharer = f.shareAside(bob, "long", longShare, bobs);
    ASSERT_TRUE(gate.waitForWaiting(1, 10s)) << "bob's share did not start";

    // Halfway through bob's share, zed is answered: who he is, his history, an append to it,
    // a workspace of his own and a large share; bob is answered too, and sees nothing of
    // his unfinished share.
    EXPECT_EQ(f.caller.call("GET", "/api/v1/auth/me", std::nullopt, zed.token).status, 200);
    const Answer read = f.caller.call("GET", zedsEvents + "?after_sequence=0", std::nullopt, zed.token);
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body.size(), 3u);
    const WorkspaceCommand command = WorkspaceCommand::CreateWorkItem{WorkspaceCommandID("command.zed.more"),
                                                                      "More", "", WorkStatus::backlog, ""};
    const Answer appended = f.caller.call("POST", zedsEvents,
                                          json{{"base_sequence", 3},
                                               {"command", ::dovede::json::Codec<WorkspaceCommand>::encode(command)},
                                               {"producer_contract", "dovede.lifecycle.v2"}},
                                          zed.token);
    EXPECT_EQ(appended.status, 200) << appended.text.substr(0, 300);
    const Answer created = f.caller.call(
        "POST", "/api/v1/workspaces",
        json{{"name", "Zed's"}, {"board_mode", "personal"}, {"client_creation_id", "00000000-0000-4000-8000-00000000000a"}},
        zed.token);
    EXPECT_EQ(created.status, 200) << created.text.substr(0, 300);
    EXPECT_EQ(f.caller.call("POST", sharePath, shareOf("zed.long", longShare), zed.token).status, 200);
    EXPECT_EQ(f.workspacesOf(zed).size(), 3u);
    EXPECT_EQ(f.workspacesOf(bob), json::array());

    gate.open();
    sharer.join();
    ASSERT_EQ(bobs.status, 200) << bobs.text.substr(0, 300);
    EXPECT_EQ(f.workspacesOf(bob).size(), 1u);
}

// The share turns are handed across accounts: once every turn is taken, an account told
// to come back is let in before one that was not waiting, the longest waiting first; one
// that never comes back keeps a turn from the others only a short while.
// Holds the shares of several accounts at once at their first piece, each until let go (at
// most ten seconds), and counts the large bodies that began to wait for a turn, by account.
class SharesInTurn {
public:
    void hold(const std::string& accountID) {
        std::lock_guard lock(mutex_);
        held_.insert(accountID);
    }
    void letGo(const std::string& accountID) {
        std::lock_guard lock(mutex_);
        held_.erase(accountID);
        changed_.notify_all();
    }
    void pass(const std::string& accountID) {
        std::unique_lock lock(mutex_);
        if (!held_.contains(accountID)) return;
        ++atGate_[accountID];
        changed_.notify_all();
        changed_.wait_for(lock, 10s, [&] { return !held_.contains(accountID); });
        --atGate_[accountID];
    }
    void beganToWait(const std::string& accountID) {
        std::lock_guard lock(mutex_);
        ++waited_[accountID];
        changed_.notify_all();
    }
    // Whether the account's share is held at the gate within `within`.
    bool atGate(const std::string& accountID, std::chrono::milliseconds within = 10s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, within, [&] { return atGate_[accountID] > 0; });
    }
    // Whether `count` of the account's large bodies began to wait for a turn within 10 s.
    bool waited(const std::string& accountID, int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return waited_[accountID] >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> held_;
    std::map<std::string, int> atGate_;
    std::map<std::string, int> waited_;
};

// One turn for large bodies. Accounts kept out by another's turn wait for it without being
// told to come back, and it goes to them as it frees, in the order they began to wait; an
// account past its own share is told at once, and a wait longer than the time a waiting
// account is kept in mind ends in being told to come back.
TEST(DevServerLargeShares, ShareTurnsAreHandedAcrossAccountsInTurn) {
    ShareGate unused;
    SharesInTurn turns;
    std::atomic<std::int64_t> elapsed{0};
    ShareFixture f(unused, [&](DevServerOptions& options) {
        options.connections.largeBodiesAtOnce = 1;
        options.connections.largeBodiesPerHolder = 1;
        options.connections.largeBodyTurnKept = 5s;
        options.connectionClock = [&elapsed] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(elapsed.load())); };
        options.beforeSharePiece = [&turns](const std::string& accountID) { turns.pass(accountID); };
        options.awaitingLargeBodyTurn = [&turns](const std::string& accountID) { turns.beganToWait(accountID); };
    });
    const Account bob = f.account("bob@example.com");
    const Account amy = f.account("amy@example.com");
    const Account zed = f.account("zed@example.com");
    const Account ned = f.account("ned@example.com");

    // bob holds the turn; his next share, past his own share, is told to come back at once.
    turns.hold(bob.id);
    Answer bobs;
    std::thread bobSharing = f.shareAside(bob, "bob.0", 200, bobs);
    ASSERT_TRUE(turns.atGate(bob.id)) << "bob's share did not start";
    const Answer bobAgain = f.caller.call("POST", sharePath, shareOf("bob.1", 200), bob.token);
    EXPECT_EQ(bobAgain.status, 503) << bobAgain.text.substr(0, 300);
    EXPECT_EQ(bobAgain.header("Retry-After"), "1");

    // zed, amy and ned, in that order, wait for it.
    std::map<std::string, Answer> answers;
    std::map<std::string, std::thread> sharing;
    for (const Account* who : {&zed, &amy, &ned}) {
        sharing[who->id] = f.shareAside(*who, who->id, 200, answers[who->id]);
        ASSERT_TRUE(turns.waited(who->id, 1)) << "a share did not wait for the turn";
        elapsed += 100;
    }
    // As each share ends, the turn goes to the one that waited longest.
    turns.hold(zed.id);
    turns.hold(amy.id);
    turns.letGo(bob.id);
    bobSharing.join();
    EXPECT_EQ(bobs.status, 200) << bobs.text.substr(0, 300);
    ASSERT_TRUE(turns.atGate(zed.id)) << "the freed turn did not go to zed, who waited first";
    EXPECT_FALSE(turns.atGate(amy.id, 0ms));
    turns.letGo(zed.id);
    sharing[zed.id].join();
    ASSERT_TRUE(turns.atGate(amy.id)) << "the freed turn did not go to amy, who waited next";
    turns.letGo(amy.id);
    for (auto& [id, thread] : sharing) {
        if (thread.joinable()) thread.join();
    }
    for (const Account* who : {&zed, &amy, &ned}) {
        EXPECT_EQ(answers[who->id].status, 200) << answers[who->id].text.substr(0, 300);
    }

    // A wait that outlasts the time a waiting account is kept in mind is told to come back.
    turns.hold(bob.id);
    Answer bobsLast;
    bobSharing = f.shareAside(bob, "bob.2", 200, bobsLast);
    ASSERT_TRUE(turns.atGate(bob.id)) << "bob's share did not start";
    Answer zeds;
    std::thread zedSharing = f.shareAside(zed, "zed.again", 200, zeds);
    ASSERT_TRUE(turns.waited(zed.id, 2)) << "zed's share did not wait for the turn";
    elapsed += 5'000;
    zedSharing.join();
    EXPECT_EQ(zeds.status, 503) << zeds.text.substr(0, 300);
    EXPECT_EQ(zeds.header("Retry-After"), "1");
    turns.letGo(bob.id);
    bobSharing.join();
    EXPECT_EQ(bobsLast.status, 200) << bobsLast.text.substr(0, 300);
    EXPECT_EQ(f.workspacesOf(bob).size(), 2u);

    // zed never comes back: the free turn is kept for him, and amy waits, until he has not
    // for the time a waiting account is kept in mind.
    Answer amys;
    std::thread amySharing = f.shareAside(amy, "amy.again", 200, amys);
    ASSERT_TRUE(turns.waited(amy.id, 2)) << "amy's share did not wait for zed's turn";
    elapsed += 5'000;
    amySharing.join();
    EXPECT_EQ(amys.status, 200) << amys.text.substr(0, 300);
}

// One account's requests take at most their share of the workers: with two workers and one
// of its shares held in its route, its next request waits for its own to end, and another
// account's are answered meanwhile.
TEST(DevServerLargeShares, OneAccountsRequestsLeaveWorkersForOthers) {
    ShareGate gate;
    ShareFixture f(gate, [](DevServerOptions& options) { options.connections.workers = 2; });
    const Account bob = f.account("bob@example.com");
    const Account zed = f.account("zed@example.com");

    gate.close(bob.id);
    Answer first;
    Answer second;
    std::thread sharer = f.shareAside(bob, "bob.0", 200, first);
    ASSERT_TRUE(gate.waitForWaiting(1, 10s)) << "bob's share did not start";
    std::thread another = f.shareAside(bob, "bob.1", 200, second);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(f.caller.call("GET", "/api/v1/auth/me", std::nullopt, zed.token).status, 200);
        EXPECT_EQ(f.caller.call("GET", "/api/v1/workspaces", std::nullopt, zed.token).status, 200);
    }
    // bob's second share has not reached its route: it waits for a worker of his.
    EXPECT_FALSE(gate.waitForWaiting(2, 200ms));
    gate.open();
    sharer.join();
    another.join();
    EXPECT_EQ(first.status, 200) << first.text.substr(0, 300);
    EXPECT_EQ(second.status, 200) << second.text.substr(0, 300);
}

}  // namespace dev_server_large_share_tests
}  // namespace dovede
