// The deletion session on its own, on a virtual scheduler: the undo offer and its window,
// the attachment files held while it stands, and the completed tasks hidden while their
// removal is pending.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/stores/LocalDeletionSession.hpp"
#include "support/ScratchFolder.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace local_deletion_session_tests {

using Field = WorkspaceStoreField;
using Held = LocalDeletionSession::HeldAttachmentBlobs;
using Context = LocalDeletionSession::DeletedTaskContext;
using IDs = std::unordered_set<WorkItemID>;

// Builds the identifiers in the order given, which matters because the tests compare them as
// vectors.
std::vector<AttachmentBlobID> blobs(std::initializer_list<const char*> names) {
    std::vector<AttachmentBlobID> ids;
    for (const char* name : names) ids.emplace_back(name);
    return ids;
}

// A session over a virtual scheduler that records what it reports to its owner.
struct SessionHarness {
    // The queue, the scheduler and the recording lists are declared before the session, so they
    // are destroyed after it and its references and hooks stay valid to the end. The hooks capture
    // this, so a harness must stay where it was built.
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    // One entry per report, in order and with repeats, so a test can tell a single report from two
    // for the same field.
    std::vector<Field> changes;
    // Stands for the board's completed tasks. The hook returns its value at the time of the call,
    // so a test can change it midway and the session sees the change when it next asks.
    IDs liveCompleted;
    std::vector<Held> released;
    std::unique_ptr<LocalDeletionSession> session;

    explicit SessionHarness(double undoWindow = 30) {
        // The session's clock is the scheduler's own time, so the moment an offer is due and the
        // moment its timer fires are measured on the same scale.
        session = std::make_unique<LocalDeletionSession>(
            scheduler, queue, [this] { return scheduler.now(); }, undoWindow,
            LocalDeletionSession::Hooks{
                .changed = [this](Field field) { changes.push_back(field); },
                .liveCompletedItemIDs = [this] { return liveCompleted; },
                .releaseFiles = [this](Held held) { released.push_back(std::move(held)); },
            });
    }

    void advance(double seconds) { scheduler.advance(seconds, queue); }
    std::size_t count(Field field) const { return static_cast<std::size_t>(std::ranges::count(changes, field)); }
};

// --- The undo offer

