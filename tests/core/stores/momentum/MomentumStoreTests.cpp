// The store's momentum: its load states for the open project and the answers it drops
// because they arrived for another request, account, server or project.
#include <gtest/gtest.h>

#include <functional>
#include <list>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedRead.hpp"
#include "core/stores/momentum/MomentumStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/MomentumHistoryBuilder.hpp"

namespace dovede {
namespace momentum_store_tests {

using testing::AccountStoreHarness;
using testing::FakeSharedWorkspaceAPIClient;
using L = MomentumWorldModelLoadState;
using A = MomentumWorldModelAvailability;

// The two project ids share one workspace and differ only in their last group, so an answer made
// for one can be mistaken for the other's unless the store compares the project id itself.
const UUID workspace = *UUID::parse("11111111-2222-3333-4444-555555555555");
const UUID project = *UUID::parse("66666666-7777-8888-9999-AAAAAAAAAAAA");
const UUID otherProject = *UUID::parse("66666666-7777-8888-9999-BBBBBBBBBBBB");

// Builds a server answer for the given project with one blocking row, "remote", and one privacy
// status repeated under three view names. The workspace is the same whichever project is passed.
// Tests recognise server data by that single row, so adding a second one would break their size
// checks.
DovedeMomentumFacadeResponse answerFor(const UUID& answered) {
    DovedeMomentumFacadeResponse response;
    response.workspaceID = workspace.uuidString();
    response.projectID = answered.uuidString();
    DovedeMomentumTaskRow row;
    row.workItemID = WorkItemID("remote");
    row.impactScore = 0.9;
    response.tasksBlockingYou = {row};
    for (const char* view : {"self_or_task_view", "team_pressure_view", "team_summary_view"}) {
        response.privacy[view] = DovedeMomentumPrivacyStatus{200, 3, 0, false, {}};
    }
    return response;
}

// Members are destroyed in reverse order: first the refresh tasks, then the store they run on,
// then the harness that made it. Keep that order when adding fields, or a suspended refresh could
// outlive its store.
struct MomentumHarness {
    AccountStoreHarness harness;
    std::shared_ptr<FakeSharedWorkspaceAPIClient> client;
    std::unique_ptr<WorkspaceStore> store;
    // A list: a refresh started while another runs must not move it.
    std::list<Task<void>> refreshes;

    // The fake client pointer is filled in by the harness call. With withClient false a test must
    // check it before use, as the table test below does.
    explicit MomentumHarness(bool withClient = true) {
        store = harness.makeStoreWithFakeClient(client, withClient);
        harness.load(*store, "ann@example.com");
    }

    // Replaces the whole list of bindings with one that ties the store's open project to the given
    // server project. A second call therefore moves the same open project to another server
    // project, without opening a different one.
    void bind(const UUID& serverProject) {
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(store->activeProjectID(), workspace,
                                                                       serverProject, "Team", "Launch",
                                                                       SharedWorkspaceRole::member, 0,
                                                                       ProjectBoardMode::personal)});
    }

    // The task is stored before it is started, so it already has its lasting place if the call
    // starts another refresh. Draining the queue afterwards lets a test read the final state as
    // soon as this returns, including that of a nested refresh.
    void refresh() {
        refreshes.push_back(store->momentum().refreshWorldModelMomentum());
        refreshes.back().start([] {});
        harness.queue.runUntilIdle();
    }

    MomentumStore& momentum() { return store->momentum(); }
};

