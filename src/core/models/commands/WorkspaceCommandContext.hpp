#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/assumptions/ChallengeID.hpp"
#include "core/models/blockers/MeetingID.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/assumptions/ThreadEntryID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// What validating one command needs besides the command and the snapshot: the time the
// events are stamped with and every identifier they and the records they create will
// carry, minted by the caller beforehand. Validation reads no clock and mints nothing,
// so the same command, snapshot and context always give the same events.
//
// Callers mint exactly `eventIDCount(against:)` event identifiers, and fill each
// optional identifier only for the command that needs it; nothing here checks that.
struct WorkspaceCommandContext {
    Instant now;
    // In the order in which validation produces the events.
    std::vector<WorkspaceEventID> eventIDs;
    // The work item a create command makes.
    std::optional<WorkItemID> workItemID;
    // The person an upsertPerson without a person identifier creates.
    std::optional<PersonID> personID;
    // The meeting an upsertMeeting without a meeting identifier creates.
    std::optional<MeetingID> meetingID;
    // The assumption createAssumption creates.
    std::optional<AssumptionID> assumptionID;
    // The challenge challengeAssumption records.
    std::optional<ChallengeID> challengeID;
    // The thread entry commentOnAssumption records.
    std::optional<ThreadEntryID> threadEntryID;
    // Minted for addAttachment.
    std::optional<AttachmentID> attachmentID;
    std::optional<AttachmentBlobID> attachmentBlobID;

    WorkspaceCommandContext(Instant now, std::vector<WorkspaceEventID> eventIDs,
                            std::optional<WorkItemID> workItemID = std::nullopt,
                            std::optional<PersonID> personID = std::nullopt,
                            std::optional<MeetingID> meetingID = std::nullopt,
                            std::optional<AssumptionID> assumptionID = std::nullopt,
                            std::optional<ChallengeID> challengeID = std::nullopt,
                            std::optional<ThreadEntryID> threadEntryID = std::nullopt,
                            std::optional<AttachmentID> attachmentID = std::nullopt,
                            std::optional<AttachmentBlobID> attachmentBlobID = std::nullopt)
        : now(now),
          eventIDs(std::move(eventIDs)),
          workItemID(std::move(workItemID)),
          personID(std::move(personID)),
          meetingID(std::move(meetingID)),
          assumptionID(std::move(assumptionID)),
          challengeID(std::move(challengeID)),
          threadEntryID(std::move(threadEntryID)),
          attachmentID(std::move(attachmentID)),
          attachmentBlobID(std::move(attachmentBlobID)) {}
};

}  // namespace dovede
