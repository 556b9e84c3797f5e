// Requests without an account's token (sign-ups, sign-ins, refreshes) share one pool of the
// workers, whoever sends them: inside it they take turns by whom they speak for, so one
// client's flood of password checks against one account holds one turn, and everyone
// else's sign-ins, refreshes and sign-ups are answered meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "devserver/DevServer.hpp"
#include "devserver/front/HolderLine.hpp"
#include "devserver/front/SignInTurnKey.hpp"
#include "support/AccountGate.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"

namespace dovede {
namespace dev_server_sign_in_pool_tests {

using devserver::HolderLine;
using json = nlohmann::json;
using namespace std::chrono_literals;

// Each step pushes an item or marks one done, then pops once: what the pop gives (its
// holder, key and item), or nothing. Two workers per holder, one per key.
TEST(DevServerSignInPool, KeysTakeTheirHoldersTurnsInTurnWithinTheHoldersShare) {
    struct Step {
        const char* what;
        // Pushed: holder, key, item; or, with `done`, the holder and key that finished.
        std::optional<std::tuple<std::string, std::string, int>> push;
        std::optional<std::pair<std::string, std::string>> done;
        // What the pop gives: holder, key, item; or nothing.
        std::optional<std::tuple<std::string, std::string, int>> popped;
    };
    HolderLine<int> line(2, 1);
    // A flood of sign-ins to one account, then a request of no key, a refresh, and an
    // account's request, all before anything is popped.
    for (int item = 1; item <= 3; ++item) line.push("", "account mallory", item);
    line.push("", "", 10);
    line.push("", "session zed", 20);
    line.push("bob", "", 30);
    const std::vector<Step> steps = {
        {"the pool's first key goes first", std::nullopt, std::nullopt, std::tuple{"", "account mallory", 1}},
        {"then the next holder", std::nullopt, std::nullopt, std::tuple{"bob", "", 30}},
        {"the pool's next key, not the flood's second", std::nullopt, std::nullopt, std::tuple{"", "", 10}},
        {"the pool has its two workers: a waiting key waits", std::nullopt, std::nullopt, std::nullopt},
        {"a worker of the pool frees: the refresh goes", std::nullopt, std::pair{"", ""}, std::tuple{"", "session zed", 20}},
        {"the flood's first ends: its second goes", std::nullopt, std::pair{"", "account mallory"},
         std::tuple{"", "account mallory", 2}},
        {"the refresh ends: the flood's key has its one worker at work, so nothing goes", std::nullopt,
         std::pair{"", "session zed"}, std::nullopt},
        {"a newcomer's sign-in goes past the flood", std::tuple{"", "account zed", 40}, std::nullopt,
         std::tuple{"", "account zed", 40}},
        {"a request of no key is bounded by the pool's share alone", std::tuple{"", "", 11}, std::nullopt, std::nullopt},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.push) line.push(std::get<0>(*step.push), std::get<1>(*step.push), std::get<2>(*step.push));
        if (step.done) line.done(step.done->first, step.done->second);
        EXPECT_EQ(line.ready(), step.popped.has_value());
        const auto turn = line.pop();
        ASSERT_EQ(turn.has_value(), step.popped.has_value());
        if (!turn) continue;
        EXPECT_EQ(turn->holder, std::get<0>(*step.popped));
        EXPECT_EQ(turn->key, std::get<1>(*step.popped));
        EXPECT_EQ(turn->item, std::get<2>(*step.popped));
    }
    EXPECT_EQ(line.size(), 2u);
}

TEST(DevServerSignInPool, ARequestsKeyNamesTheAccountOrSessionItSpeaksFor) {
    const auto key = [](const char* path, const std::string& body) { return devserver::SignInTurnKey::of(path, body); };
    const std::string mallory = key("/api/v1/auth/login", R"({"email":"mallory@example.com","password":"x"})");
    const std::string session = key("/api/v1/auth/refresh", R"({"refresh_token":"secret-token-1"})");
    ASSERT_FALSE(mallory.empty());
    ASSERT_FALSE(session.empty());
    struct Case {
        const char* what;
        const char* path;
        std::string body;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a sign-in to the same address, spelt otherwise", "/api/v1/auth/login",
         R"({"password":"y","email":"  Mallory@Example.COM "})", mallory},
        {"a sign-up of the same address", "/api/v1/auth/signup", R"({"email":"mallory@example.com","password":"z"})", mallory},
        {"the same session refreshed again", "/api/v1/auth/refresh", R"({"refresh_token":"secret-token-1"})", session},
        {"another route", "/api/v1/auth/me", R"({"email":"mallory@example.com"})", ""},
        {"an address inside a field's object", "/api/v1/auth/login", R"({"user":{"email":"mallory@example.com"}})", ""},
        {"an address that is not text", "/api/v1/auth/login", R"({"email":["mallory@example.com"]})", ""},
        {"a body that is not an object", "/api/v1/auth/login", R"(["email","mallory@example.com"])", ""},
        {"a body that breaks off before the address", "/api/v1/auth/login", R"({"password":"x","email":)", ""},
        {"no body", "/api/v1/auth/refresh", "", ""},
        // The route never reads a body naming a field twice (see below): it names nobody.
        {"an address given twice, a decoy first", "/api/v1/auth/login",
         R"({"email":"decoy1@example.com","email":"mallory@example.com","password":"x"})", ""},
        {"an address given twice, the same both times", "/api/v1/auth/signup",
         R"({"email":"mallory@example.com","password":"x","email":"mallory@example.com"})", ""},
        {"another field given twice", "/api/v1/auth/login",
         R"({"email":"mallory@example.com","password":"x","password":"y"})", ""},
        {"a session given twice", "/api/v1/auth/refresh",
         R"({"refresh_token":"secret-token-2","refresh_token":"secret-token-1"})", ""},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        EXPECT_EQ(key(one.path, one.body), one.expected);
    }
    EXPECT_NE(key("/api/v1/auth/login", R"({"email":"zed@example.com"})"), mallory);
    EXPECT_NE(key("/api/v1/auth/refresh", R"({"refresh_token":"secret-token-2"})"), session);
    // The key kept in memory is not the secret itself.
    EXPECT_EQ(session.find("secret-token-1"), std::string::npos);
}

