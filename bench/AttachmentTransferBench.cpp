#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "ProcessMemory.hpp"
#include "SmokeRun.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/storage/attachments/AttachmentBlobStoring.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/DevServerHarness.hpp"
#include "support/TaskRunning.hpp"

// One attachment of 52,428,800 bytes (the largest accepted) sent to the development server
// and fetched back, each through the attachments store as the task editor calls it: the
// upload read from the file in pieces, the download written to its own file as it arrives
// and moved into place. The server runs as a process of its own, so this process's memory
// is the client's alone. Reported: the time of each transfer, and the growth of this
// process's peak resident memory over the transfers (VmHWM, reset before them). The
// goals: under 2 s each on loopback, and a growth under 16 MiB (never the file in memory).
namespace {

using namespace dovede;

struct NoTypes final : AttachmentContentTypeResolving {
    std::optional<UniformType> contentTypeOfFile(const std::string&) const override { return std::nullopt; }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};


// One account's store over its own data folder, with the real sync client and the
// application's client over curl, on a shared project with one task.
struct TransferRig : testing::AccountStoreHarness {
    testing::DevServerProcess server{DOVEDE_DEV_SERVER_PROGRAM, folder / "server"};
    std::shared_ptr<CurlHTTPTransport> transport = std::make_shared<CurlHTTPTransport>();
    std::shared_ptr<SharedWorkspaceSyncClient> syncClient;
    std::unique_ptr<WorkspaceStore> store;
    WorkItemID itemID;
    NoTypes types;

    TransferRig() {
        testing::DevServerCaller caller{server.baseURL};
        const auto signedUp = caller.signup("dee@example.com");
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        AuthSession account = session("dee@example.com");
        account.tokens.accessToken = signedUp.body["access_token"];
        account.user.id = *UUID::parse(signedUp.body["user"]["id"].get<std::string>());
        syncClient = std::make_shared<SharedWorkspaceSyncClient>(queue, SharedWorkspaceSyncClient::Hooks{}, LogSink{});
        store = makeStore([&](WorkspaceStore::Configuration& configuration) {
            configuration.sharedSync = syncClient;
            configuration.sharedAPIClientFactory = [this](const std::string& baseURL) {
                return std::shared_ptr<SharedWorkspaceAPIClienting>(
                    std::make_shared<SharedWorkspaceAPIClient>(baseURL, transport, executor, queue));
            };
        });
        syncClient->attach(sharedSyncPorts(*store));
        store->sync().setSyncLogSink(LogSink{});
        store->loadWorkspace(account, server.baseURL,
                             [account]() -> Task<std::expected<AuthSession, AuthError>> { co_return account; });
        settle();
        if (run(store->sharing().createAndShareProject("Launch", ProjectBoardMode::collective, std::nullopt))) {
            throw std::runtime_error("the project was not shared");
        }
        auto created = run(store->editing().createWorkItemAndWait("Write the brief", "", WorkStatus::backlog, ""));
        if (!created) throw std::runtime_error("the task was not created");
        itemID = *created;
    }

    void settle() {
        queue.runUntilIdle();
        for (int round = 0; round < 50 && scheduler.pendingCount() > 0; ++round) scheduler.advance(1, queue);
        queue.runUntilIdle();
    }

    template <typename T>
    T run(Task<T> task) {
        auto result = testing::runToEnd(std::move(task), queue);
        if (!result) throw std::runtime_error("the operation did not finish");
        settle();
        return std::move(*result);
    }

    // A file of `size` bytes that differ from one position to the next.
    std::filesystem::path pickedFile(std::int64_t size) {
        const auto path = folder / "picked" / "plan.bin";
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        std::string piece(1 << 20, '\0');
        for (std::int64_t written = 0; written < size;) {
            for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>((written + i) * 131 & 0xff);
            const auto count = std::min<std::int64_t>(size - written, static_cast<std::int64_t>(piece.size()));
            out.write(piece.data(), count);
            written += count;
        }
        return path;
    }
};

void BM_AttachmentUploadAndDownloadThroughTheStore(benchmark::State& state) {
    const std::int64_t size = state.range(0);
    TransferRig rig;
    const auto picked = rig.pickedFile(size);
    const double before = bench::statusMiB("VmRSS");
    bench::resetPeak();
    double uploadSeconds = 0;
    double downloadSeconds = 0;
    for (auto _ : state) {
        const auto startedUpload = std::chrono::steady_clock::now();
        const auto attached = rig.run(rig.store->attachments().importRemoteAttachment(picked, rig.itemID, rig.types));
        const auto uploaded = std::chrono::steady_clock::now();
        if (!attached) {
            state.SkipWithError(rig.store->lastError().value_or("upload failed").c_str());
            return;
        }
        // The sender's copy is not kept here: the fetch below goes to the server.
        const auto fetched = rig.run(rig.store->attachments().resolveAttachmentURL(*attached));
        const auto downloaded = std::chrono::steady_clock::now();
        if (!fetched || static_cast<std::int64_t>(std::filesystem::file_size(*fetched)) != size) {
            state.SkipWithError(rig.store->lastError().value_or("download failed").c_str());
            return;
        }
        uploadSeconds += std::chrono::duration<double>(uploaded - startedUpload).count();
        downloadSeconds += std::chrono::duration<double>(downloaded - uploaded).count();
        state.PauseTiming();
        (void)rig.store->attachments().attachmentBlobStore()->deleteBlob(attached->blobID);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["upload_s"] = uploadSeconds / runs;
    state.counters["download_s"] = downloadSeconds / runs;
    state.counters["peak_growth_MiB"] = bench::statusMiB("VmHWM") - before;
    state.SetBytesProcessed(state.iterations() * size * 2);
}
BENCHMARK(BM_AttachmentUploadAndDownloadThroughTheStore)
    ->Arg(bench::sized(52'428'800, 65'536))
    ->Iterations(bench::counted(3))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
