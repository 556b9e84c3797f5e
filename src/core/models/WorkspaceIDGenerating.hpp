#pragma once

#include "core/models/AssumptionID.hpp"
#include "core/models/AttachmentBlobID.hpp"
#include "core/models/AttachmentID.hpp"
#include "core/models/ChallengeID.hpp"
#include "core/models/MeetingID.hpp"
#include "core/models/PersonID.hpp"
#include "core/models/ThreadEntryID.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/ProjectID.hpp"

namespace dovede {

// The source of fresh identifiers: a kind prefix plus a lower-case UUID in production,
// predictable values in tests.
class WorkspaceIDGenerating {
public:
    virtual ~WorkspaceIDGenerating() = default;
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
