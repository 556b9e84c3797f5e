#pragma once

#include <string>
#include <string_view>

#include "core/models/workspace/WorkspaceIDGenerating.hpp"

namespace dovede {

// Mints identifiers as a kind prefix followed by a fresh random UUID in lower case
// ("work.4f0c…"). Stateless: uniqueness rests on the randomness of the UUID alone, and any
// thread may use it.
struct UUIDWorkspaceIDGenerator final : WorkspaceIDGenerating {
    WorkspaceCommandID commandID() override;
    WorkspaceEventID eventID() override;
    ProjectID projectID() override;
    WorkItemID workItemID() override;
    PersonID personID() override;
    MeetingID meetingID() override;
    AssumptionID assumptionID() override;
    ChallengeID challengeID() override;
    ThreadEntryID threadEntryID() override;
    AttachmentID attachmentID() override;
    AttachmentBlobID attachmentBlobID() override;

    // The prefix followed by a fresh lower-case UUID.
    static std::string minted(std::string_view prefix);
};

}  // namespace dovede
