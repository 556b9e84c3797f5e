// A project's event listing read by one account while others work: the listing's bytes are
// those of the whole log joined into one list, however it is read and written (in pages,
// after its route returned); an account has a bounded number of long listings under way and
// is told when to come back past it; and a long listing that its client does not read holds
// no worker from other accounts' requests.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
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
#include "core/support/identity/Uuid.hpp"
#include "devserver/DevServer.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/answers/LargeAnswerTurns.hpp"
#include "support/AccountGate.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/LocalShareBodies.hpp"

namespace dovede {
namespace dev_server_large_answer_tests {

using devserver::DevServerOptions;
using json = nlohmann::json;
using Answer = testing::DevServerAnswer;
using namespace std::chrono_literals;

// Envelopes of task creations are some 1,000 bytes each: a page holds two or three.
constexpr std::size_t smallPage = 2'500;

// A share of a local project holding `count` task creations, as the app uploads one.
json shareOf(const std::string& clientProjectID, int count) {
    return testing::localShareOf(clientProjectID, count, "Notes that make the envelope longer");
}

using AnswerGate = testing::AccountGate;

struct Account {
    std::string id;
    std::string token;
};

struct ListingFixture : testing::InProcessDevServer {
    explicit ListingFixture(std::function<void(DevServerOptions&)> more = {})
        : InProcessDevServer([more](DevServerOptions& options) {
              options.answerPageBytes = smallPage;
              if (more) more(options);
          }) {}

    Account account(const std::string& email) {
        const Answer signedUp = caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        return {signedUp.body["user"]["id"].get<std::string>(), signedUp.body["access_token"].get<std::string>()};
    }
    // The project's events path and id, of a new workspace holding `count` task creations.
    std::pair<std::string, std::string> sharedProject(const Account& owner, const std::string& name, int count) {
        const Answer shared = caller.call("POST", "/api/v1/workspaces/share-local-project", shareOf(name, count), owner.token);
        if (shared.status != 200) throw std::runtime_error("share failed: " + shared.text.substr(0, 300));
        const std::string projectID = shared.body["projects"][0]["id"];
        return {"/api/v1/workspaces/" + shared.body["id"].get<std::string>() + "/projects/" + projectID + "/events",
                projectID};
    }
    // The log's envelopes after the sequence joined into one list, read from the database
    // as stored, with the server stopped; it is started again after.
    std::string storedListing(const std::string& projectID, std::int64_t after) {
        server.reset();
        std::string out = "[";
        {
            auto database = devserver::WorkspaceDatabase::open(folder / "data");
            if (!database) throw std::runtime_error(database.error());
            bool first = true;
            for (const auto& text : (*database)->events(projectID, after)) {
                if (!first) out += ',';
                out += text;
                first = false;
            }
        }
        restart();
        return out + "]";
    }
    Answer listing(const std::string& eventsPath, std::int64_t after, const std::string& token,
                   testing::DevServerCaller* through = nullptr) {
        testing::DevServerCaller& used = through ? *through : caller;
        return used.call("GET", eventsPath + "?after_sequence=" + std::to_string(after), std::nullopt, token);
    }
};

TEST(DevServerLargeAnswers, AListingsBytesAreTheWholeLogJoinedHoweverLongItIs) {
    ListingFixture f;
    const Account ann = f.account("ann@example.com");
    const auto empty = f.sharedProject(ann, "empty", 0);
    const auto one = f.sharedProject(ann, "one", 1);
    // Some forty pages, read and written a page at a time.
    const auto many = f.sharedProject(ann, "many", 100);
    struct Case {
        const char* name;
        std::pair<std::string, std::string> project;
        std::int64_t after;
    };
    const std::vector<Case> cases = {
        {"an empty log", empty, 0},
        {"one event", one, 0},
        {"after its one event", one, 1},
        {"a log of many pages", many, 0},
        {"from the middle of a page", many, 37},
        {"its last event alone", many, 99},
        {"after its last event", many, 100},
        {"past its end", many, 500},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) expected.push_back(f.storedListing(c.project.second, c.after));
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.name);
        // Twice on one kept-alive connection: the connection serves on after a long answer.
        for (int round = 0; round < 2; ++round) {
            const Answer listed = f.listing(c.project.first, c.after, ann.token);
            ASSERT_EQ(listed.status, 200) << listed.text.substr(0, 300);
            EXPECT_EQ(listed.text, expected[index]);
            EXPECT_EQ(listed.header("Content-Length"), std::to_string(expected[index].size()));
            EXPECT_EQ(listed.header("Content-Type"), "application/json");
        }
        EXPECT_EQ(f.caller.call("GET", "/api/v1/auth/me", std::nullopt, ann.token).status, 200);
    }
    // The long log spans many pages, and every long answer's turn was given back.
    EXPECT_GT(expected[3].size(), 10 * smallPage);
    EXPECT_EQ(f.server->largeAnswers().held(ann.id), 0u);
}

