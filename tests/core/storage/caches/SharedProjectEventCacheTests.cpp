/*
 * Drives a project's event cache through real files: a writer appends to or replaces the cached
 * list on an executor, and a store loads the result back or clears it. The fixture's helpers turn
 * the writer's callback into a return value, which works because their executor runs the work
 * inline. A call that wrote the cache yields the number of events now held, and one that refused
 * yields nullopt. The tests then compare the file's bytes, the loaded envelope and the collected
 * log records. The last test uses an executor that holds work back, so that the order of queued
 * calls can be seen.
 */
#include <gtest/gtest.h>

#include "core/json/TapeDecoding.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelopeJson.hpp"
#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SharedCacheFixtures.hpp"

namespace dovede {
namespace shared_project_event_cache_tests {

using namespace sharedfixture;
using testing::readFile;
using testing::writeFile;
using Count = std::optional<std::int64_t>;

const AgentExecutor codex{"agent.codex", "Codex", std::nullopt};

// A batch of one command: a task created and enrolled for an agent.
std::vector<Envelope> enrolment(int first, const std::string& itemID, Instant at) {
    // Both events carry one command and one batch name, and their batch numbers place them as 0
    // and 1 of 2. With first = 1 that gives command.batch.1, batch.1 and the sequences 1 and 2.
    const WorkspaceCommandID command("command.batch." + std::to_string(first));
    return {envelope(first, E::WorkItemCreated{eventID(first), command, at, item(itemID)}, Batch{"batch." + std::to_string(first), 0, 2}),
            envelope(first + 1, E::AgentTaskUpdated{eventID(first + 1), command, at, WorkItemID(itemID), AgentTaskChange::enrolled(codex)},
                     Batch{"batch." + std::to_string(first), 1, 2})};
}

class SharedProjectEventCacheTests : public ::testing::Test {
protected:
    // The order of these members matters: url is built from folder, store from url, and writer
    // comes last because it takes inlineWorkers and its log callback fills logged. Destruction
    // runs in reverse, so the writer goes before what it uses.
    testing::ScratchFolder folder;
    std::filesystem::path url = folder / "account" / "projects" / "shared.x" / "shared-events-cache.json";
    SharedProjectEventCacheStore store{url};
    std::vector<LogRecord> logged;
    InlineBackgroundExecutor inlineWorkers;
    SharedProjectEventCacheWriter writer{inlineWorkers, [this](const LogRecord& r) { logged.push_back(r); }};

    // Starts from -1 so that a callback that never ran differs from both a count and a refusal.
    // The callback writes to a local by reference, so it has to run before this returns; with an
    // executor that defers work the reference would dangle.
    Count append(std::vector<Envelope> envelopes, std::int64_t priorCursor) {
        Count result = -1;
        writer.append(store, std::move(envelopes), priorCursor, "shared.x", [&](Count c) { result = c; });
        return result;
    }
    // expected is the cache the caller believes is on disk, nullopt meaning none, and accepted is
    // the cursor it agrees to move back from. With the cache at 45, a replace to 40 is refused
    // when accepted is 40 and goes through when it is 45.
    Count replace(std::vector<Envelope> events, std::int64_t latest, std::optional<SharedProjectEventCacheEnvelope> expected,
                  std::int64_t accepted) {
        Count result = -1;
        writer.replace(store, std::move(events), latest, std::move(expected), accepted, ProjectBoardMode::personal,
                       "shared.x", [&](Count c) { result = c; });
        return result;
    }
};

TEST_F(SharedProjectEventCacheTests, AppendingToAnEmptyProjectWritesAVersionOneDocument) {
    // Handed over as 3, 1, 2 and read back as 1, 2, 3: the caller need not sort a batch.
    EXPECT_EQ(append({envelope(3, created(3, newest, "work.c")), envelope(1, created(1, newest, "work.a")),
                      envelope(2, created(2, newest, "work.b"))},
                     0),
              3);
    auto cached = store.load();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->schemaVersion, 1);
    EXPECT_EQ(cached->latestSequence, 3);
    EXPECT_EQ(sequences(cached->events), (std::vector<std::int64_t>{1, 2, 3}));

