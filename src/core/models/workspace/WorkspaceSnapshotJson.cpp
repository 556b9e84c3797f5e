/*
 * Writes a snapshot as one JSON object with nine keys and reads the same keys back. The key
 * strings are spelled out in both functions, so renaming or adding one means changing both, or
 * reading misses what writing produced.
 */
#include "core/models/workspace/WorkspaceSnapshotJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/agents/tasks/AgentWorkStateJson.hpp"
#include "core/models/assumptions/AssumptionJson.hpp"
#include "core/models/blockers/BlockerJson.hpp"
#include "core/models/blockers/MeetingJson.hpp"
#include "core/models/people/PersonJson.hpp"
#include "core/models/attachments/TaskAttachmentJson.hpp"
#include "core/models/workspace/WorkItemJson.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"

// hand-written: the snapshot's derived indexes are rebuilt after reading, never stored
namespace dovede::json {

Json Codec<WorkspaceSnapshot>::encode(const WorkspaceSnapshot& value) {
    Json out = Json::object();
    write(out, "people", value.people);
    write(out, "workItems", value.workItems);
    write(out, "blockers", value.blockers);
    write(out, "meetings", value.meetings);
    write(out, "assumptions", value.assumptions);
    write(out, "unblockingLinks", value.unblockingLinks);
    write(out, "attachmentsByWorkItem", value.attachmentsByWorkItem);
    write(out, "agentWorkByItemID", value.agentWorkByItemID);
    write(out, "eventHistory", value.eventHistory);
    return out;
}

WorkspaceSnapshot Codec<WorkspaceSnapshot>::decode(const Json& json) {
    // Checked first, since the reads below look up keys by name.
    expectObject(json);
    WorkspaceSnapshot snapshot;
    // The type asked for is taken from the member itself, so it follows when the member's type
    // changes in the header.
    snapshot.people = readRequired<decltype(snapshot.people)>(json, "people");
    snapshot.workItems = readRequired<decltype(snapshot.workItems)>(json, "workItems");
    snapshot.blockers = readRequired<decltype(snapshot.blockers)>(json, "blockers");
    snapshot.meetings = readRequired<decltype(snapshot.meetings)>(json, "meetings");
    snapshot.assumptions = readRequired<decltype(snapshot.assumptions)>(json, "assumptions");
    // Read with readOr, because requiring this key or the two after it would turn away snapshots
    // written before those keys existed.
    snapshot.unblockingLinks = readOr<decltype(snapshot.unblockingLinks)>(json, "unblockingLinks", {});
    snapshot.attachmentsByWorkItem =
        readOr<decltype(snapshot.attachmentsByWorkItem)>(json, "attachmentsByWorkItem", {});
    snapshot.agentWorkByItemID = readOr<decltype(snapshot.agentWorkByItemID)>(json, "agentWorkByItemID", {});
    // Required, since version() is the length of this history: an absent one read as empty would
    // give version 0 to a snapshot full of tasks.
    snapshot.eventHistory = readRequired<decltype(snapshot.eventHistory)>(json, "eventHistory");
    return snapshot;
}

}  // namespace dovede::json
