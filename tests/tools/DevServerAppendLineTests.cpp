// A shared project's line of writers over real HTTP: a take waits for the leave of its own
// sender under the same turn and is then decided as a stranger's; a request whose turn does
// not come within its bound gets the server's overload answer while everything else is
// answered; one account's appends past its bound wait their turn, holding no worker, while
// another's are served; and a member refused on arrival again and again rests only when it
// does not send what it was told.
#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/DevServer.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/logs/RefusedAppendRows.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/NextPassGate.hpp"

namespace dovede::devserver {
namespace {

using json = nlohmann::json;
using Answer = testing::DevServerAnswer;

struct Account {
    std::string email;
    std::string token;
    std::string id;
};

// Holds the next project turn that reaches it (a write just committed, or a membership
// change about to be stored) until the test lets it go.
struct TurnGate : testing::NextPassGate {
    std::function<void(const std::string&)> hook() {
        return [this](const std::string&) { pass(); };
    }
};

struct Gated {
    TurnGate gate;
    // An account's appends that began to wait for its turn.
    std::atomic<int> waitingForAppendTurn{0};
};

struct LineServer : Gated, testing::InProcessDevServer {
    explicit LineServer(std::optional<std::chrono::milliseconds> turnWait = std::nullopt,
                        std::function<std::chrono::steady_clock::time_point()> connectionClock = {})
        : InProcessDevServer([this, turnWait, connectionClock](DevServerOptions& options) {
              options.whileProjectTurnHeld = gate.hook();
              options.awaitingAppendTurn = [this](const std::string&) { ++waitingForAppendTurn; };
              options.projectTurnWait = turnWait;
              options.connectionClock = connectionClock;
          }) {}
    ~LineServer() { gate.release(); }

    Account account(const std::string& email) {
        const Answer signedUp = caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        return Account{email, signedUp.body["access_token"], signedUp.body["user"]["id"]};
    }
    Answer call(const Account& who, std::string method, std::string path, std::optional<json> body = {}) {
        return caller.call(std::move(method), std::move(path), std::move(body), who.token);
    }
    json workspace(const Account& who, const std::string& mode) {
        const Answer created = call(who, "POST", "/api/v1/workspaces",
                                    json{{"name", "Launch"}, {"board_mode", mode},
                                         {"client_creation_id", UUID::random().lowercaseString()}});
        if (created.status != 200) throw std::runtime_error("create failed: " + created.text);
        return created.body;
    }
    static std::string projectID(const json& workspace) { return workspace["projects"][0]["id"]; }
    static std::string eventsPath(const json& workspace) {
        return "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" + projectID(workspace) +
               "/events";
    }
    Answer append(const Account& who, const json& workspace, std::int64_t base, const WorkspaceCommand& command) {
        const std::string mode = workspace["projects"][0]["board_mode"];
        return call(who, "POST", eventsPath(workspace),
                    json{{"base_sequence", base},
                         {"command", ::dovede::json::Codec<WorkspaceCommand>::encode(command)},
                         {"producer_contract", mode == "collective" ? "dovede.lifecycle.v3" : "dovede.lifecycle.v2"}});
    }
    void join(const Account& owner, const json& workspace, const Account& member) {
        const Answer invited = call(owner, "POST", "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/invites",
                                    json{{"email", member.email}});
        if (invited.status != 200) throw std::runtime_error("invite failed: " + invited.text);
        const Answer accepted =
            call(member, "POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept");
        if (accepted.status != 200) throw std::runtime_error("accept failed: " + accepted.text);
    }
};

// What `call` answers, asked from a thread (so a connection) of its own.
Answer onItsOwnConnection(const std::function<Answer()>& call) {
    Answer answer;
    std::thread([&] { answer = call(); }).join();
    return answer;
}

// Waits, yielding, until `done` holds; false after ten seconds (a fuse for a test that would
// otherwise hang, not a wait for time to pass).
bool eventually(const std::function<bool()>& done) {
    const auto fuse = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > fuse) return false;
        std::this_thread::yield();
    }
    return true;
}

WorkspaceCommand creation(const std::string& title) {
    return WorkspaceCommand::CreateWorkItem{WorkspaceCommandID(UUID::random().lowercaseString()), title, "",
                                            WorkStatus::backlog, ""};
}

