/*
 * Works out the facts and short texts shown beside a heads-up item, reading the snapshot without
 * changing it. The blocker texts both build on the same blocker sentence, and the age text depends
 * on nothing but its two instants.
 */
#include "core/projections/HeadsUpInspectorFacts.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/projections/HeadsUpProjectionFactory.hpp"
#include "core/support/Text.hpp"

namespace dovede::HeadsUpProjectionFactory {

std::optional<std::string> latestChallengeReason(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot) {
    auto challenge = latestChallenge(assumptionID, snapshot);
    if (!challenge) return std::nullopt;
    return std::move(challenge->reason);
}

std::int64_t pauseCount(const Assumption& assumption, const WorkspaceSnapshot& snapshot) {
    // Fetched once before the count, so the held tasks are not worked out again for each linked
    // task.
    const auto held = assumptionBlockedItemIDs(snapshot);
    return std::ranges::count_if(assumption.linkedWorkItemIDs, [&](const WorkItemID& id) {
        return snapshot.workItems.contains(id) && !snapshot.blockers.contains(id) && !held.contains(id);
    });
}

std::string assumptionRaisedContext(const Assumption& assumption, const WorkspaceSnapshot& snapshot,
                                    const std::optional<PersonID>& currentUserID) {
    // With no current user, a creator who is set still differs from the empty optional, so the
    // name is used. A creator missing from the snapshot's people falls through to the nameless
    // text.
    if (assumption.createdBy && assumption.createdBy != currentUserID) {
        if (const auto found = snapshot.people.find(*assumption.createdBy); found != snapshot.people.end()) {
            return "Raised by " + found->second.name + " from a task draft";
        }
    }
    return "Raised from a task draft";
}

std::string blockerHeading(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                           const std::optional<std::string>& ownerName) {
    auto reason = text::trimmed(blocker.reason);
    // The test is on the trimmed text, so a reason made of spaces alone gives way to the sentence.
    if (!reason.empty()) return reason;
    return blockerSentence(itemID, blocker, snapshot, ownerName).plainText();
}

std::string blockerRequestContext(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                                  const std::optional<std::string>& ownerName) {
    return blockerSentence(itemID, blocker, snapshot, ownerName).plainText() + " · waiting on you";
}

}  // namespace dovede::HeadsUpProjectionFactory

namespace dovede {

std::string relativeAge(Instant from, Instant to) {
    // The clamp turns a `from` later than `to` into zero seconds, which ends as "just now" and not
    // as a negative age.
    const auto seconds = std::max<std::int64_t>(0, (to.microsecondsSinceEpoch - from.microsecondsSinceEpoch) /
                                                       Instant::microsecondsPerSecond);
    const auto hours = seconds / 3600;
    // The largest unit is tried first and division drops the rest: 90 minutes is 5400 seconds, 1
    // hour, so "1h ago", and 47 hours gives "1d ago".
    if (hours >= 24) return std::to_string(hours / 24) + "d ago";
    if (hours >= 1) return std::to_string(hours) + "h ago";
    const auto minutes = seconds / 60;
    if (minutes >= 1) return std::to_string(minutes) + "m ago";
    return "just now";
}

}  // namespace dovede
