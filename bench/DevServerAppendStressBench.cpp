#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/support/identity/Uuid.hpp"
#include "DevServerProcess.hpp"
#include "SmokeRun.hpp"

// The append mixes that once stalled a shared project, then the whole server, run against
// the development server as a process of its own (`dovede-dev-server`, or the build named by
// DOVEDE_DEV_SERVER, to compare two in turn) over loopback HTTP (the application's curl transport, a kept-alive
// connection per client thread) for a fixed time each, while another client asks
// "GET /api/v1/auth/me" every 100 ms:
// - takes based one past the project's log from four threads while two threads create
//   tasks at the latest base, on a collective board of 2,000 tasks;
// - a take racing a take-over: the holder takes a task, leaves the workspace and joins it
//   again while another member takes the same task (and releases it) at the latest base;
// - two honest writers creating tasks (each resending a change refused as stale as it is),
//   half the time alone, half the time while a third member floods the project from four
//   threads, a new command each time: based one behind
//   or one past the latest sequence it was told (some of which enter the line, and lose or
//   land), based at 0, based far past the log (both refused on arrival), or releases of no
//   held task at the latest base (refused once decided). Alone and flooded alternate in
//   slices of about 5 s. Each reports the honest writers' rate flooded as a share of their
//   rate alone, and the longest an honest append waited.
// - polite writers creating tasks (a 409 takes the latest sequence and sends the same
//   change again; a 429 or 503 waits its Retry-After and sends it again): one account's 1,
//   2, 3 and 4 writers (two devices and a script of one person), and eight members each
//   writing. Each reports the appends taken a second, and the 99th percentile and the
//   longest of the time from a change's first send to its being taken.
// Each reports the longest any request waited for its answer (goal: under 20 s), whether
// every "me" was answered (with 200, within 20 s), and the honest writers' rate. The smoke
// step runs each for a second on a small board; the measured runs take a minute each (the
// polite writers' 20 s each).
namespace append_stress {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
constexpr auto unansweredBound = std::chrono::seconds(20);

struct Answer {
    long status = -1;
    Json body;
    // The Retry-After field's seconds, when the answer carries one.
    std::optional<int> retryAfter;
};

// One client: its own kept-alive connection and token, and the longest it waited.
struct Client {
    std::string baseURL;
    std::string token;
    dovede::CurlHTTPTransport transport;
    std::chrono::duration<double> longest{0};

    Answer call(const std::string& method, const std::string& path, const std::optional<Json>& body = std::nullopt) {
        dovede::HTTPRequest request;
        request.method = method;
        request.url = baseURL + path;
        request.setHeader("Accept", "application/json");
        if (!token.empty()) request.setHeader("Authorization", "Bearer " + token);
        if (body) {
            request.setHeader("Content-Type", "application/json");
            request.body = body->dump();
        }
        const auto started = Clock::now();
        auto response = transport.send(request);
        longest = std::max<std::chrono::duration<double>>(longest, Clock::now() - started);
        if (!response) return {};
        std::optional<int> retryAfter;
        if (const auto field = response->header("Retry-After")) retryAfter = std::atoi(field->c_str());
        return {response->statusCode, Json::parse(response->body, nullptr, false), retryAfter};
    }
};

struct Account {
    std::string email;
    std::string token;
};

class StressServer {
public:
    StressServer() : process_("dovede-append-stress") {}
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(process_.port()); }

    Client client(const std::string& token = "") { return Client{baseURL(), token, {}, {}}; }
    Account account(const std::string& email) {
        Client plain = client();
        const Answer signedUp = plain.call("POST", "/api/v1/auth/signup", Json{{"email", email}, {"password", "correct horse"}});
        if (signedUp.status != 200) throw std::runtime_error("signup failed");
        return Account{email, signedUp.body["access_token"]};
    }

private:
    dovede::bench::DevServerProcess process_;
};