// Each row gets a fresh harness. The steps are bind, arrange, queue the answer, refresh, then
// compare the final state. Rows with a meanwhile step change the store or the client while the
// request is out, which shows that the context is checked again when the answer arrives and not
// only when it is asked for.
TEST(MomentumStore, EachRefreshLeavesTheStateItsAnswerOrItsAbsenceCallsFor) {
    using Answer = std::expected<DovedeMomentumFacadeResponse, SharedWorkspaceAPIError>;
    struct Case {
        const char* name;
        bool withClient = true;
        bool shared = true;
        // When empty, no result is queued for the client, which suits the rows that expect no
        // request at all.
        std::optional<Answer> answer;
        std::function<void(MomentumHarness&)> arrange;
        // Runs while the request is out.
        std::function<void(MomentumHarness&)> meanwhile;
        L loadState;
        // When empty, availability is not compared; the rows that are turned away before any
        // request leave it so.
        std::optional<A> availability;
        std::size_t requests = 1;
    };
    // Fields left out keep the defaults of Case, and designated initializers must follow its
    // declaration order. In the refusal row the 403 gives both a failed load and denied
    // availability, and the server's "Not yours." comes back between the Unicode isolate marks
    // U+2068 and U+2069.
    const std::vector<Case> cases{
        {.name = "a local project asks nothing",
         .shared = false,
         .loadState = L{L::Unavailable{"Workspace momentum signals require a shared project."}},
         .requests = 0},
        {.name = "without a server client nothing is asked",
         .withClient = false,
         .loadState = L{L::Unavailable{"Workspace momentum signals require a signed-in online session."}},
         .requests = 0},
        {.name = "without a session nothing is asked",
         .arrange = [](MomentumHarness& h) { servicesOf(*h.store).account.setLoadedSession(std::nullopt); },
         .loadState = L{L::Unavailable{"Workspace momentum signals require a signed-in online session."}},
         .requests = 0},
        {.name = "the project's answer is loaded",
         .answer = answerFor(project),
         .loadState = L{L::Loaded{}},
         .availability = A::ready},
        {.name = "a refusal reads as denied",
         .answer = Answer(std::unexpected(SharedWorkspaceAPIError::server(403, "Not yours."))),
         .loadState = L{L::Failed{"\u2068Not yours.\u2069"}},
         .availability = A::denied},
        {.name = "an answer for another project is an error",
         .answer = answerFor(otherProject),
         .loadState = L{L::Failed{"Zaved Urezu momentum answered for a different project."}},
         .availability = A::error},
        {.name = "another account loaded meanwhile sees none of the answer",
         .answer = answerFor(project),
         .meanwhile = [](MomentumHarness& h) { h.harness.load(*h.store, "bea@example.com"); },
         .loadState = L{L::Unavailable{"Workspace momentum signals require a shared project."}},
         .availability = A::notApplicable},
        {.name = "another binding for the open project meanwhile drops the answer",
         .answer = answerFor(project),
         .meanwhile = [](MomentumHarness& h) { h.bind(otherProject); },
         .loadState = L{L::Idle{}},
         .availability = A::notApplicable},
        {.name = "a new server address meanwhile drops the answer",
         .answer = answerFor(project),
         .meanwhile = [](MomentumHarness& h) { h.client->setBaseURL("https://other.example.com"); },
         .loadState = L{L::Idle{}},
         .availability = A::notApplicable},
        {.name = "a clear meanwhile keeps what the clear set",
         .answer = answerFor(project),
         .meanwhile = [](MomentumHarness& h) { h.momentum().clearWorldModelMomentum(); },
         .loadState = L{L::Idle{}},
         .availability = A::notApplicable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MomentumHarness h(c.withClient);
        // Binding comes before arrange, so the row without a session still has a shared project
        // and is stopped by the missing session alone.
        if (c.shared) h.bind(project);
        h.store->setProjectionNow(testing::momentum::day(10));
        if (c.arrange) c.arrange(h);
        std::optional<L> whileOut;
        if (h.client) {
            if (c.answer) h.client->momentumResults.push_back(*c.answer);
            // The callback holds references to this turn's locals. That works because h.refresh()
            // below drains the queue while they are still alive. Other client operations are
            // passed over, so an account load made by a meanwhile step does not run that step
            // again.
            h.client->onCall = [&](const std::string& operation) {
                if (operation != "worldModelMomentum") return;
                // The state is read before the meanwhile step, which may itself reset it; read
                // afterwards, a clear would hide that the store had been loading.
                whileOut = h.momentum().worldModelMomentumLoadState();
                if (c.meanwhile) c.meanwhile(h);
            };
        }
        h.refresh();
        EXPECT_EQ(h.momentum().worldModelMomentumLoadState(), c.loadState);
        if (c.availability) {
            EXPECT_EQ(h.momentum().worldModelMomentumState().availability, *c.availability);
        }
        const auto requests = h.client ? h.client->momentumRequests.size() : 0;
        // This must stop the test on a mismatch, since front() below needs at least one recorded
        // request.
        ASSERT_EQ(requests, c.requests);
        if (requests > 0) {
            EXPECT_EQ(whileOut, L{L::Loading{}});
            // The request carries the project bound when it was sent, even in the row that rebinds
            // to otherProject meanwhile, and the projection time set above, day 10.
            EXPECT_EQ(h.client->momentumRequests.front(), std::make_pair(project, std::optional(testing::momentum::day(10))));
        }
    }
}

// Two refreshes overlap for the same project, so no check on account, server or project can tell
// their answers apart; only which refresh started last can. The newer answer has one row and the
// older has none, so a final size of 0 would mean that the late answer had overwritten the newer
// one.
TEST(MomentumStore, ANewerRefreshOwnsTheState) {
    MomentumHarness h;
    h.bind(project);
    auto older = answerFor(project);
    older.tasksBlockingYou.clear();
    // The first request is answered last: the second refresh starts while it is out.
    h.client->momentumResults = {answerFor(project), older};
    // Set before the nested refresh starts, because that refresh reaches this same callback.
    // Without the flag each call would start another refresh without end.
    bool overtaken = false;
    h.client->onCall = [&](const std::string& operation) {
        if (operation != "worldModelMomentum" || overtaken) return;
        overtaken = true;
        // Only started here, not drained: the outer h.refresh() is already responsible for running
        // the queue until both are done.
        h.refreshes.push_back(h.momentum().refreshWorldModelMomentum());
        h.refreshes.back().start([] {});
    };
    h.refresh();
    const auto& state = h.momentum().worldModelMomentumState();
    SCOPED_TRACE(std::string(rawValue(state.availability)) + " legacy " + (state.legacyResponse ? "yes" : "no"));
    ASSERT_EQ(h.client->momentumRequests.size(), 2u);
    ASSERT_TRUE(h.momentum().activeWorldModelMomentum().has_value());
    EXPECT_EQ(h.momentum().activeWorldModelMomentum()->tasksBlockingYou.size(), 1u);
}

// The source and visibleOnly tell server data from local data: the server's answer gives
// worldModel rows and visibleOnly false, the local fallback gives visibleOnly true.
TEST(MomentumStore, TheServersRowsReplaceTheLocalOnesOnlyForTheOpenProject) {
    MomentumHarness h;
    h.bind(project);
    h.client->momentumResults = {answerFor(project)};
    h.refresh();
    auto shown = h.momentum().displayedMomentum();
    ASSERT_EQ(shown.tasksBlockingYou.size(), 1u);
    EXPECT_EQ(shown.tasksBlockingYou[0].source, MomentumBlockerSource::worldModel);
    EXPECT_FALSE(shown.teamPressure.visibleOnly);
    // The open project is now bound to another server project: the kept answer is not its.
    h.bind(otherProject);
    // Nothing was cleared or refreshed since the rebinding, so the kept answer is filtered when it
    // is read, by comparing it with the current binding.
    EXPECT_EQ(h.momentum().activeWorldModelMomentumState(), MomentumWorldModelState::notRequested());
    shown = h.momentum().displayedMomentum();
    EXPECT_TRUE(shown.tasksBlockingYou.empty());
    EXPECT_TRUE(shown.teamPressure.visibleOnly);
}

TEST(MomentumStore, TheGovernedReadGivesNothingWhileSwitchedOffAndFollowsTheOpenProjectWhenOn) {
    MomentumHarness h;
    // The switch is an argument, so the on path can be tested with true below whatever the
    // constant says. These two lines hold only while isEnabled is false.
    EXPECT_FALSE(h.momentum().governedMomentum(MomentumGovernedRead::isEnabled).has_value());
    EXPECT_FALSE(h.momentum().governedMomentumPresentation(MomentumGovernedRead::isEnabled).has_value());

    // A local project: factual rows, whatever the server might say.
    testing::momentum::MomentumHistoryBuilder history;
    // One task blocked by a review gives the single local row behind the badge count of 1 below.
    history.create("stuck", testing::momentum::day(9)).block("stuck", testing::momentum::day(9), BlockerKind::review);
    h.store->setSnapshot(history.snapshot());
    EXPECT_EQ(h.momentum().momentumProjectMode(), MomentumProjectMode::localPersonal());
    const auto local = h.momentum().governedMomentum(true);
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->availability, A::notApplicable);
    EXPECT_EQ(local->tasksBlockingYouBadge(), 1U);
    // The sidebar counts only what waits on the viewer: nothing here.
    EXPECT_FALSE(h.momentum().sidebarBadgeCount().has_value());
    const auto shownLocal = h.momentum().governedMomentumPresentation(true);
    ASSERT_TRUE(shownLocal.has_value());
    EXPECT_TRUE(shownLocal->isFactualOnly);

    // Shared and answered: the server's rows, in the board mode of the binding.
    h.bind(project);
    EXPECT_EQ(h.momentum().momentumProjectMode(), MomentumProjectMode::shared(ProjectBoardMode::personal));
    h.client->momentumResults = {answerFor(project)};
    h.refresh();
    const auto governed = h.momentum().governedMomentum(true);
    ASSERT_TRUE(governed.has_value());
    EXPECT_EQ(governed->availability, A::ready);
    // The pointer reaches into governed, so it is valid only while that value lives. It is null if
    // the section holds another alternative, such as Unavailable.
    const auto* rows = std::get_if<MomentumGovernedTaskSection::Governed>(&governed->tasksBlockingYou.value);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rows.size(), 1U);
    EXPECT_EQ(rows->rows[0].id, WorkItemID("remote"));
    // The snapshot holds only "stuck", so the server's "remote" has no local task to describe it
    // and is shown as a placeholder.
    EXPECT_TRUE(rows->rows[0].presentation.isPlaceholder());

    // Bound to another server project: the kept answer is not the open project's.
    h.bind(otherProject);
    const auto elsewhere = h.momentum().governedMomentum(true);
    ASSERT_TRUE(elsewhere.has_value());
    // The section says that it is unavailable, which differs from a governed section with no rows:
    // an empty list would claim that nothing is blocking.
    EXPECT_EQ(elsewhere->tasksBlockingYou, (MomentumGovernedTaskSection{MomentumGovernedTaskSection::Unavailable{A::notApplicable}}));
}

TEST(MomentumStore, AnalyticsFollowTheSnapshot) {
    MomentumHarness h;
    // Pinning the time to day 10 keeps the block of day 9 inside the seven-day range, whatever the
    // clock says when the test runs.
    h.store->setProjectionNow(testing::momentum::day(10));
    testing::momentum::MomentumHistoryBuilder history;
    history.create("a", testing::momentum::day(9)).block("a", testing::momentum::day(9, 13), BlockerKind::review);
    h.store->setSnapshot(history.snapshot());
    const auto& second = h.momentum().momentumAnalytics(MomentumTimeRange::sevenDays);
    EXPECT_EQ(second.currentScore, (MomentumScoreProjection{0, 1, 1}));
    EXPECT_EQ(h.momentum().localMomentum().tasksBlockingYou.size(), 1u);
}

}  // namespace momentum_store_tests
}  // namespace dovede