// A body that names a top-level field twice is read one way by a parser (the last) and
// another by a reader that stops at the first: the server refuses it 400 before any route
// reads it, on a sign-in and on every other JSON route, and its turn key names nobody (as
// the table above has it), so a decoy put first never takes a turn of its own.
TEST(DevServerSignInPool, ABodyNamingAFieldTwiceIsRefusedBeforeAnyRouteReadsIt) {
    testing::InProcessDevServer f;
    const testing::DevServerAnswer mallory = f.caller.signup("mallory@example.com");
    ASSERT_EQ(mallory.status, 200);
    const std::string token = mallory.body["access_token"];
    struct Case {
        const char* what;
        const char* path;
        std::string body;
        std::string token;
    };
    const std::vector<Case> cases = {
        {"a sign-in naming the address twice, a decoy first", "/api/v1/auth/login",
         R"({"email":"decoy1@example.com","email":"mallory@example.com","password":"correct horse"})", ""},
        {"a sign-up naming the address twice", "/api/v1/auth/signup",
         R"({"email":"new@example.com","password":"correct horse","email":"new@example.com"})", ""},
        {"a refresh naming the session twice", "/api/v1/auth/refresh",
         R"({"refresh_token":"x","refresh_token":")" + mallory.body["refresh_token"].get<std::string>() + R"("})", ""},
        {"a workspace naming its name twice", "/api/v1/workspaces",
         R"({"name":"Launch","board_mode":"personal","name":"Other","client_creation_id":"c1"})", token},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "application/json"}};
        if (!one.token.empty()) headers.emplace_back("Authorization", "Bearer " + one.token);
        const testing::DevServerAnswer refused = f.caller.raw("POST", f.caller.baseURL + one.path, one.body, headers);
        EXPECT_EQ(refused.status, 400) << refused.text;
        EXPECT_EQ(refused.body["detail"]["code"], "invalid_body") << refused.text;
    }
    // Nothing was made of them: the sign-up's address is still free, and the body naming
    // each field once is taken.
    EXPECT_EQ(f.caller.signup("new@example.com").status, 200);
    EXPECT_EQ(f.caller.login("mallory@example.com").status, 200);
}

// Four workers leave the pool of requests without a token two. mallory's sign-ins, from
// four connections, are held at their password check; one of them is under way at a time,
// and zed signs in, refreshes his session and signs up a new account meanwhile.
TEST(DevServerSignInPool, AFloodOfSignInsToOneAccountLeavesEveryoneElsesSignInsTheirTurns) {
    testing::AccountGate gate;
    testing::InProcessDevServer f([&gate](devserver::DevServerOptions& options) {
        options.connections.workers = 4;
        options.beforePasswordCheck = [&gate](const std::string& email) { gate.pass(email); };
    });
    ASSERT_EQ(f.caller.signup("mallory@example.com").status, 200);
    const testing::DevServerAnswer zed = f.caller.signup("zed@example.com");
    ASSERT_EQ(zed.status, 200);

    gate.close("mallory@example.com");
    std::atomic<int> malloryAnswered{0};
    std::vector<int> malloryStatus(4, 0);
    std::vector<std::thread> flood;
    for (std::size_t index = 0; index < malloryStatus.size(); ++index) {
        flood.emplace_back([&, index] {
            testing::DevServerCaller own{f.caller.baseURL, {}};
            malloryStatus[index] = own.login("mallory@example.com", "wrong horse " + std::to_string(index)).status;
            ++malloryAnswered;
        });
    }
    ASSERT_TRUE(gate.waitForWaiting(1, 10s)) << "mallory's sign-ins did not reach their check";

    const auto answeredWhileHeld = [&](const char* what, const testing::DevServerAnswer& answer) {
        SCOPED_TRACE(what);
        EXPECT_EQ(answer.status, 200) << answer.text.substr(0, 300);
        EXPECT_EQ(malloryAnswered.load(), 0) << "answered only once the flood was let go";
    };
    answeredWhileHeld("zed's sign-in", f.caller.login("zed@example.com"));
    answeredWhileHeld("zed's refresh", f.caller.call("POST", "/api/v1/auth/refresh",
                                                     json{{"refresh_token", zed.body["refresh_token"]}}));
    answeredWhileHeld("a new account's sign-up", f.caller.signup("ned@example.com"));

    gate.open();
    for (auto& thread : flood) thread.join();
    for (const int status : malloryStatus) EXPECT_EQ(status, 401);
}

}  // namespace dev_server_sign_in_pool_tests
}  // namespace dovede
