// The CSV import's pure stages at their limits: the reader on a 25 MiB export of 10,000
// rows, all ASCII and with 30 % non-ASCII text (goal: at least 100 MB/s on one core,
// peak memory under 3x the file); validation of 10,000 rows with ten details each (goal:
// under 100 ms); the bounded requests of that 10,000-task plan (goal: under 300 ms) and one
// request near 25 MiB; the generic adapter with 10,000 distinct statuses (goal: under
// 50 ms). Peak memory is the highest growth of live heap bytes during a run (counted by
// this program's operator new); "peak_over_input" is (input + that growth) / input. Also
// the reader on files shaped to make its table outgrow the file (goal: the same 3x).

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "core/importing/ImportLimits.hpp"
#include "core/importing/csv/CSVParser.hpp"
#include "core/importing/csv/GenericCSVAdapter.hpp"
#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"
#include "core/importing/plan/ImportDigest.hpp"
#include "core/importing/plan/ImportValidator.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/support/concurrency/ThreadPoolBackgroundExecutor.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/DevServerHarness.hpp"
#include "SmokeRun.hpp"

namespace {

using namespace dovede;

// Live heap bytes of this program, counted by its own operator new and delete, and their
// high-water mark since the last reset.
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakLiveBytes{0};

// The growth of live heap memory over a run, at its highest.
class PeakGrowth {
public:
    PeakGrowth() : baseline_(liveBytes.load()) { peakLiveBytes.store(baseline_); }
    std::int64_t bytes() const { return peakLiveBytes.load() - baseline_; }

private:
    std::int64_t baseline_ = 0;
};

const std::string fingerprint(64, 'e');

// Pieces of text for the exports: one all ASCII, one whose bytes are 30 % non-ASCII.
const std::string asciiWords = "plan the launch, write copy and review the budget with the team ";
const std::string mixedWords = "plan caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 r\xC3\xA9sum\xC3\xA9 na\xC3\xAFve \xF0\x9F\x9A\x80 ";

// A 25 MiB Jira-like export of 10,000 rows: twelve columns, a quoted description with
// commas, doubled quotes and line breaks.
std::string exportText(const std::string& words) {
    const std::size_t rows = 10'000;
    const std::size_t target = static_cast<std::size_t>(ImportLimits::maximumFileBytes) - 4'096;
    std::string text = "Summary,Issue key,Status,Status Category,Project name,Priority,Assignee,Labels,Sprint,"
                       "Description,Created,Updated\n";
    const std::size_t perRow = (target - text.size()) / rows;
    for (std::size_t i = 0; i < rows; ++i) {
        std::string row = "Task " + std::to_string(i) + " summary,WEB-" + std::to_string(i) +
                          ",In Progress,In Progress,Website,High,Ana Lima,\"infra,ci\",Sprint 4,\"";
        const std::string tail = "\",2026-01-02 10:00,2026-03-04 11:00\n";
        std::string description;
        while (row.size() + description.size() + tail.size() < perRow) {
            description += words;
            description += "\"\"quoted\"\", line\n";
        }
        description.resize(perRow - row.size() - tail.size());
        // Never end inside a multi-byte character or a doubled quote.
        while (!description.empty() && (static_cast<unsigned char>(description.back()) >= 0x80 ||
                                        description.back() == '"')) {
            description.pop_back();
        }
        description.resize(perRow - row.size() - tail.size(), 'x');
        text += row + description + tail;
    }
    return text;
}

void parseBench(benchmark::State& state, const std::string& text) {
    std::int64_t peak = 0;
    for (auto _ : state) {
        PeakGrowth growth;
        auto table = CSVParser::parse(text);
        if (!table || table->rows.size() != 10'000) state.SkipWithError("the export did not parse");
        benchmark::DoNotOptimize(table);
        peak = std::max(peak, growth.bytes());
    }
    const auto size = static_cast<std::int64_t>(text.size());
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["file_MiB"] = static_cast<double>(size) / (1024.0 * 1024.0);
    state.counters["peak_over_input"] = static_cast<double>(size + peak) / static_cast<double>(size);
}

void BM_ParseAsciiExport(benchmark::State& state) {
    static const std::string text = exportText(asciiWords);
    state.counters["non_ascii_share"] = 0;
    parseBench(state, text);
}

void BM_ParseMixedExport(benchmark::State& state) {
    static const std::string text = exportText(mixedWords);
    std::size_t high = 0;
    for (unsigned char c : text) high += c >= 0x80 ? 1 : 0;
    state.counters["non_ascii_share"] = static_cast<double>(high) / static_cast<double>(text.size());
    parseBench(state, text);
}

// Files shaped to make the table outgrow its file (25 MiB unless named otherwise): one huge
// field, rows of two-byte or of empty fields, a header or a whole file of commas. The
// header limits refuse the last two, and a header field over 1 MiB, as the header is read.
std::string rowsOfFields(const std::string& field) {
    const std::size_t rows = 10'000;
    const std::size_t target = static_cast<std::size_t>(ImportLimits::maximumFileBytes) - 65'536;
    const std::size_t width = (target / rows) / (field.size() + 1);
    std::string text;
    for (std::size_t c = 0; c < width; ++c) text += (c ? ",h" : "h") + std::to_string(c);
    text += "\n";
    std::string row;
    for (std::size_t c = 0; c < width; ++c) row += (c ? "," : "") + field;
    row += "\n";
    for (std::size_t r = 0; r < rows; ++r) text += row;
    return text;
}

std::string hostileShape(const std::string& shape) {
    const auto limit = static_cast<std::size_t>(ImportLimits::maximumFileBytes);
    if (shape == "huge header field") return std::string(limit - 1, 'H') + "\n";
    if (shape == "huge data field") return "h\n" + std::string(limit - 2, 'x');
    if (shape == "two-byte fields") return rowsOfFields("a");
    if (shape == "empty fields") return rowsOfFields("");
    if (shape == "4 MiB header of commas") return std::string(4 * 1'048'576 - 1, ',') + "\n";
    return std::string(limit, ',');
}

void BM_ParseHostileShape(benchmark::State& state, const std::string& shape) {
    static std::map<std::string, std::string> texts;
    const std::string& text = texts.try_emplace(shape, hostileShape(shape)).first->second;
    std::int64_t peak = 0;
    bool parsed = false;
    for (auto _ : state) {
        PeakGrowth growth;
        auto table = CSVParser::parse(text);
        parsed = table.has_value();
        benchmark::DoNotOptimize(table);
        peak = std::max(peak, growth.bytes());
    }
    const auto size = static_cast<std::int64_t>(text.size());
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["file_MiB"] = static_cast<double>(size) / (1024.0 * 1024.0);
    state.counters["parsed"] = parsed ? 1 : 0;
    state.counters["peak_over_input"] = static_cast<double>(size + peak) / static_cast<double>(size);
}

// Five destinations of 2,000 tasks, each task with a summary and ten details.
ImportDraft largeDraft() {
    ImportDraft draft;
    draft.source = ImportSource{ImportSourceKind::genericCSV, ImportAdapterVersion::jiraV1, fingerprint};
    for (int d = 0; d < 5; ++d) {
        ImportDestinationDraft destination{"Project " + std::to_string(d), ImportDestinationAuthority::personal(), {},
                                           std::nullopt};
        for (int t = 0; t < 2'000; ++t) {
            const std::int64_t record = 2 + d * 2'000 + t;
            std::vector<ImportedDetail> details;
            for (int k = 0; k < 10; ++k) {
                details.push_back(ImportedDetail{"Detail " + std::to_string(k), " value " + std::to_string(record) + " "});
            }
            destination.tasks.push_back(ImportTaskDraft{ImportDigest::sourceRowKey(fingerprint, record), record,
                                                        " Task " + std::to_string(record) + " ",
                                                        "A summary of the task, with a link https://x.example/a/b",
                                                        std::move(details), std::nullopt, ImportTaskDisposition::backlog()});
        }
        draft.destinations.push_back(std::move(destination));
    }
    return draft;
}

void BM_ValidateTenThousandTasks(benchmark::State& state) {
    const ImportDraft draft = largeDraft();
    for (auto _ : state) {
        auto analysis = ImportValidator::validate(draft);
        if (!analysis.validation.isValid()) state.SkipWithError("the draft did not validate");
        benchmark::DoNotOptimize(analysis);
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}

void BM_BoundedRequestsOfTenThousandTasks(benchmark::State& state) {
    const auto analysis = ImportValidator::validate(largeDraft());
    const auto intents = analysis.validation.value()->intents().elements();
    for (auto _ : state) {
        std::int64_t bytes = 0;
        for (const auto& intent : intents) {
            auto request = BoundedWorkspaceImportRequest::make(UUID::random(), intent);
            if (!request) state.SkipWithError("a request was too large");
            bytes += static_cast<std::int64_t>(request->encodedBody().size());
            benchmark::DoNotOptimize(request);
        }
        state.counters["body_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}

void BM_RequestNearTheLimit(benchmark::State& state) {
    ImportCommitIntentV1 intent;
    intent.source = ImportSource{ImportSourceKind::genericCSV, ImportAdapterVersion::customV1, fingerprint};
    intent.destination = ImportCommitDestinationV1{"Large", std::nullopt, ProjectBoardMode::personal};
    for (int t = 0; t < 2'000; ++t) {
        intent.tasks.push_back(ImportCommitTaskV1{ImportDigest::sourceRowKey(fingerprint, t + 2), "Task",
                                                  std::string(12'850, 's') + "/path/", ImportInitialStatus::backlog});
    }
    std::int64_t peak = 0;
    std::int64_t size = 0;
    for (auto _ : state) {
        PeakGrowth growth;
        auto request = BoundedWorkspaceImportRequest::make(UUID::random(), intent);
        if (!request) state.SkipWithError("the request was too large");
        size = static_cast<std::int64_t>(request->encodedBody().size());
        benchmark::DoNotOptimize(request);
        peak = std::max(peak, growth.bytes());
    }
    state.counters["body_MiB"] = static_cast<double>(size) / (1024.0 * 1024.0);
    state.counters["peak_growth_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

void BM_GenericAdapterTenThousandStatuses(benchmark::State& state) {
    std::string text = "Title,Status,Project\n";
    for (int i = 0; i < 10'000; ++i) text += "Task " + std::to_string(i) + ",Status " + std::to_string(i) + ",P\n";
    const CSVTable table = *CSVParser::parse(text);
    GenericCSVMapping mapping;
    mapping.title = table.columns[0].id;
    mapping.status = table.columns[1].id;
    mapping.project = table.columns[2].id;
    for (int i = 0; i < 10'000; ++i) {
        mapping.statuses.emplace_back("Status " + std::to_string(i), ImportTaskDisposition::backlog());
    }
    for (auto _ : state) {
        auto draft = GenericCSVAdapter::adapt(table, fingerprint, mapping, ImportDestinationAuthority::personal(),
                                              ImportAdapterVersion::customV1, {});
        if (!draft.problems.empty()) state.SkipWithError("a status was not matched");
        benchmark::DoNotOptimize(draft);
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}

// --- The import session through the store

// Hands the store the bytes chosen under each token.
struct BenchFileReader : WorkspaceImportFileReading {
    std::map<std::string, ImportFilePayload> files;
    Task<std::expected<ImportFilePayload, ImportFileReadFailure>> readFile(ImportFileSelection selection) override {
        const auto found = files.find(selection.token);
        if (found == files.end()) co_return std::unexpected(ImportFileReadFailure::unavailable());
        co_return found->second;
    }
};

ImportFileSelection jiraSelection(const std::string& token) {
    return ImportFileSelection{token, ImportFileSelection::Source{ImportFileSelection::Source::GenericPreset{
                                          GenericCSVImportPreset::jira, "Website", ImportDestinationAuthority::personal()}}};
}

// Runs the main queue until `done`, while the analyses run on the pool's threads.
template <typename Done>
void runUntil(ManualMainQueue& queue, Done done) {
    for (;;) {
        queue.runUntilIdle();
        if (done()) return;
        std::this_thread::yield();
    }
}

// Keystrokes in the Jira base URL field on the 25 MiB export: each one starts an analysis
// of the whole file and cancels the one before. Timed from the first keystroke until the
// last analysis lands; its peak is compared with one analysis (1 keystroke). Goal: the
// peak of 20 under 1.5x that of one.
void BM_JiraBaseURLKeystrokes(benchmark::State& state) {
    static const std::string text = exportText(asciiWords);
    const auto keystrokes = static_cast<int>(state.range(0));
    testing::AccountStoreHarness harness;
    ThreadPoolBackgroundExecutor pool(2);
    auto store = harness.makeStore({}, &pool);
    harness.load(*store, "ann@example.com");
    auto reader = std::make_shared<BenchFileReader>();
    reader->files.emplace("export", ImportFilePayload::single(ImportFileBytes(text)));
    auto& imports = store->imports();
    imports.configureWorkspaceImportFileReader(reader);
    imports.selectWorkspaceImportFile(jiraSelection("export"));
    const auto settled = [&] {
        const auto* mapping = imports.importSessionState().as<ImportSessionState::Mapping>();
        return mapping && !mapping->mapping.isAnalysing &&
               mapping->mapping.generation.rawValue == imports.workspaceImportAnalysisGeneration();
    };
    runUntil(harness.queue, settled);
    if (!settled()) state.SkipWithError("the export was not analysed");
    GenericCSVConfiguration configuration =
        *imports.importSessionState().as<ImportSessionState::Mapping>()->mapping.genericConfiguration;
    const std::string url = "https://jira.example.com/browse";

    std::int64_t peak = 0;
    std::size_t stoppedBefore = imports.stoppedAnalysisCount();
    for (auto _ : state) {
        PeakGrowth growth;
        for (int k = 1; k <= keystrokes; ++k) {
            configuration.jiraBaseURL = url.substr(0, url.size() - static_cast<std::size_t>(keystrokes - k));
            imports.updateWorkspaceImportGenericConfiguration(configuration);
            harness.queue.runUntilIdle();
        }
        runUntil(harness.queue, settled);
        peak = std::max(peak, growth.bytes());
    }
    const auto* mapping = imports.importSessionState().as<ImportSessionState::Mapping>();
    if (!mapping || mapping->mapping.genericConfiguration->jiraBaseURL != url) state.SkipWithError("the last edit did not land");
    state.counters["peak_growth_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["stopped_per_run"] =
        static_cast<double>(imports.stoppedAnalysisCount() - stoppedBefore) / static_cast<double>(state.iterations());
}

// Five 2,000-task destinations from one 10,000-row Jira export, imported end to end
// against the development server as a program of its own on loopback: receipts written,
// requests sent and answered, the boards refreshed. Timed from the start of the import to
// its end (the analysis before is not). Goal: under 1 s per destination. The peak is this
// client's alone (the server is another process).
void BM_ImportTenThousandTasksOverLoopback(benchmark::State& state) {
    std::string text = "Summary,Issue key,Status,Project name,Description\n";
    for (int i = 0; i < 10'000; ++i) {
        text += "Task " + std::to_string(i) + ",WEB-" + std::to_string(i) + ",To Do,Project " + std::to_string(i % 5) +
                ",\"A description of task " + std::to_string(i) + ", with a comma\"\n";
    }
    const auto folder = std::filesystem::temp_directory_path() / ("dovede-import-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    testing::DevServerProcess server(DOVEDE_DEV_SERVER_PROGRAM, folder);
    testing::DevServerCaller caller{server.baseURL, {}};
    auto transport = std::make_shared<CurlHTTPTransport>();
    std::int64_t peak = 0;
    int account = 0;
    double importSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new account each time: each import adds five owned workspaces.
        const std::string email = "importer" + std::to_string(++account) + "@example.com";
        const auto signedUp = caller.signup(email);
        if (signedUp.status != 200) {
            state.SkipWithError("the account was not made");
            break;
        }
        AuthSession session = testing::AccountStoreHarness::session(email);
        session.tokens.accessToken = signedUp.body["access_token"];
        session.user.id = *UUID::parse(signedUp.body["user"]["id"].get<std::string>());
        testing::AccountStoreHarness harness;
        auto store = harness.makeStore([&](WorkspaceStore::Configuration& configuration) {
            configuration.sharedAPIClientFactory = [&](const std::string& url) {
                return std::shared_ptr<SharedWorkspaceAPIClienting>(
                    std::make_shared<SharedWorkspaceAPIClient>(url, transport, harness.executor, harness.queue));
            };
        });
        store->loadWorkspace(session, server.baseURL,
                             [session]() -> Task<std::expected<AuthSession, AuthError>> { co_return session; });
        harness.queue.runUntilIdle();
        auto reader = std::make_shared<BenchFileReader>();
        reader->files.emplace("export", ImportFilePayload::single(ImportFileBytes(text)));
        auto& imports = store->imports();
        imports.configureWorkspaceImportFileReader(reader);
        imports.selectWorkspaceImportFile(jiraSelection("export"));
        harness.queue.runUntilIdle();
        imports.showWorkspaceImportPreview();
        const auto* preview = imports.importSessionState().as<ImportSessionState::Preview>();
        if (!preview || preview->plan.destinations.size() != 5) {
            state.SkipWithError("the export did not plan five destinations");
            break;
        }
        const ValidatedImportPlan plan = preview->plan;
        state.ResumeTiming();

        PeakGrowth growth;
        const auto started = std::chrono::steady_clock::now();
        if (!imports.startWorkspaceImport(plan)) state.SkipWithError("the requests were not built");
        harness.queue.runUntilIdle();
        importSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        peak = std::max(peak, growth.bytes());
        const auto* finished = imports.importSessionState().as<ImportSessionState::Finished>();
        if (!finished || finished->summary.importedTasks != 10'000) state.SkipWithError("the import did not finish");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    server.stop(SIGKILL);
    std::filesystem::remove_all(folder);
    state.counters["client_peak_growth_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["per_destination_ms"] = importSeconds * 1000.0 / (5.0 * static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 10'000);
}

}  // namespace

namespace {

void count(void* pointer) {
    if (pointer == nullptr) throw std::bad_alloc();
    const auto now = liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(pointer))) +
                     static_cast<std::int64_t>(malloc_usable_size(pointer));
    std::int64_t peak = peakLiveBytes.load();
    while (now > peak && !peakLiveBytes.compare_exchange_weak(peak, now)) {
    }
}

void release(void* pointer) {
    if (pointer == nullptr) return;
    liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(pointer)));
    std::free(pointer);
}

}  // namespace

void* operator new(std::size_t size) {
    void* pointer = std::malloc(size == 0 ? 1 : size);
    count(pointer);
    return pointer;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }

BENCHMARK(BM_ParseAsciiExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseMixedExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ParseHostileShape, huge_header_field, std::string("huge header field"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ParseHostileShape, huge_data_field, std::string("huge data field"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ParseHostileShape, two_byte_fields, std::string("two-byte fields"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ParseHostileShape, empty_fields, std::string("empty fields"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ParseHostileShape, header_of_commas, std::string("4 MiB header of commas"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ParseHostileShape, file_of_commas, std::string("file of commas"))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ValidateTenThousandTasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundedRequestsOfTenThousandTasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestNearTheLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericAdapterTenThousandStatuses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JiraBaseURLKeystrokes)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportTenThousandTasksOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::counted(3));
