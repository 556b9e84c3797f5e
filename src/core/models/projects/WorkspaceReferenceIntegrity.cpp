/*
 * Collects the places where records of a snapshot name other records, and picks out the names that
 * lead nowhere. One helper per record type turns its identifier fields into flat entries of target
 * kind, text and site; the public overloads for single records and for the whole snapshot share
 * these helpers, so both report a record alike. danglingReferences then takes the full list, drops
 * each entry whose target is found in the snapshot's matching map, and sorts the rest. A field
 * that no helper reads is never checked, so a new identifier field must be added to its record's
 * helper.
 */
#include "core/models/projects/WorkspaceReferenceIntegrity.hpp"

#include <algorithm>
#include <string>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/workspace/IdentifierTextOrder.hpp"
#include "core/models/blockers/Meeting.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede {

namespace {

using Target = WorkspaceReference::Target;

// Works for any identifier type with a `rawValue`. Repeated identifiers give repeated entries, and
// an empty list gives none.
template <typename ID>
void appendEach(std::vector<WorkspaceReference>& out, Target target, const std::vector<ID>& ids,
                const std::string& site) {
    for (const auto& id : ids) out.push_back({target, id.rawValue, site});
}

// An absent identifier is no reference at all, so it can't turn up as dangling.
template <typename ID>
void appendIfPresent(std::vector<WorkspaceReference>& out, Target target, const std::optional<ID>& id,
                     std::string site) {
    if (id) out.push_back({target, id->rawValue, std::move(site)});
}

// Sites start with the record's own identifier: an item "a" that depends on "b" and "c" gives two
// entries, both with the site "a.dependencyIDs".
void appendItem(std::vector<WorkspaceReference>& out, const WorkItem& item) {
    const auto& owner = item.id.rawValue;
    appendEach(out, Target::workItem, item.dependencyIDs, owner + ".dependencyIDs");
    appendEach(out, Target::workItem, item.downstreamIDs, owner + ".downstreamIDs");
    const std::string episodeSite = owner + ".dependencyEpisodeIDsV2";
    // Only the map's keys name tasks to be looked up; the episode values are not reported. A task
    // listed both here and in dependencyIDs gives two entries with different sites.
    for (const auto& [target, episode] : item.dependencyEpisodeIDsV2) {
        out.push_back({Target::workItem, target.rawValue, episodeSite});
    }
    appendEach(out, Target::person, item.affectedPersonIDs, owner + ".affectedPersonIDs");
    appendIfPresent(out, Target::meeting, item.meetingID, owner + ".meetingID");
}

void appendMeeting(std::vector<WorkspaceReference>& out, const Meeting& meeting) {
    appendEach(out, Target::workItem, meeting.relatedItemIDs, meeting.id.rawValue + ".relatedItemIDs");
}

void appendAssumption(std::vector<WorkspaceReference>& out, const Assumption& assumption) {
    const auto& owner = assumption.id.rawValue;
    appendEach(out, Target::workItem, assumption.linkedWorkItemIDs, owner + ".linkedWorkItemIDs");
    appendEach(out, Target::person, assumption.affectedPersonIDs, owner + ".affectedPersonIDs");
    appendIfPresent(out, Target::person, assumption.createdBy, owner + ".createdBy");
    appendIfPresent(out, Target::meeting, assumption.linkedMeetingID, owner + ".linkedMeetingID");
}

void appendAttachment(std::vector<WorkspaceReference>& out, const TaskAttachment& attachment) {
    const auto& owner = attachment.id.rawValue;
    // The task is a required field, so this entry is added without a presence check.
    out.push_back({Target::workItem, attachment.workItemID.rawValue, owner + ".workItemID"});
    appendIfPresent(out, Target::person, attachment.createdBy, owner + ".createdBy");
}

// The site is built from the blocked task rather than from the blocker: for a task "a" it reads
// "blockers[a].ownerID".
void appendBlocker(std::vector<WorkspaceReference>& out, const Blocker& blocker, const WorkItemID& blocking) {
    appendIfPresent(out, Target::person, blocker.ownerID, "blockers[" + blocking.rawValue + "].ownerID");
}

// The identifier's text alone doesn't say which map to search, so the target kind chooses both the
// typed identifier and the map.
bool targetExists(const WorkspaceSnapshot& snapshot, const WorkspaceReference& reference) {
    switch (reference.target) {
        case Target::workItem: return snapshot.workItems.contains(WorkItemID{reference.id});
        case Target::person: return snapshot.people.contains(PersonID{reference.id});
        case Target::meeting: return snapshot.meetings.contains(MeetingID{reference.id});
    }
    // Reached only by a value outside the three targets, which then counts as missing.
    return false;
}

}  // namespace

