/*
 * Builds the list of the viewer's recent decisions from two sources: the event history, and
 * assumptions whose linked tasks are all complete. One cutoff time and one event index serve both,
 * and both feed a single result list. The list is sorted only after both sources are in, and cut
 * to the limit after that, so the cut drops the oldest rows. Helpers return nothing for whatever
 * does not qualify, and wording falls back to neutral phrases when a name or title cannot be
 * found.
 */
#include "core/projections/headsup/HeadsUpDecidedProjectionFactory.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/assumptions/HeadsUpEventIndex.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::HeadsUpDecidedProjectionFactory {

namespace {

using Outcome = RecentlyDecidedItem::Outcome;
using ToldApart = std::unordered_map<PersonID, std::string>;

// Goes from the assumption to its creator and then to the person's record. A gap at any of these
// steps gives no name, even if toldApart has an entry for a creator who is absent from the
// snapshot's people.
std::optional<std::string> assumptionOwnerName(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot,
                                               const ToldApart& toldApart) {
    const auto assumption = snapshot.assumptions.find(assumptionID);
    if (assumption == snapshot.assumptions.end() || !assumption->second.createdBy) return std::nullopt;
    const auto owner = snapshot.people.find(*assumption->second.createdBy);
    if (owner == snapshot.people.end()) return std::nullopt;
    // Another of her name is in the project: she is named as every screen tells her apart.
    if (const auto apart = toldApart.find(owner->first); apart != toldApart.end()) return apart->second;
    return owner->second.name;
}

// An empty name counts as no name, so the sentence reads "the assumption" and never starts with a
// bare "'s". A known name is isolated and bounded before the suffix is added.
std::string possessive(const std::optional<std::string>& name, const char* fallback) {
    if (!name || name->empty()) return fallback;
    return IsolatedText::bounded(*name) + "'s";
}

std::string possessive(const std::optional<std::string>& name) { return possessive(name, "the"); }
// For sentences that open with the owner: without a name it gives "The assumption outlived its
// work."
std::string capitalizedPossessive(const std::optional<std::string>& name) { return possessive(name, "The"); }

std::optional<std::string> totalWaitSubtext(const std::optional<Instant>& waitingSince, Instant clearedAt) {
    if (!waitingSince) return std::nullopt;
    constexpr std::int64_t microsecondsPerHour = 3600 * Instant::microsecondsPerSecond;
    // Integer division truncates toward zero, as the hour count must.
    const std::int64_t hours = (clearedAt.microsecondsSinceEpoch - waitingSince->microsecondsSinceEpoch) /
                               microsecondsPerHour;
    std::string duration;
    // Hours and days are whole and rounded down: 40 minutes gives "<1h", 23 hours 59 minutes gives
    // "23h" and 47 hours gives "1d". A start later than clearedAt gives zero or a negative count
    // and also reads "<1h".
    if (hours < 1) {
        duration = "<1h";
    } else if (hours < 24) {
        duration = std::to_string(hours) + "h";
    } else {
        duration = std::to_string(hours / 24) + "d";
    }
    return "Waited " + duration + " total";
}

// The viewer's note as typed, quoted; nothing for an empty note.
std::optional<std::string> noteSubtext(const std::string& note) {
    if (note.empty()) return std::nullopt;
    return "Your note: \u201C" + note + "\u201D";
}

// A missing task and a blank title both read as "a blocker", so the sentence never shows empty
// quotes.
std::string clearedSubject(const WorkItemID& itemID, const WorkspaceSnapshot& snapshot) {
    const auto found = snapshot.workItems.find(itemID);
    if (found == snapshot.workItems.end()) return "a blocker";
    const std::string title = text::trimmed(found->second.title);
    if (title.empty()) return "a blocker";
    return "\u201C" + title + "\u201D";
}

// Makes a row from one event, or nothing when the event is too old, is of another type or does not
// concern the viewer. An event exactly at the cutoff is kept.
std::optional<RecentlyDecidedItem> eventItem(const WorkspaceEvent& event, const HeadsUpEventIndex& index,
                                             const PersonID& viewer, Instant cutoff, const ToldApart& toldApart) {
    if (event.occurredAt() < cutoff) return std::nullopt;
    const WorkspaceSnapshot& snapshot = index.snapshot();
    if (const auto* cleared = event.getIf<WorkspaceEvent::BlockerCleared>()) {
        // The blocker as it stood when it was cleared.
        const Blocker* blocker = index.blockerInForce(cleared->itemID, cleared->at);
        // The blocker's owner at that moment decides whether the row is the viewer's; a later
        // change of owner does not matter.
        if (!blocker || blocker->ownerID != viewer) return std::nullopt;
        // The prefix keeps row identifiers from the different sources apart, since an event and an
        // assumption could carry the same raw value. It also takes part in the final sort.
        return RecentlyDecidedItem{"cleared:" + cleared->id.rawValue, Outcome::cleared,
                                   "You cleared " + clearedSubject(cleared->itemID, snapshot) + ".",
                                   totalWaitSubtext(blocker->waitingSince, cleared->at), cleared->at};
    }
    if (const auto* challenged = event.getIf<WorkspaceEvent::AssumptionChallenged>()) {
        // Softer challenges are left out, because the row says that work was paused.
        if (challenged->type != ChallengeType::hard || challenged->actorID != viewer) return std::nullopt;
        return RecentlyDecidedItem{
            "challenged:" + challenged->id.rawValue, Outcome::didntHold,
            "You paused work on " + possessive(assumptionOwnerName(challenged->assumptionID, snapshot, toldApart)) +
                " assumption.",
            noteSubtext(challenged->reason), challenged->at};
    }
    if (const auto* resolved = event.getIf<WorkspaceEvent::AssumptionResolved>()) {
        if (resolved->actorID != viewer) return std::nullopt;
        // Every outcome other than stopped is shown as confirmed and held.
        const bool stopped = resolved->outcome == AssumptionResolutionOutcome::stopped;
        const std::string owner = possessive(assumptionOwnerName(resolved->assumptionID, snapshot, toldApart));
        return RecentlyDecidedItem{"resolved:" + resolved->id.rawValue,
                                   stopped ? Outcome::didntHold : Outcome::held,
                                   (stopped ? "You stopped " : "You confirmed ") + owner + " assumption.",
                                   noteSubtext(resolved->note), resolved->at};
    }
    return std::nullopt;
}

bool isOperating(const Assumption& assumption) {
    return std::holds_alternative<AssumptionState::Operating>(assumption.state.value);
}

// When the last of the assumption's linked tasks was completed, or nothing when the
// assumption does not qualify as having outlived its work.
std::optional<Instant> outlivedAt(const Assumption& assumption, const HeadsUpEventIndex& index,
                                  const PersonID& viewer) {
    const WorkspaceSnapshot& snapshot = index.snapshot();
    if (!isOperating(assumption) || assumption.linkedWorkItemIDs.empty()) return std::nullopt;
    if (std::ranges::find(assumption.affectedPersonIDs, viewer) == assumption.affectedPersonIDs.end()) {
        return std::nullopt;
    }
    std::optional<Instant> latestUpdate;
    for (const auto& itemID : assumption.linkedWorkItemIDs) {
        const auto found = snapshot.workItems.find(itemID);
        // One linked task that is missing or unfinished disqualifies the assumption, so a task the
        // viewer cannot see keeps it out of the list.
        if (found == snapshot.workItems.end() || found->second.status != WorkStatus::complete) return std::nullopt;
        if (!latestUpdate || found->second.updatedAt > *latestUpdate) latestUpdate = found->second.updatedAt;
    }
    // The last time one of its tasks was set to complete, or without such an event the
    // tasks' latest update.
    std::optional<Instant> completedAt;
    for (const auto& itemID : assumption.linkedWorkItemIDs) {
        const auto at = index.completedAt(itemID);
        if (at && (!completedAt || *at > *completedAt)) completedAt = at;
    }
    // One completion event is enough to set the time. If task A has an event at 10:00 and task B
    // has none but was updated at 12:00, the result is 10:00; the update time serves only when no
    // task has an event.
    return completedAt ? completedAt : latestUpdate;
}

}  // namespace

