/*
 * Makes new identifiers for the kinds of things a workspace records. Every method passes its own
 * prefix to minted and wraps the text in the matching identifier type, so kinds cannot be mixed up
 * in code and stay recognizable as text.
 */
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"

#include "core/support/identity/Uuid.hpp"

namespace dovede {

std::string UUIDWorkspaceIDGenerator::minted(std::string_view prefix) {
    return std::string(prefix) + UUID::random().lowercaseString();
}

// The prefix carries its own closing dot, because minted puts nothing between it and the UUID.
WorkspaceCommandID UUIDWorkspaceIDGenerator::commandID() { return WorkspaceCommandID(minted("command.")); }
WorkspaceEventID UUIDWorkspaceIDGenerator::eventID() { return WorkspaceEventID(minted("event.")); }
ProjectID UUIDWorkspaceIDGenerator::projectID() { return ProjectID(minted("project.")); }
WorkItemID UUIDWorkspaceIDGenerator::workItemID() { return WorkItemID(minted("work.")); }
PersonID UUIDWorkspaceIDGenerator::personID() { return PersonID(minted("person.")); }
MeetingID UUIDWorkspaceIDGenerator::meetingID() { return MeetingID(minted("meeting.")); }
AssumptionID UUIDWorkspaceIDGenerator::assumptionID() { return AssumptionID(minted("assumption.")); }
ChallengeID UUIDWorkspaceIDGenerator::challengeID() { return ChallengeID(minted("challenge.")); }
ThreadEntryID UUIDWorkspaceIDGenerator::threadEntryID() { return ThreadEntryID(minted("thread.")); }
AttachmentID UUIDWorkspaceIDGenerator::attachmentID() { return AttachmentID(minted("attachment.")); }
// With the hyphen, a blob's identifier does not begin with "attachment." and so differs from an
// attachment's.
AttachmentBlobID UUIDWorkspaceIDGenerator::attachmentBlobID() { return AttachmentBlobID(minted("attachment-blob.")); }

}  // namespace dovede
