// The entries that build the inputs of a validation: the one minting of a command's
// context, and the validations that take or derive one.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/reducers/AgentTaskLegacyPolicy.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/reducers/WorkspaceReducerSupport.hpp"
#include "core/models/workspace/WorkspaceIDGenerating.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"

namespace dovede::WorkspaceReducer {

namespace {

// Identifiers that follow from the command identifier alone, so that a context built
// from them is the same every time.
class CommandDerivedIDs final : public WorkspaceIDGenerating {
public:
    explicit CommandDerivedIDs(const WorkspaceCommandID& commandID) : base_(commandID.rawValue) {}

    WorkspaceCommandID commandID() override { return WorkspaceCommandID(base_); }
    // The first call gives the bare identifier and later calls add a running number: for a command
    // "c1" the results are "event.c1", "event.c1.1" and "event.c1.2". This is the same sequence
    // `defaultEventIDs` spells out, so the two must change together.
    WorkspaceEventID eventID() override {
        const std::string id = "event." + base_;
        const std::int64_t index = nextEvent_++;
        return WorkspaceEventID(index == 0 ? id : id + "." + std::to_string(index));
    }
    // The identifiers from here on carry no counter, so a second call of the same method returns
    // the same value. That suffices for `mintedContext`, which asks for each of them at most once
    // per context.
    ProjectID projectID() override { return ProjectID(derived("project.")); }
    WorkItemID workItemID() override { return WorkItemID(derived("work.")); }
    PersonID personID() override { return PersonID(derived("person.")); }
    MeetingID meetingID() override { return MeetingID(derived("meeting.")); }
    AssumptionID assumptionID() override { return AssumptionID(derived("assumption.")); }
    ChallengeID challengeID() override { return ChallengeID(derived("challenge.")); }
    ThreadEntryID threadEntryID() override { return ThreadEntryID(derived("thread.")); }
    AttachmentID attachmentID() override { return AttachmentID(derived("attachment.")); }
    AttachmentBlobID attachmentBlobID() override { return AttachmentBlobID(derived("attachment-blob.")); }

private:
    std::string derived(std::string_view prefix) const { return std::string(prefix) + base_; }

    std::string base_;
    // Advanced by `eventID()` alone. An object that has already given out event identifiers would
    // start the next context at a later number, so each context needs a new one.
    std::int64_t nextEvent_ = 0;
};

}  // namespace

// Mints the event identifiers first and then the record identifiers that the command's kind calls
// for, leaving the context's other identifiers unset. The count depends on the snapshot, so the
// context should be used with the snapshot it was minted for.
WorkspaceCommandContext mintedContext(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot, Instant now,
                                      WorkspaceIDGenerating& ids) {
    // A negative count becomes zero here, since the cast below would turn it into a huge
    // reservation.
    const int eventCount = std::max(0, command.eventIDCount(snapshot));
    std::vector<WorkspaceEventID> eventIDs;
    eventIDs.reserve(static_cast<std::size_t>(eventCount));
    // Position matters: the identifier minted at step i is the one `eventID(i, context)` later
    // hands to a validator.
    for (int i = 0; i < eventCount; ++i) eventIDs.push_back(ids.eventID());
    WorkspaceCommandContext context(now, std::move(eventIDs));

    using C = WorkspaceCommand;
    if (command.createdStatus()) {
        context.workItemID = ids.workItemID();
    } else if (const auto* upsert = command.getIf<C::UpsertPerson>()) {
        // An upsert that already names its person keeps that identifier, so nothing is minted for
        // it; the meeting branch below follows the same rule.
        if (!upsert->personID) context.personID = ids.personID();
    } else if (const auto* upsert = command.getIf<C::UpsertMeeting>()) {
        if (!upsert->meetingID) context.meetingID = ids.meetingID();
    } else if (command.is<C::CreateAssumption>()) {
        context.assumptionID = ids.assumptionID();
    } else if (command.is<C::ChallengeAssumption>()) {
        context.challengeID = ids.challengeID();
    } else if (command.is<C::CommentOnAssumption>()) {
        context.threadEntryID = ids.threadEntryID();
    } else if (command.is<C::AddAttachment>()) {
        context.attachmentID = ids.attachmentID();
        context.attachmentBlobID = ids.attachmentBlobID();
    }
    return context;
}

// Both the time and the identifiers are fixed by the inputs, so validating the same command
// against the same snapshot twice starts from equal contexts.
WorkspaceCommandContext referenceContext(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot) {
    CommandDerivedIDs ids(command.id());
    return mintedContext(command, snapshot, SampleWorkspaceFactory::referenceNow, ids);
}

// Runs in two stages: `validateBase` produces the events or a refusal, then the legacy policy
// adapts those events with the command and snapshot at hand. A refusal of the first stage ends the
// validation before the policy is asked.
std::expected<Events, WorkspaceValidationError> validate(const WorkspaceCommand& command,
                                                         const WorkspaceSnapshot& snapshot,
                                                         const WorkspaceCommandContext& context) {
    auto events = validateBase(command, snapshot, context);
    if (!events) return std::unexpected(WorkspaceValidationError{std::move(events).error()});
    // An empty list from `validateBase`, as for a repeated command, is a success and so passes
    // through the policy too.
    auto adapted = AgentTaskLegacyPolicy::adapt(*events, command, snapshot);
    if (!adapted) return std::unexpected(WorkspaceValidationError::fromAgentFailure(adapted.error()));
    return std::move(*adapted);
}

std::expected<Events, WorkspaceValidationError> validate(const WorkspaceCommand& command,
                                                         const WorkspaceSnapshot& snapshot) {
    return validate(command, snapshot, referenceContext(command, snapshot));
}

// On an empty history the factory supplies the events. On any other history, a seed whose command
// is already recorded succeeds with no events, so sending it again is harmless, while a different
// seed is refused.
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