    const auto bytes = readFile(url);
    // The document is one line with its top-level keys in alphabetical order, and times are whole
    // seconds in UTC.
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    EXPECT_TRUE(bytes.starts_with(R"({"events":[{)")) << bytes;
    EXPECT_TRUE(bytes.ends_with(R"(],"latestSequence":3,"schemaVersion":1})")) << bytes;
    EXPECT_NE(bytes.find(R"("occurred_at":"2026-05-22T12:00:00Z")"), std::string::npos);
    EXPECT_TRUE(logged.empty());
}

TEST_F(SharedProjectEventCacheTests, AnEnvelopeAlreadyCachedIsDroppedAndTheFirstCopyWins) {
    ASSERT_EQ(append({envelope(1, created(1, newest, "work.a"))}, 0), 1);
    std::filesystem::remove(url.parent_path() / ".shared-events-cache.json.tmp");
    const auto before = std::filesystem::last_write_time(url);

    auto changedCopy = envelope(9, created(1, newest, "work.a"));  // same event, another sequence
    // Duplicates are found by event, not by sequence. The copy numbered 9 repeats event 1 on disk,
    // and the second event 2 repeats one in the same call, so one stored and three offered
    // envelopes end as two. Had the later copy won, the sequences would be 2 and 9.
    EXPECT_EQ(append({changedCopy, envelope(2, moved(2, newest, "work.a")), envelope(2, moved(2, newest, "work.a"))}, 1), 2);
    auto cached = store.load();
    ASSERT_TRUE(cached);
    EXPECT_EQ(sequences(cached->events), (std::vector<std::int64_t>{1, 2}));
    // Not less, rather than greater, because two quick writes can share one tick of the file
    // clock.
    EXPECT_GE(std::filesystem::last_write_time(url), before);
}

TEST_F(SharedProjectEventCacheTests, AnUnusableCacheIsNotExtendedWhileTheCallerHoldsEvents) {
    // The first pass writes no file and so meets a missing cache; the second meets text that is
    // not JSON.
    for (const std::string& content : {std::string(), std::string("{broken")}) {
        SCOPED_TRACE(content);
        if (!content.empty()) writeFile(url, content);
        logged.clear();
        // A prior cursor of 7 means the caller already has events that this cache lacks. Writing
        // event 8 alone would leave a cache that looks complete up to 8 but has lost its
        // beginning, so the call refuses and logs.
        EXPECT_EQ(append({envelope(8, created(8, newest, "work.h"))}, 7), std::nullopt);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], (LogRecord{LogLevel::error, "Sync",
                                        "shared_event_cache_unusable project=shared.x \u2014 skipping the append; the "
                                        "next from-zero reload replace-writes it."}));
        EXPECT_EQ(readFile(url), content);
    }
    // The broken text is still on disk here. With a prior cursor of 0 nothing earlier can be
    // missing, so the append may write over it.
    EXPECT_EQ(append({envelope(1, created(1, newest, "work.a"))}, 0), 1);  // from zero it starts afresh
}

TEST_F(SharedProjectEventCacheTests, TheVersionFollowsTheContent) {
    // A plain creation is stored as version 1, this batch with its enrolment as 2, and the
    // provider report below lifts the same file to 3.
    auto batched = enrolment(1, "work.a", newest);
    EXPECT_EQ(append(batched, 0), 2);
    EXPECT_EQ(store.load()->schemaVersion, 2);

    const WorkspaceCommandID command("command.provider");
    Envelope provider = envelope(3, E::AgentTaskUpdated{eventID(3), command, newest, WorkItemID("work.a"),
                                                        AgentTaskChange::providerReported("agent.codex", "codex")},
                                 Batch{"batch.3", 0, 1});
    EXPECT_EQ(append({provider}, 2), 3);
    EXPECT_EQ(store.load()->schemaVersion, 3);
}

TEST_F(SharedProjectEventCacheTests, AppendsThatWouldBreakTheChecksWriteNothing) {
    ASSERT_EQ(append({envelope(1, created(1, newest, "work.a"))}, 0), 1);
    const auto before = readFile(url);
    // Another event under a sequence the cache already holds.
    EXPECT_EQ(append({envelope(1, created(2, newest, "work.b"))}, 1), std::nullopt);
    // The event's own id is 2, so it is not dropped as a duplicate. Two different events would
    // then claim sequence 1, and the file must stay byte for byte as it was.
    EXPECT_EQ(readFile(url), before);
}