std::vector<WorkspaceReference> workspaceReferences(const WorkItem& item) {
    std::vector<WorkspaceReference> out;
    appendItem(out, item);
    return out;
}

std::vector<WorkspaceReference> workspaceReferences(const Meeting& meeting) {
    std::vector<WorkspaceReference> out;
    appendMeeting(out, meeting);
    return out;
}

std::vector<WorkspaceReference> workspaceReferences(const Assumption& assumption) {
    std::vector<WorkspaceReference> out;
    appendAssumption(out, assumption);
    return out;
}

std::vector<WorkspaceReference> workspaceReferences(const TaskAttachment& attachment) {
    std::vector<WorkspaceReference> out;
    appendAttachment(out, attachment);
    return out;
}

std::vector<WorkspaceReference> workspaceReferences(const Blocker& blocker, const WorkItemID& blocking) {
    std::vector<WorkspaceReference> out;
    appendBlocker(out, blocker, blocking);
    return out;
}

std::vector<WorkspaceReference> workspaceReferences(const WorkspaceSnapshot& snapshot) {
    std::vector<WorkspaceReference> out;
    for (const auto& [id, item] : snapshot.workItems) appendItem(out, item);
    for (const auto& [id, meeting] : snapshot.meetings) appendMeeting(out, meeting);
    for (const auto& [id, assumption] : snapshot.assumptions) appendAssumption(out, assumption);
    // The map key is ignored here, since each attachment names its task itself; the keys are
    // checked separately below.
    for (const auto& [id, attachments] : snapshot.attachmentsByWorkItem) {
        for (const auto& attachment : attachments) appendAttachment(out, attachment);
    }
    for (const auto& [id, blocker] : snapshot.blockers) appendBlocker(out, blocker, id);
    // A second pass over the same map, so that all entries from records come before the entries
    // from keys.
    for (const auto& [id, blocker] : snapshot.blockers) out.push_back({Target::workItem, id.rawValue, "blockers key"});
    // One entry per key, even when its attachment list is empty. A missing task "a" with two
    // attachments that name it is thus reported three times: once per attachment and once for the
    // key.
    for (const auto& [id, attachments] : snapshot.attachmentsByWorkItem) {
        out.push_back({Target::workItem, id.rawValue, "attachmentsByWorkItem key"});
    }
    // Both ends of a link must be existing tasks, so each link gives two entries. The second one's
    // site holds the key, which shows which link the blocked task belongs to.
    for (const auto& [unblocking, blocked] : snapshot.unblockingLinks) {
        out.push_back({Target::workItem, unblocking.rawValue, "unblockingLinks key"});
        out.push_back({Target::workItem, blocked.rawValue, "unblockingLinks[" + unblocking.rawValue + "]"});
    }
    return out;
}

std::vector<WorkspaceReference> danglingReferences(const WorkspaceSnapshot& snapshot) {
    auto references = workspaceReferences(snapshot);
    // Entries that resolve are removed before sorting, so only the dangling ones are compared.
    std::erase_if(references, [&](const WorkspaceReference& reference) { return targetExists(snapshot, reference); });
    // Sorting makes the result independent of the maps' iteration order, except among entries with
    // equal site and identifier, which stay as collected. Nothing is merged: an identifier listed
    // twice in one field appears twice.
    std::stable_sort(references.begin(), references.end(), [](const auto& lhs, const auto& rhs) {
        if (const int bySite = identifier_text_order::compare(lhs.site, rhs.site); bySite != 0) return bySite < 0;
        return identifier_text_order::less(lhs.id, rhs.id);
    });
    return references;
}

}  // namespace dovede