// A collective workspace of `owner` with `members` joined.
struct SharedProject {
    Json workspace;
    std::string workspacePath() const { return "/api/v1/workspaces/" + workspace["id"].get<std::string>(); }
    std::string eventsPath() const { return workspacePath() + "/projects/" + workspace["projects"][0]["id"].get<std::string>() + "/events"; }
};

SharedProject sharedProject(StressServer& server, const Account& owner, const std::vector<Account>& members) {
    Client ownerClient = server.client(owner.token);
    const Answer created = ownerClient.call("POST", "/api/v1/workspaces",
                                            Json{{"name", "Launch"}, {"board_mode", "collective"},
                                                 {"client_creation_id", dovede::UUID::random().lowercaseString()}});
    if (created.status != 200) throw std::runtime_error("workspace failed");
    SharedProject project{created.body};
    for (const auto& member : members) {
        const Answer invited = ownerClient.call("POST", project.workspacePath() + "/invites", Json{{"email", member.email}});
        Client memberClient = server.client(member.token);
        const Answer accepted = memberClient.call(
            "POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept");
        if (accepted.status != 200) throw std::runtime_error("accept failed");
    }
    return project;
}

Json appendBody(std::int64_t base, const dovede::WorkspaceCommand& command) {
    return Json{{"base_sequence", base},
                {"command", dovede::json::Codec<dovede::WorkspaceCommand>::encode(command)},
                {"producer_contract", "dovede.lifecycle.v3"}};
}

dovede::WorkspaceCommandID newCommandID() { return dovede::WorkspaceCommandID(dovede::UUID::random().lowercaseString()); }

dovede::WorkspaceCommand creation(const std::string& title) {
    return dovede::WorkspaceCommand::CreateWorkItem{newCommandID(), title, "", dovede::WorkStatus::backlog, ""};
}

dovede::WorkspaceCommand take(const std::string& task) {
    return dovede::WorkspaceCommand::ClaimWorkItem{newCommandID(), dovede::WorkItemID(task)};
}

dovede::WorkspaceCommand release(const std::string& task) {
    return dovede::WorkspaceCommand::ReleaseWorkItem{newCommandID(), dovede::WorkItemID(task)};
}

// The latest sequence an append's answer names (taken or refused), or the one given.
std::int64_t latestOf(const Answer& answer, std::int64_t known) {
    if (answer.status == 200 && answer.body.contains("latest_sequence")) return answer.body["latest_sequence"];
    if (answer.body.is_object() && answer.body.contains("detail") && answer.body["detail"].contains("latest_sequence")) {
        return answer.body["detail"]["latest_sequence"];
    }
    return known;
}

// Whether the append was refused as stale (its base behind or past the log, or overtaken).
bool stale(const Answer& answer) {
    return answer.status == 409 && answer.body.is_object() && answer.body.contains("detail") &&
           answer.body["detail"].is_object() && answer.body["detail"].value("code", "") == "STALE_SEQUENCE";
}

// Creates a task at the latest base, retrying while stale; its id and the latest sequence.
std::optional<std::string> createTask(Client& client, const SharedProject& project, std::int64_t& latest,
                                      const std::string& title) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const Answer answer = client.call("POST", project.eventsPath(), appendBody(latest, creation(title)));
        latest = latestOf(answer, latest);
        if (answer.status == 200) return answer.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];
    }
    return std::nullopt;
}