TEST(DevServerLargeAnswers, AnAccountHasABoundedNumberOfLongListingsUnderWayAndOthersAreLetIn) {
    AnswerGate gate;
    ListingFixture f([&gate](DevServerOptions& options) {
        options.largeAnswersPerAccount = 2;
        options.beforeAnswerPiece = [&gate](const std::string& accountID) { gate.pass(accountID); };
    });
    const Account bob = f.account("bob@example.com");
    const Account zed = f.account("zed@example.com");
    const auto bobs = f.sharedProject(bob, "bobs", 60);
    const auto zeds = f.sharedProject(zed, "zeds", 60);
    const std::string bobsListing = f.storedListing(bobs.second, 0);
    const std::string zedsListing = f.storedListing(zeds.second, 0);

    gate.close(bob.id);
    std::vector<Answer> held(2);
    std::vector<std::thread> readers;
    for (auto& answer : held) {
        readers.emplace_back([&f, &answer, &bobs, &bob, url = f.caller.baseURL] {
            testing::DevServerCaller own{url, {}};
            answer = f.listing(bobs.first, 0, bob.token, &own);
        });
    }
    ASSERT_TRUE(gate.waitForWaiting(2, 10s)) << "bob's two listings did not start";
    EXPECT_EQ(f.server->largeAnswers().held(bob.id), 2u);

    // A third long listing of bob's is told when to come back, at once (on a connection of
    // its own: the refused one is read again only after the wait it was told).
    testing::DevServerCaller refusedOne{f.caller.baseURL, {}};
    const Answer third = f.listing(bobs.first, 0, bob.token, &refusedOne);
    EXPECT_EQ(third.status, 503) << third.text.substr(0, 300);
    EXPECT_EQ(third.header("Retry-After"), "1");
    EXPECT_TRUE(third.body["detail"]["message"].is_string()) << third.text;
    // A short one needs no turn, and bob's other requests are answered.
    const Answer lastOne = f.listing(bobs.first, 59, bob.token);
    EXPECT_EQ(lastOne.status, 200);
    EXPECT_EQ(f.caller.call("GET", "/api/v1/auth/me", std::nullopt, bob.token).status, 200);
    // zed's long listing is let in and answered whole meanwhile.
    const Answer zeds0 = f.listing(zeds.first, 0, zed.token);
    EXPECT_EQ(zeds0.status, 200);
    EXPECT_EQ(zeds0.text, zedsListing);

    gate.open();
    for (auto& reader : readers) reader.join();
    for (const auto& answer : held) {
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.text, bobsListing);
    }
    EXPECT_EQ(f.server->largeAnswers().held(bob.id), 0u);
    // Both turns are free again.
    const Answer again = f.listing(bobs.first, 0, bob.token);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.text, bobsListing);
}

// ---- Plain sockets, for a client that stops reading