TEST(LocalDeletionSessionUndo, TheOfferEndsWhenItsWindowHasPassed) {
    // The offer must stand right after it is made, even with a window of zero or less: its end
    // comes through the scheduler and not inside offerUndo. That is why the rows with no window
    // still advance, by 0 seconds.
    struct Case {
        const char* name;
        double window;
        // When the timer looks at the clock, and whether the offer still stands after.
        double advance;
        bool stillOffered;
    };
    // The end is inclusive: at 29.999 s of a 30 s window the offer stands, at 30 s it is gone. A
    // window of 0.0105 s is 10.5 ms, between two whole milliseconds; a timer cut down to 10 ms
    // would look too early, and the offer still has to be gone at 11 ms.
    const Case cases[] = {
        {"before the window ends", 30, 29.999, true},
        {"when the window ends", 30, 30, false},
        {"a window of nothing ends at once", 0, 0, false},
        {"a negative window ends at once", -5, 0, false},
        {"a window with a fraction of a millisecond still ends", 0.0105, 0.011, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness harness(c.window);
        auto& session = *harness.session;
        session.offerUndo({testing::item("work.one")}, {});
        EXPECT_TRUE(session.canUndo());
        // For the window of -5 the expiry lies five seconds before the present, so the tracker
        // keeps the value as given and does not raise it to zero.
        EXPECT_EQ(session.tracker().undoDeleteExpiresAt, harness.scheduler.now().addingSeconds(c.window));
        harness.advance(c.advance);
        EXPECT_EQ(session.canUndo(), c.stillOffered);
        EXPECT_EQ(session.undoableItems().size(), c.stillOffered ? 1u : 0u);
        EXPECT_EQ(session.isUndoExpiryScheduled(), c.stillOffered);
        // Making the offer reports the flag once and ending it reports it again, hence 1 while it
        // stands and 2 after.
        EXPECT_EQ(harness.count(Field::canUndoLastDelete), c.stillOffered ? 1u : 2u);
    }
}

// The scheduler is not advanced here, so no timer can end the offer; only the time handed to
// expireUndoIfDue decides. With the default window of 30 s, 29 s leaves the offer and its context
// untouched and 30 s ends it.
TEST(LocalDeletionSessionUndo, AnExplicitTimeEndsTheOfferOnlyOnceItIsDue) {
    SessionHarness harness;
    auto& session = *harness.session;
    const Instant start = harness.scheduler.now();
    // A context with content is needed to show that the end of the offer clears it, since an empty
    // one would compare equal to Context{} from the start.
    Context context;
    context.unblockingLinks.emplace_back(WorkItemID("work.one"), WorkItemID("work.two"));
    session.offerUndo({testing::item("work.one")}, context);

    session.expireUndoIfDue(start.addingSeconds(29));
    EXPECT_TRUE(session.canUndo());
    EXPECT_EQ(session.undoContext(), context);
    session.expireUndoIfDue(start.addingSeconds(30));
    EXPECT_FALSE(session.canUndo());
    EXPECT_EQ(session.undoContext(), Context{});
    // Ending the offer takes the tracker back to its default state, expiry time included, so no
    // old due time is left for a later call to act on.
    EXPECT_EQ(session.tracker(), CompletedDeletionTracker{});
    EXPECT_FALSE(session.isUndoExpiryScheduled());
    // Without an offer, nothing is due.
    session.expireUndoIfDue(start.addingSeconds(600));
    // One report for the offer and one for its end; the late call at 600 s adds none.
    EXPECT_EQ(harness.count(Field::canUndoLastDelete), 2u);
}

// An empty list of deleted tasks is no offer: the flag stays false, no timer is started and the
// owner hears nothing.
TEST(LocalDeletionSessionUndo, NothingDeletedOffersNothing) {
    SessionHarness harness;
    harness.session->offerUndo({}, {});
    EXPECT_FALSE(harness.session->canUndo());
    EXPECT_FALSE(harness.session->isUndoExpiryScheduled());
    EXPECT_TRUE(harness.changes.empty());
}

// The first offer at 0 s would end at 30 s, the second, made at 20 s, ends at 50 s. At 40 s the
// first timer's moment has passed and the offer must still stand, which fails if the old timer is
// left to end the new offer. The last 10 s reach 50 s and end it.
TEST(LocalDeletionSessionUndo, ANewOfferReplacesTheOneBeforeAndRestartsTheWindow) {
    SessionHarness harness;
    auto& session = *harness.session;
    session.offerUndo({testing::item("work.one")}, {});
    harness.advance(20);
    session.offerUndo({testing::item("work.two"), testing::item("work.three")}, {});
    harness.advance(20);
    ASSERT_TRUE(session.canUndo());
    // The tasks of the earlier offer are replaced and not added to, so work.one can no longer be
    // brought back by an undo.
    EXPECT_EQ(session.undoableItems().front().id, WorkItemID("work.two"));
    EXPECT_EQ(session.undoableItems().size(), 2u);
    // The flag did not change between the offers: one report.
    EXPECT_EQ(harness.count(Field::canUndoLastDelete), 1u);
    harness.advance(10);
    EXPECT_FALSE(session.canUndo());
}

// The three setters are first given the values a new session already has, and these must stay
// silent; then real changes are made.
TEST(LocalDeletionSessionUndo, ObservedValuesReportOnlyAChange) {
    SessionHarness harness;
    auto& session = *harness.session;
    session.setCanUndo(false);
    session.setUndoRevision(0);
    session.setPending({});
    EXPECT_TRUE(harness.changes.empty());
    // Each countUndo raises the revision by one, so two calls are two changes and two reports,
    // though the field is the same.
    session.countUndo();
    session.countUndo();
    EXPECT_EQ(session.undoRevision(), 2);
    session.setPending(DoneClearPendingRemovalState{{WorkItemID("work.one")}});
    EXPECT_EQ(harness.changes, (std::vector<Field>{Field::undoDeleteRevision, Field::undoDeleteRevision,
                                                   Field::pendingCompletedDeletionState}));
}

// --- Held attachment files

TEST(LocalDeletionSessionFiles, HeldFilesGoWhenTheOfferEndsOrIsReplaced) {
    // The folder outlives the store that works in it. The store is shared between the test and
    // what the session holds, so a release can be checked to name the same store.
    testing::ScratchFolder folder;
    const auto store = std::make_shared<LocalAttachmentBlobStore>(folder.path(), 1024);
    struct Case {
        const char* name;
        // What happens after the first deletion held its files.
        std::function<void(LocalDeletionSession&)> then;
        // The identifiers expected in the one release. An empty list means that releaseFiles is
        // not called at all, which differs from a call with nothing in it.
        std::vector<AttachmentBlobID> released;
        std::vector<AttachmentBlobID> stillHeld;
    };
    // A new hold hands the files held before to releaseFiles, even when the new deletion has no
    // files, because the earlier deletion can no longer be undone. Files passed to keep leave the
    // held list first, so they are not released.
    const std::vector<Case> cases = {
        {"the offer ends", [](LocalDeletionSession& s) { s.endUndo(); }, blobs({"blob.a", "blob.b"}), {}},
        {"a second deletion replaces it",
         [&](LocalDeletionSession& s) { s.hold(store, blobs({"blob.c"})); }, blobs({"blob.a", "blob.b"}),
         blobs({"blob.c"})},
        {"a second deletion without files replaces it", [&](LocalDeletionSession& s) { s.hold(store, {}); },
         blobs({"blob.a", "blob.b"}), {}},
        {"an undo gave one file back first",
         [](LocalDeletionSession& s) {
             // The order matters: blob.a has to be taken out before the offer ends, or it would be
             // released although the restored task uses it again. Only blob.b is left to go.
             s.keep({AttachmentBlobID("blob.a")});
             s.endUndo();
         },
         blobs({"blob.b"}), {}},
        {"an undo gave every file back first",
         [](LocalDeletionSession& s) {
             // With both files taken out nothing is held any more, so releaseHeld finds nothing to
             // hand over.
             s.keep({AttachmentBlobID("blob.a"), AttachmentBlobID("blob.b")});
             s.releaseHeld();
         },
         {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness harness;
        auto& session = *harness.session;
        session.offerUndo({testing::item("work.one")}, {});
        session.hold(store, blobs({"blob.a", "blob.b"}));
        // Holding by itself releases nothing, so whatever is recorded below comes from the step of
        // the case.
        EXPECT_TRUE(harness.released.empty());
        c.then(session);
        if (c.released.empty()) {
            EXPECT_TRUE(harness.released.empty());
        } else {
            ASSERT_EQ(harness.released.size(), 1u);
            EXPECT_EQ(harness.released.front().store, store);
            EXPECT_EQ(harness.released.front().blobIDs, c.released);
        }
        if (c.stillHeld.empty()) {
            EXPECT_FALSE(session.held().has_value());
        } else {
            ASSERT_TRUE(session.held().has_value());
            EXPECT_EQ(session.held()->blobIDs, c.stillHeld);
        }
    }
}

TEST(LocalDeletionSessionFiles, TheWindowsEndReleasesTheHeldFilesOnce) {
    SessionHarness harness;
    auto& session = *harness.session;
    // The holding flag is switched on and off by this pair alone; no files are held yet at this
    // point.
    session.beginHolding();
    EXPECT_TRUE(session.isHolding());
    session.endHolding();
    EXPECT_FALSE(session.isHolding());

    testing::ScratchFolder folder;
    const auto store = std::make_shared<LocalAttachmentBlobStore>(folder.path(), 1024);
    session.offerUndo({testing::item("work.one")}, {});
    session.hold(store, blobs({"blob.a"}));
    // The window's end reaches the held files through the timer, without a call to endUndo.
    harness.advance(30);
    ASSERT_EQ(harness.released.size(), 1u);
    EXPECT_EQ(harness.released.front().blobIDs, blobs({"blob.a"}));
    // Ending an offer that is already over must not hand the same files out a second time.
    session.endUndo();
    EXPECT_EQ(harness.released.size(), 1u);
}

// Without a store there is nobody to remove the files through, so the identifiers are not kept and
// the end of the offer makes no release.
TEST(LocalDeletionSessionFiles, FilesWithoutAStoreAreDroppedWithoutReleasing) {
    SessionHarness harness;
    harness.session->hold(nullptr, blobs({"blob.a"}));
    harness.session->endUndo();
    EXPECT_TRUE(harness.released.empty());
    EXPECT_FALSE(harness.session->held().has_value());
}

// --- Completed tasks whose removal is pending

TEST(LocalDeletionSessionPending, RegisteredTasksStayHiddenUntilTheExpiryOrTheirRemoval) {
    SessionHarness harness;
    auto& session = *harness.session;
    // The session filters what it is given against this set: work.open is registered below but is
    // not in it, so two of the three tasks stay hidden.
    harness.liveCompleted = {WorkItemID("work.one"), WorkItemID("work.two")};
    // A task that is no longer complete is not hidden.
    session.registerPending({WorkItemID("work.one"), WorkItemID("work.two"), WorkItemID("work.open")});
    EXPECT_EQ(session.pending().itemIDs, (IDs{WorkItemID("work.one"), WorkItemID("work.two")}));
    EXPECT_TRUE(session.isPendingExpiryScheduled());

    // One second short of the expiry the tasks are still hidden; the last second brings the time
    // to exactly the expiry, which already counts as over.
    harness.advance(LocalDeletionSession::pendingExpiry - 1);
    EXPECT_TRUE(session.pending().isActive());
    harness.advance(1);
    EXPECT_FALSE(session.pending().isActive());
    EXPECT_FALSE(session.isPendingExpiryScheduled());
    // Registered, kept to the live tasks, shown again.
    EXPECT_EQ(harness.count(Field::pendingCompletedDeletionState), 3u);
}

// Two ways to reach an empty pending state without waiting: nothing registered was complete to
// begin with, or the tasks went away later. Neither may leave a timer behind.
TEST(LocalDeletionSessionPending, TasksThatAreAllGoneStopTheExpiry) {
    SessionHarness harness;
    auto& session = *harness.session;
    harness.liveCompleted = {WorkItemID("work.one")};
    session.registerPending({WorkItemID("work.open")});
    EXPECT_FALSE(session.pending().isActive());
    EXPECT_FALSE(session.isPendingExpiryScheduled());

    session.registerPending({WorkItemID("work.one")});
    ASSERT_TRUE(session.isPendingExpiryScheduled());
    // Changing the set tells the session nothing by itself; reconcilePending makes it ask again
    // and drop work.one.
    harness.liveCompleted.clear();
    session.reconcilePending();
    EXPECT_FALSE(session.pending().isActive());
    EXPECT_FALSE(session.isPendingExpiryScheduled());
}

// A list and no list mean different things. Clearing both tasks by name empties the state but
// leaves the shared run current, while std::nullopt empties it and stops the run as well.
TEST(LocalDeletionSessionPending, ClearingRemovesTheListedTasksOrAllAndStopsTheRun) {
    struct Case {
        const char* name;
        std::optional<std::vector<WorkItemID>> cleared;
        IDs left;
        bool runStopped;
    };
    const Case cases[] = {
        {"one of two", std::vector{WorkItemID("work.one")}, IDs{WorkItemID("work.two")}, false},
        {"both", std::vector{WorkItemID("work.one"), WorkItemID("work.two")}, IDs{}, false},
        {"all", std::nullopt, IDs{}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness harness;
        auto& session = *harness.session;
        harness.liveCompleted = {WorkItemID("work.one"), WorkItemID("work.two")};
        session.registerPending({WorkItemID("work.one"), WorkItemID("work.two")});
        const std::int64_t run = session.startSharedRun();
        session.clearPending(c.cleared);
        EXPECT_EQ(session.pending().itemIDs, c.left);
        // The expiry timer stands exactly as long as a task is left: clearing one of two keeps it,
        // clearing the last one cancels it.
        EXPECT_EQ(session.isPendingExpiryScheduled(), !c.left.empty());
        EXPECT_EQ(session.isSharedRunCurrent(run), !c.runStopped);
    }
}

// Each start gives out a new number and makes the earlier one stale, so work begun under the first
// run can find out that it has been overtaken. Cancelling makes the present number stale without
// starting another.
TEST(LocalDeletionSessionPending, ANewSharedRunStopsTheOneBefore) {
    SessionHarness harness;
    auto& session = *harness.session;
    const std::int64_t first = session.startSharedRun();
    const std::int64_t second = session.startSharedRun();
    EXPECT_FALSE(session.isSharedRunCurrent(first));
    EXPECT_TRUE(session.isSharedRunCurrent(second));
    session.cancelSharedRun();
    EXPECT_FALSE(session.isSharedRunCurrent(second));
}

// --- Teardown

TEST(LocalDeletionSessionTeardown, DestroyingTheSessionCancelsItsTimers) {
    SessionHarness harness;
    harness.liveCompleted = {WorkItemID("work.one")};
    harness.session->offerUndo({testing::item("work.one")}, {});
    harness.session->registerPending({WorkItemID("work.one")});
    // One timer is for the undo window and one for the pending expiry.
    EXPECT_EQ(harness.scheduler.pendingCount(), 2u);
    harness.session.reset();
    EXPECT_EQ(harness.scheduler.pendingCount(), 0u);
    harness.advance(600);
    // The two reports are from before the teardown: the undo flag and the pending state. work.one
    // is live, so registering it needs no second report to narrow the list. A timer that survived
    // the session would call into a destroyed object.
    EXPECT_EQ(harness.changes.size(), 2u);
}

// --- What a deletion takes from beside the tasks

TEST(LocalDeletionSessionContext, TheContextHoldsWhatTheDeletedTasksLeaveBehind) {
    // Depends on one deleted and one kept task, so the test can tell a full copy of the list from
    // a copy of the lost entry alone.
    auto dependent = testing::item("work.dependent");
    dependent.dependencyIDs = {WorkItemID("work.gone"), WorkItemID("work.kept")};
    auto snapshot = testing::SnapshotBuilder{}
                        .with(testing::item("work.gone"))
                        .with(testing::item("work.kept"))
                        .with(dependent)
                        .build();
    Blocker blocker;
    blocker.reason = "Waiting";
    snapshot.blockers[WorkItemID("work.gone")] = blocker;
    // The same blocker also sits on a task that stays, to show that the context picks by task and
    // does not take all blockers of the board.
    snapshot.blockers[WorkItemID("work.kept")] = blocker;
    TaskAttachment attachment;
    attachment.id = AttachmentID("attachment.one");
    attachment.workItemID = WorkItemID("work.gone");
    attachment.blobID = AttachmentBlobID("blob.one");
    snapshot.attachmentsByWorkItem[WorkItemID("work.gone")] = {attachment};
    // The first link has the deleted task at its far end and is taken, though its key is a task
    // that stays. The second joins two tasks that stay, so it must be left out.
    snapshot.unblockingLinks[WorkItemID("work.kept")] = WorkItemID("work.gone");
    snapshot.unblockingLinks[WorkItemID("work.dependent")] = WorkItemID("work.kept");

    // The context is read from a snapshot that still contains the deleted task, since its blocker,
    // attachments and links have to be there to be copied.
    const Context context = Context::of({snapshot.workItems.at(WorkItemID("work.gone"))}, snapshot);
    ASSERT_EQ(context.blockers.size(), 1u);
    EXPECT_EQ(context.blockers.front().first, WorkItemID("work.gone"));
    EXPECT_EQ(context.attachments, std::vector<TaskAttachment>{attachment});
    EXPECT_EQ(context.unblockingLinks,
              (std::vector<std::pair<WorkItemID, WorkItemID>>{{WorkItemID("work.kept"), WorkItemID("work.gone")}}));
    ASSERT_EQ(context.dependents.size(), 1u);
    EXPECT_EQ(context.dependents.front().first, WorkItemID("work.dependent"));
    // The whole dependency list as it was before the deletion is kept, work.kept included, so a
    // restore can put it back in its old order.
    EXPECT_EQ(context.dependents.front().second, dependent.dependencyIDs);
}

}  // namespace local_deletion_session_tests
}  // namespace dovede