TEST(DevServerAppendLine, ATakeSentWhileItsSenderLeavesIsDecidedAfterTheLeaveAsAStrangers) {
    LineServer s;
    const Account owner = s.account("owner@example.com");
    const Account bea = s.account("bea@example.com");
    const json workspace = s.workspace(owner, "collective");
    s.join(owner, workspace, bea);
    const Answer created = s.append(owner, workspace, 0, creation("Write the brief"));
    ASSERT_EQ(created.status, 200) << created.text;
    const std::string task = created.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];

    // Bea's leave holds the project's turn, its change not yet stored, while her take passes
    // the route's checks (she is still a member) and waits in the project's line.
    s.gate.holdNext();
    std::optional<Answer> left;
    std::thread leaving([&] {
        left = s.call(bea, "DELETE", "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/members/me");
    });
    s.gate.waitUntilHolding();
    std::optional<Answer> taken;
    std::thread taking([&] {
        taken = s.append(bea, workspace, 1,
                         WorkspaceCommand::ClaimWorkItem{WorkspaceCommandID(UUID::random().lowercaseString()),
                                                         WorkItemID(task)});
    });
    while (s.server->projectLogs().appendsWaitingForTurn(LineServer::projectID(workspace)) < 1) std::this_thread::yield();
    s.gate.release();
    leaving.join();
    taking.join();

    ASSERT_TRUE(left && taken);
    EXPECT_EQ(left->status, 200) << left->text;
    EXPECT_EQ(taken->status, 404) << taken->text;
    EXPECT_EQ(taken->body["detail"]["code"], "WORKSPACE_NOT_FOUND") << taken->text;
    // No claim was recorded for someone gone: the task is free to take.
    const Answer listed = s.call(owner, "GET", LineServer::eventsPath(workspace) + "?after_sequence=0");
    ASSERT_EQ(listed.status, 200) << listed.text;
    for (const auto& envelope : listed.body) EXPECT_FALSE(envelope["payload"].contains("workItemClaimed")) << envelope;
    const Answer ownersTake = s.append(owner, workspace, 1,
                                       WorkspaceCommand::ClaimWorkItem{WorkspaceCommandID(UUID::random().lowercaseString()),
                                                                       WorkItemID(task)});
    EXPECT_EQ(ownersTake.status, 200) << ownersTake.text;
}

TEST(DevServerAppendLine, AnAppendWhoseTurnDoesNotComeWithinItsBoundIsAnsweredBusyWhileTheServerAnswersOthers) {
    LineServer s(std::chrono::milliseconds(0));
    const Account owner = s.account("owner@example.com");
    const Account bea = s.account("bea@example.com");
    const json workspace = s.workspace(owner, "collective");
    s.join(owner, workspace, bea);

    // A write of the project is committed and its turn held.
    s.gate.holdNext();
    std::optional<Answer> first;
    std::thread writing([&] { first = s.append(owner, workspace, 0, creation("First")); });
    s.gate.waitUntilHolding();

    // An append that would wait for it gets the overload answer, at once here.
    const Answer waiting = s.append(bea, workspace, 0, creation("Second"));
    EXPECT_EQ(waiting.status, 503) << waiting.text;
    EXPECT_EQ(waiting.body["detail"]["code"], "server_busy") << waiting.text;
    EXPECT_EQ(waiting.header("Retry-After"), "1");
    // A base past the log is refused on arrival, and the account route is answered.
    const Answer ahead = s.append(bea, workspace, 5, creation("Ahead"));
    EXPECT_EQ(ahead.status, 409) << ahead.text;
    EXPECT_EQ(ahead.body["detail"]["latest_sequence"], 0) << ahead.text;
    EXPECT_EQ(s.call(owner, "GET", "/api/v1/auth/me").status, 200);

    s.gate.release();
    writing.join();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200) << first->text;
    // The one that left the line left it clean: the next append writes at once.
    const Answer next = s.append(owner, workspace, 1, creation("Third"));
    EXPECT_EQ(next.status, 200) << next.text;
    EXPECT_EQ(next.body["latest_sequence"], 2) << next.text;
}

