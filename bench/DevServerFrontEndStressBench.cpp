#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DevServerProcess.hpp"
#include "SmokeRun.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/support/identity/Uuid.hpp"
#include "support/LocalShareBodies.hpp"

// Hostile clients against the development server's front end, on loopback, the server run
// as its own process (`dovede-dev-server`, or the build named by DOVEDE_DEV_SERVER, to
// compare two in turn). Every client shares the one address 127.0.0.1. In each mix zed, who
// shares nothing with the others, works in rounds 20 ms apart, each on a connection of its
// own: "GET /api/v1/auth/me", a read of his project of one task, an append to his other
// project, a profile change and a sign-up of a new account; first alone, then while:
// - 256 connections that send nothing are held open, each reopened as the server closes it;
// - a member floods a shared project with appends from 4 threads, a new connection for each
//   and never waiting as Retry-After says, while two other members write to it (also a new
//   connection per append, each resending a change refused as stale);
// - two uploads declare 64 MiB bodies and send a byte every 5 s;
// - two accounts share large projects back to back (4 connections each, coming back as
//   Retry-After says) while a third shares a project of some 3 MB over and over;
// - eight members flood the shared project with appends, each from 2 threads, a new
//   connection for each, while the two honest members write to it.
// And, with passwords hashed at the server's own cost, zed signs in, refreshes his session
// and signs up a new account in rounds, alone and while another client signs in with wrong
// passwords (or signs up new accounts) from 8 threads, a new connection each.
// Reported: zed's waits per kind (median and longest; goal under 1 s either way), the honest
// writers' rate under the flood as a share of their rate alone (goal at least half), each
// flooding member's share of the writes, and the third account's wait for each share, from
// its first try to the try let in, beside one share's own time alone. Each phase runs 10 s
// (the smoke step: 1 s on small shares and cheap passwords).
namespace front_stress {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
using dovede::bench::DevServerProcess;
using dovede::bench::exchangeOnce;
using dovede::bench::OneShotAnswer;

std::chrono::seconds phaseTime() { return std::chrono::seconds(dovede::bench::sized(10, 1)); }

std::string signup(int port, const std::string& email) {
    const OneShotAnswer answer = exchangeOnce(port, "POST", "/api/v1/auth/signup",
                                              Json{{"email", email}, {"password", "correct horse"}}.dump(), "");
    const std::string token = Json::parse(answer.body, nullptr, false).value("access_token", "");
    if (token.empty()) throw std::runtime_error("signup failed: " + answer.body.substr(0, 200));
    return token;
}

Json parsed(const OneShotAnswer& answer) { return Json::parse(answer.body, nullptr, false); }

std::string eventsPath(const Json& workspace) {
    return "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" +
           workspace["projects"][0]["id"].get<std::string>() + "/events";
}

Json newWorkspace(int port, const std::string& token, const std::string& mode) {
    const OneShotAnswer created = exchangeOnce(port, "POST", "/api/v1/workspaces",
                                               Json{{"name", "Bench"}, {"board_mode", mode},
                                                    {"client_creation_id", dovede::UUID::random().lowercaseString()}}
                                                   .dump(),
                                               token);
    if (created.status != 200) throw std::runtime_error("a workspace failed: " + created.body.substr(0, 200));
    return parsed(created);
}

// An append creating a task; `commandID` names it (kept while it is sent again). A
// collective board's appends name its contract.
std::string appendBody(std::int64_t base, const std::string& commandID, const std::string& title,
                       const char* contract = "dovede.lifecycle.v2") {
    const dovede::WorkspaceCommand command = dovede::WorkspaceCommand::CreateWorkItem{
        dovede::WorkspaceCommandID(commandID), title, "", dovede::WorkStatus::backlog, ""};
    return Json{{"base_sequence", base},
                {"command", dovede::json::Codec<dovede::WorkspaceCommand>::encode(command)},
                {"producer_contract", contract}}
        .dump();
}

constexpr const char* collective = "dovede.lifecycle.v3";

std::string newCommandID() { return "command." + dovede::UUID::random().lowercaseString(); }

// The latest sequence an append's answer names (taken or refused), or the one known.
std::int64_t latestOf(const OneShotAnswer& answer, std::int64_t known) {
    const Json body = parsed(answer);
    if (!body.is_object()) return known;
    if (answer.status == 200 && body.contains("latest_sequence")) return body["latest_sequence"];
    if (body.contains("detail") && body["detail"].is_object() && body["detail"].contains("latest_sequence")) {
        return body["detail"]["latest_sequence"];
    }
    return known;
}

// How long each kind of zed's requests waited, and how many were not answered 200.
class Waits {
public:
    void add(const std::string& kind, double seconds, bool ok) {
        std::lock_guard lock(mutex_);
        seconds_[kind].push_back(seconds);
        if (!ok) ++failed_[kind];
    }
    void report(benchmark::State& state, const std::string& prefix) {
        std::lock_guard lock(mutex_);
        for (auto& [kind, all] : seconds_) {
            std::ranges::sort(all);
            state.counters[prefix + kind + "_median_ms"] = all[all.size() / 2] * 1000;
            state.counters[prefix + kind + "_max_ms"] = all.back() * 1000;
            state.counters[prefix + kind + "_failed"] = failed_[kind];
        }
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, int> failed_;
};

void timed(const std::function<bool()>& request, Waits& waits, const std::string& kind) {
    const auto started = Clock::now();
    const bool ok = request();
    waits.add(kind, std::chrono::duration<double>(Clock::now() - started).count(), ok);
}

// zed signs up one more account (zed1, zed2, …); whether it was made.
bool signUpAnother(int port, int& signedUp) {
    const std::string email = "zed" + std::to_string(++signedUp) + "@example.com";
    return exchangeOnce(port, "POST", "/api/v1/auth/signup", Json{{"email", email}, {"password", "correct horse"}}.dump(), "")
               .status == 200;
}

struct Zed {
    int port = 0;
    std::string token;
    std::string read;
    std::string worked;
    std::int64_t latest = 0;
    int signedUp = 0;