TEST_F(SharedProjectEventCacheTests, UnusableFilesLoadAsNoCache) {
    ASSERT_EQ(append({envelope(1, created(1, newest, "work.a"))}, 0), 1);
    const auto good = readFile(url);
    // The lengths 17 and 19 cover the version member and the latestSequence member with its comma.
    // They fit because both values are the single digit 1, so a setup with ten or more events
    // would need other numbers.
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"version 4", std::string(good).replace(good.find("\"schemaVersion\":1"), 17, "\"schemaVersion\":4")},
        {"version 0", std::string(good).replace(good.find("\"schemaVersion\":1"), 17, "\"schemaVersion\":0")},
        {"no latestSequence", std::string(good).replace(good.find("\"latestSequence\":1,"), 19, "")},
        {"not JSON", "[["},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(url, c.content);
        EXPECT_FALSE(store.load());
    }
    // Restoring the text makes it load again, which shows that the failures came from the edits
    // and that the store does not remember them.
    writeFile(url, good);
    EXPECT_TRUE(store.load());
}

// Members the cache does not know (left by a later version, say) are skipped wherever they
// stand and whatever they hold, a large one included, and the cache loads as written.
TEST_F(SharedProjectEventCacheTests, UnknownMembersAreSkipped) {
    ASSERT_EQ(append({envelope(1, created(1, newest, "work.a")), envelope(2, moved(2, newest, "work.a"))}, 0), 2);
    const auto good = readFile(url);
    const auto expected = store.load();
    ASSERT_TRUE(expected);
    // Grows by two characters a turn from a length of 2 to exactly 9437184, always ending on a
    // digit, so the closing bracket completes a valid array.
    std::string zeros = "[0";
    while (zeros.size() < (std::size_t{9} << 20)) zeros += ",0";
    zeros += "]";
    // Inserts ahead of the first match only. For the closing brace that is the first object to
    // end, somewhere inside the events list, so the large member is nested there and not at the
    // top level.
    const auto withMember = [&](std::string_view before, const std::string& member) {
        return std::string(good).insert(good.find(before), member);
    };
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"first", "{\"aaa\":{\"x\":[1,2,{\"y\":null}]}," + good.substr(1)},
        {"between", withMember(",\"latestSequence\"", ",\"notes\":\"kept\"")},
        {"last, large", withMember("}", ",\"zeros\":" + zeros)},
        {"first, large", "{\"aaa\":" + zeros + "," + good.substr(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(url, c.content);
        EXPECT_EQ(store.load(), expected);
    }
}

// An envelope longer than the tape reads in one run is read where it lies in the file's
// text; one in a file the tape leaves is read again from the file, streamed.
TEST_F(SharedProjectEventCacheTests, AnEnvelopeLongerThanARunReadsBackWhole) {
    // The long envelope stands between two short ones, so reading must also find its exact end to
    // reach the third. The summary spans three runs of x and closes with a non-ASCII letter, which
    // makes a cut or badly decoded tail show in the comparison.
    WorkItem longItem = item("work.long");
    longItem.summary = std::string(json::tape::runBytes * 3, 'x') + "\u00e9nd";
    ASSERT_EQ(append({envelope(1, created(1, newest, "work.a")),
                      envelope(2, E::WorkItemCreated{eventID(2), WorkspaceCommandID("command.2"), newest, longItem}),
                      envelope(3, moved(3, newest, "work.a"))},
                     0),
              3);
    const auto loaded = store.load();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->events.size(), 3u);
    const auto* created = loaded->events[1].payload.getIf<E::WorkItemCreated>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->item.summary, longItem.summary);

    const auto laidOut = readFile(url);
    // Searching from the end finds the brace of the outer object, so the unknown member follows
    // schemaVersion and the events keep their text. The result must equal the load of the
    // untouched file.
    writeFile(url, std::string(laidOut).insert(laidOut.rfind('}'), ",\"notes\":\"kept\""));
    EXPECT_EQ(store.load(), loaded);
}

TEST_F(SharedProjectEventCacheTests, ReplaceRefusesWhenTheCacheChangedOrIsFurtherAhead) {
    // Event 1 creates the item and events 2 to 45 move it, so the cache stands at sequence 45.
    std::vector<Envelope> history;
    for (int n = 1; n <= 45; ++n) history.push_back(envelope(n, n == 1 ? created(1, newest, "work.a") : moved(n, newest, "work.a")));
    ASSERT_EQ(append(history, 0), 45);
    const auto before = readFile(url);
    const auto current = store.load();

    // Three refusals: the caller expected no cache, it expected one that differs only in
    // latestSequence (44 against 45), and it had the right cache but would take the cursor from 45
    // to 40 without accepting that.
    EXPECT_EQ(replace(history, 45, std::nullopt, 45), std::nullopt);
    auto stale = *current;
    stale.latestSequence = 44;
    EXPECT_EQ(replace(history, 45, stale, 45), std::nullopt);
    const std::vector<Envelope> shorter(history.begin(), history.begin() + 40);
    EXPECT_EQ(replace(shorter, 40, current, 40), std::nullopt);
    EXPECT_EQ(readFile(url), before);

    EXPECT_EQ(replace(shorter, 40, current, 45), 40);  // the caller accepted the cursor: it may go back
    EXPECT_EQ(store.load()->latestSequence, 40);
    // A refused replace is silent, unlike an append to an unusable cache.
    EXPECT_TRUE(logged.empty());
}