// An account's appends are answered one after another, whatever project they name and
// however many connections they come by: those past the one being answered wait their turn
// off the workers, in the order they came, and are answered once it comes, not turned
// away; another account's append and the account's own other requests are answered
// meanwhile.
TEST(DevServerAppendLine, AnAccountsAppendsPastItsBoundWaitTheirTurnWhileAnotherAccountsAppendIsServed) {
    LineServer s;
    const Account ann = s.account("ann@example.com");
    const Account bob = s.account("bob@example.com");
    const json annsProject = s.workspace(ann, "personal");
    const json annsOther = s.workspace(ann, "personal");
    const json bobsProject = s.workspace(bob, "personal");

    // Ann's append is being handled (its write committed, its project's turn held).
    s.gate.holdNext();
    std::optional<Answer> first;
    std::thread writing([&] { first = s.append(ann, annsProject, 0, creation("First")); });
    s.gate.waitUntilHolding();

    // More of hers, each from a connection of its own, to whichever project and however
    // based: each waits for its turn.
    struct Extra {
        std::string name;
        const json& workspace;
        std::int64_t base;
        int status;
        std::int64_t latest;
    };
    const std::vector<Extra> extras = {
        {"the same project, at the sequence the first one writes", annsProject, 1, 200, 2},
        {"the same project, based past the log", annsProject, 9, 409, 2},
        {"another project of hers", annsOther, 0, 200, 1},
    };
    std::vector<std::future<Answer>> waiting;
    for (const auto& extra : extras) {
        waiting.push_back(std::async(std::launch::async, [&s, &ann, &extra] {
            return s.append(ann, extra.workspace, extra.base, creation("Extra"));
        }));
        ASSERT_TRUE(eventually([&] { return s.waitingForAppendTurn == static_cast<int>(waiting.size()); }));
    }
    // Bob's append is served meanwhile, and so is Ann's own account route; hers still wait.
    const Answer bobs = s.append(bob, bobsProject, 0, creation("Bob's"));
    EXPECT_EQ(bobs.status, 200) << bobs.text;
    EXPECT_EQ(s.call(ann, "GET", "/api/v1/auth/me").status, 200);
    for (auto& answer : waiting) EXPECT_EQ(answer.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    // Once hers is answered, the others are, in the order they came.
    s.gate.release();
    writing.join();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200) << first->text;
    for (std::size_t index = 0; index < extras.size(); ++index) {
        SCOPED_TRACE(extras[index].name);
        const Answer answer = waiting[index].get();
        EXPECT_EQ(answer.status, extras[index].status) << answer.text;
        const json& latest = answer.status == 200 ? answer.body["latest_sequence"] : answer.body["detail"]["latest_sequence"];
        EXPECT_EQ(latest, extras[index].latest) << answer.text;
    }
    EXPECT_EQ(s.waitingForAppendTurn, 3);
}

// Two devices of one account write to one project, each on its own connection, with the
// connections' clock standing still. The first device's change is taken; the second's,
// which waited its turn, is stale and told so. The first device, knowing the new sequence
// first, sends its next change before the second resends its own: the second's resend
// still takes the next turn (the turn waits for it), so one device cannot take every write
// while the other's change never lands.
TEST(DevServerAppendLine, ADeviceToldToSendAgainTakesItsAccountsNextTurnBeforeAnotherDevicesNextChange) {
    std::atomic<std::int64_t> elapsed{0};
    LineServer s(std::nullopt, [&elapsed] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(elapsed.load())); });
    const Account ann = s.account("ann@example.com");
    const json workspace = s.workspace(ann, "personal");
    std::promise<void> firstNext;
    std::promise<void> secondResend;
    std::promise<Answer> secondTold;
    std::optional<Answer> firstAnswer;
    std::optional<Answer> firstsNext;
    std::optional<Answer> secondsResend;

    s.gate.holdNext();
    std::thread first([&, go = firstNext.get_future()]() mutable {
        firstAnswer = s.append(ann, workspace, 0, creation("First device's"));
        go.wait();
        firstsNext = s.append(ann, workspace, 1, creation("First device's next"));
    });
    s.gate.waitUntilHolding();
    std::thread second([&, go = secondResend.get_future()]() mutable {
        const WorkspaceCommand change = creation("Second device's");
        secondTold.set_value(s.append(ann, workspace, 0, change));
        go.wait();
        secondsResend = s.append(ann, workspace, 1, change);
    });
    const bool secondWaited = eventually([&] { return s.waitingForAppendTurn == 1; });
    s.gate.release();
    const Answer secondAnswer = secondTold.get_future().get();

    // The first device's next change waits for the second device's resend.
    firstNext.set_value();
    const bool firstWaited = eventually([&] { return s.waitingForAppendTurn == 2; });
    secondResend.set_value();
    second.join();
    first.join();
    EXPECT_TRUE(secondWaited);
    EXPECT_EQ(secondAnswer.status, 409) << secondAnswer.text;
    EXPECT_TRUE(firstWaited) << "the first device's next change was not held for the second's resend";
    ASSERT_TRUE(firstAnswer && firstsNext && secondsResend);
    EXPECT_EQ(firstAnswer->status, 200) << firstAnswer->text;
    EXPECT_EQ(secondsResend->status, 200) << secondsResend->text;
    EXPECT_EQ(secondsResend->body["latest_sequence"], 2) << secondsResend->text;
    EXPECT_EQ(firstsNext->status, 409) << firstsNext->text;
    EXPECT_EQ(firstsNext->body["detail"]["latest_sequence"], 2) << firstsNext->text;
}