// Polls "me" every 100 ms until stopped: whether every answer was a 200 within the bound.
class MePoller {
public:
    MePoller(StressServer& server, const Account& account) : client_(server.client(account.token)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                const auto started = Clock::now();
                const Answer answer = client_.call("GET", "/api/v1/auth/me");
                if (answer.status != 200 || Clock::now() - started > unansweredBound) answeredThroughout_ = false;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    bool finish() {
        stop_ = true;
        thread_.join();
        return answeredThroughout_;
    }

private:
    Client client_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> answeredThroughout_{true};
};

// A client thread: the account it sends as, and what it does until the end.
struct Worker {
    std::string token;
    std::function<void(Client&, Clock::time_point)> run;
};

// Runs the workers until `until`, each with its own client; the longest wait of any.
double runUntil(StressServer& server, Clock::time_point until, const std::vector<Worker>& workers) {
    std::vector<double> longest(workers.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < workers.size(); ++index) {
        threads.emplace_back([&, index] {
            Client client = server.client(workers[index].token);
            workers[index].run(client, until);
            longest[index] = client.longest.count();
        });
    }
    for (auto& thread : threads) thread.join();
    return *std::max_element(longest.begin(), longest.end());
}

void report(benchmark::State& state, double longest, bool meAnswered) {
    state.counters["longest_wait_s"] = longest;
    state.counters["me_answered_throughout"] = meAnswered ? 1 : 0;
    if (longest >= std::chrono::duration<double>(unansweredBound).count()) state.SkipWithError("a request waited 20 s or more");
    if (!meAnswered) state.SkipWithError("GET /api/v1/auth/me went unanswered");
}

std::chrono::seconds runTime(const benchmark::State& state) { return std::chrono::seconds(state.range(0)); }

void BM_AppendStressTakesPastTheLog(benchmark::State& state) {
    for (auto _ : state) {
        StressServer server;
        const Account owner = server.account("owner@example.com");
        std::vector<Account> members;
        for (int index = 0; index < 6; ++index) members.push_back(server.account("member" + std::to_string(index) + "@example.com"));
        const SharedProject project = sharedProject(server, owner, members);
        Client seeding = server.client(owner.token);
        std::int64_t latest = 0;
        std::vector<std::string> tasks;
        for (std::int64_t index = 0; index < dovede::bench::sized(2'000, 20); ++index) {
            if (auto task = createTask(seeding, project, latest, "Seeded " + std::to_string(index))) tasks.push_back(*task);
        }
        MePoller poller(server, owner);
        std::atomic<std::int64_t> created{0};
        std::vector<Worker> workers;
        for (int index = 0; index < 4; ++index) {
            workers.push_back({members[static_cast<std::size_t>(index)].token, [&, index](Client& client, Clock::time_point until) {
                std::int64_t known = latest;
                for (std::size_t round = 0; Clock::now() < until; ++round) {
                    const auto& task = tasks[(round * 4 + static_cast<std::size_t>(index)) % tasks.size()];
                    known = latestOf(client.call("POST", project.eventsPath(), appendBody(known + 1, take(task))), known);
                }
            }});
        }
        for (int index = 4; index < 6; ++index) {
            workers.push_back({members[static_cast<std::size_t>(index)].token, [&](Client& client, Clock::time_point until) {
                std::int64_t known = latest;
                while (Clock::now() < until) {
                    const Answer answer = client.call("POST", project.eventsPath(), appendBody(known, creation("Created")));
                    if (answer.status == 200) ++created;
                    known = latestOf(answer, known);
                }
            }});
        }
        const auto started = Clock::now();
        const double longest = runUntil(server, started + runTime(state), workers);
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        report(state, longest, poller.finish());
        state.counters["creations_per_s"] = static_cast<double>(created) / seconds;
    }
}

void BM_AppendStressTakeOver(benchmark::State& state) {
    for (auto _ : state) {
        StressServer server;
        const Account owner = server.account("owner@example.com");
        const Account holder = server.account("holder@example.com");
        const Account taker = server.account("taker@example.com");
        const SharedProject project = sharedProject(server, owner, {holder, taker});
        Client seeding = server.client(owner.token);
        std::int64_t latest = 0;
        const auto task = createTask(seeding, project, latest, "Contested");
        if (!task) {
            state.SkipWithError("the task was not created");
            return;
        }
        MePoller poller(server, owner);
        std::atomic<int> takeOvers{0};
        std::atomic<int> takes{0};
        std::vector<Worker> workers;
        // The holder takes the task, leaves, and is invited back.
        workers.push_back({holder.token, [&](Client& client, Clock::time_point until) {
            Client ownerClient = server.client(owner.token);
            std::int64_t known = latest;
            while (Clock::now() < until) {
                known = latestOf(client.call("POST", project.eventsPath(), appendBody(known, take(*task))), known);
                client.call("DELETE", project.workspacePath() + "/members/me");
                const Answer invited =
                    ownerClient.call("POST", project.workspacePath() + "/invites", Json{{"email", holder.email}});
                client.longest = std::max(client.longest, ownerClient.longest);
                if (invited.status != 200) continue;
                client.call("POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept");
                ++takeOvers;
            }
        }});
        // The taker takes the task at the latest base and lets it go again.
        workers.push_back({taker.token, [&](Client& client, Clock::time_point until) {
            std::int64_t known = latest;
            while (Clock::now() < until) {
                const Answer taken = client.call("POST", project.eventsPath(), appendBody(known, take(*task)));
                known = latestOf(taken, known);
                if (taken.status != 200) continue;
                ++takes;
                known = latestOf(client.call("POST", project.eventsPath(), appendBody(known, release(*task))), known);
            }
        }});
        const double longest = runUntil(server, Clock::now() + runTime(state), workers);
        report(state, longest, poller.finish());
        state.counters["take_overs"] = takeOvers.load();
        state.counters["takes"] = takes.load();
    }
}

// How a flooding member sends its appends, from four threads of its own, a new command
// each time.
enum class Flood {
    // Based at 0, behind the log: refused on arrival.
    atZero,
    // Based far past the log: refused on arrival.
    farAhead,
    // One behind or one past the latest sequence it was told: refused on arrival, unless
    // the log moved meanwhile and the base is the latest after all; then it enters the line,
    // and loses to a write ahead of it or lands.
    aroundLatest,
    // At the latest base, a release of a task nobody holds: refused once decided.
    refusedWhenDecided,
};

dovede::WorkspaceCommand floodCommand(Flood kind) {
    if (kind == Flood::refusedWhenDecided) return release(dovede::UUID::random().lowercaseString());
    return creation("Flood");
}

std::int64_t floodBase(Flood kind, std::int64_t known, std::int64_t round, int thread) {
    switch (kind) {
    case Flood::atZero:
        return 0;
    case Flood::farAhead:
        return known + 1'000'000;
    case Flood::aroundLatest:
        return (round + thread) % 2 == 0 || known == 0 ? known + 1 : known - 1;
    case Flood::refusedWhenDecided:
        return known;
    }
    return known;
}

// Two honest writers creating tasks, first alone, then while a third member floods the
// project as `kind` says; their rate flooded as a share of their rate alone.
void floodRun(benchmark::State& state, Flood kind) {
    for (auto _ : state) {
        StressServer server;
        const Account owner = server.account("owner@example.com");
        const Account flooder = server.account("flooder@example.com");
        std::vector<Account> honest = {server.account("honest0@example.com"), server.account("honest1@example.com")};
        const SharedProject project = sharedProject(server, owner, {flooder, honest[0], honest[1]});
        MePoller poller(server, owner);
        double longest = 0;
        double longestHonest = 0;
        std::atomic<std::int64_t> landed{0};
        std::atomic<std::int64_t> floodSent{0};
        // The honest writers' creations and the seconds they took, without the flood and
        // with it.
        struct Tally {
            std::int64_t created = 0;
            double seconds = 0;
            double rate() const { return seconds > 0 ? static_cast<double>(created) / seconds : 0; }
        };
        Tally alone;
        Tally flooded;
        const auto honestSlice = [&](bool withFlood, std::chrono::milliseconds length) {
            std::atomic<std::int64_t> created{0};
            std::vector<double> honestLongest(honest.size(), 0);
            // When each honest writer's last answer came: their rate is over their own time,
            // not the flood's (whose last request may be answered later).
            std::vector<Clock::time_point> honestEnded(honest.size());
            std::vector<Worker> workers;
            for (std::size_t writer = 0; writer < honest.size(); ++writer) {
                workers.push_back({honest[writer].token, [&, writer](Client& client, Clock::time_point until) {
                    std::int64_t known = 0;
                    // Sent again as it is while refused as stale, as the application resends a
                    // change; a new one once it is answered otherwise.
                    auto command = creation("Honest");
                    while (Clock::now() < until) {
                        const Answer answer = client.call("POST", project.eventsPath(), appendBody(known, command));
                        if (answer.status == 200) ++created;
                        if (!stale(answer)) command = creation("Honest");
                        known = latestOf(answer, known);
                    }
                    honestLongest[writer] = client.longest.count();
                    honestEnded[writer] = Clock::now();
                }});
            }
            if (withFlood) {
                for (int index = 0; index < 4; ++index) {
                    workers.push_back({flooder.token, [&project, &landed, &floodSent, kind, index](Client& client, Clock::time_point until) {
                        std::int64_t known = 0;
                        for (std::int64_t round = 0; Clock::now() < until; ++round) {
                            const Answer answer = client.call(
                                "POST", project.eventsPath(), appendBody(floodBase(kind, known, round, index), floodCommand(kind)));
                            ++floodSent;
                            if (answer.status == 200) ++landed;
                            known = latestOf(answer, known);
                        }
                    }});
                }
            }
            const auto started = Clock::now();
            longest = std::max(longest, runUntil(server, started + length, workers));
            longestHonest = std::max(longestHonest, *std::max_element(honestLongest.begin(), honestLongest.end()));
            Tally& tally = withFlood ? flooded : alone;
            tally.created += created;
            tally.seconds += std::chrono::duration<double>(*std::max_element(honestEnded.begin(), honestEnded.end()) - started).count();
        };
        // Alone and flooded in turn, a slice of about 5 s each, so that the load of the rest
        // of the machine, which drifts over a minute, weighs on both alike.
        const auto total = std::chrono::duration_cast<std::chrono::milliseconds>(runTime(state));
        const auto slices = std::max<std::int64_t>(1, total.count() / 10'000);
        const auto slice = total / (2 * slices);
        for (std::int64_t index = 0; index < slices; ++index) {
            honestSlice(false, slice);
            honestSlice(true, slice);
        }
        report(state, longest, poller.finish());
        state.counters["honest_per_s_alone"] = alone.rate();
        state.counters["honest_per_s_flooded"] = flooded.rate();
        state.counters["flooded_over_alone"] = alone.rate() > 0 ? flooded.rate() / alone.rate() : 0;
        state.counters["honest_longest_wait_s"] = longestHonest;
        state.counters["flood_landed_per_s"] = flooded.seconds > 0 ? static_cast<double>(landed.load()) / flooded.seconds : 0;
        state.counters["flood_sent_per_s"] = flooded.seconds > 0 ? static_cast<double>(floodSent.load()) / flooded.seconds : 0;
    }
}

// One behind or one past the log (the flood that once stalled the project).
void BM_AppendStressRefusalFlood(benchmark::State& state) { floodRun(state, Flood::aroundLatest); }
void BM_AppendStressFloodAtZero(benchmark::State& state) { floodRun(state, Flood::atZero); }
void BM_AppendStressFloodFarAhead(benchmark::State& state) { floodRun(state, Flood::farAhead); }
void BM_AppendStressFloodRefusedWhenDecided(benchmark::State& state) { floodRun(state, Flood::refusedWhenDecided); }

// Polite writers to one shared project, each on its own kept-alive connection, creating
// tasks as the application sends its changes: a 409 takes the latest sequence and sends
// the same change again; a 429 or 503 waits its Retry-After and sends it again. Each
// writer's appends are `accounts[writer % accounts.size()]`'s. Reports the appends taken
// a second, and the 99th percentile of the time from a change's first send to its being
// taken.
void politeWritersRun(benchmark::State& state, std::size_t writers, std::size_t accountCount) {
    for (auto _ : state) {
        StressServer server;
        const Account owner = server.account("owner@example.com");
        std::vector<Account> accounts;
        for (std::size_t index = 0; index < accountCount; ++index) {
            accounts.push_back(server.account("writer" + std::to_string(index) + "@example.com"));
        }
        const SharedProject project = sharedProject(server, owner, accounts);
        MePoller poller(server, owner);
        std::mutex latenciesMutex;
        std::vector<double> latencies;
        std::atomic<std::int64_t> refusedBusy{0};
        std::int64_t appended = 0;
        std::vector<Worker> workers;
        for (std::size_t writer = 0; writer < writers; ++writer) {
            workers.push_back({accounts[writer % accounts.size()].token, [&](Client& client, Clock::time_point until) {
                std::int64_t known = 0;
                std::vector<double> own;
                std::int64_t taken = 0;
                while (Clock::now() < until) {
                    const auto command = creation("Polite");
                    const auto firstSent = Clock::now();
                    bool landed = false;
                    while (!landed && Clock::now() < until) {
                        const Answer answer = client.call("POST", project.eventsPath(), appendBody(known, command));
                        known = latestOf(answer, known);
                        if (answer.status == 200) {
                            landed = true;
                        } else if (answer.status == 429 || answer.status == 503) {
                            ++refusedBusy;
                            std::this_thread::sleep_for(std::chrono::seconds(answer.retryAfter.value_or(1)));
                        } else if (!stale(answer)) {
                            break;
                        }
                    }
                    // A change still not taken at the end counts the time it waited: a writer
                    // that never lands shows in the percentile, not only those that do.
                    own.push_back(std::chrono::duration<double>(std::min(Clock::now(), until) - firstSent).count());
                    if (landed) ++taken;
                }
                std::lock_guard lock(latenciesMutex);
                latencies.insert(latencies.end(), own.begin(), own.end());
                appended += taken;
            }});
        }
        const auto started = Clock::now();
        const double longest = runUntil(server, started + runTime(state), workers);
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        report(state, longest, poller.finish());
        std::ranges::sort(latencies);
        const double p99 = latencies.empty() ? 0 : latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        state.counters["appends_per_s"] = static_cast<double>(appended) / seconds;
        state.counters["p99_ms"] = p99 * 1'000;
        // A rest of the whole account is a second for each of its writers' changes then, too
        // few to show in the percentile.
        state.counters["longest_change_ms"] = latencies.empty() ? 0 : latencies.back() * 1'000;
        state.counters["busy_refusals"] = static_cast<double>(refusedBusy.load());
    }
}

// One account's writers (two devices and a script of one person, say): 1 to 4.
void BM_AppendStressOneAccountPoliteWriters(benchmark::State& state) {
    politeWritersRun(state, static_cast<std::size_t>(state.range(1)), 1);
}
// Eight members, each one writer.
void BM_AppendStressEightMembersPoliteWriters(benchmark::State& state) { politeWritersRun(state, 8, 8); }

// Seconds each mix runs: the smoke step's one, the measured minute.
void runTimes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1);
    if (!dovede::bench::smokeRun()) benchmark->Arg(60);
    benchmark->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

BENCHMARK(BM_AppendStressTakesPastTheLog)->Apply(runTimes);
BENCHMARK(BM_AppendStressTakeOver)->Apply(runTimes);
BENCHMARK(BM_AppendStressRefusalFlood)->Apply(runTimes);
BENCHMARK(BM_AppendStressFloodAtZero)->Apply(runTimes);
BENCHMARK(BM_AppendStressFloodFarAhead)->Apply(runTimes);
BENCHMARK(BM_AppendStressFloodRefusedWhenDecided)->Apply(runTimes);
BENCHMARK(BM_AppendStressOneAccountPoliteWriters)->Apply([](benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t writers : {1, 2, 3, 4}) {
        benchmark->Args({1, writers});
        if (!dovede::bench::smokeRun()) benchmark->Args({20, writers});
    }
    benchmark->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
});
BENCHMARK(BM_AppendStressEightMembersPoliteWriters)->Apply([](benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1);
    if (!dovede::bench::smokeRun()) benchmark->Arg(20);
    benchmark->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
});

}  // namespace append_stress
