#pragma once

#include <cstdint>
#include <string>

#include "core/models/workspace/WorkspaceIDGenerating.hpp"

namespace dovede::bench {

// Identifiers unique over the whole run: a store opened again on an edited log must not
// mint a command identifier its history already holds (that command would be skipped).
struct CountingIDs : WorkspaceIDGenerating {
    inline static std::int64_t next = 0;
    std::string mint(const char* prefix) { return std::string(prefix) + "bench-" + std::to_string(++next); }
    WorkspaceCommandID commandID() override { return WorkspaceCommandID(mint("command.")); }
    WorkspaceEventID eventID() override { return WorkspaceEventID(mint("event.")); }
    ProjectID projectID() override { return ProjectID(mint("project.")); }
    WorkItemID workItemID() override { return WorkItemID(mint("work.")); }
    PersonID personID() override { return PersonID(mint("person.")); }
    MeetingID meetingID() override { return MeetingID(mint("meeting.")); }
    AssumptionID assumptionID() override { return AssumptionID(mint("assumption.")); }
    ChallengeID challengeID() override { return ChallengeID(mint("challenge.")); }
    ThreadEntryID threadEntryID() override { return ThreadEntryID(mint("thread.")); }
    AttachmentID attachmentID() override { return AttachmentID(mint("attachment.")); }
    AttachmentBlobID attachmentBlobID() override { return AttachmentBlobID(mint("attachment-blob.")); }
};

}  // namespace dovede::bench
