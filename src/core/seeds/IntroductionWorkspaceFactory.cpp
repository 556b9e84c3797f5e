/*
 * Builds the fixed introduction story: one finished task, one blocked task that depends on it, and
 * a review blocker on the second. `events` checks the version, then assembles the people, tasks
 * and blocker into a load event and a blocker event that the caller can store. The smaller lookups
 * answer questions about the same story and share its identifiers and the same version check.
 * Time, command and the viewer's details come from the caller.
 */
#include "core/seeds/IntroductionWorkspaceFactory.hpp"

#include <string>

#include "core/support/text/EmailAddress.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::IntroductionWorkspaceFactory {

namespace {

// With fixed event identifiers, two calls to `events` yield events with the same identifiers,
// whatever command they carry.
const WorkspaceEventID loadedEventID{"event.introduction.v1.loaded"};
const WorkspaceEventID blockerEventID{"event.introduction.v1.blocker"};
const BlockerEpisodeID blockerEpisodeID{"blocker-episode.introduction.v1"};

// Shared by the blocked task and its blocker, so the title, summary and next step read the same in
// both.
constexpr std::string_view sendToPrintTitle = "Send business cards to print";
constexpr std::string_view sendToPrintSummary = "Veze can send the cards once the final details are approved.";
constexpr std::string_view approvalStep = "Approve the final business card details";

std::vector<WorkItem> storyItems(Instant loadTime) {
    WorkItem choosePrinter;
    choosePrinter.id = completedItemID;
    choosePrinter.title = "Choose a printer";
    choosePrinter.summary = "The print supplier has been selected.";
    choosePrinter.status = WorkStatus::complete;
    // The link is stored at both ends: this task names the blocked one as downstream, and that one
    // names this as a dependency. Change them together.
    choosePrinter.downstreamIDs = {blockedItemID};
    choosePrinter.affectedPersonIDs = {vezeID};
    choosePrinter.suggestedRecovery = "No action needed";
    choosePrinter.updatedAt = loadTime;

    WorkItem sendToPrint;
    sendToPrint.id = blockedItemID;
    sendToPrint.title = std::string(sendToPrintTitle);
    sendToPrint.summary = std::string(sendToPrintSummary);
    // Already blocked when loaded, a second before the blocker event supplies the reason.
    sendToPrint.status = WorkStatus::blocked;
    sendToPrint.dependencyIDs = {completedItemID};
    sendToPrint.affectedPersonIDs = {viewerID};
    sendToPrint.suggestedRecovery = std::string(approvalStep);
    sendToPrint.updatedAt = loadTime;

    return {std::move(choosePrinter), std::move(sendToPrint)};
}

}  // namespace

// The one gate for the versioned functions. The story is not chosen by version, so raising
// `currentVersion` alone would refuse version 1 and give the same story under the new number.
bool supports(std::int64_t version) { return version == currentVersion; }

std::unordered_set<WorkItemID> storyItemIDs(std::int64_t version) {
    if (!supports(version)) return {};
    return {completedItemID, blockedItemID};
}

std::unordered_map<WorkItemID, std::string> blockerOwnerNames(std::int64_t version) {
    if (!supports(version)) return {};
    return {{blockedItemID, "Veze"}};
}

std::optional<WorkspaceViewer::AccountContext> viewerAccount(std::int64_t version) {
    if (!supports(version)) return std::nullopt;
    return WorkspaceViewer::AccountContext{viewerID, std::nullopt};
}

Person viewer(std::string_view displayName, std::string_view email) {
    // An address that `EmailAddress` does not accept leaves the person without an e-mail; it is
    // not reported as an error.
    const std::optional<EmailAddress> address = EmailAddress::from(email);
    return Person{.id = viewerID,
                  .name = text::trimmed(displayName),
                  .role = std::string(viewerRole),
                  .email = address ? std::optional{address->text()} : std::nullopt};
}

std::expected<std::vector<WorkspaceEvent>, CommandValidationError> events(const WorkspaceCommandID& commandID,
                                                                          std::string_view viewerDisplayName,
                                                                          std::string_view viewerEmail,
                                                                          std::int64_t version, Instant now) {
    if (!supports(version)) return std::unexpected(CommandValidationError::unsupportedIntroductionVersion(version));
    // The load must come before the blocker, which refers to a task the load creates. The
    // one-second gap keeps that order when events are sorted by time.
    const Instant loadTime = now.addingMicroseconds(-Instant::microsecondsPerSecond);

    Blocker review;
    review.kind = BlockerKind::review;
    review.reason = std::string(approvalStep);
    review.ownerID = viewerID;
    // The wait, the episode's opening and the blocker event below share one instant, so the
    // blocker starts with no time elapsed.
    review.waitingSince = now;
    review.title = std::string(sendToPrintTitle);
    review.snippet = std::string(sendToPrintSummary);
    review.episodeID = blockerEpisodeID;
    review.episodeOpenedAt = now;
    review.lifecycleSchemaVersion = 2;

    return std::vector<WorkspaceEvent>{
        WorkspaceEvent{WorkspaceEvent::WorkspaceLoaded{
            .id = loadedEventID,
            .commandID = commandID,
            .at = loadTime,
            .people = {viewer(viewerDisplayName, viewerEmail),
                       Person{.id = vezeID, .name = "Veze", .role = "Demo teammate", .email = std::nullopt}},
            .workItems = storyItems(loadTime),
            .meetings = {}}},
        WorkspaceEvent{WorkspaceEvent::BlockerUpdated{.id = blockerEventID,
                                                      .commandID = commandID,
                                                      .at = now,
                                                      .itemID = blockedItemID,
                                                      .blocker = std::move(review)}},
    };
}

}  // namespace dovede::IntroductionWorkspaceFactory