    explicit Zed(int serverPort) : port(serverPort), token(signup(port, "zed@example.com")) {
        read = eventsPath(newWorkspace(port, token, "personal"));
        worked = eventsPath(newWorkspace(port, token, "personal"));
        if (exchangeOnce(port, "POST", read, appendBody(0, newCommandID(), "Zed's first"), token).status != 200) {
            throw std::runtime_error("zed's task failed");
        }
    }

    void work(Clock::time_point until, Waits& waits) {
        while (Clock::now() < until) {
            timed([&] { return exchangeOnce(port, "GET", "/api/v1/auth/me", {}, token).status == 200; }, waits, "me");
            timed([&] { return exchangeOnce(port, "GET", read + "?after_sequence=0", {}, token).status == 200; }, waits,
                  "read");
            timed([&] {
                const OneShotAnswer answer = exchangeOnce(port, "POST", worked, appendBody(latest, newCommandID(), "Zed's"), token);
                latest = latestOf(answer, latest);
                return answer.status == 200;
            }, waits, "append");
            timed([&] {
                return exchangeOnce(port, "PATCH", "/api/v1/account/profile",
                                    Json{{"display_name", "Zed " + std::to_string(signedUp)}}.dump(), token)
                           .status == 200;
            }, waits, "profile");
            timed([&] { return signUpAnother(port, signedUp); }, waits, "signup");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

// zed alone for a phase, then with `attack` running beside him for another (the attack is
// given the phase's end); his waits both ways.
void aloneThenAttacked(benchmark::State& state, Zed& zed, const std::function<void(Clock::time_point)>& attack) {
    Waits alone;
    zed.work(Clock::now() + phaseTime(), alone);
    Waits attacked;
    const auto until = Clock::now() + phaseTime();
    std::thread attacker([&] { attack(until); });
    zed.work(until, attacked);
    attacker.join();
    alone.report(state, "alone_");
    attacked.report(state, "attacked_");
}

void BM_FrontEndIdleConnections(benchmark::State& state) {
    for (auto _ : state) {
        DevServerProcess server("dovede-front-stress-idle");
        Zed zed(server.port());
        std::int64_t reopened = 0;
        aloneThenAttacked(state, zed, [&](Clock::time_point until) {
            std::vector<pollfd> held(256);
            for (auto& one : held) one = {dovede::bench::connectedSocket(server.port()), POLLIN, 0};
            while (Clock::now() < until) {
                if (::poll(held.data(), held.size(), 100) <= 0) continue;
                for (auto& one : held) {
                    if (one.revents == 0) continue;
                    ::close(one.fd);
                    one = {dovede::bench::connectedSocket(server.port()), POLLIN, 0};
                    ++reopened;
                }
            }
            for (const auto& one : held) ::close(one.fd);
        });
        state.counters["idle_reopened"] = static_cast<double>(reopened);
    }
}
BENCHMARK(BM_FrontEndIdleConnections)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Members appending to one project, each on a new connection per append, until `until`:
// an honest one resends a change refused as stale as it is; a flooding one sends a new
// change each time, at the latest sequence it was told, and never waits.
struct ProjectWriters {
    int port = 0;
    std::string events;
    std::atomic<std::int64_t> created{0};
    // Honest appends told to come back later (429 or 503), and refused as stale.
    std::atomic<std::int64_t> deferred{0};
    std::atomic<std::int64_t> stale{0};
    std::atomic<std::int64_t> floodSent{0};
    std::atomic<std::int64_t> floodRefused{0};

    void honest(const std::string& token, Clock::time_point until) {
        std::int64_t known = 0;
        std::string command = newCommandID();
        while (Clock::now() < until) {
            const OneShotAnswer answer = exchangeOnce(port, "POST", events, appendBody(known, command, "Honest", collective), token);
            known = latestOf(answer, known);
            if (answer.status == 200) {
                ++created;
                command = newCommandID();
            } else if (answer.status == 409) {
                ++stale;
            } else if (answer.status == 429 || answer.status == 503) {
                ++deferred;
                std::this_thread::sleep_for(std::chrono::seconds(std::max(1, answer.retryAfter)));
            }
        }
    }
    // What one flooding member got: its requests answered and its appends that landed.
    struct FloodCounts {
        std::atomic<std::int64_t> answered{0};
        std::atomic<std::int64_t> landed{0};
    };
    // Based one past or one behind the latest it was told, in turn (some land), or, when
    // `landing`, at the latest it was told (each lands unless another landed first).
    void flood(const std::string& token, Clock::time_point until, bool landing = false, FloodCounts* counts = nullptr) {
        std::int64_t known = 0;
        for (std::int64_t round = 0; Clock::now() < until; ++round) {
            const std::int64_t base = landing ? known : round % 2 == 0 || known == 0 ? known + 1 : known - 1;
            const OneShotAnswer answer = exchangeOnce(port, "POST", events, appendBody(base, newCommandID(), "Flood", collective), token);
            known = latestOf(answer, known);
            ++floodSent;
            if (answer.status != 200) ++floodRefused;
            if (counts && answer.status >= 0) ++counts->answered;
            if (counts && answer.status == 200) ++counts->landed;
        }
    }
};

// A collective workspace of the owner's with `names` as members; their tokens by name.
std::pair<Json, std::map<std::string, std::string>> sharedWorkspace(int port, const std::vector<std::string>& names) {
    const std::string owner = signup(port, "owner@example.com");
    const Json workspace = newWorkspace(port, owner, "collective");
    const std::string workspacePath = "/api/v1/workspaces/" + workspace["id"].get<std::string>();
    std::map<std::string, std::string> members;
    for (const auto& name : names) {
        const std::string email = name + "@example.com";
        members[name] = signup(port, email);
        const OneShotAnswer invited = exchangeOnce(port, "POST", workspacePath + "/invites", Json{{"email", email}}.dump(), owner);
        const OneShotAnswer accepted = exchangeOnce(
            port, "POST", "/api/v1/workspaces/invites/" + parsed(invited)["id"].get<std::string>() + "/accept", {},
            members[name]);
        if (accepted.status != 200) throw std::runtime_error("an invitation failed");
    }
    return {workspace, members};
}

// The two honest members' rate, and zed's waits, first alone, then while `flood` adds its
// threads (it is given the phase's end); reported, and the appends the honest members
// landed while flooded returned.
double honestAloneThenFlooded(benchmark::State& state, ProjectWriters& writers, std::map<std::string, std::string>& members,
                              Zed& zed, const std::function<void(std::vector<std::thread>&, Clock::time_point)>& flood) {
    const auto phase = [&](bool withFlood, Waits& waits) {
        writers.created = 0;
        const auto started = Clock::now();
        const auto until = started + phaseTime();
        std::vector<std::thread> threads;
        if (withFlood) flood(threads, until);
        threads.emplace_back([&] { writers.honest(members["amy"], until); });
        threads.emplace_back([&] { writers.honest(members["ben"], until); });
        zed.work(until, waits);
        for (auto& thread : threads) thread.join();
        return static_cast<double>(writers.created.load()) / std::chrono::duration<double>(Clock::now() - started).count();
    };
    Waits alone;
    Waits flooded;
    const double rateAlone = phase(false, alone);
    const double rateFlooded = phase(true, flooded);
    alone.report(state, "alone_");
    flooded.report(state, "flooded_");
    state.counters["honest_per_s_alone"] = rateAlone;
    state.counters["honest_per_s_flooded"] = rateFlooded;
    state.counters["honest_share"] = rateAlone > 0 ? rateFlooded / rateAlone : 0;
    state.counters["honest_deferred"] = static_cast<double>(writers.deferred.load());
    state.counters["honest_stale"] = static_cast<double>(writers.stale.load());
    return static_cast<double>(writers.created.load());
}

void BM_FrontEndOneShotFlood(benchmark::State& state) {
    for (auto _ : state) {
        DevServerProcess server("dovede-front-stress-flood");
        const int port = server.port();
        auto [workspace, members] = sharedWorkspace(port, {"amy", "ben", "mallory"});
        ProjectWriters writers{port, eventsPath(workspace)};
        Zed zed(port);
        honestAloneThenFlooded(state, writers, members, zed, [&](std::vector<std::thread>& threads, Clock::time_point until) {
            for (int index = 0; index < 4; ++index) threads.emplace_back([&, until] { writers.flood(members["mallory"], until); });
        });
        state.counters["flood_sent"] = static_cast<double>(writers.floodSent.load());
        state.counters["flood_refused"] = static_cast<double>(writers.floodRefused.load());
    }
}
BENCHMARK(BM_FrontEndOneShotFlood)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Eight members flood the project with appends, each from 2 threads and a new connection per
// append, never waiting; Arg 0: based one past or one behind (some land), 1: at the latest
// base each was told (each lands unless another's landed first). Reported: the two honest
// members' rate alone and flooded, and each flooding member's share of the appends that
// landed and of the requests answered while flooded.
void BM_FrontEndManyAccountsFlood(benchmark::State& state) {
    const bool landing = state.range(0) == 1;
    constexpr int flooders = 8;
    for (auto _ : state) {
        DevServerProcess server("dovede-front-stress-many");
        const int port = server.port();
        std::vector<std::string> names = {"amy", "ben"};
        for (int index = 0; index < flooders; ++index) names.push_back("flood" + std::to_string(index));
        auto [workspace, members] = sharedWorkspace(port, names);
        ProjectWriters writers{port, eventsPath(workspace)};
        std::vector<ProjectWriters::FloodCounts> counts(flooders);
        Zed zed(port);
        const double honestLanded =
            honestAloneThenFlooded(state, writers, members, zed, [&](std::vector<std::thread>& threads, Clock::time_point until) {
                for (int index = 0; index < flooders; ++index) {
                    for (int thread = 0; thread < 2; ++thread) {
                        threads.emplace_back([&, index, until] {
                            writers.flood(members["flood" + std::to_string(index)], until, landing,
                                          &counts[static_cast<std::size_t>(index)]);
                        });
                    }
                }
            });
        double landed = honestLanded;
        double answered = 0;
        for (const auto& one : counts) {
            landed += static_cast<double>(one.landed.load());
            answered += static_cast<double>(one.answered.load());
        }
        // Each writer's part of what landed (the honest two together), and each flooding
        // member's part of the flood's answered requests.
        state.counters["landed_part_honest_two"] = landed > 0 ? honestLanded / landed : 0;
        for (int index = 0; index < flooders; ++index) {
            const auto& one = counts[static_cast<std::size_t>(index)];
            const std::string name = "flood" + std::to_string(index);
            state.counters["landed_part_" + name] = landed > 0 ? static_cast<double>(one.landed.load()) / landed : 0;
            state.counters["answered_part_" + name] = answered > 0 ? static_cast<double>(one.answered.load()) / answered : 0;
        }
        state.counters["flood_answered"] = answered;
    }
}
BENCHMARK(BM_FrontEndManyAccountsFlood)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_FrontEndTricklingUploads(benchmark::State& state) {
    for (auto _ : state) {
        DevServerProcess server("dovede-front-stress-trickle");
        const std::string mallory = signup(server.port(), "mallory@example.com");
        Zed zed(server.port());
        std::atomic<int> cut{0};
        double firstCut = 0;
        aloneThenAttacked(state, zed, [&](Clock::time_point until) {
            const auto started = Clock::now();
            std::vector<pollfd> uploads;
            for (int index = 0; index < 2; ++index) {
                const int fd = dovede::bench::connectedSocket(server.port());
                const std::string head = "POST /api/v1/workspaces/share-local-project HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                         "Content-Type: application/json\r\nAuthorization: Bearer " + mallory +
                                         "\r\nContent-Length: " + std::to_string(64 * 1024 * 1024) + "\r\n\r\n{";
                ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
                uploads.push_back({fd, POLLIN, 0});
            }
            auto nextByte = Clock::now() + std::chrono::seconds(5);
            while (Clock::now() < until && cut < 2) {
                if (::poll(uploads.data(), uploads.size(), 100) > 0) {
                    for (auto& upload : uploads) {
                        if (upload.revents == 0 || upload.fd < 0) continue;
                        ::close(upload.fd);
                        upload.fd = -1;
                        if (cut++ == 0) firstCut = std::chrono::duration<double>(Clock::now() - started).count();
                    }
                }
                if (Clock::now() >= nextByte) {
                    for (const auto& upload : uploads) {
                        if (upload.fd >= 0) ::send(upload.fd, " ", 1, MSG_NOSIGNAL);
                    }
                    nextByte += std::chrono::seconds(5);
                }
            }
            for (const auto& upload : uploads) {
                if (upload.fd >= 0) ::close(upload.fd);
            }
        });
        state.counters["uploads_cut"] = cut.load();
        state.counters["first_cut_s"] = firstCut;
    }
}
BENCHMARK(BM_FrontEndTricklingUploads)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// zed's requests without a token: a sign-in, a refresh of his session (keeping the token
// it hands back) and a sign-up of a new account, in rounds 20 ms apart.
struct SignInZed {
    int port = 0;
    std::string refreshToken;
    int signedUp = 0;

    explicit SignInZed(int serverPort) : port(serverPort) {
        const OneShotAnswer answer = exchangeOnce(port, "POST", "/api/v1/auth/signup",
                                                  Json{{"email", "zed@example.com"}, {"password", "correct horse"}}.dump(), "");
        refreshToken = parsed(answer).value("refresh_token", "");
        if (refreshToken.empty()) throw std::runtime_error("zed's sign-up failed");
    }

    void work(Clock::time_point until, Waits& waits) {
        while (Clock::now() < until) {
            timed([&] {
                return exchangeOnce(port, "POST", "/api/v1/auth/login",
                                    Json{{"email", "zed@example.com"}, {"password", "correct horse"}}.dump(), "")
                           .status == 200;
            }, waits, "signin");
            timed([&] {
                const OneShotAnswer answer = exchangeOnce(port, "POST", "/api/v1/auth/refresh",
                                                          Json{{"refresh_token", refreshToken}}.dump(), "");
                if (answer.status != 200) return false;
                refreshToken = parsed(answer).value("refresh_token", refreshToken);
                return true;
            }, waits, "refresh");
            timed([&] { return signUpAnother(port, signedUp); }, waits, "signup");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

// Arg 0: 8 threads sign in to mallory's account with wrong passwords; 1: 8 threads sign up
// new accounts. A new connection each, never waiting. Passwords cost the server's own
// rounds (the smoke step's few).
void BM_FrontEndSignInFlood(benchmark::State& state) {
    const bool signUps = state.range(0) == 1;
    for (auto _ : state) {
        DevServerProcess server("dovede-front-stress-signin", static_cast<int>(dovede::bench::sized(600'000, 1'000)));
        const int port = server.port();
        signup(port, "mallory@example.com");
        SignInZed zed(port);
        std::atomic<std::int64_t> sent{0};
        std::atomic<std::int64_t> refused{0};
        Waits alone;
        zed.work(Clock::now() + phaseTime(), alone);
        Waits flooded;
        const auto until = Clock::now() + phaseTime();
        std::vector<std::thread> threads;
        for (int thread = 0; thread < 8; ++thread) {
            threads.emplace_back([&, thread] {
                for (int round = 0; Clock::now() < until; ++round) {
                    const OneShotAnswer answer =
                        signUps ? exchangeOnce(port, "POST", "/api/v1/auth/signup",
                                               Json{{"email", "flood" + std::to_string(thread) + "." + std::to_string(round) + "@example.com"},
                                                    {"password", "correct horse"}}.dump(), "")
                                : exchangeOnce(port, "POST", "/api/v1/auth/login",
                                               Json{{"email", "mallory@example.com"},
                                                    {"password", "wrong horse " + std::to_string(round)}}.dump(), "");
                    ++sent;
                    if (answer.status == 503 || answer.status == 429 || answer.status < 0) ++refused;
                }
            });
        }
        zed.work(until, flooded);
        for (auto& thread : threads) thread.join();
        alone.report(state, "alone_");
        flooded.report(state, "flooded_");
        state.counters["flood_answered"] = static_cast<double>(sent.load());
        state.counters["flood_refused"] = static_cast<double>(refused.load());
    }
}
BENCHMARK(BM_FrontEndSignInFlood)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Shares a project until answered, coming back as Retry-After says; false when it was
// refused otherwise or `until` passed first. `lastTry` is when the try answered 200 began.
bool shareUntilTaken(int port, const std::string& token, const std::string& body, Clock::time_point until, int& tries,
                     Clock::time_point* lastTry = nullptr) {
    while (Clock::now() < until) {
        ++tries;
        if (lastTry) *lastTry = Clock::now();
        const OneShotAnswer answer = exchangeOnce(port, "POST", "/api/v1/workspaces/share-local-project", body, token);
        if (answer.status == 200) return true;
        if (answer.status != 503) return false;
        std::this_thread::sleep_for(std::chrono::seconds(std::max(1, answer.retryAfter)));
    }
    return false;
}

void BM_FrontEndSharesInTurn(benchmark::State& state) {
    const int largeTasks = static_cast<int>(dovede::bench::sized(4'000, 600));
    const int thirdTasks = static_cast<int>(dovede::bench::sized(3'000, 150));
    const std::string notes = "Notes that make the envelope longer, as a task's notes often are";
    for (auto _ : state) {
        DevServerProcess server("dovede-front-stress-shares");
        const int port = server.port();
        std::vector<std::string> sharers = {signup(port, "bob@example.com"), signup(port, "amy@example.com")};
        const std::string cat = signup(port, "cat@example.com");
        Zed zed(port);
        // How long each of the third account's shares was kept out (from its first try to
        // the start of the try let in), and how long that try took.
        std::vector<double> catWaits;
        std::vector<double> catAnswers;
        // And each of the third account's shares whole, from its first try to its answer; a
        // server that lets a share wait for its turn keeps the wait inside the answer. Beside
        // them, how long the large shares let in took in the mix: one share's time there.
        std::vector<double> catTotals;
        std::mutex largeMutex;
        std::vector<double> largeAnswers;
        int catTries = 0;
        int catFailed = 0;
        std::atomic<int> large{0};
        // One share's own time, alone on the server: a large one (bob's) and the third
        // account's, three of each, the median.
        const auto aloneTime = [&](const std::string& token, const std::string& name, int tasks) {
            std::vector<double> seconds;
            for (int round = 0; round < 3; ++round) {
                const std::string body = dovede::testing::localShareOf(name + std::to_string(round), tasks, notes).dump();
                const auto started = Clock::now();
                int tries = 0;
                if (!shareUntilTaken(port, token, body, Clock::now() + std::chrono::seconds(60), tries)) {
                    throw std::runtime_error("a share alone failed");
                }
                seconds.push_back(std::chrono::duration<double>(Clock::now() - started).count());
            }
            std::ranges::sort(seconds);
            return seconds[1];
        };
        state.counters["large_share_alone_s"] = aloneTime(sharers[0], "alone.large.", largeTasks);
        state.counters["third_share_alone_s"] = aloneTime(cat, "alone.cat.", thirdTasks);
        aloneThenAttacked(state, zed, [&](Clock::time_point until) {
            std::atomic<int> next{0};
            std::vector<std::thread> threads;
            for (const auto& token : sharers) {
                for (int connection = 0; connection < 4; ++connection) {
                    threads.emplace_back([&, token] {
                        while (Clock::now() < until) {
                            const std::string body = dovede::testing::localShareOf("large." + std::to_string(next++), largeTasks, notes).dump();
                            int tries = 0;
                            Clock::time_point letIn;
                            if (shareUntilTaken(port, token, body, until, tries, &letIn)) {
                                ++large;
                                std::lock_guard lock(largeMutex);
                                largeAnswers.push_back(std::chrono::duration<double>(Clock::now() - letIn).count());
                            }
                        }
                    });
                }
            }
            // Let the large shares take every turn first.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            for (int round = 0; Clock::now() < until; ++round) {
                const std::string body = dovede::testing::localShareOf("cat." + std::to_string(round), thirdTasks, notes).dump();
                const auto started = Clock::now();
                Clock::time_point letIn;
                if (shareUntilTaken(port, cat, body, until, catTries, &letIn)) {
                    catWaits.push_back(std::chrono::duration<double>(letIn - started).count());
                    catAnswers.push_back(std::chrono::duration<double>(Clock::now() - letIn).count());
                    catTotals.push_back(std::chrono::duration<double>(Clock::now() - started).count());
                } else {
                    ++catFailed;
                }
            }
            for (auto& thread : threads) thread.join();
        });
        std::ranges::sort(catWaits);
        state.counters["large_shares_taken"] = large.load();
        state.counters["third_shares_taken"] = static_cast<double>(catWaits.size());
        state.counters["third_tries"] = catTries;
        state.counters["third_not_taken"] = catFailed;
        if (!catWaits.empty()) {
            state.counters["third_wait_median_s"] = catWaits[catWaits.size() / 2];
            state.counters["third_wait_max_s"] = catWaits.back();
            std::ranges::sort(catAnswers);
            state.counters["third_answer_median_s"] = catAnswers[catAnswers.size() / 2];
            std::ranges::sort(catTotals);
            state.counters["third_total_median_s"] = catTotals[catTotals.size() / 2];
            state.counters["third_total_max_s"] = catTotals.back();
        }
        if (!largeAnswers.empty()) {
            std::ranges::sort(largeAnswers);
            state.counters["large_answer_in_mix_median_s"] = largeAnswers[largeAnswers.size() / 2];
        }
    }
}
BENCHMARK(BM_FrontEndSharesInTurn)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace front_stress
