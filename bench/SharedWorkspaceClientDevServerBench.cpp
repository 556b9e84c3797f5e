/*
 * Times calls of a workspace client whose server, data folder and signed-up account are made anew
 * for each benchmark run. A client call is a task that `run` starts and then finishes by draining
 * a manual queue on the calling thread, while `call` sends plain JSON requests past the client for
 * sign-up and for filling a large project. The listing benchmark reads such a project back and
 * also reports memory; the attachment benchmarks share one helper that holds the project, the task
 * and the bytes. All of this is prepared before the timed loops, so they hold the client's round
 * trips alone.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "core/json/JsonCoding.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "devserver/DevServer.hpp"
#include "ProcessMemory.hpp"
#include "SmokeRun.hpp"

// The application's workspace client over curl against the development server in this
// process: a project's whole history of 100,000 envelopes in one listing, and a 50 MiB
// attachment up and down through the presigned links the server hands out.
namespace {

using namespace dovede;
using Json = nlohmann::json;

// Turns a client task into a plain blocking call. Draining the queue is the one thing done to
// finish the task: nothing here waits for another thread, so a result that has not arrived once
// the queue is idle ends in the exception.
template <typename T>
T run(Task<T> task, ManualMainQueue& queue) {
    // Stays empty until the completion runs, which tells an unfinished call apart from one that
    // finished with a failure: the latter is a value of T, left for the caller to check.
    std::optional<T> result;
    task.start([&result](T value) { result.emplace(std::move(value)); });
    queue.runUntilIdle();
    if (!result) throw std::runtime_error("the call did not finish");
    return std::move(*result);
}

// Client, server and account of one benchmark run. The executor and the queue are handed to the
// client and so are declared before it, which keeps them alive until it is gone. The folder is
// named after the process, so two of these must not exist at the same time: the second would
// delete the first one's data.
struct Wire {
    std::filesystem::path folder;
    std::unique_ptr<devserver::DevServer> server;
    CurlHTTPTransport raw;
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    std::unique_ptr<SharedWorkspaceAPIClient> client;
    std::string token;

    Wire() {
        folder = std::filesystem::temp_directory_path() / ("dovede-client-bench-" + std::to_string(::getpid()));
        // An earlier process with the same number may have left its folder behind; the server has
        // to start without old accounts or projects.
        std::filesystem::remove_all(folder);
        devserver::DevServerOptions options;
        options.dataFolder = folder;
        // The smoke step signs its accounts up with cheap password hashes; the measured runs
        // pay the real cost.
        if (dovede::bench::smokeRun()) options.passwordIterations = 1'000;
        options.passwordIterations = 1000;
        server = std::move(*devserver::DevServer::open(options));
        server->start();
        client = std::make_unique<SharedWorkspaceAPIClient>(server->baseURL(), std::make_shared<CurlHTTPTransport>(),
                                                            executor, queue);
        // The token is still empty here, so `call` sends the sign-up without an Authorization
        // header; later calls carry the one stored now.
        token = call("POST", "/api/v1/auth/signup", Json{{"email", "ann@example.com"}, {"password", "correct horse"}})
                    ["access_token"];
    }
    ~Wire() {
        // The client goes before the server it talks to, and the server before the folder it keeps
        // its data in.
        client.reset();
        server.reset();
        std::filesystem::remove_all(folder);
    }
    // Sends one request directly and blocks for the answer, without the client or the queue. An
    // empty `body` sends neither content nor a Content-Type. Any status but 200 throws, other
    // successes included, so this suits just the routes that answer 200 with JSON.
    Json call(std::string method, std::string path, std::optional<Json> body) {
        HTTPRequest request;
        request.method = std::move(method);
        request.url = server->baseURL() + path;
        request.setHeader("Accept", "application/json");
        if (!token.empty()) request.setHeader("Authorization", "Bearer " + token);
        if (body) {
            request.setHeader("Content-Type", "application/json");
            request.body = body->dump();
        }
        auto response = raw.send(request);
        if (!response || response->statusCode != 200) throw std::runtime_error(method + " " + path + " failed");
        return Json::parse(response->body);
    }
    SharedWorkspace workspace() {
        auto created = run(client->createWorkspace({"Bench", ProjectBoardMode::personal, UUID::random(), std::nullopt}, token),
                           queue);
        if (!created) throw std::runtime_error("create failed");
        return *created;
    }
    // Appends one task creation through the client and returns the first envelope the server
    // answered with. `base` is the sequence the command is built on; the callers pass 0 because
    // their project was just created. The random command identifier keeps repeated calls distinct.
    SharedWorkspaceEventEnvelope createTask(const SharedWorkspace& workspace, std::int64_t base) {
        WorkspaceCommand command = WorkspaceCommand::CreateWorkItem{
            WorkspaceCommandID("command." + UUID::random().lowercaseString()), "Plan", "", WorkStatus::backlog, ""};
        auto appended = run(client->appendCommand(workspace.id, workspace.projects[0].id, base, command, token), queue);
        if (!appended) throw std::runtime_error("append failed");
        return appended->events.front();
    }
};

// A shared project of `count` task creations, uploaded in one share: one real creation
// read back from the server is the template, its identifiers made unique per copy.
std::pair<UUID, UUID> projectOfSize(Wire& wire, int count) {
    // The template comes from a separate small workspace, so the large project holds `count`
    // events and not the sample as well.
    const SharedWorkspace seed = wire.workspace();
    wire.createTask(seed, 0);
    const Json listed = wire.call("GET", "/api/v1/workspaces/" + seed.id.lowercaseString() + "/projects/" +
                                             seed.projects[0].id.lowercaseString() + "/events?after_sequence=0",
                                  std::nullopt);
    const Json& sample = listed.at(0);
    Json events = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // A full copy per event, since the identifiers inside the payload change too. For i = 7
        // the payload and the envelope around it both say event.7 and command.7, and the task is
        // item.7; title and time stay those of the sample.
        Json payload = sample["payload"];
        payload["workItemCreated"]["id"] = "event." + n;
        payload["workItemCreated"]["commandID"] = "command." + n;
        payload["workItemCreated"]["item"]["id"] = "item." + n;
        events.push_back({{"event_id", "event." + n},
                          {"command_id", "command." + n},
                          {"event_type", sample["event_type"]},
                          {"occurred_at", sample["occurred_at"]},
                          {"payload", std::move(payload)}});
    }
    const Json shared = wire.call("POST", "/api/v1/workspaces/share-local-project",
                                  Json{{"workspace_name", "Large"},
                                       {"project", {{"client_project_id", "large"}, {"name", "Large"}}},
                                       {"events", std::move(events)},
                                       {"board_mode", "personal"}});
    return {*UUID::parse(shared["id"].get<std::string>()), *UUID::parse(shared["projects"][0]["id"].get<std::string>())};
}

void BM_ClientListEventsFromDevServer(benchmark::State& state) {
    Wire wire;
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto [workspaceID, projectID] = projectOfSize(wire, static_cast<int>(count));
    // Read once the project is uploaded, so whatever building and storing the history left
    // resident belongs to the baseline and not to the listing.
    const double before = bench::statusMiB("VmRSS");
    // Without this the high-water mark could still be that of building the upload. It is reset
    // once, before the loop, so the reported peak is the highest over all iterations.
    bench::resetPeak();
    for (auto _ : state) {
        // Sequence 0 lies before the first event, so the whole log is asked for, and the check
        // below expects exactly `count` envelopes.
        auto listed = run(wire.client->listEvents(workspaceID, projectID, 0, wire.token), wire.queue);
        if (!listed || listed->size() != count) state.SkipWithError("the listing did not arrive whole");
        benchmark::DoNotOptimize(listed);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Both sides run in this process: the peak holds the server's answer being written as
    // well as the client's copy of the body and its decoded envelopes.
    state.counters["resident_before_MiB"] = before;
    state.counters["peak_MiB"] = bench::statusMiB("VmHWM");
    state.counters["peak_over_before_MiB"] = bench::statusMiB("VmHWM") - before;
}
BENCHMARK(BM_ClientListEventsFromDevServer)
    ->Arg(dovede::bench::sized(10'000, 200))
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(dovede::bench::counted(3));

// The smoke step sends 1 MiB: it only checks that the transfer still runs.
const std::int64_t attachmentBytes = dovede::bench::sized(50, 1) * 1024 * 1024;

// Member order matters: the workspace is created through `wire`, and the task in that workspace,
// so each initializer needs the ones above it. The task's identifier is read from the encoded
// event payload. The bytes are filled here too, outside the timed loops.
struct AttachmentTrip {
    Wire wire;
    SharedWorkspace workspace = wire.workspace();
    WorkItemID item{Json(dovede::json::Codec<WorkspaceEvent>::encode(wire.createTask(workspace, 0).payload))
                        ["workItemCreated"]["item"]["id"]
                            .get<std::string>()};
    std::string bytes = std::string(static_cast<std::size_t>(attachmentBytes), 'a');

    // Runs the three steps in the order they depend on each other: the server first hands out an
    // upload, the bytes go to it, and its identifier then completes it. An iteration times all
    // three, and each call starts a new upload.
    AttachmentID upload() {
        const UUID W = workspace.id;
        const UUID P = workspace.projects[0].id;
        auto started = run(wire.client->createAttachmentUpload(
                               W, P, {item, "big.bin", "application/octet-stream", attachmentBytes, std::nullopt, std::nullopt},
                               wire.token),
                           wire.queue);
        if (!started) throw std::runtime_error("upload refused");
        if (!run(wire.client->uploadAttachmentData(bytes, *started), wire.queue)) throw std::runtime_error("PUT failed");
        if (!run(wire.client->completeAttachmentUpload(W, P, started->uploadID, wire.token), wire.queue)) {
            throw std::runtime_error("complete failed");
        }
        return started->attachmentID;
    }
    // Asks for a link on every call, so that request is part of the measured time. The size alone
    // is returned; the content is not compared.
    std::size_t download(const AttachmentID& attachment) {
        auto link = run(wire.client->downloadAttachment(workspace.id, workspace.projects[0].id, attachment, wire.token),
                        wire.queue);
        if (!link) throw std::runtime_error("no link");
        auto data = run(wire.client->downloadAttachmentData(link->downloadURL), wire.queue);
        if (!data) throw std::runtime_error("download failed");
        return data->size();
    }
};

void BM_ClientAttachmentUpload50MiB(benchmark::State& state) {
    AttachmentTrip trip;
    for (auto _ : state) benchmark::DoNotOptimize(trip.upload());
    // Three iterations of 50 MiB count as 3 × 52,428,800 = 157,286,400 bytes, from which the
    // library derives the throughput.
    state.SetBytesProcessed(state.iterations() * attachmentBytes);
}
BENCHMARK(BM_ClientAttachmentUpload50MiB)->Unit(benchmark::kMillisecond)->Iterations(dovede::bench::counted(3));

void BM_ClientAttachmentDownload50MiB(benchmark::State& state) {
    AttachmentTrip trip;
    // One upload before the loop serves every iteration.
    const AttachmentID attachment = trip.upload();
    for (auto _ : state) {
        if (trip.download(attachment) != static_cast<std::size_t>(attachmentBytes)) state.SkipWithError("short download");
    }
    state.SetBytesProcessed(state.iterations() * attachmentBytes);
}
BENCHMARK(BM_ClientAttachmentDownload50MiB)->Unit(benchmark::kMillisecond)->Iterations(dovede::bench::counted(3));

}  // namespace