// How often an account's appends were refused on arrival in a row, as the rest after a
// second one counts them: those based on one of the latest sequences the account was told
// for the project are a client catching up (each of its devices from what it was told), and
// are not counted; only an append going into the line ends the row, so a client sending one
// past and one behind what it was told, in turn, keeps counting.
TEST(DevServerAppendLine, OnlyAppendsNotBasedOnWhatTheAccountWasToldCountTowardsItsRest) {
    RefusedAppendRows rows;
    struct Step {
        const char* what;
        // Told first, when set: the project and sequence an answer named.
        std::optional<std::pair<std::string, std::int64_t>> told;
        std::string project;
        std::int64_t base = 0;
        std::size_t inARow = 0;
        // An append of the account went into the line after this one.
        bool wentOn = false;
    };
    const std::vector<Step> steps = {
        {"told nothing yet, any base counts", std::nullopt, "p", 3, 1},
        {"a second that does not read its answers", std::nullopt, "p", 0, 2},
        {"based on what it was told: catching up", std::pair<std::string, std::int64_t>{"p", 5}, "p", 5, 0},
        {"catching up again while the log moves on", std::pair<std::string, std::int64_t>{"p", 6}, "p", 6, 0},
        {"told before that: another device of hers catching up", std::nullopt, "p", 5, 0},
        {"past what it was told: the row goes on", std::nullopt, "p", 7, 3},
        {"one behind, told before: not counted", std::nullopt, "p", 5, 0},
        {"one past again: one past and one behind in turn keep counting", std::nullopt, "p", 7, 4},
        {"never told", std::nullopt, "p", 4, 5},
        {"the told sequence, for another project", std::pair<std::string, std::int64_t>{"q", 9}, "p", 9, 6},
        {"the told sequence of that project is not counted; then one goes into the line", std::nullopt, "q", 9, 0, true},
        {"a row begins again", std::nullopt, "q", 3, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.told) rows.told("ann", step.told->first, step.told->second);
        EXPECT_EQ(rows.refusedOnArrival("ann", step.project, step.base), step.inARow);
        if (step.wentOn) rows.wentOn("ann");
    }
    EXPECT_EQ(rows.refusedOnArrival("bob", "q", 9), 1u) << "one account's answers tell another nothing";
    for (std::int64_t latest = 10; latest < 10 + static_cast<std::int64_t>(RefusedAppendRows::toldKept); ++latest) {
        rows.told("ann", "q", latest);
    }
    EXPECT_EQ(rows.refusedOnArrival("ann", "q", 9), 2u) << "told before the last tells kept";
}

// The rest after a row grows with it, from the first rest up to the longest.
TEST(DevServerAppendLine, TheRestAfterARowOfRefusalsGrowsWithItUpToTheLongest) {
    using std::chrono::milliseconds;
    const std::vector<std::pair<std::size_t, milliseconds>> rests = {
        {0, milliseconds(0)},    {1, milliseconds(0)},    {2, milliseconds(10)},  {3, milliseconds(20)},
        {4, milliseconds(40)},   {8, milliseconds(640)},  {9, milliseconds(1'000)}, {10, milliseconds(1'000)},
        {1'000, milliseconds(1'000)},
    };
    for (const auto& [inARow, rest] : rests) {
        SCOPED_TRACE(inARow);
        EXPECT_EQ(RefusedAppendRows::restAfter(inARow), rest);
    }
    EXPECT_EQ(RefusedAppendRows::restAfter(2), RefusedAppendRows::restAfterRefusalsInARow);
    EXPECT_EQ(RefusedAppendRows::restAfter(64), RefusedAppendRows::longestRest);
}

