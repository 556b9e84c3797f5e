// Decoding and encoding server event envelopes as an event listing brings them: one JSON
// array of 10,000 or 100,000 envelopes, parsed and decoded whole (decode), element by
// element (by element), or encoded and written whole (encode), and the workspace server
// client's whole event listing on such an answer (client list events). Goal: 100,000
// decoded in under a second. The process's peak
// resident memory is reported as a counter (it is a high-water mark: run one size alone
// to read that size's peak).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "core/json/ArrayDecoding.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/json/TapeDecoding.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/services/http/HTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"

namespace {

using namespace dovede;
using E = WorkspaceEvent;

const Instant start = Instant::fromReferenceSeconds(801144000);
const UUID workspaceID = *UUID::parse("00000000-0000-4000-8000-00000000000a");
const UUID projectID = *UUID::parse("00000000-0000-4000-8000-00000000000b");
const UUID userID = *UUID::parse("00000000-0000-4000-8000-0000000000aa");

// A mix shaped like a project's log: creations, moves, text edits and blockers.
std::vector<SharedWorkspaceEventEnvelope> envelopes(int count) {
    std::vector<SharedWorkspaceEventEnvelope> out;
    out.reserve(count);
    for (int n = 1; n <= count; ++n) {
        const Instant at = start.addingSeconds(n * 60);
        const WorkspaceEventID eventID("event." + std::to_string(n));
        const WorkspaceCommandID commandID("command." + std::to_string(n));
        const WorkItemID itemID("work." + std::to_string(n / 4));
        E payload = E::ItemMoved{eventID, commandID, at, itemID, WorkStatus::inMotion};
        switch (n % 4) {
            case 0: {
                WorkItem item;
                item.id = itemID;
                item.title = "Task " + std::to_string(n / 4);
                item.summary = "Follow up with the vendor about the delivery window";
                item.updatedAt = at;
                payload = E::WorkItemCreated{eventID, commandID, at, item};
                break;
            }
            case 2:
                payload = E::WorkItemTextUpdated{eventID, commandID, at, itemID, "Renamed " + std::to_string(n),
                                                 "New notes"};
                break;
            default: break;
        }
        const auto type = std::string(payload.eventType());
        out.emplace_back(1, n, eventID, commandID, workspaceID, projectID, userID, type, at, std::move(payload),
                         std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::string("dovede.lifecycle.v2"));
    }
    return out;
}

// The listing's text, written element by element so that building it never holds a
// parsed tree of the whole listing (which would set the process's peak before the decode
// is measured).
std::string listingText(int count) {
    std::string text = "[";
    const auto values = envelopes(count);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += json::serialize(json::encode(values[i]), {.pretty = false});
    }
    text += ']';
    return text;
}

double peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_DecodeEnvelopes(benchmark::State& state) {
    const auto text = listingText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto decoded = json::decodeText<std::vector<SharedWorkspaceEventEnvelope>>(text);
        if (!decoded) state.SkipWithError(decoded.error().message().c_str());
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["peak_MiB"] = peakResidentMiB();
}

// The listing read element by element (json::decodeArrayText): one element's parsed tree
// alive at a time.
void BM_DecodeEnvelopesByElement(benchmark::State& state) {
    const auto text = listingText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto decoded = json::decodeArrayText<SharedWorkspaceEventEnvelope>(text);
        if (!decoded) state.SkipWithError(decoded.error().message().c_str());
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["peak_MiB"] = peakResidentMiB();
}

// The listing read on simdjson's tape a run of elements at a time
// (json::decodeLargeArrayText), as the workspace client reads the project's event listings.
void BM_DecodeEnvelopesOnTape(benchmark::State& state) {
    const auto text = listingText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto decoded = json::decodeLargeArrayText<SharedWorkspaceEventEnvelope>(text);
        if (!decoded) state.SkipWithError(decoded.error().message().c_str());
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["peak_MiB"] = peakResidentMiB();
}

// The same decode from an already parsed document: how the time splits between parsing
// the text and reading the records.
void BM_DecodeParsedEnvelopes(benchmark::State& state) {
    const auto document = json::encode(envelopes(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto decoded = json::decode<std::vector<SharedWorkspaceEventEnvelope>>(document);
        if (!decoded) state.SkipWithError(decoded.error().message().c_str());
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EncodeEnvelopes(benchmark::State& state) {
    const auto values = envelopes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto text = json::serialize(json::encode(values), {.pretty = false});
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_MiB"] = peakResidentMiB();
}

// A transport that answers every request with the same listing, as a server would.
class ListingTransport final : public HTTPTransport {
public:
    explicit ListingTransport(const std::string& listing) : listing_(listing) {}
    std::expected<HTTPResponse, HTTPTransportError> send(const HTTPRequest&) override {
        return HTTPResponse{200, {}, listing_};
    }

private:
    const std::string& listing_;
};

// The client's whole `listEvents` on an answer already received: the request, the copy of
// the body a transport hands over, and the client's decode (element by element, on the
// background executor, here run inline).
void BM_ClientListEvents(benchmark::State& state) {
    const auto text = listingText(static_cast<int>(state.range(0)));
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    SharedWorkspaceAPIClient client("https://api.example.com", std::make_shared<ListingTransport>(text), executor,
                                    queue);
    for (auto _ : state) {
        std::size_t count = 0;
        auto task = client.listEvents(workspaceID, projectID, 0, "token");
        task.start([&count, &state](auto result) {
            if (!result) state.SkipWithError(result.error().errorDescription()->c_str());
            count = result ? result->size() : 0;
        });
        queue.runUntilIdle();
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["peak_MiB"] = peakResidentMiB();
}

BENCHMARK(BM_DecodeEnvelopes)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeEnvelopesByElement)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeEnvelopesOnTape)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeParsedEnvelopes)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeEnvelopes)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientListEvents)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
