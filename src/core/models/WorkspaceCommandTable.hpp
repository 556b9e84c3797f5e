#pragma once

// The workspace commands, one row per case in the order of the union:
//   X(caseName, CaseStruct, kindPosition, fields)
// `caseName` is the JSON key and the WorkspaceCommandKind raw value; `kindPosition` is
// the case's place in WorkspaceCommandKind, whose order differs from the union's for
// three cases. Every case starts with `commandID`, which the expansions add themselves;
// `fields` lists the rest in order (see UnionTableMacros.hpp for REQUIRED and OPTIONAL).
//
// The expanding file must have the field types in scope (WorkspaceCommand.hpp includes
// them).
#define DOVEDE_WORKSPACE_COMMAND_TABLE(X, REQUIRED, OPTIONAL)                                            \
    X(loadSampleWorkspace, LoadSampleWorkspace, 0, )                                                     \
    X(createWorkItem, CreateWorkItem, 1,                                                                 \
      REQUIRED(std::string, title) REQUIRED(std::string, summary) REQUIRED(WorkStatus, status)          \
          REQUIRED(std::string, suggestedRecovery))                                                      \
    X(createWorkItemInLane, CreateWorkItemInLane, 2,                                                     \
      REQUIRED(std::string, title) REQUIRED(std::string, summary) REQUIRED(WorkLane, lane)              \
          REQUIRED(std::string, suggestedRecovery))                                                      \
    X(createWorkItemWithBlocker, CreateWorkItemWithBlocker, 4,                                           \
      REQUIRED(std::string, title) REQUIRED(std::string, summary) REQUIRED(WorkStatus, status)          \
          REQUIRED(std::string, suggestedRecovery) REQUIRED(BlockerKind, blockerKind)                    \
              REQUIRED(std::string, blockerReason) OPTIONAL(PersonID, blockerOwnerID))                   \
    X(createWorkItemInLaneWithBlocker, CreateWorkItemInLaneWithBlocker, 5,                               \
      REQUIRED(std::string, title) REQUIRED(std::string, summary) REQUIRED(WorkLane, lane)              \
          REQUIRED(std::string, suggestedRecovery) REQUIRED(BlockerKind, blockerKind)                    \
              OPTIONAL(BlockerWho, blockerWho) REQUIRED(std::string, blockerWhat))                       \
    X(deleteCompletedWorkItem, DeleteCompletedWorkItem, 3, REQUIRED(WorkItemID, itemID))                 \
    X(deleteWorkItems, DeleteWorkItems, 6, REQUIRED(std::vector<WorkItemID>, itemIDs))                   \
    X(clearCompletedWorkItems, ClearCompletedWorkItems, 7, )                                             \
    X(restoreWorkItems, RestoreWorkItems, 8, REQUIRED(std::vector<WorkItem>, items))                     \
    X(claimWorkItem, ClaimWorkItem, 9, REQUIRED(WorkItemID, itemID))                                     \
    X(releaseWorkItem, ReleaseWorkItem, 10, REQUIRED(WorkItemID, itemID))                                \
    X(updateWorkItemText, UpdateWorkItemText, 11,                                                        \
      REQUIRED(WorkItemID, itemID) REQUIRED(std::string, title) REQUIRED(std::string, summary))          \
    X(updateWorkItemDetails, UpdateWorkItemDetails, 12,                                                  \
      REQUIRED(WorkItemID, itemID) REQUIRED(std::string, title) REQUIRED(std::string, summary)           \
          REQUIRED(WorkStatus, status) REQUIRED(std::string, suggestedRecovery))                         \
    X(updateWorkItemDependencies, UpdateWorkItemDependencies, 13,                                        \
      REQUIRED(WorkItemID, itemID) REQUIRED(std::vector<WorkItemID>, dependencyIDs))                     \
    X(moveItem, MoveItem, 14, REQUIRED(WorkItemID, itemID) REQUIRED(WorkStatus, status))                 \
    X(moveItemToLane, MoveItemToLane, 15, REQUIRED(WorkItemID, itemID) REQUIRED(WorkLane, lane))         \
    X(updateBlocker, UpdateBlocker, 16,                                                                  \
      REQUIRED(WorkItemID, itemID) REQUIRED(BlockerKind, kind) REQUIRED(std::string, reason)             \
          OPTIONAL(PersonID, ownerID))                                                                   \
    X(updateBlockerFields, UpdateBlockerFields, 17,                                                      \
      REQUIRED(WorkItemID, itemID) REQUIRED(BlockerKind, kind) OPTIONAL(BlockerWho, who)                 \
          REQUIRED(std::string, what))                                                                   \
    X(clearBlocker, ClearBlocker, 18, REQUIRED(WorkItemID, itemID))                                      \
    X(linkUnblockingTask, LinkUnblockingTask, 19,                                                        \
      REQUIRED(WorkItemID, itemID) REQUIRED(WorkItemID, blockedItemID))                                  \
    X(markDecisionNeeded, MarkDecisionNeeded, 20, REQUIRED(WorkItemID, itemID) REQUIRED(std::string, reason)) \
    X(upsertPerson, UpsertPerson, 21,                                                                    \
      OPTIONAL(PersonID, personID) REQUIRED(std::string, name) REQUIRED(std::string, role)               \
          OPTIONAL(std::string, email))                                                                  \
    X(renamePerson, RenamePerson, 22, REQUIRED(PersonID, personID) REQUIRED(std::string, name))          \
    X(assignAffectedPeople, AssignAffectedPeople, 23,                                                    \
      REQUIRED(WorkItemID, itemID) REQUIRED(std::vector<PersonID>, peopleIDs))                           \
    X(upsertMeeting, UpsertMeeting, 24,                                                                  \
      OPTIONAL(MeetingID, meetingID) REQUIRED(std::string, title) REQUIRED(MeetingMomentumEffect, effect) \
          REQUIRED(std::vector<WorkItemID>, relatedItemIDs) REQUIRED(Instant, startsAt)                  \
              REQUIRED(std::int64_t, durationMinutes) REQUIRED(std::string, summary))                    \
    X(linkMeeting, LinkMeeting, 25, REQUIRED(WorkItemID, itemID) REQUIRED(MeetingID, meetingID))         \
    X(unlinkMeeting, UnlinkMeeting, 26, REQUIRED(WorkItemID, itemID))                                    \
    X(updateSuggestedRecovery, UpdateSuggestedRecovery, 27,                                              \
      REQUIRED(WorkItemID, itemID) REQUIRED(std::string, suggestedRecovery))                             \
    X(addAttachment, AddAttachment, 28, REQUIRED(WorkItemID, itemID) REQUIRED(TaskAttachment, attachment)) \
    X(removeAttachment, RemoveAttachment, 29,                                                            \
      REQUIRED(WorkItemID, itemID) REQUIRED(AttachmentID, attachmentID))                                 \
    X(createAssumption, CreateAssumption, 30,                                                            \
      REQUIRED(std::string, title) REQUIRED(std::string, description) OPTIONAL(PersonID, createdBy)     \
          REQUIRED(std::vector<WorkItemID>, linkedWorkItemIDs) OPTIONAL(MeetingID, linkedMeetingID)      \
              REQUIRED(std::vector<PersonID>, affectedPersonIDs) OPTIONAL(Instant, expiresAt))           \
    X(challengeAssumption, ChallengeAssumption, 31,                                                      \
      REQUIRED(AssumptionID, assumptionID) REQUIRED(ChallengeType, type) OPTIONAL(PersonID, actorID)     \
          REQUIRED(std::string, reason))                                                                 \
    X(commentOnAssumption, CommentOnAssumption, 32,                                                      \
      REQUIRED(AssumptionID, assumptionID) OPTIONAL(PersonID, actorID) REQUIRED(std::string, comment))   \
    X(escalateAssumption, EscalateAssumption, 33,                                                        \
      REQUIRED(AssumptionID, assumptionID) OPTIONAL(PersonID, actorID) REQUIRED(std::string, note))      \
    X(resolveAssumption, ResolveAssumption, 34,                                                          \
      REQUIRED(AssumptionID, assumptionID) OPTIONAL(PersonID, actorID)                                   \
          REQUIRED(AssumptionResolutionOutcome, outcome) REQUIRED(std::string, note))                    \
    X(expireAssumption, ExpireAssumption, 35,                                                            \
      REQUIRED(AssumptionID, assumptionID) OPTIONAL(PersonID, actorID) REQUIRED(std::string, note))
