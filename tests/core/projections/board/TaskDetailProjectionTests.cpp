/*
 * Checks the detail view that ProjectionFactory::taskDetail assembles for one task out of a whole
 * snapshot. Each test fills a SnapshotBuilder, builds the snapshot and compares the projected
 * parts: related tasks, unblocking links, people, the blocker and assumptions. References that
 * lead nowhere get particular attention, since related tasks keep a row marked unresolved while
 * unknown people are dropped. The JSON forms are pinned as well, including which keys are left out
 * when a value is absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/assumptions/AssumptionRowProjectionJson.hpp"
#include "core/models/inspector/RelatedWorkItemProjectionJson.hpp"
#include "core/models/inspector/TaskDetailProjectionJson.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace task_detail_projection_tests {

using testing::snapshots::assumption;
using testing::snapshots::at;
using testing::snapshots::blocker;
using testing::snapshots::person;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

// The flag tells whether the identifier lacks a task in the snapshot, whatever label was found for
// it.
RelatedWorkItemProjection row(const char* id, const char* title, std::optional<std::string> summary,
                              bool unresolved) {
    return RelatedWorkItemProjection{WorkItemID(id), title, std::move(summary), unresolved};
}

TEST(TaskDetailProjection, AbsentForAnUnknownTask) {
    EXPECT_FALSE(ProjectionFactory::taskDetail(WorkItemID("work.a"), WorkspaceSnapshot::empty()));
    // A snapshot that holds some other task must give the same absent result as an empty one.
    SnapshotBuilder builder;
    builder.add(task("work.a", WorkStatus::backlog));
    EXPECT_FALSE(ProjectionFactory::taskDetail(WorkItemID("work.b"), builder.build()));
}

TEST(TaskDetailProjection, BareTaskStillCarriesTheVocabulary) {
    SnapshotBuilder builder;
    // Bo is added before Ada, yet the candidates below list Ada first, so their order does not
    // follow insertion.
    builder.add(task("work.a", WorkStatus::backlog)).add(person("person.b", "Bo")).add(person("person.a", "Ada"));
    const auto snapshot = builder.build();
    const auto detail = ProjectionFactory::taskDetail(WorkItemID("work.a"), snapshot);
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->blocker);
    EXPECT_FALSE(detail->unblocks);
    EXPECT_TRUE(detail->affectedPeople.empty());
    EXPECT_TRUE(detail->dependencies.empty());
    EXPECT_TRUE(detail->downstream.empty());
    EXPECT_TRUE(detail->unblockedBy.empty());
    EXPECT_TRUE(detail->assumptions.empty());
    // The options offered for editing are the same for a bare task as for the workspace, so they
    // do not depend on the task having a blocker or people.
    const auto vocabulary = ProjectionFactory::workspaceVocabulary(snapshot);
    EXPECT_EQ(detail->blockerKindOptions, vocabulary.blockerKindOptions);
    EXPECT_EQ(detail->personCandidates, vocabulary.personCandidates);
    // Empty lists are written as [], while the absent blocker and unblocks have no key at all. The
    // comparison is on exact text, so a new field or a renamed title in the vocabulary has to be
    // reflected here.
    EXPECT_EQ(testing::canonicalJSON(*detail),
              R"({"affectedPeople":[],"assumptions":[],"blockerKindOptions":[)"
              R"({"id":"dependency","takesWhat":true,"title":"Dependency"},)"
              R"({"id":"decision","takesWhat":true,"title":"Decision Needed"},)"
              R"({"id":"meeting","takesWhat":false,"title":"Meeting Required"},)"
              R"({"id":"review","takesWhat":false,"title":"Review"}],"dependencies":[],"downstream":[],"id":"work.a",)"
              R"("personCandidates":[{"displayName":"Ada","id":"person.a"},{"displayName":"Bo","id":"person.b"}],)"
              R"("unblockedBy":[]})");
    EXPECT_EQ(testing::roundTrip(*detail), *detail);
}

// The rows of related tasks: each label falls back from the task's title to its blocker's
// title to the raw identifier.
TEST(TaskDetailProjection, RelatedRows) {
    SnapshotBuilder builder;
    WorkItem item = task("work.a", WorkStatus::inMotion);
    // work.dep is listed twice on purpose: rows follow this list one for one, in order, without
    // removing repeats. work.ghost has neither a task nor a blocker.
    item.dependencyIDs = {WorkItemID("work.dep"), WorkItemID("work.ghost"), WorkItemID("work.blockerOnly"),
                          WorkItemID("work.dep")};
    item.downstreamIDs = {WorkItemID("work.blank")};
    WorkItem dep = task("work.dep", WorkStatus::backlog, at(1), "  Design API  ");
    dep.summary = "\n Draft the routes ";
    WorkItem blank = task("work.blank", WorkStatus::backlog);
    // A title of spaces counts as missing, so the label moves on to the blocker's title. The blank
    // summary likewise becomes no summary.
    blank.title = "  ";
    blank.summary = " ";
    Blocker onlyBlocker = blocker(BlockerKind::dependency, "x");
    onlyBlocker.title = " Removed task ";
    Blocker blankBlocker = blocker(BlockerKind::dependency, "x");
    blankBlocker.title = " Blank's blocker ";
    // work.blockerOnly gets a blocker but no task, which leaves the blocker's title as its only
    // readable label.
    builder.add(item).add(dep).add(blank).block("work.blockerOnly", onlyBlocker).block("work.blank", blankBlocker);

    const auto detail = ProjectionFactory::taskDetail(WorkItemID("work.a"), builder.build());
    ASSERT_TRUE(detail);
    // Titles and summaries arrive trimmed. "Removed task" is still unresolved, because a label
    // borrowed from a blocker does not make the task exist.
    EXPECT_EQ(detail->dependencies,
              (std::vector<RelatedWorkItemProjection>{row("work.dep", "Design API", "Draft the routes", false),
                                                      row("work.ghost", "work.ghost", std::nullopt, true),
                                                      row("work.blockerOnly", "Removed task", std::nullopt, true),
                                                      row("work.dep", "Design API", "Draft the routes", false)}));
    // This row is resolved although its label comes from the blocker: the task is there, only its
    // title is blank.
    EXPECT_EQ(detail->downstream,
              (std::vector<RelatedWorkItemProjection>{row("work.blank", "Blank's blocker", std::nullopt, false)}));
}

TEST(TaskDetailProjection, UnblockingLinksBothWays) {
    SnapshotBuilder builder;
    // The first identifier in a link is the task that unblocks the second. work.a is therefore the
    // target of three links and the source of one, and that last one leads to a task the snapshot
    // does not hold.
    builder.add(task("work.a", WorkStatus::blocked))
        .add(task("work.b", WorkStatus::inMotion, at(1), "Zed"))
        .add(task("work.c", WorkStatus::inMotion, at(1), "Alpha"))
        .add(task("work.d", WorkStatus::inMotion, at(1), "Mid"))
        // Linked in the order b, c, d; identifiers differ only in the last letter.
        .link("work.b", "work.a")
        .link("work.c", "work.a")
        .link("work.d", "work.a")
        .link("work.a", "work.nowhere");
    const auto detail = ProjectionFactory::taskDetail(WorkItemID("work.a"), builder.build());
    ASSERT_TRUE(detail);
    std::vector<std::string> unblockers;
    for (const auto& r : detail->unblockedBy) unblockers.push_back(r.id.rawValue);
    // By title the order would be Alpha, Mid, Zed, that is c, d, b, so the expected b, c, d rules
    // out sorting on titles.
    EXPECT_EQ(unblockers, (std::vector<std::string>{"work.b", "work.c", "work.d"}));
    EXPECT_EQ(detail->unblocks, row("work.nowhere", "work.nowhere", std::nullopt, true));
}

TEST(TaskDetailProjection, PeopleAndBlockerOwner) {
    SnapshotBuilder builder;
    WorkItem item = task("work.a", WorkStatus::blocked);
    // person.x is never added and gets no entry. person.blank exists but has only whitespace for a
    // name, so its identifier serves as the display name. The rest keep the order given here.
    item.affectedPersonIDs = {PersonID("person.blank"), PersonID("person.x"), PersonID("person.a")};
    builder.add(item)
        .add(person("person.a", "  Ada "))
        .add(person("person.blank", " \n"))
        .block("work.a", blocker(BlockerKind::review, "Review needed from Ada", PersonID("person.a")));
    auto detail = ProjectionFactory::taskDetail(WorkItemID("work.a"), builder.build());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->affectedPeople,
              (std::vector<PersonReferenceProjection>{{PersonID("person.blank"), "person.blank"},
                                                      {PersonID("person.a"), "Ada"}}));
    ASSERT_TRUE(detail->blocker);
    EXPECT_EQ(detail->blocker->owner, (PersonReferenceProjection{PersonID("person.a"), "Ada"}));
    // With a known owner, the who carries the person's identifier along with the trimmed name, not
    // just text.
    EXPECT_EQ(detail->blocker->who, BlockerWho::person(PersonID("person.a"), "Ada"));

    // An owner that names nobody leaves only the reason to supply the who.
    builder.block("work.a", blocker(BlockerKind::review, "Review needed from Ada", PersonID("person.gone")));
    detail = ProjectionFactory::taskDetail(WorkItemID("work.a"), builder.build());
    // Both levels are checked in one fatal assertion because the lines below dereference both.
    ASSERT_TRUE(detail && detail->blocker);
    EXPECT_FALSE(detail->blocker->owner);
    EXPECT_EQ(detail->blocker->who, BlockerWho::text("Ada"));
}

TEST(TaskDetailProjection, AssumptionRows) {
    const WorkItemID a("work.a");
    struct Case {
        const char* name;
        AssumptionState state;
        const char* title;
        AssumptionState::TaskEffect effect;
    };
    using Effect = AssumptionState::TaskEffect;
    // A coordination challenge has a title of its own, but once escalated it reads "Escalated"
    // like any other. Resolution alone does not clear a task: kept and changed do, while stopped
    // goes on blocking it.
    const Case cases[] = {
        {"coordination", AssumptionState::challenged(ChallengeType::coordination), "Coordination suggested",
         Effect::blocking},
        {"challenged", AssumptionState::challenged(ChallengeType::redirect), "Challenged", Effect::blocking},
        {"escalated", AssumptionState::escalated(ChallengeType::coordination), "Escalated", Effect::blocking},
        {"kept", AssumptionState::resolved(AssumptionResolutionOutcome::kept), "Resolved: Kept", Effect::clear},
        {"changed", AssumptionState::resolved(AssumptionResolutionOutcome::changed), "Resolved: Changed",
         Effect::clear},
        {"stopped", AssumptionState::resolved(AssumptionResolutionOutcome::stopped), "Resolved: Stopped",
         Effect::blocking},
        {"operating", AssumptionState::operating(), "Operating", Effect::neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        // The assumption names the same task twice and must still produce a single row.
        Assumption linked = assumption("assumption.a", c.state, {a, a});
        linked.title = " Users read the docs ";
        linked.createdBy = PersonID("person.creator");
        // The row shows the first affected person the snapshot knows. person.x is unknown and
        // skipped, person.b is taken, and person.c is passed over. The creator is known too but
        // does not stand in.
        linked.affectedPersonIDs = {PersonID("person.x"), PersonID("person.b"), PersonID("person.c")};
        builder.add(task("work.a", WorkStatus::inMotion))
            .add(person("person.b", "Bo"))
            .add(person("person.c", "Cy"))
            .add(person("person.creator", "Creator"))
            .add(linked);
        const auto detail = ProjectionFactory::taskDetail(a, builder.build());
        ASSERT_TRUE(detail);
        // Unlike related task titles, an assumption's title keeps its surrounding spaces.
        EXPECT_EQ(detail->assumptions,
                  (std::vector<AssumptionRowProjection>{{AssumptionID("assumption.a"), " Users read the docs ",
                                                         PersonReferenceProjection{PersonID("person.b"), "Bo"},
                                                         c.title, c.effect}}));
    }

    // Expired ones are left out; the rest come newest first; a row without known people
    // has no person.
    SnapshotBuilder builder;
    // The times make each rule visible: the expired assumption at 30 and the one for work.b at 40
    // would both come ahead of assumption.new if they were let through. The older one is added
    // first, so newest first is not insertion order either.
    builder.add(task("work.a", WorkStatus::inMotion))
        .add(assumption("assumption.old", AssumptionState::operating(), {a}, at(10)))
        .add(assumption("assumption.new", AssumptionState::operating(), {a}, at(20)))
        .add(assumption("assumption.expired", AssumptionState::expired(), {a}, at(30)))
        .add(assumption("assumption.elsewhere", AssumptionState::operating(), {WorkItemID("work.b")}, at(40)));
    const auto detail = ProjectionFactory::taskDetail(a, builder.build());
    ASSERT_TRUE(detail);
    std::vector<std::string> order;
    for (const auto& r : detail->assumptions) order.push_back(r.id.rawValue);
    EXPECT_EQ(order, (std::vector<std::string>{"assumption.new", "assumption.old"}));
    EXPECT_FALSE(detail->assumptions[0].person);

    const Assumption expired = assumption("assumption.e", AssumptionState::expired(), {a});
    // The row is made directly here because taskDetail filters expired assumptions out. make does
    // no such filtering and still gives them a title and a neutral effect.
    const auto expiredRow = AssumptionRowProjection::make(expired, builder.build());
    EXPECT_EQ(expiredRow.state, "Expired");
    EXPECT_EQ(expiredRow.effect, Effect::neutral);
}

TEST(TaskDetailProjection, RowJsonForms) {
    // An absent summary leaves its key out instead of writing null, whereas isUnresolved is
    // written for true and false alike.
    EXPECT_EQ(testing::canonicalJSON(row("work.a", "A", std::nullopt, true)),
              R"({"id":"work.a","isUnresolved":true,"title":"A"})");
    EXPECT_EQ(testing::canonicalJSON(row("work.a", "A", std::string("S"), false)),
              R"({"id":"work.a","isUnresolved":false,"summary":"S","title":"A"})");
    const AssumptionRowProjection withPerson{AssumptionID("assumption.a"), "T",
                                             PersonReferenceProjection{PersonID("person.a"), "Ada"}, "Operating",
                                             AssumptionState::TaskEffect::neutral};
    EXPECT_EQ(testing::canonicalJSON(withPerson),
              R"({"effect":"neutral","id":"assumption.a","person":{"displayName":"Ada","id":"person.a"},)"
              R"("state":"Operating","title":"T"})");
    EXPECT_EQ(testing::roundTrip(withPerson), withPerson);
    // An effect outside the known names must be reported as a decoding failure, not replaced by a
    // default. An empty string from decodingFailure means that decoding succeeded.
    EXPECT_NE(testing::decodingFailure<AssumptionRowProjection>(
                  R"({"effect":"fatal","id":"assumption.a","state":"Operating","title":"T"})"),
              "");
    // Reading is more lenient than writing: an explicit null summary is accepted, though encoding
    // never produces one.
    EXPECT_EQ(testing::decodingFailure<RelatedWorkItemProjection>(
                  R"({"id":"work.a","isUnresolved":true,"title":"A","summary":null})"),
              "");
}

}  // namespace task_detail_projection_tests
}  // namespace dovede
