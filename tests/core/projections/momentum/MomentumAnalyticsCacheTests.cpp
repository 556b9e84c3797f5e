// The analytics kept between reads: an unchanged read recomputes nothing, an appended
// event continues the replay and patches the rows it reaches into the same model a fresh
// computation makes, an earlier event replays afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/projections/momentum/MomentumAnalyticsCache.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "support/MomentumHistoryBuilder.hpp"

namespace dovede {
namespace momentum_analytics_cache_tests {

namespace F = MomentumAnalyticsProjectionFactory;
using testing::momentum::day;
using testing::momentum::MomentumHistoryBuilder;

const TimeZone utc = TimeZone::utc();
// A fixed noon, so bucket edges do not depend on the clock. The 7-day window covers days 4 to 10.
const Instant now = day(10);

// Six events, logged out of time order: "c" is created on day 6 before the block of day 5 is
// logged. The last in time is the move on day 7, so later events can be continued and earlier ones
// cannot.
MomentumHistoryBuilder project() {
    MomentumHistoryBuilder history;
    history.person("ana", "Ana", day(0));
    history.create("a", day(3)).create("b", day(4)).create("c", day(6));
    history.block("a", day(5), BlockerKind::review, "ana", day(5));
    history.move("b", day(7), WorkStatus::complete);
    return history;
}

TEST(MomentumAnalyticsCacheTest, AppendedEventsContinueTheReplayAndMatchAFreshOne) {
    auto history = project();
    MomentumAnalyticsCache cache;
    std::uint64_t revision = 1;
    for (const auto range : {MomentumTimeRange::sevenDays, MomentumTimeRange::oneMonth}) {
        // Nothing is kept yet for either range, so each costs a full replay of its own.
        cache.analytics(history.snapshot(), revision, range, now, utc, std::nullopt);
    }
    EXPECT_EQ(cache.fullReplayCount(), 2u);
    // Unchanged: the same model, nothing replayed.
    cache.analytics(history.snapshot(), revision, MomentumTimeRange::sevenDays, now.addingSeconds(20), utc, std::nullopt);
    // Noon plus 20 seconds is still the same minute, so the later clock alone does not count as a
    // change.
    EXPECT_EQ(cache.fullReplayCount(), 2u);

    // Events after the last one replayed, into the middle bucket and after now.
    const std::vector<std::function<void(MomentumHistoryBuilder&)>> appends{
        [](MomentumHistoryBuilder& h) { h.clear("a", day(8)); },
        [](MomentumHistoryBuilder& h) { h.create("d", day(9)).block("d", day(9, 13), BlockerKind::decision); },
        [](MomentumHistoryBuilder& h) { h.move("c", day(11), WorkStatus::waiting); },
    };
    // The dates rise from day 8 to 9 to 11, each after the last event replayed. Swapping two of
    // these appends would cost a full replay.
    for (const auto& append : appends) {
        append(history);
        const auto snapshot = history.snapshot();
        ++revision;
        for (const auto range : {MomentumTimeRange::sevenDays, MomentumTimeRange::oneMonth}) {
            // The viewer changes here from none to "ana", yet the count stays at 2 over these six
            // reads: a replay does not depend on who is looking.
            const auto& cached = cache.analytics(snapshot, revision, range, now, utc, PersonID("ana"));
            EXPECT_EQ(cached, F::analytics(snapshot, range, now, utc, PersonID("ana")));
        }
    }
    EXPECT_EQ(cache.fullReplayCount(), 2u);

    // An event dated before the last one replayed cannot be continued.
    history.move("c", day(2), WorkStatus::blocked);
    const auto snapshot = history.snapshot();
    const auto& replayed = cache.analytics(snapshot, ++revision, MomentumTimeRange::sevenDays, now, utc, std::nullopt);
    EXPECT_EQ(cache.fullReplayCount(), 3u);
    EXPECT_EQ(replayed, F::analytics(snapshot, MomentumTimeRange::sevenDays, now, utc, std::nullopt));

    // Another minute moves the buckets: a fresh replay.
    cache.analytics(snapshot, revision, MomentumTimeRange::sevenDays, now.addingSeconds(60), utc, std::nullopt);
    EXPECT_EQ(cache.fullReplayCount(), 4u);
}

// A project whose last event is on day 8, with a row of every kind: moving, stalled with
// and without a date, held by a status, waiting on "me" (the viewer) with others affected,
// released by a meeting, completed inside and before the window.
MomentumHistoryBuilder richProject() {
    MomentumHistoryBuilder history;
    history.person("me", "Me", day(0)).person("ana", "Ana", day(0)).person("bea", "Bea", day(0));
    history.create("done-before", day(1)).move("done-before", day(2), WorkStatus::complete);
    history.create("moving", day(3), WorkStatus::inMotion, "Moving");
    history.create("stalled", day(3), WorkStatus::inMotion, "Stalled").block("stalled", day(5), BlockerKind::review,
                                                                              "ana", day(5));
    history.create("undated", day(3)).block("undated", day(6), BlockerKind::decision);
    history.create("status", day(3)).move("status", day(6), WorkStatus::waiting);
    history.create("mine", day(3), WorkStatus::inMotion, "Mine", {PersonID("me"), PersonID("ana"), PersonID("bea")});
    history.block("mine", day(6), BlockerKind::review, "me", day(6));
    history.create("done-inside", day(3)).move("done-inside", day(7), WorkStatus::complete);
    history.create("meet", day(3)).block("meet", day(7), BlockerKind::meeting, std::nullopt, day(7));
    // Held on day 11 but recorded on day 7. The recording date orders the event in the replay, so
    // the last event is still on day 8.
    history.meeting("m1", "Design review", day(11), {WorkItemID("meet")}, day(7));
    // The append cases rest on this latest event: day 9 comes after it, day 5 before it, and two
    // cases share its moment and differ from it by identifier. A later event added here would make
    // continued cases replay afresh.
    history.create("later", day(8), WorkStatus::inMotion, "Later");
    return history;
}

// Events to append to richProject and the replay they should cost. The flag holds for a case
// appended to a new richProject; the test that chains the cases does not read it.
struct AppendCase {
    std::string name;
    std::function<void(MomentumHistoryBuilder&)> append;
    // The event sorts before the last one replayed, so the cache replays afresh.
    bool replaysAfresh = false;
};

// Order matters to the chained test, which appends these to one history: the cases of day 9 come
// before the one of day 11, and those of day 8 and day 5 come last. There a case also meets what
// earlier ones left: "new" is created twice, and "stalled" is already complete when it is deleted.
std::vector<AppendCase> appendCases() {
    using H = MomentumHistoryBuilder;
    // Turns a function that makes an event into one that appends it to a builder. The event
    // identifier is drawn in its own statement, because C++ leaves open the order in which
    // function arguments are evaluated.
    const auto pushed = [](auto makeEvent) {
        return [makeEvent](H& h) {
            const auto id = h.nextID();
            h.push(makeEvent(id, h.nextCommand()));
        };
    };
    return {
        {"a move stalls a moving task", [](H& h) { h.move("moving", day(9), WorkStatus::waiting); }},
        {"a stalled task completes", [](H& h) { h.move("stalled", day(9), WorkStatus::complete); }},
        {"a task completed before the window reopens", [](H& h) { h.move("done-before", day(9), WorkStatus::inMotion); }},
        {"a new task", [](H& h) { h.create("new", day(9), WorkStatus::inMotion, "Aardvark"); }},
        {"a new task blocked at once",
         [](H& h) { h.create("new", day(9)).block("new", day(9), BlockerKind::dependency, "bea", day(9)); }},
        {"the viewer takes a blocker others wait on",
         [](H& h) {
             // Somebody else is affected before "me" takes the blocker, so for that viewer the
             // task has to move from the flow rows to the rows waiting on the viewer. With no
             // viewer it is an ordinary stall.
             h.push(WorkspaceEvent::AffectedPeopleAssigned{h.nextID(), h.nextCommand(), day(9), WorkItemID("later"),
                                                           {PersonID("bea")}});
             h.block("later", day(9), BlockerKind::decision, "me", day(9));
         }},
        {"the viewer's blocker is cleared", [](H& h) { h.clear("mine", day(9)); }},
        {"others assigned to the viewer's task",
         pushed([](WorkspaceEventID id, WorkspaceCommandID command) {
             return WorkspaceEvent::AffectedPeopleAssigned{id, command, day(9), WorkItemID("mine"), {PersonID("bea")}};
         })},
        {"a stalled task retitled",
         pushed([](WorkspaceEventID id, WorkspaceCommandID command) {
             return WorkspaceEvent::WorkItemTextUpdated{id, command, day(9), WorkItemID("undated"), "Aardvark", "s"};
         })},
        {"a decision requested",
         pushed([](WorkspaceEventID id, WorkspaceCommandID command) {
             return WorkspaceEvent::DecisionRequested{id, command, day(9), WorkItemID("moving"), "Which vendor"};
         })},
        {"a meeting linked to a stalled task",
         pushed([](WorkspaceEventID id, WorkspaceCommandID command) {
             return WorkspaceEvent::MeetingLinked{id, command, day(9), WorkItemID("stalled"), MeetingID("m1")};
         })},
        {"a meeting scheduled",
         [](H& h) { h.meeting("m2", "Standup", day(10, 15), {WorkItemID("stalled")}, day(9)); }},
        {"a blocker holder renamed", [](H& h) { h.person("ana", "Ana Lima", day(9)); }},
        {"a stalled task deleted",
         pushed([](WorkspaceEventID id, WorkspaceCommandID command) {
             WorkItem item;
             item.id = WorkItemID("stalled");
             return WorkspaceEvent::WorkItemsDeleted{id, command, day(9), {item}};
         })},
        {"an assumption challenged",
         pushed([](WorkspaceEventID id, WorkspaceCommandID command) {
             // An assumption belongs to no task here, but the model also counts assumptions
             // awaiting a call, so patching rows alone would not be enough.
             Assumption assumption;
             assumption.id = AssumptionID("as");
             assumption.title = "Vendors answer";
             assumption.createdAt = day(9);
             assumption.state = AssumptionState::challenged(ChallengeType::soft);
             return WorkspaceEvent::AssumptionCreated{id, command, day(9), assumption};
         })},
        {"an event about no task", [](H& h) { h.move("ghost", day(9), WorkStatus::waiting); }},
        {"a task completes after now", [](H& h) { h.move("moving", day(11), WorkStatus::complete); }},
        {"an event at the last moment with a later identifier",
         [](H& h) {
             // Day 8 is also the moment of the last event, and equal moments replay in the order
             // of their identifiers. This one sorts last, so the replay can go on from where it
             // stopped.
             h.push(WorkspaceEvent::ItemMoved{WorkspaceEventID("event-999999"), h.nextCommand(), day(8),
                                              WorkItemID("moving"), WorkStatus::waiting});
         }},
        {"an event at the last moment with an earlier identifier",
         [](H& h) {
             // The same move at the same moment as the case above, but its identifier sorts before
             // the last one replayed. It belongs earlier in the replay, so the kept state cannot
             // be continued.
             h.push(WorkspaceEvent::ItemMoved{WorkspaceEventID("event-000000"), h.nextCommand(), day(8),
                                              WorkItemID("moving"), WorkStatus::waiting});
         },
         true},
        {"an event before the last one replayed", [](H& h) { h.move("status", day(5), WorkStatus::inMotion); }, true},
    };
}

// Each case runs in both ranges, without a viewer and as "me", since the viewer decides whether
// "mine" is a flow row or a row waiting on the viewer.
TEST(MomentumAnalyticsCacheTest, AnAppendedEventGivesTheModelOfAColdComputation) {
    const std::vector<std::optional<PersonID>> viewers{std::nullopt, PersonID("me")};
    for (const auto& [name, append, replaysAfresh] : appendCases()) {
        for (const auto range : {MomentumTimeRange::sevenDays, MomentumTimeRange::oneMonth}) {
            for (const auto& viewer : viewers) {
                SCOPED_TRACE(name + (range == MomentumTimeRange::sevenDays ? ", 7 days" : ", 1 month") +
                             (viewer ? ", seen by me" : ", no viewer"));
                // History and cache are new for each run, so the count starts at zero. The first
                // read makes it 1; it stays 1 if the append is continued and becomes 2 if the
                // cache starts over.
                auto history = richProject();
                MomentumAnalyticsCache cache;
                cache.analytics(history.snapshot(), 1, range, now, utc, viewer);
                append(history);
                const auto snapshot = history.snapshot();
                const auto& cached = cache.analytics(snapshot, 2, range, now, utc, viewer);
                EXPECT_EQ(cached, F::analytics(snapshot, range, now, utc, viewer));
                EXPECT_EQ(cache.fullReplayCount(), replaysAfresh ? 2u : 1u);
            }
        }
    }
}

TEST(MomentumAnalyticsCacheTest, AppendedEventsOneAfterAnotherKeepMatchingAColdComputation) {
    // Each model is patched from the one patched before it (the cases on day 9 come first,
    // in the order of their identifiers; those dated earlier replay afresh).
    for (const auto range : {MomentumTimeRange::sevenDays, MomentumTimeRange::oneMonth}) {
        SCOPED_TRACE(range == MomentumTimeRange::sevenDays ? "7 days" : "1 month");
        auto history = richProject();
        MomentumAnalyticsCache cache;
        std::uint64_t revision = 1;
        cache.analytics(history.snapshot(), revision, range, now, utc, PersonID("me"));
        for (const auto& appendCase : appendCases()) {
            SCOPED_TRACE(appendCase.name);
            appendCase.append(history);
            const auto snapshot = history.snapshot();
            const auto& cached = cache.analytics(snapshot, ++revision, range, now, utc, PersonID("me"));
            // A row left wrong by one patch would be carried into the next, so comparing after
            // each step finds the first case that goes wrong, and the trace names it.
            EXPECT_EQ(cached, F::analytics(snapshot, range, now, utc, PersonID("me")));
        }
    }
}

// The second history has as many events as the first, and its last event keeps the identifier, the
// command and the day. Only the content differs: "c" moves to waiting where "b" was completed.
// Comparing lengths or identifiers would not tell the two apart.
TEST(MomentumAnalyticsCacheTest, AnotherHistoryOfTheSameLengthIsNotContinued) {
    auto first = project();
    MomentumAnalyticsCache cache;
    cache.analytics(first.snapshot(), 1, MomentumTimeRange::sevenDays, now, utc, std::nullopt);
    // As many events, the first five the same, the last another.
    auto other = project();
    auto events = other.events();
    MomentumHistoryBuilder same;
    for (std::size_t index = 0; index + 1 < events.size(); ++index) same.push(events[index]);
    same.push(WorkspaceEvent::ItemMoved{events.back().id(), events.back().commandID(), day(7), WorkItemID("c"),
                                        WorkStatus::waiting});
    other = same;
    const auto snapshot = other.snapshot();
    EXPECT_EQ(cache.analytics(snapshot, 2, MomentumTimeRange::sevenDays, now, utc, std::nullopt),
              F::analytics(snapshot, MomentumTimeRange::sevenDays, now, utc, std::nullopt));
}

}  // namespace momentum_analytics_cache_tests
}  // namespace dovede
