// The store's time away: what each refresh leaves behind, the answers it drops (a newer
// refresh, a cancel, another account or server), and the save and removal outcomes.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"
#include "support/FakeTimeAwayClient.hpp"
#include "support/SharingStoreHarness.hpp"

namespace dovede {
namespace time_away_store_tests {

using testing::FakeTimeAwayClient;
using K = AvailabilityKind;
using M = AvailabilityMode;
using Error = SharedWorkspaceAPIError;

// Both ids are fixed and differ only in the last group. The last test opens a project of the
// second while the roster of the first is still held.
const UUID workspace = *UUID::parse("11111111-2222-3333-4444-555555555555");
const UUID otherWorkspace = *UUID::parse("11111111-2222-3333-4444-666666666666");
const UUID serverProject = *UUID::parse("66666666-7777-8888-9999-AAAAAAAAAAAA");
// 2027-03-01 at noon UTC.
const Instant noonMarch1 = Instant::fromUnixSeconds(std::int64_t{1'803'902'400});
// The same day as the fixed instant above; the two must change together, because tests compare the
// store's today with this date.
const CalendarDay march1{2027, 3, 1};

// The number becomes the last twelve digits of the id, so 7 ends in 000000000007. The second id is
// random, so two calls with equal arguments still give unequal values; tests keep one object and
// compare against that.
PersonAvailabilityDeclaration mine(int number, CalendarDay from, CalendarDay to, K kind = K::holiday) {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", number);
    return {*UUID::parse(id), UUID::random(), kind, M::unavailable, from, to, Instant{}, Instant{}};
}

// Both ids are random here as well, so an expected roster has to reuse the very entries that were
// queued.
WorkspaceAvailabilityEntry entry(const char* person, CalendarDay from, CalendarDay to) {
    return {UUID::random(), UUID::random(), K::conference, M::limited, from, to, PersonID(person), std::nullopt,
            "x@example.com"};
}

// Puts a fake server behind the store and fixes the store's clock at noon on March 1, so notes and
// banners don't depend on the day of the run. It keeps the tasks it starts, which lets a test hold
// an answer back and release it later.
struct TimeAwayHarness : testing::SharingStoreHarness {
    std::shared_ptr<FakeTimeAwayClient> server = std::make_shared<FakeTimeAwayClient>(queue);
    // A list, not a vector, because refresh() hands out a reference to its task and that must stay
    // valid when more are added.
    std::list<Task<void>> refreshes;
    std::list<Task<std::optional<std::string>>> changes;

    TimeAwayHarness() {
        client = server;
        servicesOf(*store).account.setSharedAPIClient(server);
        store->setProjectionNow(noonMarch1);
    }

    // Turns the active project into a shared one of this workspace, which makes a refresh ask for
    // the roster too. It replaces all bindings, so a second call moves the project to another
    // workspace.
    void bind(const UUID& workspaceID) {
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(store->activeProjectID(), workspaceID,
                                                                       serverProject, "Team", "Launch",
                                                                       SharedWorkspaceRole::member, 0,
                                                                       ProjectBoardMode::personal)});
    }

    TimeAwayStore& timeAway() { return store->timeAway(); }

    // Drains the queue before returning, so the refresh has ended unless the fake holds its
    // answers; then the returned task is still waiting and can be cancelled.
    Task<void>& refresh() {
        refreshes.push_back(timeAway().refreshAvailability());
        refreshes.back().start([] {});
        queue.runUntilIdle();
        return refreshes.back();
    }

    // The result is shared with the callback because a held change may finish long after this
    // returns. Its outer optional stays empty until then; once filled, an inner nullopt means
    // success and a text is the refusal.
    std::shared_ptr<std::optional<std::optional<std::string>>> start(Task<std::optional<std::string>> task) {
        auto result = std::make_shared<std::optional<std::optional<std::string>>>();
        changes.push_back(std::move(task));
        changes.back().start([result](std::optional<std::string> value) { *result = std::move(value); });
        queue.runUntilIdle();
        return result;
    }

    // Swaps the session in place, with another user id, without loading that account into the
    // store. This is how a test changes who is signed in while something is under way.
    void signInAsSomeoneElse() {
        auto other = session("cy@example.com");
        other.user.id = *UUID::parse("99999999-0000-0000-0000-000000000009");
        servicesOf(*store).account.setLoadedSession(other);
    }
};

// Every row first runs a plain refresh that leaves a known list, then a second one under the row's
// conditions, so kept, replaced and emptied lists can be told apart.
TEST(TimeAwayStore, EachRefreshLeavesTheStateItsAnswersCallFor) {
    using LS = AvailabilityLoadState;
    const std::vector<PersonAvailabilityDeclaration> before = {mine(1, {2027, 2, 1}, {2027, 2, 3})};
    const std::vector<PersonAvailabilityDeclaration> after = {mine(2, {2027, 3, 4}, {2027, 3, 6})};
    const std::vector<WorkspaceAvailabilityEntry> roster = {entry("bo", {2027, 2, 27}, {2027, 3, 2})};
    struct Case {
        const char* name;
        bool shared = true;
        // Runs between the two refreshes, so the list of the earlier one is already in place when
        // the client or session goes away.
        std::function<void(TimeAwayHarness&)> arrange;
        std::optional<std::expected<std::vector<PersonAvailabilityDeclaration>, Error>> myList;
        std::optional<std::expected<std::vector<WorkspaceAvailabilityEntry>, Error>> rosterList;
        // Runs while the first call is out.
        std::function<void(TimeAwayHarness&)> meanwhile;
        LS loadState;
        // Expected own periods after the second refresh: the new list, the earlier one if it was
        // kept, or none.
        std::vector<PersonAvailabilityDeclaration> lists;
        bool rosterLoaded = false;
        // Both calls are the default, also for the rows that interfere while the first is out:
        // there the roster is still asked, and both answers are dropped afterwards.
        std::vector<std::string> calls = {"listMyAvailability", "listWorkspaceAvailability"};
    };
    // A missing client or session empties the lists, while a server error keeps them. The 404 on
    // the roster shows that the own list is not written as soon as it arrives: it waits for the
    // second answer and falls with it. The two escapes around a server's sentence are Unicode
    // isolate marks, which keep its text direction from affecting the text around it.
    const std::vector<Case> cases = {
        {.name = "a shared project loads both lists",
         .myList = after,
         .rosterList = roster,
         .loadState = LS::loaded(),
         .lists = after,
         .rosterLoaded = true},
        {.name = "a local project loads only the own list",
         .shared = false,
         .myList = after,
         .loadState = LS::loaded(),
         .lists = after,
         .calls = {"listMyAvailability"}},
        {.name = "without a client nothing is asked and the lists empty",
         .arrange = [](TimeAwayHarness& h) { servicesOf(*h.store).account.setSharedAPIClient(nullptr); },
         .loadState = LS::unavailable("Sign in to tell colleagues when you're away."),
         .calls = {}},
        {.name = "without a session nothing is asked",
         .arrange = [](TimeAwayHarness& h) { h.signOut(); },
         .loadState = LS::unavailable("Sign in to tell colleagues when you're away."),
         .calls = {}},
        {.name = "a 404 on the own list: no time away on this server, lists kept",
         .myList = std::unexpected(Error::server(404, "Not found.")),
         .loadState = LS::unavailable("Time away isn't available on this server yet."),
         .lists = before,
         .calls = {"listMyAvailability"}},
        {.name = "a 404 on the roster drops the own list answered before it",
         .myList = after,
         .rosterList = std::unexpected(Error::server(404, "Not found.")),
         .loadState = LS::unavailable("Time away isn't available on this server yet."),
         .lists = before},
        {.name = "another failure keeps the lists with the error's sentence",
         .myList = std::unexpected(Error::server(500, "The server failed.")),
         .loadState = LS::failed("\u2068The server failed.\u2069"),
         .lists = before,
         .calls = {"listMyAvailability"}},
        {.name = "another account signing in meanwhile sees none of the answer",
         .myList = after,
         .rosterList = roster,
         .meanwhile = [](TimeAwayHarness& h) { h.signInAsSomeoneElse(); },
         .loadState = LS::idle(),
         .lists = before},
        {.name = "a new server address meanwhile drops the answer",
         .myList = after,
         .rosterList = roster,
         .meanwhile = [](TimeAwayHarness& h) { h.server->setBaseURL("https://other.example.com"); },
         .loadState = LS::idle(),
         .lists = before},
        {.name = "a clear meanwhile keeps what the clear set",
         .myList = after,
         .rosterList = roster,
         .meanwhile = [](TimeAwayHarness& h) { h.timeAway().clearAvailability(false); },
         .loadState = LS::idle(),
         .lists = {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimeAwayHarness h;
        // Bound before the first refresh, so for a shared row the earlier state includes a roster,
        // an empty one because none is scripted.
        if (c.shared) h.bind(workspace);
        // What an earlier refresh left.
        h.server->myLists.push_back(before);
        h.refresh();
        ASSERT_EQ(h.timeAway().myAvailability(), before);
        // Forgets the earlier refresh's calls, so the checks below see only the second one.
        h.server->sent.clear();
        h.server->rosterWorkspaces.clear();
        const auto revision = h.timeAway().availabilityRequestRevision();

        if (c.arrange) c.arrange(h);
        if (c.myList) h.server->myLists.push_back(*c.myList);
        if (c.rosterList) h.server->rosters.push_back(*c.rosterList);
        // Stays empty if the server is never called, which is why it is compared only for rows
        // that expect calls.
        std::optional<LS> whileOut;
        // Reacts to the first call only. The load state is read before the row's interference
        // runs, since a clear would already have changed it from loading.
        h.server->onCall = [&](const std::string& operation) {
            if (operation != "listMyAvailability") return;
            whileOut = h.timeAway().availabilityLoadState();
            if (c.meanwhile) c.meanwhile(h);
        };
        h.refresh();
        EXPECT_EQ(h.timeAway().availabilityLoadState(), c.loadState);
        EXPECT_EQ(h.timeAway().myAvailability(), c.lists);
        EXPECT_EQ(h.server->sentOperations(), c.calls);
        if (!c.calls.empty()) {
            EXPECT_EQ(whileOut, LS::loading());
        }
        if (c.rosterLoaded) {
            // Stops here if there is no roster, because the next line dereferences it.
            ASSERT_TRUE(h.timeAway().workspaceAvailability().has_value());
            EXPECT_EQ(*h.timeAway().workspaceAvailability(), (RosterAvailability{workspace, roster}));
            EXPECT_EQ(h.server->rosterWorkspaces, std::vector{workspace});
        } else if (c.shared && c.lists == before) {
            // The roster the earlier refresh loaded stays with the lists.
            EXPECT_EQ(h.timeAway().workspaceAvailability(), (RosterAvailability{workspace, {}}));
        } else {
            EXPECT_EQ(h.timeAway().workspaceAvailability(), std::nullopt);
        }
        // Even a refresh that asks nothing counts as a new request, and it must be counted once.
        if (c.calls.empty() && !c.meanwhile) {
            EXPECT_EQ(h.timeAway().availabilityRequestRevision(), revision + 1) << "raised once";
        }
    }
}

// Two refreshes overlap and their answers come back in reverse order. The later request decides,
// whichever answer arrives last.
TEST(TimeAwayStore, ANewerRefreshOwnsTheStateAndAnOlderAnswerIsDropped) {
    TimeAwayHarness h;
    const auto first = std::vector{mine(1, {2027, 3, 2}, {2027, 3, 3})};
    const auto second = std::vector{mine(2, {2027, 3, 9}, {2027, 3, 9})};
    h.server->myLists = {first, second};
    // From here on the requests wait in the fake until released by index, so the test chooses the
    // order of the answers.
    h.server->holdAnswers = true;
    h.refresh();
    h.refresh();
    // The releases below need both requests to be waiting; with fewer, the indexes would not mean
    // what the test intends.
    ASSERT_EQ(h.server->held.size(), 2u);
    h.server->release(1);
    EXPECT_EQ(h.timeAway().myAvailability(), second);
    EXPECT_EQ(h.timeAway().availabilityLoadState(), AvailabilityLoadState::loaded());
    // The first request answers last: neither its list nor an idle state is written.
    h.server->release(0);
    EXPECT_EQ(h.timeAway().myAvailability(), second);
    EXPECT_EQ(h.timeAway().availabilityLoadState(), AvailabilityLoadState::loaded());
}

// The load state must go back to idle at the moment of the cancel, before any answer arrives and
// without running the queue, or the store would seem to load forever.
TEST(TimeAwayStore, ACancelledRefreshLeavesTheListsAndSettlesIdle) {
    TimeAwayHarness h;
    const auto kept = std::vector{mine(1, {2027, 3, 2}, {2027, 3, 3})};
    h.server->myLists = {kept, std::vector{mine(2, {2027, 3, 9}, {2027, 3, 9})}};
    h.refresh();
    // Set only after the first refresh has finished, so the held request is the first in the
    // fake's list and is released as number 0.
    h.server->holdAnswers = true;
    Task<void>& waiting = h.refresh();
    ASSERT_EQ(h.timeAway().availabilityLoadState(), AvailabilityLoadState::loading());
    waiting.cancel();
    EXPECT_EQ(h.timeAway().availabilityLoadState(), AvailabilityLoadState::idle());
    // The answer still arrives after the cancel, with a different list, and must not replace the
    // one that was kept.
    h.server->release(0);
    EXPECT_EQ(h.timeAway().myAvailability(), kept);
    EXPECT_EQ(h.timeAway().availabilityLoadState(), AvailabilityLoadState::idle());
}

// The kernel cancels the tasks it runs on its way out, and a caller may drop its refresh
// only after the store is gone: neither settles the load state or tells an observer of a
// store that is going or gone.
TEST(TimeAwayStore, ARefreshCancelledByTheStoresDestructionTellsNobody) {
    for (const bool heldByTheStore : {true, false}) {
        SCOPED_TRACE(heldByTheStore ? "run by the store's own tasks" : "held by the caller");
        TimeAwayHarness h;
        h.server->holdAnswers = true;
        // Declared outside the store so that in the second round the task outlives it and is
        // dropped only after the store is gone.
        std::optional<Task<void>> callers;
        if (heldByTheStore) {
            h.store->tasks().start(h.timeAway().refreshAvailability());
        } else {
            callers.emplace(h.timeAway().refreshAvailability());
            callers->start([] {});
        }
        h.queue.runUntilIdle();
        ASSERT_EQ(h.timeAway().availabilityLoadState(), AvailabilityLoadState::loading());
        // Subscribed once loading has begun, so that change is not heard and anything recorded
        // comes from the teardown.
        auto heard = std::make_shared<std::vector<WorkspaceStoreFieldSet>>();
        auto subscription = h.store->subscribe([heard](const WorkspaceStoreFieldSet& fields) { heard->push_back(fields); });
        // The order is the point: the store goes first, then the caller's task, and the queue is
        // drained last to let any leftover work run.
        h.store.reset();
        callers.reset();
        h.queue.runUntilIdle();
        EXPECT_TRUE(heard->empty());
    }
}

// Another account is loaded while the own list is still out. The late answer must bring nothing
// back and must not lead on to the roster request.
TEST(TimeAwayStore, ForgettingTheAccountEmptiesEverythingAndDropsTheRefreshUnderWay) {
    TimeAwayHarness h;
    h.bind(workspace);
    h.server->myLists = {std::vector{mine(1, {2027, 3, 2}, {2027, 3, 3})}};
    // Queued so that a roster request, if one were made, would have colleagues to deliver.
    h.server->rosters = {std::vector{entry("bo", {2027, 3, 1}, {2027, 3, 1})}};
    h.server->holdAnswers = true;
    h.refresh();
    h.load(*h.store, "bea@example.com");
    h.server->release(0);
    EXPECT_EQ(h.server->sentOperations(), std::vector<std::string>{"listMyAvailability"}) << "the roster is not asked";
    EXPECT_TRUE(h.timeAway().myAvailability().empty());
    EXPECT_EQ(h.timeAway().workspaceAvailability(), std::nullopt);
    EXPECT_EQ(h.timeAway().availabilityLoadState(), AvailabilityLoadState::idle());
}

// A save passes several gates in turn: the draft's own checks, the client and session, then the
// server. A refusal at one of them returns a sentence and leaves the load state alone; only a
// success goes on to refresh the lists.
TEST(TimeAwayStore, SavesAreValidatedFirstAndAnsweredWithTheServersSentence) {
    struct Case {
        const char* name;
        AvailabilityDraft draft;
        std::optional<std::expected<PersonAvailabilityDeclaration, Error>> answer;
        std::function<void(TimeAwayHarness&)> arrange;
        // Nothing here means the save succeeded; a text is what the user is told.
        std::optional<std::string> result;
        std::vector<std::string> calls;
    };
    // A fresh draft has no reason yet, which is what the first row relies on. Choosing one is
    // enough to make this copy valid.
    AvailabilityDraft holiday = AvailabilityDraft::fresh(march1);
    holiday.choose(K::holiday);
    const auto existing = mine(7, {2027, 3, 10}, {2027, 3, 12});
    AvailabilityDraft edit = AvailabilityDraft::editing(existing);
    // The form asks for the first day back, while the request carries the last day away: back on
    // March 20 means the period sent ends on March 19.
    edit.setFirstFullDayBack({2027, 3, 20});
    const std::vector<Case> cases = {
        {.name = "an invalid draft sends nothing",
         .draft = AvailabilityDraft::fresh(march1),
         .result = "Choose a reason.",
         .calls = {}},
        {.name = "a new period is declared, then the lists refreshed",
         .draft = holiday,
         .result = std::nullopt,
         .calls = {"declareAvailability", "listMyAvailability"}},
        {.name = "an edited period is changed by its id",
         .draft = edit,
         .result = std::nullopt,
         .calls = {"changeAvailability", "listMyAvailability"}},
        {.name = "a 404 answers the server's own sentence",
         .draft = holiday,
         .answer = std::unexpected(Error::server(404, "The declaration was not found.")),
         .result = "\u2068The declaration was not found.\u2069",
         .calls = {"declareAvailability"}},
        {.name = "without a client the user is asked to sign in",
         .draft = holiday,
         .arrange = [](TimeAwayHarness& h) { servicesOf(*h.store).account.setSharedAPIClient(nullptr); },
         .result = "Sign in to tell colleagues when you're away.",
         .calls = {}},
        {.name = "another account before sending sends nothing",
         .draft = holiday,
         .arrange =
             [](TimeAwayHarness& h) {
                 // Changes the account at the moment the save asks for its session. The session
                 // handed back is valid but belongs to someone else, so the save must notice the
                 // change and send nothing.
                 servicesOf(*h.store).account.setSessionProvider([&h]() -> Task<std::expected<AuthSession, AuthError>> {
                     h.signInAsSomeoneElse();
                     co_return servicesOf(*h.store).account.loadedSession().value();
                 });
             },
         .result = "Sign in to tell colleagues when you're away.",
         .calls = {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimeAwayHarness h;
        // No project is bound in this test, so a refresh asks for the own list only, and the
        // expected calls after a save name just that one.
        h.server->myLists.push_back(std::vector{existing});
        h.refresh();
        h.server->sent.clear();
        if (c.answer) h.server->declarations.push_back(*c.answer);
        if (c.arrange) c.arrange(h);
        // Read after the row's arrangement, so a difference found later comes from the save.
        const auto state = h.timeAway().availabilityLoadState();
        const auto result = h.start(h.timeAway().saveAvailability(c.draft));
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ(**result, c.result);
        EXPECT_EQ(h.server->sentOperations(), c.calls);
        // Only an edit has an id to check: it must go out under the id of the existing period
        // instead of creating another.
        if (!c.calls.empty() && c.calls.front() == "changeAvailability") {
            EXPECT_EQ(h.server->sent.front().id, existing.id);
            EXPECT_EQ(h.server->sent.front().request->endsOn, (CalendarDay{2027, 3, 19}));
        }
        if (c.result) {
            EXPECT_EQ(h.timeAway().availabilityLoadState(), state) << "a refusal leaves the state";
        }
    }
}

// The period must stay visible until the server has agreed, both when it refuses and while it has
// not answered yet.
TEST(TimeAwayStore, ARemovalChangesNothingHereUntilTheServerConfirms) {
    TimeAwayHarness h;
    const auto existing = mine(7, {2027, 3, 10}, {2027, 3, 12});
    h.server->myLists = {std::vector{existing}};
    h.refresh();

    h.server->removals.push_back(std::unexpected(Error::server(403, "You cannot remove this.")));
    auto refused = h.start(h.timeAway().removeAvailability(existing.id));
    EXPECT_EQ(**refused, "\u2068You cannot remove this.\u2069");
    EXPECT_EQ(h.timeAway().myAvailability(), std::vector{existing});

    h.server->holdAnswers = true;
    auto removed = h.start(h.timeAway().removeAvailability(existing.id));
    EXPECT_EQ(h.timeAway().myAvailability(), std::vector{existing}) << "kept while the server is asked";
    // Number 0 is the removal. Its confirmation sets off a refresh, whose request is held in turn
    // as number 1, so the removal is finished only after the second release.
    h.server->release(0);
    h.server->release(1);
    ASSERT_TRUE(removed->has_value());
    EXPECT_EQ(**removed, std::nullopt);
    EXPECT_TRUE(h.timeAway().myAvailability().empty());
    EXPECT_EQ(h.server->sent.back().operation, "listMyAvailability");
}

// Own and colleagues' periods are read on March 1, again a day later, and then with other projects
// open, without a further refresh. What shows therefore depends on the clock and the open project,
// not only on the loaded lists.
TEST(TimeAwayStore, NotesAndTheBannerFollowTheOpenSharedProject) {
    TimeAwayHarness h;
    h.bind(workspace);
    h.server->myLists = {std::vector{mine(1, {2027, 3, 2}, {2027, 3, 4})}};
    h.server->rosters = {std::vector{entry("bo", {2027, 2, 27}, {2027, 3, 2}), entry("cy", {2027, 4, 1}, {2027, 4, 2})}};
    h.refresh();
    EXPECT_EQ(h.timeAway().availabilityToday(), march1);
    const auto notes = h.timeAway().activeWorkspaceAwayNotes();
    // Only one colleague gets a note: the period from February 27 to March 2 covers today, while
    // the one in April is still a month off.
    ASSERT_EQ(notes.size(), 1u);
    // For someone already away the date is the last day, March 2. In the viewer's note below, the
    // period has not begun and the date is its first day, which is also March 2.
    EXPECT_EQ(notes.at(PersonID("bo")), (MomentumAwayNote{K::conference, M::limited, true, {2027, 3, 2}}));
    // The viewer's own period starts tomorrow: a note, but no banner.
    EXPECT_EQ(h.timeAway().selfAwayNote(), (MomentumAwayNote{K::holiday, M::unavailable, false, {2027, 3, 2}}));
    EXPECT_EQ(h.timeAway().selfAwayBanner(), std::nullopt);
    // Moves the clock on by 86,400 seconds, one day, to noon on March 2. The viewer's period has
    // now begun, and the banner appears without another load.
    h.store->setProjectionNow(Instant::fromUnixSeconds(noonMarch1.wholeUnixSeconds() + 86'400));
    EXPECT_TRUE(h.timeAway().selfAwayBanner().has_value());

    // Another workspace's project is open: its roster is not loaded yet, so nothing shows.
    h.bind(otherWorkspace);
    EXPECT_TRUE(h.timeAway().activeWorkspaceAvailability().empty());
    EXPECT_TRUE(h.timeAway().activeWorkspaceAwayNotes().empty());
    // The first workspace's roster is still held; it is only left out of what the open project
    // shows, because it belongs to another workspace.
    EXPECT_TRUE(h.timeAway().workspaceAvailability().has_value());
    // A local project: no banner even while away today.
    h.store->setSharedProjectBindings({});
    EXPECT_EQ(h.timeAway().selfAwayBanner(), std::nullopt);
}

}  // namespace time_away_store_tests
}  // namespace dovede
