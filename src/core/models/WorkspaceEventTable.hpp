#pragma once

// The workspace events, one row per kind in the order of the union:
//   X(kindName, KindStruct, fields)
// `kindName` is the JSON key. Every kind starts with `id`, `commandID` and `at`, which
// the expansions add themselves; `fields` lists the rest in order (see
// UnionTableMacros.hpp for REQUIRED, OPTIONAL and LENIENT).
//
// The expanding file must have the field types in scope (WorkspaceEvent.hpp includes
// them).
#define DOVEDE_WORKSPACE_EVENT_TABLE(X, REQUIRED, OPTIONAL, LENIENT)                                     \
    X(agentTaskUpdated, AgentTaskUpdated, REQUIRED(WorkItemID, itemID) REQUIRED(AgentTaskChange, change)) \
    X(workspaceLoaded, WorkspaceLoaded,                                                                  \
      REQUIRED(std::vector<Person>, people) REQUIRED(std::vector<WorkItem>, workItems)                   \
          REQUIRED(std::vector<Meeting>, meetings))                                                      \
    X(workItemCreated, WorkItemCreated, REQUIRED(WorkItem, item))                                        \
    X(completedWorkItemsDeleted, CompletedWorkItemsDeleted, REQUIRED(std::vector<WorkItem>, items))      \
    X(workItemsDeleted, WorkItemsDeleted, REQUIRED(std::vector<WorkItem>, items))                        \
    X(workItemsRestored, WorkItemsRestored, REQUIRED(std::vector<WorkItem>, items))                      \
    X(workItemClaimed, WorkItemClaimed, REQUIRED(WorkItemID, itemID))                                    \
    X(workItemReleased, WorkItemReleased,                                                                \
      REQUIRED(WorkItemID, itemID) REQUIRED(WorkItemReleaseReason, reason)                               \
          LENIENT(WorkItemReleaseCause, cause))                                                          \
    X(workItemTextUpdated, WorkItemTextUpdated,                                                          \
      REQUIRED(WorkItemID, itemID) REQUIRED(std::string, title) REQUIRED(std::string, summary))          \
    X(workItemDetailsUpdated, WorkItemDetailsUpdated,                                                    \
      REQUIRED(WorkItemID, itemID) REQUIRED(std::string, title) REQUIRED(std::string, summary)           \
          REQUIRED(WorkStatus, status) REQUIRED(std::string, suggestedRecovery)                          \
              OPTIONAL(WorkItemDependencyDeltaV2, dependencyDeltaV2))                                    \
    X(itemMoved, ItemMoved, REQUIRED(WorkItemID, itemID) REQUIRED(WorkStatus, status))                   \
    X(blockerUpdated, BlockerUpdated, REQUIRED(WorkItemID, itemID) REQUIRED(Blocker, blocker))           \
    X(blockerCleared, BlockerCleared, REQUIRED(WorkItemID, itemID))                                      \
    X(unblockingTaskLinked, UnblockingTaskLinked,                                                        \
      REQUIRED(WorkItemID, itemID) REQUIRED(WorkItemID, blockedItemID))                                  \
    X(decisionRequested, DecisionRequested, REQUIRED(WorkItemID, itemID) REQUIRED(std::string, reason))  \
    X(personUpserted, PersonUpserted, REQUIRED(Person, person))                                          \
    X(affectedPeopleAssigned, AffectedPeopleAssigned,                                                    \
      REQUIRED(WorkItemID, itemID) REQUIRED(std::vector<PersonID>, peopleIDs))                           \
    X(meetingUpserted, MeetingUpserted, REQUIRED(Meeting, meeting))                                      \
    X(meetingLinked, MeetingLinked, REQUIRED(WorkItemID, itemID) REQUIRED(MeetingID, meetingID))         \
    X(meetingUnlinked, MeetingUnlinked, REQUIRED(WorkItemID, itemID))                                    \
    X(suggestedRecoveryUpdated, SuggestedRecoveryUpdated,                                                \
      REQUIRED(WorkItemID, itemID) REQUIRED(std::string, suggestedRecovery))                             \
    X(attachmentAdded, AttachmentAdded, REQUIRED(WorkItemID, itemID) REQUIRED(TaskAttachment, attachment)) \
    X(attachmentRemoved, AttachmentRemoved,                                                              \
      REQUIRED(WorkItemID, itemID) REQUIRED(AttachmentID, attachmentID))                                 \
    X(attachmentStoragePromoted, AttachmentStoragePromoted,                                              \
      REQUIRED(WorkItemID, itemID) REQUIRED(TaskAttachment, attachment))                                 \
    X(assumptionCreated, AssumptionCreated, REQUIRED(Assumption, assumption))                            \
    X(assumptionChallenged, AssumptionChallenged,                                                        \
      REQUIRED(AssumptionID, assumptionID) REQUIRED(ChallengeID, challengeID) REQUIRED(ChallengeType, type) \
          OPTIONAL(PersonID, actorID) REQUIRED(std::string, reason))                                     \
    X(assumptionCommented, AssumptionCommented,                                                          \
      REQUIRED(AssumptionID, assumptionID) REQUIRED(ThreadEntryID, threadEntryID)                        \
          OPTIONAL(PersonID, actorID) REQUIRED(std::string, comment))                                    \
    X(assumptionEscalated, AssumptionEscalated,                                                          \
      REQUIRED(AssumptionID, assumptionID) OPTIONAL(PersonID, actorID) REQUIRED(std::string, note))      \
    X(assumptionResolved, AssumptionResolved,                                                            \
      REQUIRED(AssumptionID, assumptionID) OPTIONAL(PersonID, actorID)                                   \
          REQUIRED(AssumptionResolutionOutcome, outcome) REQUIRED(std::string, note))                    \
    X(assumptionExpired, AssumptionExpired,                                                              \
      REQUIRED(AssumptionID, assumptionID) OPTIONAL(PersonID, actorID) REQUIRED(std::string, note))