TEST_F(SharedProjectEventCacheTests, ReplaceCompactsAndLogsWhatItDropped) {
    const std::vector<Envelope> events{envelope(1, created(1, daysAgo(60), "work.a")),
                                       envelope(2, deleted(2, daysAgo(40), {"work.a"})),
                                       envelope(3, created(3, newest, "work.b"))};
    // Item work.a was deleted 40 days ago, so its creation and its deletion both go and only event
    // 3 stays. The result 1 counts the events kept, while latestSequence remains the 50 passed in;
    // taking it from the kept events would move the cursor back to 3.
    EXPECT_EQ(replace(events, 50, std::nullopt, 0), 1);
    auto cached = store.load();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->latestSequence, 50);
    EXPECT_EQ(sequences(cached->events), std::vector<std::int64_t>{3});
    EXPECT_EQ(logged, (std::vector{LogRecord{LogLevel::debug, "Sync", "shared_cache_compacted project=shared.x kept=1 of=3"}}));
}

TEST_F(SharedProjectEventCacheTests, AReplaceWhoseListFailsTheChecksWritesNothing) {
    // Two events under one sequence: the compacted list fails as well as the full one.
    const std::vector<Envelope> events{envelope(1, created(1, daysAgo(60), "work.a")),
                                       envelope(2, deleted(2, daysAgo(40), {"work.a"})),
                                       envelope(3, created(3, newest, "work.b")), envelope(3, created(4, newest, "work.c"))};
    // Compaction would drop events 1 and 2 and still leave two under sequence 3. That failure is
    // logged, the raw list is tried next and fails too, and this second refusal adds no record.
    EXPECT_EQ(replace(events, 3, std::nullopt, 0), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(url));
    EXPECT_EQ(logged, (std::vector{LogRecord{LogLevel::error, "Sync",
                                             "shared_cache_compaction_rejected project=shared.x \u2014 persisting the raw list."}}));
}

TEST_F(SharedProjectEventCacheTests, ClearIgnoresAMissingFile) {
    // Nothing has been written yet, so this call meets no file and must pass quietly.
    store.clear();
    ASSERT_EQ(append({envelope(1, created(1, newest, "work.a"))}, 0), 1);
    store.clear();
    EXPECT_FALSE(std::filesystem::exists(url));
}

TEST_F(SharedProjectEventCacheTests, TheWriterRunsOneCallAtATimeInOrder) {
    // Work given to this executor waits until runAll, so the state between queueing and running
    // can be checked.
    ManualBackgroundExecutor workers;
    SharedProjectEventCacheWriter serialWriter(workers, [](const LogRecord&) {});
    std::vector<Count> results;
    serialWriter.append(store, {envelope(1, created(1, newest, "work.a"))}, 0, "shared.x", [&](Count c) { results.push_back(c); });
    serialWriter.append(store, {envelope(2, moved(2, newest, "work.a"))}, 1, "shared.x", [&](Count c) { results.push_back(c); });
    serialWriter.replace(store, {envelope(1, created(1, newest, "work.a"))}, 1, std::nullopt, 0, ProjectBoardMode::personal,
                         "shared.x", [&](Count c) { results.push_back(c); });
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(std::filesystem::exists(url));
    // Three calls were made but only one job reached the executor: the writer keeps the others
    // back itself. Handing over all three would let an executor with several threads run them out
    // of order.
    EXPECT_EQ(workers.pendingCount(), 1u);

    workers.runAll();
    // The replace saw the cache the two appends wrote, not the nothing its caller expected.
    EXPECT_EQ(results, (std::vector<Count>{1, 2, std::nullopt}));
    EXPECT_EQ(sequences(store.load()->events), (std::vector<std::int64_t>{1, 2}));
}

}  // namespace shared_project_event_cache_tests
}  // namespace dovede