// With the connections' clock standing still, a rest never ends. Ann, writing beside Bob,
// is refused on arrival twice in a row while she sends what she was told each time: her next
// append is answered at once. Sending a base she was not told, twice, she rests: her next
// waits until the clock has moved past the rest.
TEST(DevServerAppendLine, AMemberCatchingUpIsNotMadeToRestButOneSendingWhatItWasNotToldIs) {
    std::atomic<std::int64_t> elapsed{0};
    LineServer s(std::nullopt, [&elapsed] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(elapsed.load())); });
    const Account ann = s.account("ann@example.com");
    const Account bob = s.account("bob@example.com");
    const json workspace = s.workspace(ann, "collective");
    s.join(ann, workspace, bob);
    const auto latestOf = [](const Answer& answer) -> std::int64_t {
        return answer.status == 200 ? answer.body["latest_sequence"].get<std::int64_t>()
                                    : answer.body["detail"]["latest_sequence"].get<std::int64_t>();
    };
    const auto appendAside = [&](std::int64_t base) {
        return std::async(std::launch::async, [&s, &ann, &workspace, base] {
            return s.append(ann, workspace, base, creation("Ann's"));
        });
    };

    Answer anns = s.append(ann, workspace, 0, creation("Ann's first"));
    ASSERT_EQ(anns.status, 200) << anns.text;
    for (int round = 0; round < 2; ++round) {
        const Answer bobs = onItsOwnConnection([&] { return s.append(bob, workspace, latestOf(anns), creation("Bob's")); });
        ASSERT_EQ(bobs.status, 200) << bobs.text;
        anns = onItsOwnConnection([&] { return s.append(ann, workspace, latestOf(anns), creation("Ann's")); });
        ASSERT_EQ(anns.status, 409) << anns.text;
    }
    auto next = appendAside(latestOf(anns));
    const bool answeredAtOnce = next.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Past any rest, so that a held append is let go however this ends.
    elapsed += 10;
    EXPECT_TRUE(answeredAtOnce) << "Ann rested while catching up";
    EXPECT_EQ(next.get().status, 200);

    for (int round = 0; round < 2; ++round) {
        const Answer refused = onItsOwnConnection([&] { return s.append(ann, workspace, 0, creation("Ann's")); });
        ASSERT_EQ(refused.status, 409) << refused.text;
    }
    next = appendAside(0);
    EXPECT_EQ(next.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "Ann did not rest";
    elapsed += 20;
    ASSERT_EQ(next.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(next.get().status, 409);
}

// Ann floods from new connections, based one past what she was told and one behind it in
// turn (the one behind she was told before, as a member catching up would have been): the
// appends in between do not end her row, so her second past the log rests her, and her next
// append waits until the clock has moved past the rest.
TEST(DevServerAppendLine, AMemberSendingOnePastAndOneBehindInTurnRests) {
    std::atomic<std::int64_t> elapsed{0};
    LineServer s(std::nullopt, [&elapsed] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(elapsed.load())); });
    const Account ann = s.account("ann@example.com");
    const Account bob = s.account("bob@example.com");
    const json workspace = s.workspace(ann, "collective");
    s.join(ann, workspace, bob);

    ASSERT_EQ(s.append(ann, workspace, 0, creation("Ann's first")).status, 200);
    ASSERT_EQ(onItsOwnConnection([&] { return s.append(bob, workspace, 1, creation("Bob's")); }).status, 200);
    // The log is at 2; Ann was told 1, and is told 2 by the first refusal.
    for (const std::int64_t base : {3, 1, 3}) {
        const Answer refused = onItsOwnConnection([&] { return s.append(ann, workspace, base, creation("Flood")); });
        ASSERT_EQ(refused.status, 409) << refused.text;
    }
    auto next = std::async(std::launch::async, [&] { return s.append(ann, workspace, 1, creation("Flood")); });
    EXPECT_EQ(next.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "Ann did not rest";
    elapsed += 20;
    ASSERT_EQ(next.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(next.get().status, 409);
}

}  // namespace
}  // namespace dovede::devserver