class Socket {
public:
    // With a small receive buffer when `smallWindow`: the server can put little on its way.
    explicit Socket(int port, bool smallWindow = false) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (smallWindow) {
            const int bytes = 4096;
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Socket() { close(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool connected() const { return connected_; }
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }
    // The status of the answer that arrives within `within`, or -1.
    long status(std::chrono::milliseconds within) {
        std::string got;
        while (got.find("\r\n") == std::string::npos) {
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, static_cast<int>(within.count())) <= 0) return -1;
            char chunk[4096];
            const ssize_t count = ::recv(fd_, chunk, sizeof chunk, 0);
            if (count <= 0) return -1;
            got.append(chunk, static_cast<std::size_t>(count));
        }
        return got.starts_with("HTTP/1.1 ") && got.size() >= 12 ? std::stol(got.substr(9, 3)) : -1;
    }
    // The status of the next whole answer (its head and the body its Content-Length gives)
    // on this connection, once it is all there within `within`; -1 if it is not.
    long answer(std::chrono::milliseconds within) {
        while (true) {
            if (const long status = taken(); status != -1) return status;
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, static_cast<int>(within.count())) <= 0) return -1;
            char chunk[4096];
            const ssize_t count = ::recv(fd_, chunk, sizeof chunk, 0);
            if (count <= 0) return -1;
            pending_.append(chunk, static_cast<std::size_t>(count));
        }
    }
    // The status of the next whole answer among the bytes already read (taking it), or -1.
    long taken() {
        const auto end = pending_.find("\r\n\r\n");
        if (end == std::string::npos) return -1;
        std::size_t length = 0;
        if (const auto field = pending_.find("\r\nContent-Length: "); field != std::string::npos && field < end) {
            length = std::stoul(pending_.substr(field + 18));
        }
        if (pending_.size() < end + 4 + length) return -1;
        const std::string head = pending_.substr(0, end);
        pending_.erase(0, end + 4 + length);
        return head.starts_with("HTTP/1.1 ") && head.size() >= 12 ? std::stol(head.substr(9, 3)) : -1;
    }
    // Takes at most `most` bytes, each read waiting up to `within` for them, and keeps them
    // for `answer`; how many it took.
    std::size_t take(std::size_t most, std::chrono::milliseconds within) {
        std::size_t taken = 0;
        while (taken < most) {
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, static_cast<int>(within.count())) <= 0) break;
            char chunk[64 * 1024];
            const ssize_t count = ::recv(fd_, chunk, std::min(sizeof chunk, most - taken), 0);
            if (count <= 0) break;
            pending_.append(chunk, static_cast<std::size_t>(count));
            taken += static_cast<std::size_t>(count);
        }
        return taken;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    bool connected_ = false;
    std::string pending_;
};

