/*
 * Runs LocalAttachmentCleanupPolicy::blobIDsToDelete against a hand-built snapshot and checks
 * which blob identifiers it says may be deleted for a given command. The snapshot still holds the
 * attachments the command would end, since the policy looks them up there. One test goes through
 * the commands one by one. The other adds further records naming the same blobs, to show that a
 * blob stays while a surviving record with a file needs it. Results are compared as ordered lists
 * of raw identifiers, so order and repeats matter as well as membership.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/projections/SnapshotBuilder.hpp"
#include "core/storage/attachments/LocalAttachmentCleanupPolicy.hpp"

namespace dovede {
namespace local_attachment_cleanup_policy_tests {

using testing::snapshots::task;

// Size and filename are filler; the cases turn on the owning task, the blob identifier and the
// storage kind, which is local unless a caller says otherwise.
TaskAttachment attachment(const std::string& id, const std::string& itemID, const std::string& blobID,
                          AttachmentStorageKind storageKind = AttachmentStorageKind::local) {
    TaskAttachment result;
    result.id = AttachmentID(id);
    result.workItemID = WorkItemID(itemID);
    result.blobID = AttachmentBlobID(blobID);
    result.filename = id + ".txt";
    result.byteSize = 1;
    result.storageKind = storageKind;
    return result;
}

// Tasks "done.a" and "done.b" complete, "open.c" in motion; "ghost" has attachments but no
// task (its record was left behind).
WorkspaceSnapshot snapshot() {
    WorkspaceSnapshot s = WorkspaceSnapshot::empty();
    for (const auto& item : {task("done.a", WorkStatus::complete), task("done.b", WorkStatus::complete),
                             task("open.c", WorkStatus::inMotion)})
        s.workItems.emplace(item.id, item);
    // The pending record has no local blob to free, so ending "done.a" yields blob.a1 and blob.a2
    // but not blob.a3.
    s.attachmentsByWorkItem[WorkItemID("done.a")] = {
        attachment("att.a1", "done.a", "blob.a1"),
        attachment("att.a2", "done.a", "blob.a2"),
        attachment("att.a3", "done.a", "blob.a3", AttachmentStorageKind::remotePending),
    };
    s.attachmentsByWorkItem[WorkItemID("done.b")] = {
        attachment("att.b1", "done.b", "blob.b1"),
        attachment("att.b2", "done.b", "blob.b2", AttachmentStorageKind::remoteAvailable),
    };
    s.attachmentsByWorkItem[WorkItemID("open.c")] = {
        attachment("att.c1", "open.c", "blob.c1"),
        attachment("att.c2", "open.c", "blob.c2", AttachmentStorageKind::remoteMissing),
    };
    // Because no task stands behind it, blob.g1 is expected in no result, even when a command
    // names "ghost" directly.
    s.attachmentsByWorkItem[WorkItemID("ghost")] = {attachment("att.g1", "ghost", "blob.g1")};
    return s;
}

// Copies order and repeats unchanged, so a blob returned twice fails the comparison instead of
// being hidden.
std::vector<std::string> raw(const std::vector<AttachmentBlobID>& ids) {
    std::vector<std::string> result;
    for (const auto& id : ids) result.push_back(id.rawValue);
    return result;
}

WorkspaceCommandID cmd() { return WorkspaceCommandID("cmd.1"); }
WorkItemID item(const char* id) { return WorkItemID(id); }

TEST(LocalAttachmentCleanupPolicy, FreesTheLocalBlobsOfTheCommandsThatEndAttachments) {
    struct Case {
        std::string name;
        WorkspaceCommand command;
        std::vector<std::string> expected;
    };
    // Completeness matters to DeleteCompletedWorkItem, which frees nothing for "open.c", but not
    // to DeleteWorkItems, which frees blob.c1 for the same task. The result does not follow the
    // order of the command: "open.c" is named before "done.b", yet blob.b1 is expected before
    // blob.c1. RemoveAttachment needs the task and the attachment to match, so att.c1 looked up
    // under "done.a" gives nothing.
    const std::vector<Case> cases = {
        {"delete a complete task", WorkspaceCommand::DeleteCompletedWorkItem{cmd(), item("done.a")},
         {"blob.a1", "blob.a2"}},
        {"delete a task that is not complete", WorkspaceCommand::DeleteCompletedWorkItem{cmd(), item("open.c")}, {}},
        {"delete a complete task the snapshot lacks", WorkspaceCommand::DeleteCompletedWorkItem{cmd(), item("ghost")},
         {}},
        {"delete tasks, repeated and unknown ones included",
         WorkspaceCommand::DeleteWorkItems{cmd(), {item("open.c"), item("done.b"), item("open.c"), item("ghost")}},
         {"blob.b1", "blob.c1"}},
        {"delete no tasks", WorkspaceCommand::DeleteWorkItems{cmd(), {}}, {}},
        {"clear completed tasks", WorkspaceCommand::ClearCompletedWorkItems{cmd()}, {"blob.a1", "blob.a2", "blob.b1"}},
        {"remove a local attachment", WorkspaceCommand::RemoveAttachment{cmd(), item("open.c"), AttachmentID("att.c1")},
         {"blob.c1"}},
        {"remove a downloaded attachment",
         WorkspaceCommand::RemoveAttachment{cmd(), item("done.b"), AttachmentID("att.b2")},
         {}},
        {"remove a pending attachment",
         WorkspaceCommand::RemoveAttachment{cmd(), item("done.a"), AttachmentID("att.a3")},
         {}},
        {"remove an attachment named under another task",
         WorkspaceCommand::RemoveAttachment{cmd(), item("done.a"), AttachmentID("att.c1")},
         {}},
        {"remove an unknown attachment",
         WorkspaceCommand::RemoveAttachment{cmd(), item("open.c"), AttachmentID("att.none")},
         {}},
        {"any other command", WorkspaceCommand::ClaimWorkItem{cmd(), item("done.a")}, {}},
        {"add an attachment", WorkspaceCommand::AddAttachment{cmd(), item("open.c"),
                                                                          attachment("att.n", "open.c", "blob.c1")},
         {}},
    };
    const auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(raw(LocalAttachmentCleanupPolicy::blobIDsToDelete(c.command, before)), c.expected);
    }
}

TEST(LocalAttachmentCleanupPolicy, KeepsABlobThatARemainingAttachmentStillNeeds) {
    // A copy of its own, since this test adds and clears records step by step and each expectation
    // depends on the changes made above it.
    auto before = snapshot();
    // The same blob named by a record that stays: a local one, a downloaded copy, and one
    // whose identifier differs but shares the folder name.
    before.attachmentsByWorkItem[item("open.c")].push_back(attachment("att.c3", "open.c", "blob.a1"));
    before.attachmentsByWorkItem[item("open.c")].push_back(
        attachment("att.c4", "open.c", "blob.a2", AttachmentStorageKind::remoteAvailable));
    // The trailing dot makes this identifier unequal to blob.b1, so a policy that compared
    // identifiers alone would release blob.b1 in the next expectation.
    before.attachmentsByWorkItem[item("open.c")].push_back(attachment("att.c5", "open.c", "blob.b1."));
    // Pending and missing records have no file, so they keep nothing.
    before.attachmentsByWorkItem[item("ghost")].push_back(
        attachment("att.g2", "ghost", "blob.c1", AttachmentStorageKind::remotePending));

    // Clearing the completed tasks ends att.a1, att.a2 and att.b1, but att.c3, att.c4 and att.c5
    // under "open.c" hold one of their blobs each, so nothing is left to delete.
    EXPECT_TRUE(LocalAttachmentCleanupPolicy::blobIDsToDelete(WorkspaceCommand::ClearCompletedWorkItems{cmd()}, before)
                    .empty());
    // The pending att.g2 also names blob.c1 and survives this command, yet the blob is still
    // released.
    EXPECT_EQ(raw(LocalAttachmentCleanupPolicy::blobIDsToDelete(
                  WorkspaceCommand::RemoveAttachment{cmd(), item("open.c"), AttachmentID("att.c1")}, before)),
              std::vector<std::string>{"blob.c1"});

    // Two records of the deleted tasks sharing one blob free it once.
    before.attachmentsByWorkItem[item("done.b")].push_back(attachment("att.b3", "done.b", "blob.a1"));
    // Removes the records that held the three blobs; with them in place the deletion below would
    // again free nothing.
    before.attachmentsByWorkItem[item("open.c")].clear();
    // att.a1 and att.b3 both name blob.a1 and both end here, so neither holds it against the other
    // and it appears once.
    EXPECT_EQ(raw(LocalAttachmentCleanupPolicy::blobIDsToDelete(
                  WorkspaceCommand::DeleteWorkItems{cmd(), {item("done.a"), item("done.b")}}, before)),
              (std::vector<std::string>{"blob.a1", "blob.a2", "blob.b1"}));
}

}  // namespace local_attachment_cleanup_policy_tests
}  // namespace dovede
