// What the inspectors show beside a heads-up item, and the inbox counts taken straight
// from an event list.
#include <algorithm>

#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::HeadsUpProjectionFactory {

// An empty optional means there is no challenge at all; a challenge recorded with an empty reason
// still comes back as a present, empty string.
std::optional<std::string> latestChallengeReason(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot) {
    auto challenge = latestChallenge(assumptionID, snapshot);
    if (!challenge) return std::nullopt;
    // The move is spelled out because `reason` is a member of a local rather than a local itself,
    // so a plain return would copy the string.
    return std::move(challenge->reason);
}

std::int64_t pauseCount(const Assumption& assumption, const WorkspaceSnapshot& snapshot) {
    // Gathered once before the count, so each linked task costs only lookups.
    const auto alreadyHeld = assumptionBlockedItemIDs(snapshot);
    // With links A, B, B, C, where A has a blocker and C is not in the snapshot, the result is 2:
    // B counts once per listing.
    return std::ranges::count_if(assumption.linkedWorkItemIDs, [&](const WorkItemID& itemID) {
        return snapshot.workItems.contains(itemID) && !snapshot.blockers.contains(itemID) &&
               !alreadyHeld.contains(itemID);
    });
}

std::int64_t headsUpCount(const std::vector<WorkspaceEvent>& events, const PersonID& viewerPersonID, Instant now) {
    // Only the size of the list is used, so no blocker owner names are passed.
    return static_cast<std::int64_t>(items(WorkspaceReducer::replay(events), viewerPersonID, now, {}).size());
}

std::int64_t headsUpCount(const std::vector<WorkspaceEvent>& events, const WorkspaceViewer::AccountContext& account,
                          Instant now, const std::string& localeIdentifier) {
    // One replay serves both the viewer lookup and the inbox, so the person and the items come
    // from the same state.
    const auto snapshot = WorkspaceReducer::replay(events);
    const auto resolved = WorkspaceViewer::resolve(snapshot, account, localeIdentifier);
    // Callers cannot tell this 0 from the 0 of a resolved person with an empty inbox.
    if (!resolved) return 0;
    return static_cast<std::int64_t>(items(snapshot, resolved->personID, now, {}).size());
}

std::string assumptionRaisedContext(const Assumption& assumption, const WorkspaceSnapshot& snapshot,
                                    const std::optional<PersonID>& currentUserID,
                                    const std::unordered_map<PersonID, std::string>& toldApartNames) {
    // When there is no current user, a present creator compares unequal to the empty optional, so
    // a known creator is named.
    if (assumption.createdBy && assumption.createdBy != currentUserID) {
        // The person must be in the snapshot first: an entry in `toldApartNames` alone does not
        // get a creator named.
        if (const auto found = snapshot.people.find(*assumption.createdBy); found != snapshot.people.end()) {
            const auto apart = toldApartNames.find(*assumption.createdBy);
            const std::string& name = apart != toldApartNames.end() ? apart->second : found->second.name;
            return "Raised by " + IsolatedText::bounded(name) + " from a task draft";
        }
    }
    return "Raised from a task draft";
}

SharedText blockerHeading(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                          const std::optional<std::string>& ownerName,
                          const std::unordered_map<PersonID, std::string>& toldApartNames) {
    // This comes before the trimming below, so a reason reworded to tell its holder apart wins
    // over the stored text.
    if (auto named = PersonNamePresentation::blockerReasonNamedApart(blocker, snapshot.people, toldApartNames)) {
        return SharedText(std::string_view(*named));
    }
    // A reason with nothing to trim is the heading as it is, shared: the inspector holds it
    // for its whole view, and a page-long reason would otherwise be copied at each build.
    const std::string_view reason = text::trimmedView(blocker.reason.view());
    // Equal sizes mean trimming removed nothing. The empty check is still needed, since an empty
    // reason also matches at 0 == 0 and would give a blank heading instead of the sentence.
    if (reason.size() == blocker.reason.size() && !reason.empty()) return blocker.reason;
    if (!reason.empty()) return SharedText(reason);
    return SharedText(std::string_view(blockerSentence(itemID, blocker, snapshot, ownerName).plainText()));
}

std::string blockerRequestContext(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                                  const std::optional<std::string>& ownerName) {
    return blockerSentence(itemID, blocker, snapshot, ownerName).plainText() + " \u00B7 waiting on you";
}

std::string blockerReasonPhrase(const Blocker& blocker) {
    std::string reason = text::trimmed(blocker.reason);
    switch (blocker.kind) {
        case BlockerKind::dependency:
            // The match is exact after trimming: " Dependency " gives "waiting on a dependency",
            // while "dependency" is returned as typed.
            return reason.empty() || reason == "Dependency" ? "waiting on a dependency" : reason;
        case BlockerKind::decision:
            return reason.empty() || reason == "Decision Needed" ? "needs a decision" : reason;
        // For meetings and reviews even a typed reason is dropped.
        case BlockerKind::meeting: return "needs a meeting";
        case BlockerKind::review: return "needs a review";
    }
    // Reached only if `kind` holds a value that none of the cases lists; the trimmed reason,
    // possibly empty, is then returned.
    return reason;
}

}  // namespace dovede::HeadsUpProjectionFactory
