/*
 * Tests the account routes of the development server over HTTP: sign-up, sign-in, token refresh,
 * expiry, and refusals of bad requests. The earlier tests run the server in-process through a
 * fixture whose clock they move by hand and which they can restart, so expiry needs no waiting.
 * The later ones start the server as a separate program and end it with a signal, to see how it
 * exits and what its data folder still holds. Each test has its own server and folder, so accounts
 * made in one don't show in another.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "devserver/DevServer.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/ScratchFolder.hpp"
#include "support/TestedPrograms.hpp"

namespace dovede {
namespace dev_server_tests {

using devserver::DevServer;
using devserver::DevServerOptions;
using nlohmann::json;

using Answer = testing::DevServerAnswer;
using Caller = testing::DevServerCaller;

// The account routes with a small body limit, so the too-large case stays small.
struct ServerFixture : testing::InProcessDevServer {
    // The limit must stay below the 5000-letter address sent by the too-large case (5000 > 4096,
    // so 413) and above the bodies of ordinary requests.
    ServerFixture()
        : InProcessDevServer([](DevServerOptions& options) { options.maximumRequestBytes = 4096; }) {}
};

TEST(DevServer, AWrongPasswordAndAnUnknownAddressGetTheSameAnswer) {
    ServerFixture fixture;
    ASSERT_EQ(fixture.caller.signup("ann@example.com").status, 200);
    const Answer wrongPassword = fixture.caller.login("ann@example.com", "not the password");
    const Answer unknownAddress = fixture.caller.login("nobody@example.com", "correct horse");
    EXPECT_EQ(wrongPassword.status, 401);
    EXPECT_EQ(wrongPassword.status, unknownAddress.status);
    // Comparing whole bodies, not just the status, shows that the answer doesn't reveal whether an
    // address has an account.
    EXPECT_EQ(wrongPassword.body, unknownAddress.body);
    EXPECT_EQ(fixture.caller.login("  ANN@example.com ").status, 200);
}

TEST(DevServer, RefreshTokensWorkOnceAndNotAfterTheyExpire) {
    ServerFixture fixture;
    const Answer signedUp = fixture.caller.signup("ann@example.com");
    const std::string first = signedUp.body["refresh_token"];

    const Answer rotated = fixture.caller.refresh(first);
    ASSERT_EQ(rotated.status, 200);
    const std::string second = rotated.body["refresh_token"];
    EXPECT_NE(second, first);
    EXPECT_EQ(rotated.body["user"], signedUp.body["user"]);

    // A reused token is refused and ends its session: whoever holds the newer one is out too.
    EXPECT_EQ(fixture.caller.refresh(first).status, 401);
    // The order matters: the newer token must be tried after the reuse of the first. Tried
    // earlier, it would simply be exchanged, and a later 401 could come from its own reuse.
    EXPECT_EQ(fixture.caller.refresh(second).status, 401);
    // The clock hasn't moved, so the access token has not expired; the 401 comes from its session
    // having ended.
    EXPECT_EQ(fixture.caller.call("GET", "/api/v1/auth/me", {}, rotated.body["access_token"].get<std::string>()).status,
              401);

    // A fresh sign-in opens a new session, so the refusal after the clock jump is due to age and
    // not to the reuse above.
    const Answer later = fixture.caller.login("ann@example.com");
    fixture.now += 31 * 24 * 60 * 60;
    EXPECT_EQ(fixture.caller.refresh(later.body["refresh_token"]).status, 401);
    EXPECT_EQ(fixture.caller.refresh("made-up").status, 401);
}

TEST(DevServer, AccessTokensExpireAndNeedTheServersKey) {
    ServerFixture fixture;
    const Answer signedUp = fixture.caller.signup("ann@example.com");
    const std::string access = signedUp.body["access_token"];
    EXPECT_EQ(fixture.caller.call("GET", "/api/v1/auth/me", {}, access).status, 200);

    // Every other spelling of the signature is refused, also one whose last character
    // differs only in the encoding's spare bits ('A' and 'B' decode alike there).
    for (const std::size_t fromEnd : {1u, 10u}) {
        std::string forged = access;
        char& changed = forged[forged.size() - fromEnd];
        // The replacement has to differ from what was there: 'A' becomes 'B' and any other
        // character becomes 'A'.
        changed = changed == 'A' ? 'B' : 'A';
        EXPECT_EQ(fixture.caller.call("GET", "/api/v1/auth/me", {}, forged).status, 401) << fromEnd;
    }
    EXPECT_EQ(fixture.caller.call("GET", "/api/v1/auth/me").status, 401);
    EXPECT_EQ(fixture.caller.call("PATCH", "/api/v1/account/profile", json{{"display_name", "X"}}).status, 401);
    EXPECT_EQ(fixture.caller.call("POST", "/api/v1/auth/logout").status, 401);

    // The key outlives a restart, so do the tokens it signed.
    fixture.restart();
    EXPECT_EQ(fixture.caller.call("GET", "/api/v1/auth/me", {}, access).status, 200);
    // Moving the clock 15 * 60 = 900 seconds is enough to expire the token. The check before it,
    // at the old time, shows that the restart alone didn't end it.
    fixture.now += 15 * 60;
    EXPECT_EQ(fixture.caller.call("GET", "/api/v1/auth/me", {}, access).status, 401);
}

// Tokens, sessions and accounts once checked are remembered between requests: whatever
// ends a session or a token, or changes the account, must show on the very next request,
// also for a token the server has already seen.
TEST(DevServer, WhatEndsOrChangesASessionShowsOnTheNextRequest) {
    ServerFixture fixture;
    struct Case {
        const char* name;
        // Gets the sign-in's answer, so that a case can end the session with that session's own
        // tokens.
        std::function<void(const Answer& signedIn)> end;
    };
    const std::vector<Case> cases = {
        {"signed out",
         [&](const Answer& signedIn) {
             EXPECT_EQ(fixture.caller.call("POST", "/api/v1/auth/logout", {}, signedIn.body["access_token"].get<std::string>()).status, 200);
         }},
        {"its refresh token presented twice",
         [&](const Answer& signedIn) {
             // The first refresh spends the token and succeeds; presenting it again ends the
             // session, and with it the access token the loop below still holds.
             EXPECT_EQ(fixture.caller.refresh(signedIn.body["refresh_token"]).status, 200);
             EXPECT_EQ(fixture.caller.refresh(signedIn.body["refresh_token"]).status, 401);
         }},
        {"the token expired", [&](const Answer&) { fixture.now += 15 * 60; }},
    };
    // Numbers the addresses user1, user2 and so on, since signing up an address twice is refused
    // with 409.
    int account = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer signedIn = fixture.caller.signup("user" + std::to_string(++account) + "@example.com");
        const std::string access = signedIn.body["access_token"];
        // The second round sends a token the server has already accepted on both routes, so the
        // 401s below also cover anything it remembered.
        for (int known = 0; known < 2; ++known) {
            ASSERT_EQ(fixture.caller.call("GET", "/api/v1/auth/me", {}, access).status, 200);
            ASSERT_EQ(fixture.caller.call("GET", "/api/v1/workspaces", {}, access).status, 200);
        }
        c.end(signedIn);
        EXPECT_EQ(fixture.caller.call("GET", "/api/v1/auth/me", {}, access).status, 401);
        EXPECT_EQ(fixture.caller.call("GET", "/api/v1/workspaces", {}, access).status, 401);
    }

    // A change of the account is read by the next request.
    const Answer signedIn = fixture.caller.login("user1@example.com");
    // The first case signed user1 out, so its earlier token is dead and a new sign-in is needed.
    const std::string access = signedIn.body["access_token"];
    // The sign-up starts the name members see from the address; Profile changes it.
    EXPECT_EQ(fixture.caller.call("GET", "/api/v1/auth/me", {}, access).body["user"]["display_name"], "user1");
    ASSERT_EQ(fixture.caller.call("PATCH", "/api/v1/account/profile", json{{"display_name", "Ann"}}, access).status, 200);
    EXPECT_EQ(fixture.caller.call("GET", "/api/v1/auth/me", {}, access).body["user"]["display_name"], "Ann");
}

TEST(DevServer, TheSigningKeyIsRandomAndPrivate) {
    ServerFixture one;
    ServerFixture two;
    const auto keyPath = one.folder / "data" / "signing-key";
    struct stat info {};
    ASSERT_EQ(::stat(keyPath.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Two servers with separate data folders must not share a key, or a token signed by one would
    // pass the signature check of the other.
    EXPECT_NE(testing::readFile(keyPath), testing::readFile(two.folder / "data" / "signing-key"));
    EXPECT_EQ(testing::readFile(keyPath).size(), 32u);
}

TEST(DevServer, RefusesMalformedOversizedAndUnknownRequests) {
    ServerFixture fixture;
    struct Case {
        std::string name;
        Answer answer;
        long status;
    };
    // The requests are sent while this list is being built, from top to bottom; the loop below
    // only looks at the stored answers.
    const std::vector<Case> cases = {
        {"signup without password", fixture.caller.call("POST", "/api/v1/auth/signup", json{{"email", "a@b.c"}}), 422},
        {"short password", fixture.caller.signup("ann@example.com", "short"), 422},
        {"no address", fixture.caller.signup("not-an-address"), 422},
        {"not json", fixture.caller.call("POST", "/api/v1/auth/login", json("text")), 422},
        {"too large", fixture.caller.signup(std::string(5000, 'a') + "@example.com"), 413},
        {"unknown route", fixture.caller.call("GET", "/api/v1/nothing"), 404},
        {"no identity service", fixture.caller.call("POST", "/api/v1/auth/session", json::object()), 501},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.answer.status, c.status);
        EXPECT_TRUE(c.answer.body["detail"]["message"].is_string());
    }
    // The short-password case used this same address, so a 200 here also shows that the refused
    // sign-up left no account behind.
    ASSERT_EQ(fixture.caller.signup("ann@example.com").status, 200);
    EXPECT_EQ(fixture.caller.signup("Ann@Example.com").status, 409);
}

struct ServerProcess : testing::DevServerProcess {
    explicit ServerProcess(const std::filesystem::path& data) : DevServerProcess(testing::devServerProgram(), data) {}
};

TEST(DevServerProcess, StopsCleanlyOnSIGTERM) {
    testing::ScratchFolder folder;
    ServerProcess process(folder / "data");
    EXPECT_TRUE(process.baseURL.starts_with("http://127.0.0.1:"));
    Caller caller{process.baseURL};
    EXPECT_EQ(caller.signup("ann@example.com").status, 200);
    const int status = process.stop(SIGTERM);
    // True when the process ended by exiting, not when the signal killed it; the exit code on the
    // next line has meaning only in that case.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DevServerProcess, EveryAcknowledgedSignupSurvivesAKill) {
    testing::ScratchFolder folder;
    // Declared outside the block because the list must outlive the first process and be checked
    // against the second.
    std::vector<std::string> acknowledged;
    {
        ServerProcess process(folder / "data");
        std::mutex mutex;
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int client = 0; client < 4; ++client) {
            clients.emplace_back([&, client] {
                Caller caller{process.baseURL};
                for (int i = 0; !stop; ++i) {
                    const std::string email = "user" + std::to_string(client) + "-" + std::to_string(i) + "@example.com";
                    // The kill leaves a request without its 200, which ends this client. That
                    // address isn't listed, so the test claims nothing about whether it was
                    // stored.
                    if (caller.signup(email).status != 200) break;
                    // Locked after the answer has arrived, so the clients' sign-ups still overlap.
                    std::lock_guard lock(mutex);
                    acknowledged.push_back(email);
                }
            });
        }
        // Kill it mid-stream, once enough writes are in.
        while (true) {
            {
                // The lock ends with this inner block, before the yield, so clients can add
                // addresses between two looks at the count.
                std::lock_guard lock(mutex);
                if (acknowledged.size() >= 60) break;
            }
            std::this_thread::yield();
        }
        // Killed before the clients are told to stop, so that sign-ups are still under way when
        // the signal lands. The other way round, the server might already be idle.
        process.stop(SIGKILL);
        stop = true;
        // Joining here makes it sound to read the list below without the lock, and must come
        // before the mutex and process go out of scope.
        for (auto& thread : clients) thread.join();
    }
    ASSERT_GE(acknowledged.size(), 60u);
    // Starts on the killed server's data folder, so it has just what that one had stored there.
    ServerProcess restarted(folder / "data");
    Caller caller{restarted.baseURL};
    for (const auto& email : acknowledged) {
        SCOPED_TRACE(email);
        // A sign-in needs the stored password as well as the address, so it proves more than that
        // the account exists.
        EXPECT_EQ(caller.login(email).status, 200);
    }
}

}  // namespace dev_server_tests
}  // namespace dovede