std::vector<RecentlyDecidedItem> items(const WorkspaceSnapshot& snapshot, const PersonID& currentUserID, Instant now,
                                       double window, std::int64_t limit, const ToldApart& toldApartNames) {
    // The window is in seconds and counted back from now; both loops below compare against this
    // one moment.
    const Instant cutoff = now.addingSeconds(-window);
    const HeadsUpEventIndex index(snapshot, HeadsUpEventIndex::Parts::decisions());
    std::vector<RecentlyDecidedItem> result;
    for (const auto& event : snapshot.eventHistory) {
        if (auto item = eventItem(event, index, currentUserID, cutoff, toldApartNames)) result.push_back(std::move(*item));
    }
    for (const auto& [id, assumption] : snapshot.assumptions) {
        const auto completedAt = outlivedAt(assumption, index, currentUserID);
        // The time tested is when the work was completed, not when the assumption was made, so an
        // old assumption appears if its last task finished within the window.
        if (!completedAt || *completedAt < cutoff) continue;
        result.push_back(RecentlyDecidedItem{"outlived:" + id.rawValue, Outcome::held,
                                             capitalizedPossessive(assumptionOwnerName(id, snapshot, toldApartNames)) +
                                                 " assumption outlived its work.",
                                             std::string("Held for the life of the work \u2014 never challenged."),
                                             *completedAt});
    }
    // Swapping the usual comparison puts later times and greater identifiers first. The identifier
    // includes its prefix, so at the same moment a "resolved:" row comes before a "cleared:" row.
    // This tie-break keeps the order independent of how the assumptions map is walked.
    std::ranges::stable_sort(result, [](const RecentlyDecidedItem& lhs, const RecentlyDecidedItem& rhs) {
        return std::tie(lhs.occurredAt, lhs.id) > std::tie(rhs.occurredAt, rhs.id);
    });
    // The limit is raised to zero before the cast; a limit of -1 cast directly would become a huge
    // size and keep every row.
    const auto kept = static_cast<std::size_t>(std::max<std::int64_t>(limit, 0));
    if (result.size() > kept) result.resize(kept);
    return result;
}

}  // namespace dovede::HeadsUpDecidedProjectionFactory