TEST(DevServerLargeAnswers, ListingsTheirClientsDoNotReadHoldNoWorker) {
    // One worker, and a client may stall a long time before the server gives up on it.
    ListingFixture f([](DevServerOptions& options) {
        options.connections.workers = 1;
        options.connections.writeTimeout = 60s;
        options.largeAnswersPerAccount = 4;
        // Room for one account's three under the server's fair share.
        options.largeAnswersAtOnce = 8;
    });
    const Account bob = f.account("bob@example.com");
    const Account zed = f.account("zed@example.com");
    // Some 8 MiB: more than a small window and the server's socket (at most 4 MiB) take
    // at once.
    const auto bobs = f.sharedProject(bob, "bobs", 8'000);
    std::vector<std::unique_ptr<Socket>> stalled;
    const std::string request = "GET " + bobs.first + "?after_sequence=0 HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                                bob.token + "\r\n\r\n";
    for (int index = 0; index < 3; ++index) {
        stalled.push_back(std::make_unique<Socket>(f.server->port(), true));
        ASSERT_TRUE(stalled.back()->connected());
        ASSERT_TRUE(stalled.back()->send(request));
        // Its answer has begun: the head is there, and the client reads no further.
        EXPECT_EQ(stalled.back()->status(10s), 200);
    }
    EXPECT_EQ(f.server->largeAnswers().held(bob.id), 3u);
    // The one worker answers zed at once, each time.
    for (int round = 0; round < 3; ++round) {
        Socket other(f.server->port());
        ASSERT_TRUE(other.connected());
        ASSERT_TRUE(other.send("GET /api/v1/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + zed.token +
                               "\r\n\r\n"));
        EXPECT_EQ(other.status(2s), 200) << "the server did not answer another account within 2 s";
    }
    // A client that goes away ends its answer and frees its turn.
    for (auto& socket : stalled) socket->close();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (f.server->largeAnswers().held(bob.id) > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(f.server->largeAnswers().held(bob.id), 0u);
}

// The front end's clock, moved only by the test.
class TestClock {
public:
    std::chrono::steady_clock::time_point now() const {
        return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(elapsed_.load()));
    }
    void pass(std::chrono::milliseconds time) {
        elapsed_ += std::chrono::duration_cast<std::chrono::nanoseconds>(time).count();
    }

private:
    std::atomic<std::int64_t> elapsed_{0};
};

// Whether the server answers zed's "me" within two seconds, on a connection of its own.
bool answersMe(int port, const std::string& token) {
    Socket other(port);
    return other.connected() &&
           other.send("GET /api/v1/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n") &&
           other.status(2s) == 200;
}

TEST(DevServerLargeAnswers, AListingItsClientStopsTakingIsGivenUpAfterTheWriteWait) {
    TestClock clock;
    ListingFixture f([&clock](DevServerOptions& options) {
        options.connections.writeTimeout = 5s;
        options.connectionClock = [&clock] { return clock.now(); };
    });
    const Account bob = f.account("bob@example.com");
    const Account zed = f.account("zed@example.com");
    const auto bobs = f.sharedProject(bob, "bobs", 8'000);
    Socket stalled(f.server->port(), true);
    ASSERT_TRUE(stalled.connected());
    ASSERT_TRUE(stalled.send("GET " + bobs.first + "?after_sequence=0 HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                             bob.token + "\r\n\r\n"));
    ASSERT_EQ(stalled.status(10s), 200);
    // Within the write wait the answer stays under way, its turn held.
    clock.pass(4s);
    EXPECT_TRUE(answersMe(f.server->port(), zed.token));
    EXPECT_EQ(f.server->largeAnswers().held(bob.id), 1u);
    // Once a whole wait passes with nothing more taken (the server's own socket may take
    // some more before it is full), the connection is closed and the turn given back; the
    // loop looks at its deadlines at least once a second.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (f.server->largeAnswers().held(bob.id) > 0 && std::chrono::steady_clock::now() < deadline) {
        clock.pass(6s);
        EXPECT_TRUE(answersMe(f.server->port(), zed.token));
        const auto looked = std::chrono::steady_clock::now() + 2s;
        while (f.server->largeAnswers().held(bob.id) > 0 && std::chrono::steady_clock::now() < looked) {
            std::this_thread::yield();
        }
    }
    EXPECT_EQ(f.server->largeAnswers().held(bob.id), 0u);
}

TEST(DevServerLargeAnswers, AListingTakenTooSlowlyIsGivenUpWithinItsRateWindowAndItsTurnGoesToAnotherAccount) {
    struct Case {
        const char* name;
        // The client takes at most this many bytes, then the front end's clock moves on.
        std::size_t bytesPerRound;
        std::chrono::milliseconds roundTime;
        // A client with a small window, so the sockets hold little of the answer for it.
        bool smallWindow;
        bool givenUp;
    };
    // The least rate is 16 KiB a second over windows of 10 s.
    const std::vector<Case> cases = {
        {"a reader taking 4 KiB every 4 s", 4 * 1024, 4s, true, true},
        {"a reader taking 8 KiB every 2 s", 8 * 1024, 2s, false, true},
        {"a reader taking 64 KiB every 2 s", 64 * 1024, 2s, false, false},
        {"a reader taking 256 KiB every 2 s", 256 * 1024, 2s, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        ListingFixture f([&clock](DevServerOptions& options) {
            // The client always takes something long before the write wait ends: only its
            // rate can give the answer up.
            options.connections.writeTimeout = 120s;
            options.connections.minimumAnswerBytesPerSecond = 16 * 1024;
            options.connections.answerRateWindow = 10s;
            // One long answer at a time in all: the reader's turn is everyone's.
            options.largeAnswersPerAccount = 1;
            options.largeAnswersAtOnce = 1;
            options.connectionClock = [&clock] { return clock.now(); };
        });
        const Account bob = f.account("bob@example.com");
        const Account zed = f.account("zed@example.com");
        const auto bobs = f.sharedProject(bob, "bobs", 8'000);
        const auto zeds = f.sharedProject(zed, "zeds", 60);
        const std::string zedsListing = f.listing(zeds.first, 0, zed.token).text;

        Socket reader(f.server->port(), c.smallWindow);
        ASSERT_TRUE(reader.connected());
        ASSERT_TRUE(reader.send("GET " + bobs.first + "?after_sequence=0 HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                                bob.token + "\r\n\r\n"));
        ASSERT_TRUE(reader.take(1, 10s) == 1) << "the listing did not begin";
        ASSERT_EQ(f.server->largeAnswers().held(bob.id), 1u);
        // Meanwhile zed's long listing finds no turn.
        {
            Socket refused(f.server->port());
            ASSERT_TRUE(refused.connected());
            ASSERT_TRUE(refused.send("GET " + zeds.first + "?after_sequence=0 HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                                     zed.token + "\r\nConnection: close\r\n\r\n"));
            EXPECT_EQ(refused.answer(10s), 503);
        }

        long status = -1;
        std::chrono::milliseconds passed{0};
        bool released = false;
        // Some 8 MB at the slowest pace that is still answered takes well under 400 rounds; a
        // reader to be given up is given a minute.
        for (int round = 0; round < 400 && status == -1 && !released && (!c.givenUp || passed < 60s); ++round) {
            reader.take(c.bytesPerRound, 2s);
            clock.pass(c.roundTime);
            passed += c.roundTime;
            status = reader.taken();
            if (!c.givenUp) continue;
            // The loop looks at its deadlines at least once a second.
            const auto looked = std::chrono::steady_clock::now() + 2s;
            while (f.server->largeAnswers().held(bob.id) > 0 && std::chrono::steady_clock::now() < looked) {
                std::this_thread::yield();
            }
            released = f.server->largeAnswers().held(bob.id) == 0 && status == -1;
        }
        if (!c.givenUp) {
            EXPECT_EQ(status, 200) << "the listing was not taken whole";
            EXPECT_EQ(f.server->largeAnswers().held(bob.id), 0u);
            continue;
        }
        ASSERT_TRUE(released) << "the listing was still under way after " << passed.count() << " ms";
        // The sockets may take the first window's bytes for the client, and a window stops
        // while a piece is made (the clock may move then): it is cut off within a few windows.
        EXPECT_LE(passed, 30s + c.roundTime);
        // Its connection is closed, and the freed turn answers zed's listing.
        EXPECT_EQ(reader.answer(2s), -1);
        const Answer zeds2 = f.listing(zeds.first, 0, zed.token);
        EXPECT_EQ(zeds2.status, 200);
        EXPECT_EQ(zeds2.text, zedsListing);
    }
}

// ---- Admitted before any work: turns asked for first, fairly shared, refusals cheap

TEST(DevServerLargeAnswers, TurnsAreBoundPerAccountAndServerWideAndAnAccountsFirstComesBeforeAnothersSecond) {
    using Refusal = devserver::LargeAnswerTurns::Refusal;
    struct Step {
        // "take" or "give back" (the oldest turn the account holds).
        bool take;
        const char* account;
        // For a take: the refusal expected, none when a turn is given.
        std::optional<Refusal> refused;
    };
    struct Case {
        const char* name;
        std::size_t perAccount;
        std::size_t atOnce;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"an account's own bound holds with the server's turns free", 2, 16,
         {{true, "ann", {}}, {true, "ann", {}}, {true, "ann", Refusal::account}, {true, "bob", {}}}},
        {"the server's bound holds across accounts", 1, 3,
         {{true, "ann", {}}, {true, "bob", {}}, {true, "cal", {}}, {true, "dan", Refusal::server},
          {false, "bob", {}}, {true, "dan", {}}}},
        {"a second answer only while half the server's turns are free", 2, 4,
         {{true, "ann", {}}, {true, "ann", {}}, {true, "bob", {}}, {true, "bob", Refusal::server},
          {true, "cal", {}}, {true, "dan", Refusal::server}}},
        {"a turn given back goes to an account with none, not to a second answer", 2, 4,
         {{true, "ann", {}}, {true, "bob", {}}, {true, "cal", {}}, {true, "dan", {}},
          {false, "ann", {}}, {true, "bob", Refusal::server}, {true, "eve", {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        devserver::LargeAnswerTurns turns(c.perAccount, c.atOnce);
        std::map<std::string, std::vector<devserver::LargeAnswerTurns::Turn>> held;
        std::size_t index = 0;
        for (const auto& step : c.steps) {
            SCOPED_TRACE(index++);
            if (!step.take) {
                auto& mine = held[step.account];
                ASSERT_FALSE(mine.empty());
                mine.erase(mine.begin());
                continue;
            }
            Refusal why{};
            auto turn = turns.take(step.account, &why);
            EXPECT_EQ(turn.has_value(), !step.refused);
            if (turn) held[step.account].push_back(std::move(*turn));
            if (!turn && step.refused) {
                EXPECT_EQ(why, *step.refused);
            }
        }
        std::size_t inAll = 0;
        for (const auto& [account, mine] : held) {
            EXPECT_EQ(turns.held(account), mine.size()) << account;
            inAll += mine.size();
        }
        EXPECT_EQ(turns.heldInAll(), inAll);
        held.clear();
        EXPECT_EQ(turns.heldInAll(), 0u);
    }
}

// The pages of envelopes read for listings, per reading account.
class PagesRead {
public:
    void count(const std::string& accountID) {
        std::lock_guard lock(mutex_);
        ++pages_[accountID];
    }
    int of(const std::string& accountID) {
        std::lock_guard lock(mutex_);
        return pages_[accountID];
    }

private:
    std::mutex mutex_;
    std::map<std::string, int> pages_;
};

TEST(DevServerLargeAnswers, ALongListingRefusedATurnReadsNoPageAndItsConnectionRestsAsItWasTold) {
    struct Case {
        const char* name;
        std::size_t perAccount;
        std::size_t atOnce;
        // Whose long listings are held while bob asks for one more (his own or ann's), and
        // how many.
        bool othersHold;
        int held;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"bob holds all his own turns", 2, 16, false, 2,
         "Too many large answers are being sent to this account at once. Try again shortly."},
        {"another account holds all the server's", 2, 1, true, 1,
         "The server is sending too many large answers at once. Try again shortly."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The steady clock, moved ahead by the test, or stopped while the test looks at a
        // rest: the rest ends when the test says.
        TestClock ahead;
        std::atomic<bool> stopped{false};
        std::atomic<std::int64_t> stoppedAt{0};
        const auto clockNow = [&] {
            if (stopped) return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(stoppedAt.load()));
            return std::chrono::steady_clock::now() + ahead.now().time_since_epoch();
        };
        AnswerGate gate;
        PagesRead pages;
        ListingFixture f([&](DevServerOptions& options) {
            options.largeAnswersPerAccount = c.perAccount;
            options.largeAnswersAtOnce = c.atOnce;
            options.connectionClock = clockNow;
            options.beforeAnswerPiece = [&gate](const std::string& accountID) { gate.pass(accountID); };
            options.beforeAnswerPage = [&pages](const std::string& accountID) { pages.count(accountID); };
        });
        const Account bob = f.account("bob@example.com");
        const Account ann = f.account("ann@example.com");
        const auto bobs = f.sharedProject(bob, "bobs", 60);
        const auto anns = f.sharedProject(ann, "anns", 60);
        const Account& holder = c.othersHold ? ann : bob;
        const auto& held = c.othersHold ? anns : bobs;

        gate.close(holder.id);
        std::vector<std::thread> readers;
        for (int index = 0; index < c.held; ++index) {
            readers.emplace_back([&f, &held, &holder, url = f.caller.baseURL] {
                testing::DevServerCaller own{url, {}};
                EXPECT_EQ(f.listing(held.first, 0, holder.token, &own).status, 200);
            });
        }
        ASSERT_TRUE(gate.waitForWaiting(c.held, 10s)) << "the held listings did not start";
        EXPECT_EQ(f.server->largeAnswers().heldInAll(), static_cast<std::size_t>(c.held));
        EXPECT_EQ(pages.of(bob.id), 0);

        stoppedAt = clockNow().time_since_epoch().count();
        stopped = true;
        Socket refused(f.server->port());
        ASSERT_TRUE(refused.connected());
        const std::string head = "HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + bob.token + "\r\n\r\n";
        ASSERT_TRUE(refused.send("GET " + bobs.first + "?after_sequence=0 " + head));
        EXPECT_EQ(refused.answer(10s), 503);
        // Refused before a page of bob's log was read.
        EXPECT_EQ(pages.of(bob.id), 0);
        // The refused connection's next request waits for the second it was told to wait,
        // while another connection is answered at once.
        ASSERT_TRUE(refused.send("GET /api/v1/auth/me " + head));
        EXPECT_TRUE(answersMe(f.server->port(), bob.token));
        EXPECT_EQ(refused.answer(0ms), -1) << "the refused connection was read again before its rest ended";
        ahead.pass(1s);
        stopped = false;
        EXPECT_EQ(refused.answer(5s), 200);

        // On a connection of its own, which rests after it as well.
        testing::DevServerCaller once{f.caller.baseURL, {}};
        const Answer told = f.listing(bobs.first, 0, bob.token, &once);
        EXPECT_EQ(told.status, 503);
        EXPECT_EQ(told.header("Retry-After"), "1");
        EXPECT_EQ(told.body["detail"]["message"], c.message) << told.text;
        EXPECT_EQ(told.body["detail"]["code"], "server_busy") << told.text;
        EXPECT_EQ(pages.of(bob.id), 0);
        // A short listing needs no turn: one page, answered.
        EXPECT_EQ(f.listing(bobs.first, 59, bob.token).status, 200);
        EXPECT_EQ(pages.of(bob.id), 1);

        gate.open();
        for (auto& reader : readers) reader.join();
        EXPECT_EQ(f.server->largeAnswers().heldInAll(), 0u);
    }
}

TEST(DevServerLargeAnswers, ALogWrittenBeforeRunningTotalsWereKeptIsListedWhole) {
    ListingFixture f;
    const Account ann = f.account("ann@example.com");
    const auto many = f.sharedProject(ann, "many", 40);
    const auto other = f.sharedProject(ann, "other", 7);
    const std::string expected = f.storedListing(many.second, 3);
    const std::string expectedOther = f.storedListing(other.second, 0);
    // The database as a server before running totals left it.
    f.server.reset();
    {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open((f.folder / "data" / "workspaces.sqlite3").string().c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, "ALTER TABLE events DROP COLUMN through_bytes", nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(database);
        sqlite3_close(database);
    }
    f.restart();
    for (int round = 0; round < 2; ++round) {
        const Answer listed = f.listing(many.first, 3, ann.token);
        ASSERT_EQ(listed.status, 200) << listed.text.substr(0, 300);
        EXPECT_EQ(listed.text, expected);
        EXPECT_EQ(listed.header("Content-Length"), std::to_string(expected.size()));
        EXPECT_EQ(f.listing(other.first, 0, ann.token).text, expectedOther);
        // Kept on from there by the next writes too.
        f.restart();
    }
}

}  // namespace dev_server_large_answer_tests
}  // namespace dovede
