// The shared event cache's append in place: what it writes must be byte for byte what a
// whole save of the same document writes, it must follow the same rules as the whole
// append (duplicates, order, checks, version, an unusable cache), it must notice a file
// changed under it, and a crash or a failing disk at any step of it must leave the cache
// before or after the append once it is next read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/storage/eventlog/WorkspaceEventLogJournal.hpp"
#include "support/ScratchFolder.hpp"
#include "support/ScriptedFileOperations.hpp"
#include "support/SharedCacheFixtures.hpp"

namespace dovede {
namespace shared_project_event_cache_append_tests {

namespace fs = std::filesystem;
using namespace sharedfixture;
using testing::readFile;
using testing::ScriptedFileOperations;
using testing::writeFile;
using Count = std::optional<std::int64_t>;
using Fault = ScriptedFileOperations::Fault;
using Envelopes = std::vector<Envelope>;

const AgentExecutor codex{"agent.codex", "Codex", std::nullopt};

Envelope createdAt(int n) { return envelope(n, created(n, newest, "work." + std::to_string(n))); }
Envelope movedAt(int n, int task) { return envelope(n, moved(n, newest, "work." + std::to_string(task))); }

// A batch of one command: a task created and enrolled for an agent.
Envelopes enrolment(int first, const std::string& batchID) {
    const WorkspaceCommandID command("command.batch." + std::to_string(first));
    const std::string itemID = "work." + std::to_string(first);
    return {envelope(first, E::WorkItemCreated{eventID(first), command, newest, item(itemID)}, Batch{batchID, 0, 2}),
            envelope(first + 1,
                     E::AgentTaskUpdated{eventID(first + 1), command, newest, WorkItemID(itemID),
                                         AgentTaskChange::enrolled(codex)},
                     Batch{batchID, 1, 2})};
}

Envelope providerReport(int n, int task) {
    return envelope(n,
                    E::AgentTaskUpdated{eventID(n), commandID(n), newest, WorkItemID("work." + std::to_string(task)),
                                        AgentTaskChange::providerReported("agent.codex", "codex")},
                    Batch{"batch." + std::to_string(n), 0, 1});
}

Envelopes joined(Envelopes a, const Envelopes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::uint64_t inodeOf(const fs::path& path) {
    return SharedProjectEventCacheStore(path).stamp().value_or(SharedProjectEventCacheStore::Stamp{}).inode;
}

class SharedProjectEventCacheAppendTests : public ::testing::Test {
protected:
    testing::ScratchFolder folder;
    fs::path url = folder / "projects" / "shared.x" / "shared-events-cache.json";
    SharedProjectEventCacheStore store{url};
    SharedProjectEventCacheMemory memory;
    std::vector<LogRecord> logged;
    LogSink log = [this](const LogRecord& record) { logged.push_back(record); };

    Count append(const Envelopes& envelopes, std::int64_t priorCursor) {
        return SharedProjectEventCacheWriter::appendNow(memory, store, envelopes, priorCursor, "shared.x", log);
    }

    // The bytes a whole save writes for these envelopes (sorted as the cache holds them).
    std::string savedBytes(Envelopes events) const {
        std::stable_sort(events.begin(), events.end(),
                         [](const auto& a, const auto& b) { return a.serverSequence < b.serverSequence; });
        std::int64_t latest = 0;
        for (const auto& e : events) latest = std::max(latest, e.serverSequence);
        const fs::path elsewhere = folder / "whole" / "shared-events-cache.json";
        EXPECT_TRUE(SharedProjectEventCacheStore(elsewhere).save(SharedProjectEventCacheEnvelope::made(latest, events)));
        return readFile(elsewhere);
    }
};

TEST_F(SharedProjectEventCacheAppendTests, AppendsInPlaceWriteWhatAWholeSaveWrites) {
    struct Step {
        const char* name;
        Envelopes added;
        std::int64_t schemaVersion;
    };
    const std::vector<Step> steps = {
        {"a first batch, written whole", {createdAt(1), movedAt(2, 1)}, 1},
        {"one more envelope", {movedAt(3, 1)}, 1},
        {"a batch raises the version to 2", enrolment(4, "batch.4"), 2},
        {"two envelopes at once, a slash and quotes in a title",
         {envelope(6, created(6, newest, "work.a/b \"quoted\"")), movedAt(7, 6)},
         2},
        {"a provider report raises it to 3", {providerReport(8, 4)}, 3},
        {"and it stays", {movedAt(9, 1)}, 3},
    };
    Envelopes all;
    std::optional<std::uint64_t> inode;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        SCOPED_TRACE(step.name);
        all = joined(all, step.added);
        const auto priorCursor = static_cast<std::int64_t>(all.size() - step.added.size());
        ASSERT_EQ(append(step.added, priorCursor), static_cast<std::int64_t>(all.size()));
        EXPECT_EQ(readFile(url), savedBytes(all));
        EXPECT_EQ(store.load()->schemaVersion, step.schemaVersion);
        EXPECT_FALSE(fs::exists(store.journalFile()));
        // The first append after the whole write reads the file once; each append after it
        // overwrites the closing of the same file.
        if (i >= 1) { EXPECT_EQ(inodeOf(url), *inode) << "the file was replaced, not appended to"; }
        inode = inodeOf(url);
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(SharedProjectEventCacheAppendTests, AnAppendFollowsTheWholeAppendsRules) {
    // Cached: 1..4 and a batch "batch.3"; each case starts from this file, known to the
    // writer (a first append has read it).
    const Envelopes cached = joined({createdAt(1), movedAt(2, 1)}, enrolment(3, "batch.3"));
    struct Case {
        const char* name;
        Envelopes added;
        // What the cache holds afterwards, none when the append must write nothing.
        std::optional<Envelopes> holds;
        bool inPlace;
    };
    const std::vector<Case> cases = {
        {"new envelopes go after the cached ones", {movedAt(5, 1), movedAt(6, 3)}, joined(cached, {movedAt(5, 1), movedAt(6, 3)}), true},
        {"only cached envelopes: nothing changes", {movedAt(2, 1), createdAt(1)}, cached, true},
        {"a cached envelope under another sequence is dropped, the first copy of a repeat wins",
         {envelope(9, created(1, newest, "work.1")), movedAt(5, 1), envelope(7, moved(5, newest, "work.3"))},
         joined(cached, {movedAt(5, 1)}),
         true},
        {"handed over out of order, taken in sequence order", {movedAt(6, 3), movedAt(5, 1)}, joined(cached, {movedAt(5, 1), movedAt(6, 3)}), true},
        {"an envelope below the highest cached sequence is sorted in, the file written whole",
         {envelope(0, created(0, newest, "work.0"))},
         joined({envelope(0, created(0, newest, "work.0"))}, cached),
         false},
        {"another event under a cached sequence breaks the checks", {envelope(4, created(9, newest, "work.9"))}, std::nullopt, false},
        {"a sequence repeated among the new ones breaks the checks", {movedAt(5, 1), envelope(5, moved(6, newest, "work.1"))}, std::nullopt, false},
        {"an agent event outside a batch breaks the checks",
         {envelope(5, E::AgentTaskUpdated{eventID(5), commandID(5), newest, WorkItemID("work.3"), AgentTaskChange::enrolled(codex)})},
         std::nullopt,
         false},
        {"a batch cached already cannot come again", enrolment(5, "batch.3"), std::nullopt, false},
        {"an agent change to a task with no agent work does not replay",
         {envelope(5, E::AgentTaskUpdated{eventID(5), commandID(5), newest, WorkItemID("work.1"),
                                          AgentTaskChange::attemptStarted("attempt-1", codex)},
                   Batch{"batch.5", 0, 1})},
         std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(url.parent_path());
        memory.forget(url);
        ASSERT_EQ(append(cached, 0), 4);
        ASSERT_EQ(append({}, 4), 4);  // reads the file and keeps what it tells
        const std::string before = readFile(url);
        const auto inode = inodeOf(url);

        const Count count = append(c.added, 4);
        if (!c.holds) {
            EXPECT_EQ(count, std::nullopt);
            EXPECT_EQ(readFile(url), before);
        } else {
            EXPECT_EQ(count, static_cast<std::int64_t>(c.holds->size()));
            EXPECT_EQ(readFile(url), savedBytes(*c.holds));
            EXPECT_EQ(inodeOf(url) == inode, c.inPlace);
        }
        EXPECT_FALSE(fs::exists(store.journalFile()));
        // Whatever happened, the next append judges against the file as it now stands.
        const auto now = store.load();
        ASSERT_TRUE(now);
        const Envelopes next{envelope(20, created(20, newest, "work.20"))};
        EXPECT_EQ(append(next, 19), static_cast<std::int64_t>(now->events.size() + 1));
        EXPECT_EQ(readFile(url), savedBytes(joined(now->events, next)));
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(SharedProjectEventCacheAppendTests, AFileChangedUnderTheWriterIsReadAgain) {
    const std::string unusable =
        "shared_event_cache_unusable project=shared.x \u2014 skipping the append; the next from-zero reload "
        "replace-writes it.";
    struct Case {
        const char* name;
        std::function<void(const SharedProjectEventCacheStore&)> change;
        std::int64_t priorCursor;
        // What the cache holds afterwards, none when the append must write nothing.
        std::optional<Envelopes> holds;
        bool logsUnusable;
    };
    const std::vector<Case> cases = {
        {"replaced by a whole save of a shorter list: its envelopes count, not the remembered ones",
         [](const SharedProjectEventCacheStore& s) { ASSERT_TRUE(s.save(SharedProjectEventCacheEnvelope::made(1, {createdAt(1)}))); },
         1,
         Envelopes{createdAt(1), movedAt(2, 1), movedAt(5, 1)},
         false},
        {"cleared, while the caller holds events", [](const SharedProjectEventCacheStore& s) { s.clear(); }, 4, std::nullopt, true},
        {"cleared, from cursor 0: started afresh", [](const SharedProjectEventCacheStore& s) { s.clear(); }, 0,
         Envelopes{movedAt(2, 1), movedAt(5, 1)}, false},
        {"overwritten with bytes that do not read", [](const SharedProjectEventCacheStore& s) { writeFile(s.url(), "{broken"); }, 4,
         std::nullopt, true},
        {"cut short by someone else",
         [](const SharedProjectEventCacheStore& s) { fs::resize_file(s.url(), fs::file_size(s.url()) - 3); }, 4, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(url.parent_path());
        memory.forget(url);
        logged.clear();
        ASSERT_EQ(append({createdAt(1), movedAt(2, 1), movedAt(3, 1), movedAt(4, 1)}, 0), 4);
        ASSERT_EQ(append({}, 4), 4);
        c.change(store);
        const std::string before = fs::exists(url) ? readFile(url) : std::string();

        const Count count = append({movedAt(2, 1), movedAt(5, 1)}, c.priorCursor);
        if (!c.holds) {
            EXPECT_EQ(count, std::nullopt);
            EXPECT_EQ(fs::exists(url) ? readFile(url) : std::string(), before);
        } else {
            EXPECT_EQ(count, static_cast<std::int64_t>(c.holds->size()));
            EXPECT_EQ(readFile(url), savedBytes(*c.holds));
        }
        EXPECT_EQ(logged.size(), c.logsUnusable ? 1u : 0u);
        if (c.logsUnusable && !logged.empty()) {
            EXPECT_EQ(logged[0], (LogRecord{LogLevel::error, "Sync", unusable}));
        }
    }
}

// Each step of an append in place (after the writer knows the file) made to fail, or the
// process stopped before it, halfway through it or after it.
class SharedProjectEventCacheAppendCrashTests : public SharedProjectEventCacheAppendTests {
protected:
    const Envelopes before = {createdAt(1), movedAt(2, 1), movedAt(3, 1)};
    const Envelopes added = enrolment(4, "batch.4");  // raises the version in the closing too

    // Writes `before` and lets a writer read it, through `files`; answers the append of
    // `added` with step `step` of it faulty, and whether the fault was reached.
    static bool appendWithFault(const fs::path& url, ScriptedFileOperations& files, const Envelopes& before,
                                const Envelopes& added, Fault fault, std::size_t step, Count& count) {
        const SharedProjectEventCacheStore scripted(url, std::shared_ptr<FileOperations>(&files, [](FileOperations*) {}));
        SharedProjectEventCacheMemory memory;
        const LogSink quiet = [](const LogRecord&) {};
        if (SharedProjectEventCacheWriter::appendNow(memory, scripted, before, 0, "shared.x", quiet) != 3) return false;
        if (SharedProjectEventCacheWriter::appendNow(memory, scripted, {}, 3, "shared.x", quiet) != 3) return false;
        files.fault = fault;
        files.faultyStep = files.steps + step;
        count = SharedProjectEventCacheWriter::appendNow(memory, scripted, added, 3, "shared.x", quiet);
        return files.steps >= files.faultyStep;
    }

    // The cache as the next read finds it: one of the two documents, its bytes exactly
    // that document's, and no journal left.
    void expectBeforeOrAfter() {
        const auto loaded = store.load();
        ASSERT_TRUE(loaded);
        const bool isBefore = loaded->events == before;
        const bool isAfter = loaded->events == joined(before, added);
        ASSERT_TRUE(isBefore || isAfter) << loaded->events.size() << " envelopes";
        EXPECT_EQ(readFile(url), savedBytes(loaded->events));
        // A journal cut short may stay at its name; it was never one, and the log was not
        // touched under it.
        EXPECT_FALSE(fs::exists(store.journalFile()) && WorkspaceEventLogJournal::parse(readFile(store.journalFile())))
            << "a journal outlived the next read";
        // And a writer that starts now appends to it as it stands.
        SharedProjectEventCacheMemory fresh;
        const Envelopes next{createdAt(10)};
        EXPECT_EQ(SharedProjectEventCacheWriter::appendNow(fresh, store, next, 9, "shared.x", log),
                  static_cast<std::int64_t>(loaded->events.size() + 1));
        EXPECT_EQ(readFile(url), savedBytes(joined(loaded->events, next)));
    }
};

TEST_F(SharedProjectEventCacheAppendCrashTests, AFailingStepReportsTheFailureAndLeavesTheCacheAsItWas) {
    bool reachedEnd = false;
    for (std::size_t step = 1; !reachedEnd; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        fs::remove_all(url.parent_path());
        ScriptedFileOperations files;
        Count count;
        if (!appendWithFault(url, files, before, added, Fault::fail, step, count)) {
            reachedEnd = true;
            EXPECT_EQ(count, 5);
            continue;
        }
        SCOPED_TRACE(files.calls[files.faultyStep - 1]);
        if (count) {
            // Only a step after the append became final may fail unnoticed (a flush of the
            // folder after the journal's removal).
            EXPECT_EQ(count, 5);
            EXPECT_EQ(store.load()->events, joined(before, added));
        } else {
            EXPECT_EQ(readFile(url), savedBytes(before));
        }
        expectBeforeOrAfter();
    }
}

TEST_F(SharedProjectEventCacheAppendCrashTests, ACrashAtAnyStepLeavesTheCacheBeforeOrAfterTheAppend) {
    for (const Fault fault : {Fault::stopBefore, Fault::stopHalfway, Fault::stopAfter}) {
        bool reachedEnd = false;
        for (std::size_t step = 1; !reachedEnd; ++step) {
            SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at step " + std::to_string(step));
            fs::remove_all(url.parent_path());
            const int helper = testing::runInStoppableHelper([&](ScriptedFileOperations& files) {
                Count count;
                return appendWithFault(url, files, before, added, fault, step, count) ? 0 : 3;
            });
            ASSERT_TRUE(helper == 0 || helper == 3) << helper;
            reachedEnd = helper == 3;
            expectBeforeOrAfter();
        }
    }
}

}  // namespace shared_project_event_cache_append_tests
}  // namespace dovede
