/*
 * Checks how references between workspace records are collected and how those without a target are
 * found. A reference holds the kind of target, its ID and a site, a text saying which record and
 * field it came from. The first tests list the references of single records, in field order and
 * with repeats kept. The later ones build whole snapshots and expect the dangling references
 * sorted by site and then by ID, with targets looked up among the snapshot's tasks, people and
 * meetings.
 */
#include <gtest/gtest.h>

#include "core/models/projects/WorkspaceReferenceIntegrity.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede {
namespace workspace_reference_integrity_tests {

using Target = WorkspaceReference::Target;

WorkItem task(const char* id) {
    WorkItem item;
    item.id = WorkItemID{id};
    return item;
}

Person person(const char* id) { return Person{.id = PersonID{id}, .name = id, .role = "", .email = std::nullopt}; }

Meeting meeting(const char* id) {
    Meeting value;
    value.id = MeetingID{id};
    return value;
}

// The attachment names its task itself, apart from the key it is later filed under in the
// snapshot, so the two can give separate references.
TaskAttachment attachment(const char* id, const char* itemID) {
    TaskAttachment value;
    value.id = AttachmentID{id};
    value.workItemID = WorkItemID{itemID};
    return value;
}

WorkspaceReference ref(Target target, const char* id, const char* site) { return {target, id, site}; }

// The text must match exactly, including its capitals. An assumption can hold references but is
// not a kind of target, so its name gives nothing.
TEST(WorkspaceReferenceTest, TargetFromText) {
    EXPECT_EQ(fromRawValue<Target>("workItem"), Target::workItem);
    EXPECT_EQ(fromRawValue<Target>("person"), Target::person);
    EXPECT_EQ(fromRawValue<Target>("meeting"), Target::meeting);
    EXPECT_EQ(fromRawValue<Target>("WorkItem"), std::nullopt);
    EXPECT_EQ(fromRawValue<Target>("assumption"), std::nullopt);
}

TEST(WorkspaceReferenceIntegrityTest, RecordsListTheirReferencesInFieldOrder) {
    WorkItem item = task("work.w");
    // The same dependency is given twice on purpose: the list below has two equal entries, so
    // repeats are not merged.
    item.dependencyIDs = {WorkItemID{"work.d"}, WorkItemID{"work.d"}};
    item.downstreamIDs = {WorkItemID{"work.n"}};
    // Only the key of this map, a task, is listed as a reference. The episode ID it points to does
    // not appear in the result.
    item.dependencyEpisodeIDsV2 = {{WorkItemID{"work.d"}, RelianceEpisodeID{"episode"}}};
    item.affectedPersonIDs = {PersonID{"person.p"}};
    item.meetingID = MeetingID{"meeting.m"};
    EXPECT_EQ(workspaceReferences(item), (std::vector<WorkspaceReference>{
                                             ref(Target::workItem, "work.d", "work.w.dependencyIDs"),
                                             ref(Target::workItem, "work.d", "work.w.dependencyIDs"),
                                             ref(Target::workItem, "work.n", "work.w.downstreamIDs"),
                                             ref(Target::workItem, "work.d", "work.w.dependencyEpisodeIDsV2"),
                                             ref(Target::person, "person.p", "work.w.affectedPersonIDs"),
                                             ref(Target::meeting, "meeting.m", "work.w.meetingID"),
                                         }));

    // References to one kind of target can come from several fields. Both people are listed, and
    // the site tells the affected person from the creator.
    Assumption assumption;
    assumption.id = AssumptionID{"assumption.a"};
    assumption.linkedWorkItemIDs = {WorkItemID{"work.l"}};
    assumption.affectedPersonIDs = {PersonID{"person.x"}};
    assumption.createdBy = PersonID{"person.c"};
    assumption.linkedMeetingID = MeetingID{"meeting.m"};
    EXPECT_EQ(workspaceReferences(assumption), (std::vector<WorkspaceReference>{
                                                   ref(Target::workItem, "work.l", "assumption.a.linkedWorkItemIDs"),
                                                   ref(Target::person, "person.x", "assumption.a.affectedPersonIDs"),
                                                   ref(Target::person, "person.c", "assumption.a.createdBy"),
                                                   ref(Target::meeting, "meeting.m", "assumption.a.linkedMeetingID"),
                                               }));

    auto file = attachment("attachment.f", "work.w");
    file.createdBy = PersonID{"person.c"};
    EXPECT_EQ(workspaceReferences(file), (std::vector<WorkspaceReference>{
                                             ref(Target::workItem, "work.w", "attachment.f.workItemID"),
                                             ref(Target::person, "person.c", "attachment.f.createdBy"),
                                         }));

    Blocker blocker;
    // A blocker without an owner yields nothing. The task ID passed along is not reported as a
    // reference; it only goes into the site, as in "blockers[work.w].ownerID".
    EXPECT_TRUE(workspaceReferences(blocker, WorkItemID{"work.w"}).empty());
    blocker.ownerID = PersonID{"person.o"};
    EXPECT_EQ(workspaceReferences(blocker, WorkItemID{"work.w"}),
              (std::vector<WorkspaceReference>{ref(Target::person, "person.o", "blockers[work.w].ownerID")}));
}

TEST(WorkspaceReferenceIntegrityTest, EmptySnapshotHasNoReferences) {
    EXPECT_TRUE(workspaceReferences(WorkspaceSnapshot::empty()).empty());
    EXPECT_TRUE(danglingReferences(WorkspaceSnapshot::empty()).empty());
}

TEST(WorkspaceReferenceIntegrityTest, ReferencesDangleOnceTheirTargetIsGone) {
    WorkspaceSnapshot snapshot;
    WorkItem item = task("work.w");
    // Besides the task to be removed, the item depends on itself. That second reference must stay
    // resolved after the removals below.
    item.dependencyIDs = {WorkItemID{"work.d"}, WorkItemID{"work.w"}};
    item.affectedPersonIDs = {PersonID{"person.p"}};
    item.meetingID = MeetingID{"meeting.m"};
    snapshot.workItems = {{item.id, item}, {WorkItemID{"work.d"}, task("work.d")}};
    snapshot.people = {{PersonID{"person.p"}, person("person.p")}};
    snapshot.meetings = {{MeetingID{"meeting.m"}, meeting("meeting.m")}};
    // A task depending on itself names an existing task.
    EXPECT_TRUE(danglingReferences(snapshot).empty());

    // Each removal takes away one target while the task that points to it stays, so exactly three
    // references lose their target.
    snapshot.workItems.erase(WorkItemID{"work.d"});
    snapshot.people.clear();
    snapshot.meetings.clear();
    // The order differs from the field order of a single record: sorted by site, affectedPersonIDs
    // comes before dependencyIDs. The dependency on "work.w" itself is not listed, since that task
    // still exists.
    EXPECT_EQ(danglingReferences(snapshot), (std::vector<WorkspaceReference>{
                                                ref(Target::person, "person.p", "work.w.affectedPersonIDs"),
                                                ref(Target::workItem, "work.d", "work.w.dependencyIDs"),
                                                ref(Target::meeting, "meeting.m", "work.w.meetingID"),
                                            }));
}

TEST(WorkspaceReferenceIntegrityTest, SnapshotMapsAndTheirOrder) {
    WorkspaceSnapshot snapshot;
    snapshot.people = {{PersonID{"person.o"}, person("person.o")}};
    // The owner is one of the snapshot's people, so of this blocker only its key dangles and no
    // ownerID entry is expected.
    Blocker owned;
    owned.ownerID = PersonID{"person.o"};
    // A blocker and attachments kept under a task that no longer exists; an unblocking
    // link from a missing task to a missing task.
    snapshot.blockers = {{WorkItemID{"work.gone"}, owned}};
    // One attachment gives two dangling references, one for its own workItemID and one for the key
    // it is filed under.
    snapshot.attachmentsByWorkItem = {{WorkItemID{"work.gone"}, {attachment("attachment.1", "work.gone")}}};
    // Both ends of a link are checked. The site of the value carries the key in brackets, so it
    // shows which link it came from.
    snapshot.unblockingLinks = {{WorkItemID{"work.k"}, WorkItemID{"work.v"}}};
    Meeting withTasks = meeting("meeting.m");
    // The IDs are given as z, b but expected as b, z: both share the site
    // "meeting.m.relatedItemIDs", so the ID decides.
    withTasks.relatedItemIDs = {WorkItemID{"work.z"}, WorkItemID{"work.b"}};
    snapshot.meetings = {{withTasks.id, withTasks}};

    EXPECT_EQ(danglingReferences(snapshot),
              (std::vector<WorkspaceReference>{
                  // "." sorts before "s"; " " before "[".
                  ref(Target::workItem, "work.gone", "attachment.1.workItemID"),
                  ref(Target::workItem, "work.gone", "attachmentsByWorkItem key"),
                  ref(Target::workItem, "work.gone", "blockers key"),
                  // Equal sites are ordered by identifier.
                  ref(Target::workItem, "work.b", "meeting.m.relatedItemIDs"),
                  ref(Target::workItem, "work.z", "meeting.m.relatedItemIDs"),
                  ref(Target::workItem, "work.k", "unblockingLinks key"),
                  ref(Target::workItem, "work.v", "unblockingLinks[work.k]"),
              }));
}

TEST(WorkspaceReferenceIntegrityTest, SortingComparesCodePoints) {
    WorkspaceSnapshot snapshot;
    WorkItem item = task("work.w");
    // "é" (U+00E9) sorts after every ASCII letter; its decomposed form counts the same.
    item.dependencyIDs = {WorkItemID{"work.\u00e9"}, WorkItemID{"work.z"}, WorkItemID{"work.Z"},
                          WorkItemID{"work.e\u0301"}};
    snapshot.workItems = {{item.id, item}};
    const auto dangling = danglingReferences(snapshot);
    // The two spellings of "é" compare equal for sorting, yet both stay in the result, which makes
    // four entries and not three.
    ASSERT_EQ(dangling.size(), 4u);
    // All four references share one site, so the order comes from the IDs alone: "Z" is U+005A,
    // "z" is U+007A and "é" is U+00E9.
    EXPECT_EQ(dangling[0].id, "work.Z");
    EXPECT_EQ(dangling[1].id, "work.z");
    // Canonically equal texts keep their order from the reference list.
    EXPECT_EQ(dangling[2].id, "work.\u00e9");
    EXPECT_EQ(dangling[3].id, "work.e\u0301");
}

}  // namespace workspace_reference_integrity_tests
}  // namespace dovede
