// The governed momentum projection: which rows a local and a shared project show, how the
// server's views decide each section, and how the snapshot titles and names the rows.
#include <gtest/gtest.h>

#include "core/projections/worldmodel/MomentumGovernedProjectionFactory.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"

namespace dovede {
namespace momentum_governed_projection_tests {

namespace Factory = MomentumGovernedProjectionFactory;
using A = MomentumWorldModelAvailability;
using M = MomentumWorldModelMode;
using S = MomentumWorldModelModeState;

// Hours after a fixed base time. A larger hour is a later start and so a shorter wait: at(1) must
// be listed before at(10).
Instant at(int hour) { return Instant::fromUnixSeconds(std::int64_t{1'780'000'000} + hour * 3600); }

// Builds one workspace in which each task or blocker stands for a rule of the factual rows:
// trimming, ties, fallback titles, a blocker with no task, a waiting task with no blocker. The
// expected lists and counts in the tests below rest on these entries, so adding a blocked task
// here changes several of them.
WorkspaceSnapshot snapshotWith() {
    WorkspaceSnapshot snapshot;
    snapshot.people[PersonID("ana")] = Person{PersonID("ana"), "Ana", "", std::nullopt};
    snapshot.people[PersonID("me")] = Person{PersonID("me"), "Me", "", std::nullopt};
    const auto task = [&](const char* id, const char* title, WorkStatus status) {
        WorkItem item;
        item.id = WorkItemID(id);
        item.title = title;
        item.status = status;
        snapshot.workItems[item.id] = item;
    };
    // Files the blocker under the given id without checking that a task of that id exists. That is
    // how a blocker whose task the snapshot does not hold can be set up.
    const auto block = [&](const char* id, const char* title, std::optional<PersonID> owner,
                           std::optional<Instant> since) {
        Blocker blocker;
        blocker.kind = BlockerKind::review;
        blocker.title = title;
        blocker.ownerID = std::move(owner);
        blocker.waitingSince = since;
        snapshot.blockers[WorkItemID(id)] = blocker;
    };
    // The task's own title wins once trimmed, so the blocker's title "ignored" must not appear in
    // the row.
    task("b-late", "  Late review \n", WorkStatus::inMotion);
    block("b-late", "ignored", PersonID("ana"), at(10));
    task("a-early", "Early", WorkStatus::blocked);
    block("a-early", "", PersonID("me"), at(1));
    task("c-tie", "Tie C", WorkStatus::inMotion);
    // Starts at the same hour as "b-late", so the id has to break the tie and "b-late" comes
    // first. Its owner is not among the people, so the row keeps its place but has no name.
    block("c-tie", "", PersonID("stranger"), at(10));
    task("blank", "   ", WorkStatus::inMotion);
    // The task's title is blank, so the row takes the blocker's title, trimmed. With no owner it
    // cannot be held up by the viewer, whoever that is.
    block("blank", " From blocker ", std::nullopt, at(20));
    // There is no task with this id, and the blocker's title is only whitespace. Nothing remains
    // to show but the placeholder title, and the row cannot be opened as a visible task.
    block("ghost", " \t ", PersonID("me"), at(30));
    // No blocker is recorded for it, so the waiting status alone brings it into the list. It then
    // has no date and sorts last.
    task("waiting", "Waiting alone", WorkStatus::waiting);
    task("done", "Done but blocked", WorkStatus::complete);
    // Starts at hour 0, the earliest of all. If complete tasks were not filtered out, this row
    // would head a list.
    block("done", "", PersonID("ana"), at(0));
    task("free", "Free", WorkStatus::inMotion);
    return snapshot;
}

// Reduces rows to their ids in the order given, so one comparison checks both which rows are
// present and how they are sorted.
std::vector<std::string> ids(const std::vector<MomentumFactualTaskRow>& rows) {
    std::vector<std::string> result;
    for (const auto& row : rows) result.push_back(row.id.rawValue);
    return result;
}

// A blocked row goes to youreBlocking when its blocker's owner is the viewer, and to blockingYou
// otherwise, including when there is no owner or no blocker. Both halves are sorted by the same
// rule.
TEST(MomentumGovernedProjection, FactualRowsWaitLongestFirstAndSplitOnTheViewer) {
    const auto snapshot = snapshotWith();
    const auto rows = Factory::factualRows(snapshot, PersonID("me"));
    // Dated rows by date, equal dates by id, the undated row last; the complete task and
    // the unblocked one are left out.
    EXPECT_EQ(ids(rows.blockingYou), (std::vector<std::string>{"b-late", "c-tie", "blank", "waiting"}));
    EXPECT_EQ(ids(rows.youreBlocking), (std::vector<std::string>{"a-early", "ghost"}));

    const auto& late = rows.blockingYou[0];
    EXPECT_EQ(late.title, "Late review");
    EXPECT_EQ(late.waitingOnName, "Ana");
    EXPECT_EQ(late.blockerKind, BlockerKind::review);
    EXPECT_TRUE(late.hasVisibleTask);
    EXPECT_FALSE(rows.blockingYou[1].waitingOnName.has_value()) << "a person the snapshot does not know";
    EXPECT_EQ(rows.blockingYou[2].title, "From blocker");
    const auto& waiting = rows.blockingYou[3];
    // A row that exists for its status alone carries no blocker details, and they stay absent
    // instead of being filled with defaults.
    EXPECT_FALSE(waiting.blockerKind || waiting.waitingOnPersonID || waiting.waitingSince);
    const auto& ghost = rows.youreBlocking[1];
    EXPECT_EQ(ghost.title, "Private linked task");
    EXPECT_TRUE(ghost.isPlaceholder);
    EXPECT_FALSE(ghost.hasVisibleTask);

    // The sidebar's count is that of the rows, for each viewer.
    for (const char* viewer : {"me", "ana", "stranger", "nobody"}) {
        // The count and the rows are separate functions that have to agree. "stranger" owns a
        // blocker without being among the people and "nobody" owns none, so the agreement must not
        // depend on the viewer having a record.
        EXPECT_EQ(Factory::youreBlockingCount(snapshot, PersonID(viewer)),
                  Factory::factualRows(snapshot, PersonID(viewer)).youreBlocking.size())
            << viewer;
    }
    EXPECT_EQ(Factory::youreBlockingCount(snapshot, std::nullopt), 0U);

    const auto anonymous = Factory::factualRows(snapshot, std::nullopt);
    EXPECT_TRUE(anonymous.youreBlocking.empty());
    // Without a viewer nothing can be assigned to them, so the 2 rows of "me" join the other 4,
    // which gives 6. Rows move between the halves and are not dropped.
    EXPECT_EQ(anonymous.blockingYou.size(), 6U);
}

// A server answer of three task rows: one the snapshot knows, one it does not, and one whose title
// has to come from its blocker. The order is significant, as later checks go by index. The second
// band is capitalised and the third row has neither band nor owner.
DovedeMomentumFacadeResponse answer() {
    DovedeMomentumFacadeResponse response;
    DovedeMomentumTaskRow known;
    known.workItemID = WorkItemID("b-late");
    known.impactBand = "high";
    known.reasonCodes = {"aging_blocker"};
    known.ownerPersonID = PersonID("ana");
    DovedeMomentumTaskRow hidden;
    hidden.workItemID = WorkItemID("elsewhere");
    hidden.impactBand = "High";
    hidden.ownerPersonID = PersonID("nobody");
    DovedeMomentumTaskRow blockerOnly;
    blockerOnly.workItemID = WorkItemID("blank");
    response.tasksBlockingYou = {known, hidden, blockerOnly};
    response.tasksYoureBlocking = {known};
    DovedeMomentumTeamMemberRow ana;
    ana.personID = PersonID("ana");
    DovedeMomentumTeamMemberRow unknown;
    unknown.personID = PersonID("unknown");
    response.teamMembers = {ana, unknown};
    response.teamSummary = DovedeMomentumTeamSummary{};
    return response;
}

// Builds a state in which the response is filled only if the availability exposes rows, while the
// legacy response is filled regardless. A projection that fell back to the legacy one would show
// rows where the tests expect an unavailable section.
MomentumWorldModelState stateWith(A availability, std::map<M, S> modes) {
    MomentumWorldModelState state;
    state.availability = availability;
    // Clears whatever reason a new state starts with, so the availability and the modes are what
    // the projection has to go by.
    state.notApplicableReason.reset();
    state.modes = std::move(modes);
    if (exposesRows(availability)) state.response = answer();
    state.legacyResponse = answer();
    return state;
}

const auto shared = MomentumProjectMode::shared(ProjectBoardMode::collective);

TEST(MomentumGovernedProjection, ALocalProjectIsFactualWhateverTheStateHolds) {
    const auto snapshot = snapshotWith();
    // A state that would give a shared project full governed sections. The local mode has to win
    // over it, and the availability comes out as notApplicable although the state says ready.
    const auto state = stateWith(A::ready, {{M::selfOrTaskView, S::available}, {M::teamPressureView, S::available}});
    const auto projection =
        Factory::projection(state, MomentumProjectMode::localPersonal(), snapshot, PersonID("me"));
    EXPECT_EQ(projection.availability, A::notApplicable);
    EXPECT_EQ(projection.notApplicableReason, MomentumWorldModelNotApplicableReason::requiresSharedProject);
    // The expected rows come from the factory's own factual function, so this ties the projection
    // to it. What those rows contain is checked in the test above.
    const auto rows = Factory::factualRows(snapshot, PersonID("me"));
    EXPECT_EQ(projection.tasksBlockingYou, (MomentumGovernedTaskSection{MomentumGovernedTaskSection::Factual{rows.blockingYou}}));
    // The two are "a-early" and "ghost". The badge counts the placeholder too.
    EXPECT_EQ(projection.tasksYoureBlockingBadge(), 2U);
    EXPECT_EQ(projection.teamPressure,
              (MomentumGovernedTeamSection{MomentumGovernedTeamSection::Unavailable{A::notApplicable}}));
    EXPECT_TRUE(projection.teamMemberNames.empty());
    EXPECT_EQ(projection.secondarySurfaces.size(), 4U);
}

// The modes map says which views the server reported, and a view absent from it counts as
// notApplicable. The task view governs both task sections together; the team card is put together
// from the pressure and summary views.
TEST(MomentumGovernedProjection, TheServersViewsDecideEachSharedSection) {
    using Team = MomentumGovernedTeamSection;
    struct Case {
        const char* name;
        A availability;
        std::map<M, S> modes;
        // Expected: task sections (absent: governed) and whether complete; the team section.
        std::optional<A> tasksUnavailable;
        // Read only when the task sections are governed. In the rows that expect an unavailable
        // section its value has no effect.
        bool complete;
        Team team;
    };
    const auto answered = answer();
    // A privacy-limited view still shows its rows but marks them incomplete, whereas a denied or
    // stale one shows none. When neither team view shows anything, the card takes one state:
    // denied pressure wins over a stale summary, and an unreported pressure view leaves the
    // summary's stale to stand. One available view is enough for a governed card, with the other
    // half's state kept beside it.
    const std::vector<Case> cases{
        {"nothing exposed while computing", A::computing, {}, A::computing, false, {Team::Unavailable{A::computing}}},
        {"denied overall", A::denied, {{M::selfOrTaskView, S::denied}}, A::denied, false, {Team::Unavailable{A::denied}}},
        {"ready without the task view", A::ready, {{M::teamPressureView, S::available}}, A::notApplicable, false,
         {Team::Governed{answered.teamMembers, std::nullopt, A::ready, A::notApplicable}}},
        {"task view limited by privacy", A::partial,
         {{M::selfOrTaskView, S::privacyLimited}, {M::teamPressureView, S::denied}, {M::teamSummaryView, S::stale}},
         std::nullopt, false, {Team::Unavailable{A::denied}}},
        {"only the summary view held", A::partial, {{M::selfOrTaskView, S::available}, {M::teamSummaryView, S::stale}},
         std::nullopt, true, {Team::Unavailable{A::stale}}},
        {"everything available", A::ready,
         {{M::selfOrTaskView, S::available}, {M::teamPressureView, S::available}, {M::teamSummaryView, S::available}},
         std::nullopt, true, {Team::Governed{answered.teamMembers, answered.teamSummary, A::ready, A::ready}}},
    };
    const auto snapshot = snapshotWith();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto projection = Factory::projection(stateWith(c.availability, c.modes), shared, snapshot, PersonID("me"));
        EXPECT_EQ(projection.availability, c.availability);
        EXPECT_EQ(projection.teamPressure, c.team);
        // An unavailable section has no badge at all, which is not the same as a badge of 0. The
        // state named in the table must reach both task sections.
        if (c.tasksUnavailable) {
            const MomentumGovernedTaskSection missing{MomentumGovernedTaskSection::Unavailable{*c.tasksUnavailable}};
            EXPECT_EQ(projection.tasksBlockingYou, missing);
            EXPECT_EQ(projection.tasksYoureBlocking, missing);
            EXPECT_FALSE(projection.tasksBlockingYouBadge().has_value());
        } else {
            const auto* blocking = std::get_if<MomentumGovernedTaskSection::Governed>(&projection.tasksBlockingYou.value);
            const auto* blocked = std::get_if<MomentumGovernedTaskSection::Governed>(&projection.tasksYoureBlocking.value);
            // Guards the two pointers dereferenced below. Both are null if the sections hold
            // another alternative, and the test must stop there.
            ASSERT_TRUE(blocking && blocked);
            EXPECT_EQ(blocking->complete, c.complete);
            EXPECT_EQ(blocked->complete, c.complete);
            // The answer has 3 rows, and one of them is unknown to the snapshot. It is counted all
            // the same, as a row the viewer cannot see still blocks them.
            EXPECT_EQ(projection.tasksBlockingYouBadge(), 3U);
        }
    }
}

TEST(MomentumGovernedProjection, ServerRowsKeepTheirOrderAndTakeOnlyTitlesAndNamesFromTheSnapshot) {
    const auto snapshot = snapshotWith();
    // The rows are built from the answer, with the snapshot used for lookup. The snapshot's own
    // blocked tasks, such as "c-tie", must not be added to the 3.
    const auto rows = Factory::governedRows(answer().tasksBlockingYou, snapshot);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].presentation, MomentumGovernedRowPresentation::visible("Late review"));
    EXPECT_EQ(rows[0].impactBand, MomentumImpactBand::high);
    EXPECT_EQ(rows[0].ownerName, "Ana");
    // Reason codes pass through unworded. Turning them into labels is left to the presentation.
    EXPECT_EQ(rows[0].reasonCodes, (std::vector<std::string>{"aging_blocker"}));
    EXPECT_TRUE(rows[0].hasVisibleTask);
    // Unknown to the snapshot: a placeholder that keeps its place; "High" is no band.
    EXPECT_EQ(rows[1].position, 1);
    EXPECT_TRUE(rows[1].presentation.isPlaceholder());
    EXPECT_EQ(rows[1].presentation.title(), "Private linked task");
    EXPECT_FALSE(rows[1].impactBand.has_value());
    // The owner's id is in no record of the snapshot. The name is left absent instead of showing
    // the id.
    EXPECT_FALSE(rows[1].ownerName.has_value());
    EXPECT_FALSE(rows[1].hasVisibleTask);
    // A blank task title falls back to its blocker's.
    EXPECT_EQ(rows[2].presentation.title(), "From blocker");

    // People the snapshot does not know are left out of the map, not entered with an empty name.
    // The presentation finds no entry for them and uses its general wording.
    const auto names = Factory::memberNames(answer().teamMembers, snapshot);
    EXPECT_EQ(names, (std::unordered_map<PersonID, std::string>{{PersonID("ana"), "Ana"}}));
    // A missing member list is accepted and gives no names, so a caller need not test for it
    // first.
    EXPECT_TRUE(Factory::memberNames(std::nullopt, snapshot).empty());
}

// A member "Ana" and a person of no account of her name: the server's rows and team name
// the one it names apart, by the one rule; without anyone to tell apart, by her record.
TEST(MomentumGovernedProjection, ServerRowsAndTeamNamePeopleOfOneNameApart) {
    auto snapshot = snapshotWith();
    // This record's name differs from "Ana" in capitals only, and the two still count as one name.
    // Without this person there would be nobody to tell her apart from.
    snapshot.people[PersonID("ana.local")] = Person{PersonID("ana.local"), "ana", "", std::nullopt};
    SharedWorkspaceMember ana;
    ana.email = "ana@example.com";
    ana.displayName = "Ana";
    // Links the member to the person "ana". The other record has no member behind it, so the
    // address in the expected text can come from this account alone.
    ana.personID = PersonID("ana");
    // The names are worked out once from people and members together, then handed to both the rows
    // and the team. Sharing the result is what makes the two places name her alike.
    const auto apart = PersonNamePresentation::Names(snapshot.people, {ana}).toldApartTexts();
    const auto rows = Factory::governedRows(answer().tasksBlockingYou, snapshot, apart);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].ownerName, "Ana (ana@example.com)");
    EXPECT_EQ(Factory::memberNames(answer().teamMembers, snapshot, apart),
              (std::unordered_map<PersonID, std::string>{{PersonID("ana"), "Ana (ana@example.com)"}}));
    // Left out, the last argument has no effect on the rows: the plain record name is used even
    // though the snapshot holds two people of that name.
    EXPECT_EQ(Factory::governedRows(answer().tasksBlockingYou, snapshot)[0].ownerName, "Ana");
}

}  // namespace momentum_governed_projection_tests
}  // namespace dovede
