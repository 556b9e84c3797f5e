// The two entries that build the inputs of a validation themselves.

#include <string>
#include <type_traits>
#include <utility>

#include "core/reducers/AgentTaskLegacyPolicy.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/reducers/WorkspaceReducerSupport.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/support/Uuid.hpp"

namespace dovede::WorkspaceReducer {

namespace {

template <typename ID>
ID minted(std::string_view prefix) {
    return ID{std::string(prefix) + UUID::random().lowercaseString()};
}

// The context of `validate`: the fixed reference time, the one identifier the command's
// kind needs, and event identifiers derived from the command identifier.
WorkspaceCommandContext referenceContext(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot) {
    WorkspaceCommandContext context(SampleWorkspaceFactory::referenceNow, defaultEventIDs(command, snapshot));
    std::visit(
        [&](const auto& payload) {
            using Case = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Case, WorkspaceCommand::CreateWorkItem> ||
                          std::is_same_v<Case, WorkspaceCommand::CreateWorkItemInLane> ||
                          std::is_same_v<Case, WorkspaceCommand::CreateWorkItemWithBlocker> ||
                          std::is_same_v<Case, WorkspaceCommand::CreateWorkItemInLaneWithBlocker>) {
                context.workItemID = minted<WorkItemID>("work.");
            } else if constexpr (std::is_same_v<Case, WorkspaceCommand::UpsertPerson>) {
                if (!payload.personID) context.personID = minted<PersonID>("person.");
            } else if constexpr (std::is_same_v<Case, WorkspaceCommand::UpsertMeeting>) {
                if (!payload.meetingID) context.meetingID = minted<MeetingID>("meeting.");
            } else if constexpr (std::is_same_v<Case, WorkspaceCommand::CreateAssumption>) {
                context.assumptionID = minted<AssumptionID>("assumption.");
            } else if constexpr (std::is_same_v<Case, WorkspaceCommand::ChallengeAssumption>) {
                context.challengeID = minted<ChallengeID>("challenge.");
            } else if constexpr (std::is_same_v<Case, WorkspaceCommand::CommentOnAssumption>) {
                context.threadEntryID = minted<ThreadEntryID>("thread.");
            } else if constexpr (std::is_same_v<Case, WorkspaceCommand::AddAttachment>) {
                context.attachmentID = minted<AttachmentID>("attachment.");
                context.attachmentBlobID = minted<AttachmentBlobID>("attachment-blob.");
            }
        },
        command.value);
    return context;
}

}  // namespace

std::expected<Events, WorkspaceValidationError> validate(const WorkspaceCommand& command,
                                                         const WorkspaceSnapshot& snapshot) {
    auto events = validateBase(command, snapshot, referenceContext(command, snapshot));
    if (!events) return std::unexpected(WorkspaceValidationError{std::move(events).error()});
    auto adapted = AgentTaskLegacyPolicy::adapt(*events, command, snapshot);
    if (!adapted) return std::unexpected(WorkspaceValidationError::fromAgentFailure(adapted.error()));
    return std::move(*adapted);
}

Result<Events> validateIntroductionSeed(const IntroductionSeedCommand& seed, const WorkspaceSnapshot& snapshot,
                                        Instant now) {
    if (snapshot.eventHistory.empty()) {
        return IntroductionWorkspaceFactory::events(seed.commandID, seed.viewerDisplayName, seed.viewerEmail,
                                                    seed.version, now);
    }
    if (historyContainsCommand(snapshot, seed.commandID)) return Events{};
    return std::unexpected(refusal<CommandValidationError::IntroductionRequiresEmptyWorkspace>());
}

}  // namespace dovede::WorkspaceReducer
