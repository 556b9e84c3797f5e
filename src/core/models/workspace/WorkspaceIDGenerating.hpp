/*
 * Declares an interface that hands out new identifiers, with one method for each kind. Code that
 * creates a record asks an implementation of it, so the way identifiers are made can be swapped
 * without touching the caller.
 */
#pragma once

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/assumptions/ChallengeID.hpp"
#include "core/models/blockers/MeetingID.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/assumptions/ThreadEntryID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// The source of fresh identifiers: a kind prefix plus a lower-case UUID in production,
// predictable values in tests.
class WorkspaceIDGenerating {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~WorkspaceIDGenerating() = default;
    // The methods are not const, so an implementation may advance a counter or other state of its
    // own at each call.
    virtual WorkspaceCommandID commandID() = 0;
    virtual WorkspaceEventID eventID() = 0;
    virtual ProjectID projectID() = 0;
    virtual WorkItemID workItemID() = 0;
    virtual PersonID personID() = 0;
    virtual MeetingID meetingID() = 0;
    virtual AssumptionID assumptionID() = 0;
    virtual ChallengeID challengeID() = 0;
    virtual ThreadEntryID threadEntryID() = 0;
    virtual AttachmentID attachmentID() = 0;
    virtual AttachmentBlobID attachmentBlobID() = 0;
};

}  // namespace dovede
