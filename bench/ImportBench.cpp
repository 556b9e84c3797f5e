// The CSV import's pure stages at their limits: the reader on a 25 MiB export of 10,000
// rows, all ASCII and with 30 % non-ASCII text (goal: at least 100 MB/s on one core,
// peak memory under 3x the file); validation of 10,000 rows with ten details each (goal:
// under 100 ms); the bounded requests of that 10,000-task plan (goal: under 300 ms) and one
// request near 25 MiB; the generic adapter with 10,000 distinct statuses (goal: under
// 50 ms). Peak memory is the highest growth of live heap bytes during a run (counted by
// this program's operator new); "peak_over_input" is (input + that growth) / input.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/importing/ImportLimits.hpp"
#include "core/importing/csv/CSVParser.hpp"
#include "core/importing/csv/GenericCSVAdapter.hpp"
#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"
#include "core/importing/plan/ImportDigest.hpp"
#include "core/importing/plan/ImportValidator.hpp"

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
BENCHMARK(BM_ValidateTenThousandTasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundedRequestsOfTenThousandTasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestNearTheLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenericAdapterTenThousandStatuses)->Unit(benchmark::kMillisecond);
