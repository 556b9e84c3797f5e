/*
 * Builds the viewer's heads-up inbox: operating assumptions that affect the viewer, the viewer's
 * own assumptions under a hard challenge, and blockers the viewer owns. A single gathering routine
 * walks the snapshot and receives its history lookups as functions, so the indexed and the
 * rescanning entry points share all other rules. Each record becomes an item with a sentence,
 * short fragments, a waiting time and an impact, and the sort uses the last two before the
 * identifier. Sentences are made in two steps, first deciding who or what the subject is and then
 * wording it.
 */
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"

#include <algorithm>
#include <cstdint>

#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/assumptions/AssumptionProjectionFactory.hpp"
#include "core/projections/assumptions/HeadsUpEventIndex.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/ShownText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

// Gives no text without a start time, so callers simply leave the fragment out.
std::optional<std::string> waitingAgeText(const std::optional<Instant>& since, Instant now) {
    if (!since) return std::nullopt;
    constexpr std::int64_t microsecondsPerHour = 3600 * Instant::microsecondsPerSecond;
    // Integer division truncates toward zero, as the hour count must.
    const std::int64_t hours = (now.microsecondsSinceEpoch - since->microsecondsSinceEpoch) / microsecondsPerHour;
    // Days are tested before hours and both are rounded down: 90 minutes gives "Waiting 1h" and 47
    // hours gives "Waiting 1d". A start in the future falls through to "Waiting <1h".
    if (hours >= 24) return "Waiting " + std::to_string(hours / 24) + "d";
    if (hours >= 1) return "Waiting " + std::to_string(hours) + "h";
    return std::string("Waiting <1h");
}

}  // namespace dovede

namespace dovede::HeadsUpProjectionFactory {

namespace {

using Run = HeadsUpSentence::Run;

// The start of a text someone wrote, trimmed, as a row shows it. An item is copied into
// the inbox, its filters, its card and every selection, so it holds no page-long text
// whole; the inspectors read the whole from the snapshot.
std::string shownStart(std::string_view text) { return ShownText::elided(text::trimmedView(text)); }

bool isOperating(const Assumption& assumption) {
    return std::holds_alternative<AssumptionState::Operating>(assumption.state.value);
}

// The state is a variant, so an assumption cannot be operating and challenged at once.
// collectItems relies on this to make at most one row from each assumption.
bool isHardChallenged(const Assumption& assumption) {
    const auto* challenged = std::get_if<AssumptionState::Challenged>(&assumption.state.value);
    return challenged != nullptr && challenged->type == ChallengeType::hard;
}

bool affects(const Assumption& assumption, const PersonID& personID) {
    return std::ranges::find(assumption.affectedPersonIDs, personID) != assumption.affectedPersonIDs.end();
}

std::string_view detailPrompt(BlockerKind kind) {
    // There is no default case, so a compiler can warn when a new kind lacks its text. The empty
    // return below covers only values outside the enumeration.
    switch (kind) {
        case BlockerKind::dependency: return "What needs attention";
        case BlockerKind::decision: return "What decision is needed";
        case BlockerKind::meeting: return "What needs discussing";
        case BlockerKind::review: return "What needs reviewing";
    }
    return {};
}

std::string_view kindWord(BlockerKind kind) {
    switch (kind) {
        case BlockerKind::dependency: return "Action";
        case BlockerKind::decision: return "Decision";
        case BlockerKind::meeting: return "Meeting";
        case BlockerKind::review: return "Review";
    }
    return {};
}

// Takes the fragments gathered so far and adds the count after them; an assumption without linked
// tasks gets no such fragment.
std::vector<std::string> dependantsFragments(const Assumption& assumption, std::vector<std::string> fragments) {
    const auto count = assumption.linkedWorkItemIDs.size();
    if (count == 1) {
        fragments.emplace_back("1 task depends on this");
    } else if (count >= 2) {
        fragments.push_back(std::to_string(count) + " tasks depend on this");
    }
    return fragments;
}

HeadsUpItem assumptionItem(const Assumption& assumption, const WorkspaceSnapshot& snapshot,
                           const PersonID& currentUserID, Instant now, const std::unordered_map<PersonID, std::string>& toldApartNames) {
    std::vector<std::string> fragments;
    // An assumption waits from its creation, and the same time is given to the item for sorting,
    // so the age shown and the row's position agree.
    if (auto age = waitingAgeText(assumption.createdAt, now)) fragments.push_back(std::move(*age));
    return HeadsUpItem(HeadsUpItem::Ref::assumption(assumption.id), HeadsUpItemKind::assumption,
                       assumptionSentence(assumption, snapshot, currentUserID, toldApartNames), std::nullopt,
                       std::nullopt,
                       dependantsFragments(assumption, std::move(fragments)), assumption.createdAt,
                       AssumptionProjectionFactory::momentumImpactScore(assumption, snapshot));
}

// Whether a task that is still open is linked as unblocking the blocked task, walking
// every link.
bool isBeingWorkedOnScanningLinks(const WorkItemID& blockedItemID, const WorkspaceSnapshot& snapshot) {
    for (const auto& [unblockingID, unblockedID] : snapshot.unblockingLinks) {
        // A link whose task is missing or complete does not settle the answer; the walk goes on,
        // since another task may still be open.
        if (unblockedID != blockedItemID) continue;
        const auto found = snapshot.workItems.find(unblockingID);
        if (found != snapshot.workItems.end() && found->second.status != WorkStatus::complete) return true;
    }
    return false;
}

HeadsUpItem blockerItem(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                        Instant now, const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames,
                        const std::unordered_map<PersonID, std::string>& toldApartNames, bool beingWorkedOn) {
    std::optional<std::string> ownerName;
    // The map is keyed by the blocked task, not by the person, so the lookup uses itemID. Without
    // an entry, blockerSubject picks another subject.
    if (const auto found = blockerOwnerNames.find(itemID); found != blockerOwnerNames.end()) {
        ownerName = found->second;
    }
    // The reason names its holder apart where another of the project shares her name; any
    // other reason is shown from its start, never copied whole.
    auto namedApart = PersonNamePresentation::blockerReasonNamedApart(blocker, snapshot.people, toldApartNames);
    std::optional<std::string> detail = namedApart ? std::move(namedApart) : shownStart(blocker.reason);
    // Both branches above set a value, so it can be read here without a check. A blank reason
    // becomes no detail at all instead of an empty line.
    if (detail->empty()) detail.reset();

    std::vector<std::string> fragments;
    if (auto age = waitingAgeText(blocker.waitingSince, now)) fragments.push_back(std::move(*age));
    // A blocker holds up exactly the one task it is keyed by, so this count is fixed. A full set
    // of fragments reads "Waiting 3h", "1 task waiting", "Being worked on".
    fragments.emplace_back("1 task waiting");
    if (beingWorkedOn) fragments.emplace_back("Being worked on");

    // The last argument is the impact, always 0 for blockers. Between two rows waiting since the
    // same moment, an assumption with a positive score therefore comes before a blocker.
    return HeadsUpItem(HeadsUpItem::Ref::blocker(itemID), HeadsUpItemKind::blocker,
                       blockerSentence(itemID, blocker, snapshot, ownerName), std::string(detailPrompt(blocker.kind)),
                       std::move(detail), std::move(fragments), blocker.waitingSince, 0);
}

// The clause without its closing mark, for use inside a longer sentence.
std::string withoutClosingMark(std::string clause) {
    // Removes one mark at most, so "done?!" becomes "done?".
    if (!clause.empty() && (clause.back() == '.' || clause.back() == '?' || clause.back() == '!')) clause.pop_back();
    return clause;
}

HeadsUpItem challengeItem(const Assumption& assumption, const WorkspaceSnapshot& snapshot, Instant now,
                          const std::optional<LatestChallenge>& challenge, const std::unordered_map<PersonID, std::string>& toldApartNames) {
    std::optional<std::string> challengerName;
    // The told-apart name is preferred over the plain record. A challenger found in neither place
    // stays unnamed, and the sentence then says only that the assumption was challenged.
    if (challenge && challenge->actor) {
        if (const auto apart = toldApartNames.find(*challenge->actor); apart != toldApartNames.end()) {
            challengerName = apart->second;
        } else if (const auto found = snapshot.people.find(*challenge->actor); found != snapshot.people.end()) {
            challengerName = found->second.name;
        }
    }
    std::optional<Instant> waitingSince;
    // The wait counts from the challenge, not from the assumption's creation. Without a known
    // challenge the row has no age and sorts after every row that has one.
    if (challenge) waitingSince = challenge->at;
    std::vector<std::string> fragments;
    if (auto age = waitingAgeText(waitingSince, now)) fragments.push_back(std::move(*age));
    fragments.emplace_back("needs your response");
    return HeadsUpItem(HeadsUpItem::Ref::challengeResponse(assumption.id), HeadsUpItemKind::assumption,
                       challengeResponseSentence(challengerName, assumption), std::nullopt, std::nullopt,
                       std::move(fragments), waitingSince,
                       AssumptionProjectionFactory::momentumImpactScore(assumption, snapshot));
}

// Converts the index's entry to the type that latestChallenge returns, so collectItems handles
// both lookups alike.
std::optional<LatestChallenge> latestChallengeFrom(const HeadsUpEventIndex& index, const AssumptionID& assumptionID) {
    const auto found = index.latestChallenge(assumptionID);
    if (!found) return std::nullopt;
    return LatestChallenge{found->at, *found->actor, *found->reason};
}

// The inbox, with the two history lookups passed in: the indexed ones for screens, the
// rescanning ones for the reference.
template <typename ChallengeOf, typename WorkedOn>
std::vector<HeadsUpItem> collectItems(const WorkspaceSnapshot& snapshot, const PersonID& currentUserID, Instant now,
                                      const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames,
                                      const std::unordered_map<PersonID, std::string>& toldApartNames, ChallengeOf challengeOf,
                                      WorkedOn beingWorkedOn) {
    // One list for the three sorts: the heads-up order is total, so the order they are
    // gathered in does not show.
    std::vector<HeadsUpItem> all;
    // An upper bound: each assumption and each blocker adds at most one row.
    all.reserve(snapshot.assumptions.size() + snapshot.blockers.size());
    for (const auto& [id, assumption] : snapshot.assumptions) {
        // An assumption whose work is all complete is left out here;
        // HeadsUpDecidedProjectionFactory lists it among the recent decisions instead. The two
        // tests for outlived work must stay in step, or an assumption could show in both lists or
        // in neither.
        if (isOperating(assumption) && affects(assumption, currentUserID) &&
            !hasOutlivedItsWork(assumption, snapshot)) {
            all.push_back(assumptionItem(assumption, snapshot, currentUserID, now, toldApartNames));
        } else if (assumption.createdBy == currentUserID && isHardChallenged(assumption)) {
            // A challenge goes to the assumption's creator, whether or not the creator is among
            // the affected people. The history lookup runs only for these rows.
            all.push_back(challengeItem(assumption, snapshot, now, challengeOf(id), toldApartNames));
        }
    }
    for (const auto& [itemID, blocker] : snapshot.blockers) {
        if (blocker.ownerID == currentUserID) {
            all.push_back(
                blockerItem(itemID, blocker, snapshot, now, blockerOwnerNames, toldApartNames, beingWorkedOn(itemID)));
        }
    }
    return sorted(std::move(all));
}

}  // namespace

std::vector<HeadsUpItem> items(const WorkspaceSnapshot& snapshot, const PersonID& currentUserID, Instant now,
                               const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames,
                               const std::unordered_map<PersonID, std::string>& toldApartNames) {
    // Builds an index for this one call. A caller that already holds one for the snapshot should
    // use the other overload and save the work.
    return items(HeadsUpEventIndex(snapshot, HeadsUpEventIndex::Parts::inbox()), currentUserID, now, blockerOwnerNames,
                 toldApartNames);
}

std::vector<HeadsUpItem> items(const HeadsUpEventIndex& index, const PersonID& currentUserID, Instant now,
                               const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames,
                               const std::unordered_map<PersonID, std::string>& toldApartNames) {
    // The snapshot is taken from the index itself, so the rows and the history lookups cannot come
    // from different snapshots.
    return collectItems(
        index.snapshot(), currentUserID, now, blockerOwnerNames, toldApartNames,
        [&](const AssumptionID& id) { return latestChallengeFrom(index, id); },
        [&](const WorkItemID& id) { return index.hasOpenUnblockingTask(id); });
}

// Walks the whole event history for each challenged assumption and the links for each of the
// viewer's blockers, so its cost grows with their product. It passes no told-apart names and is
// comparable only with items() called without them.
std::vector<HeadsUpItem> itemsByRescanningHistory(const WorkspaceSnapshot& snapshot, const PersonID& currentUserID,
                                                  Instant now,
                                                  const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames) {
    return collectItems(
        snapshot, currentUserID, now, blockerOwnerNames, {},
        [&](const AssumptionID& id) { return latestChallenge(id, snapshot); },
        [&](const WorkItemID& id) { return isBeingWorkedOnScanningLinks(id, snapshot); });
}

namespace {

// Heads-up order, with the row identifiers given, so that a sort builds them only once.
bool precedesWithIDs(const HeadsUpItem& lhs, const std::string& lhsID, const HeadsUpItem& rhs,
                     const std::string& rhsID) {
    const auto& lhsSince = lhs.waitingSince();
    const auto& rhsSince = rhs.waitingSince();
    // Rows with a waiting time come before rows without one. Among timed rows the longest wait is
    // first, then the higher impact, then the smaller identifier. With distinct identifiers no two
    // rows tie.
    if (lhsSince.has_value() != rhsSince.has_value()) return lhsSince.has_value();
    if (lhsSince && *lhsSince != *rhsSince) return *lhsSince < *rhsSince;
    if (lhs.impact() != rhs.impact()) return lhs.impact() > rhs.impact();
    return lhsID < rhsID;
}

}  // namespace

// Builds both identifiers on every call, which suits a single comparison; sorted() prepares them
// once for a whole list.
bool precedes(const HeadsUpItem& lhs, const HeadsUpItem& rhs) { return precedesWithIDs(lhs, lhs.id(), rhs, rhs.id()); }

std::vector<HeadsUpItem> sorted(std::vector<HeadsUpItem> items) {
    // Positions are sorted and the items swapped into place afterwards, rather than moving
    // whole items and building two identifiers at every comparison of a long inbox.
    std::vector<std::string> ids;
    ids.reserve(items.size());
    for (const auto& item : items) ids.push_back(item.id());
    // After the sort, order[i] holds the old position of the item that belongs at place i. The
    // items and ids must stay where they are until then, because the comparison reads both by old
    // position.
    std::vector<std::size_t> order(items.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    std::ranges::stable_sort(order, [&](std::size_t lhs, std::size_t rhs) {
        return precedesWithIDs(items[lhs], ids[lhs], items[rhs], ids[rhs]);
    });
    // Put each item in its place by following the permutation's cycles, swapping in place.
    for (std::size_t start = 0; start < order.size(); ++start) {
        std::size_t current = start;
        // With items C, A, B the order is 1, 2, 0. Swapping places 0 and 1 gives A, C, B, and
        // swapping 1 and 2 gives A, B, C; then order[2] is 0, the start, and the cycle is closed.
        while (order[current] != start) {
            const std::size_t next = order[current];
            std::swap(items[current], items[next]);
            // Marking the place as settled makes the outer loop pass over it later. Without this
            // the same cycle would be followed again and the items moved out of place.
            order[current] = current;
            current = next;
        }
        order[current] = current;
    }
    return items;
}

bool hasOutlivedItsWork(const Assumption& assumption, const WorkspaceSnapshot& snapshot) {
    // The test for an empty list is needed because all_of is true for an empty range; without it
    // an assumption with no linked tasks would count as outlived.
    if (!isOperating(assumption) || assumption.linkedWorkItemIDs.empty()) return false;
    return std::ranges::all_of(assumption.linkedWorkItemIDs, [&](const WorkItemID& itemID) {
        const auto found = snapshot.workItems.find(itemID);
        // A linked task missing from the snapshot counts as not complete, which keeps the
        // assumption in the inbox.
        return found != snapshot.workItems.end() && found->second.status == WorkStatus::complete;
    });
}

// Builds one challenge row without an index by scanning the history. It has no told-apart names,
// so the challenger appears under the name in the person's record.
HeadsUpItem challengeResponseItem(const Assumption& assumption, const WorkspaceSnapshot& snapshot, Instant now) {
    return challengeItem(assumption, snapshot, now, latestChallenge(assumption.id, snapshot), {});
}

std::optional<LatestChallenge> latestChallenge(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot) {
    // Points into the snapshot's event history, so nothing is copied until the winner is known.
    const WorkspaceEvent::AssumptionChallenged* latest = nullptr;
    for (const auto& event : snapshot.eventHistory) {
        const auto* challenged = event.getIf<WorkspaceEvent::AssumptionChallenged>();
        if (challenged == nullptr || challenged->assumptionID != assumptionID) continue;
        // Only a strictly greater (time, event identifier) pair replaces the one kept, so
        // the first of two identical pairs wins.
        if (latest == nullptr || challenged->at > latest->at ||
            (challenged->at == latest->at && challenged->id.rawValue > latest->id.rawValue)) {
            latest = challenged;
        }
    }
    // An assumption can be in the challenged state with no matching event in the history, so
    // callers must handle an empty result.
    if (latest == nullptr) return std::nullopt;
    return LatestChallenge{latest->at, latest->actorID, latest->reason};
}

// Gives the text that follows "as if" or "that": the title, else the description, else a fixed
// phrase. "The API is stable" becomes "The API is stable.", while "Is it stable?" keeps its own
// mark.
std::string assumptionClause(const Assumption& assumption) {
    std::string_view whole = text::trimmedView(assumption.title);
    if (whole.empty()) whole = text::trimmedView(assumption.description);
    if (whole.empty()) return "an unstated assumption.";
    std::string clause = ShownText::elided(whole);
    // A clause cut short ends in its ellipsis; a closing mark after it would read as the
    // text's own.
    if (clause != whole) return clause;
    // Reading the last character is allowed because the clause equals the trimmed text, which was
    // found not to be empty above.
    const char last = clause.back();
    if (last == '.' || last == '?' || last == '!') return clause;
    return clause + ".";
}

HeadsUpSentence assumptionSentence(const Assumption& assumption, const WorkspaceSnapshot& snapshot,
                                   const PersonID& currentUserID, const std::unordered_map<PersonID, std::string>& toldApartNames) {
    // The clause brings its own ending, so the three sentences below add no full stop.
    const std::string clause = assumptionClause(assumption);
    const auto subject = assumptionSubject(assumption.createdBy, currentUserID, snapshot, toldApartNames);
    if (std::holds_alternative<AssumptionSubject::Viewer>(subject.value)) {
        return HeadsUpSentence({Run::run("You're", true), Run::run(" proceeding as if " + clause)});
    }
    if (const auto* named = std::get_if<AssumptionSubject::Named>(&subject.value)) {
        return HeadsUpSentence({Run::run(IsolatedText::bounded(named->name), true), Run::run(" is proceeding as if " + clause)});
    }
    return HeadsUpSentence({Run::run("Proceeding as if " + clause)});
}

AssumptionSubject assumptionSubject(const std::optional<PersonID>& createdBy,
                                    const std::optional<PersonID>& currentUserID, const WorkspaceSnapshot& snapshot,
                                    const std::unordered_map<PersonID, std::string>& toldApartNames) {
    if (!createdBy) return AssumptionSubject::unknown();
    // The viewer is tested before any name is looked up, so the viewer's own assumption reads
    // "You're" and not a name. Without a current user this form is never chosen.
    if (currentUserID && *currentUserID == *createdBy) return AssumptionSubject::viewer();
    // The told-apart name is used only while the person is still in the snapshot; otherwise the
    // subject is unknown and the sentence opens with "Proceeding as if".
    if (const auto apart = toldApartNames.find(*createdBy); apart != toldApartNames.end() &&
                                                            snapshot.people.contains(*createdBy)) {
        return AssumptionSubject::named(apart->second);
    }
    if (const auto found = snapshot.people.find(*createdBy); found != snapshot.people.end()) {
        return AssumptionSubject::named(found->second.name);
    }
    return AssumptionSubject::unknown();
}

HeadsUpSentence challengeResponseSentence(const std::optional<std::string>& challengerName,
                                          const Assumption& assumption) {
    const std::string clause = assumptionClause(assumption);
    // With a name the clause ends the sentence and keeps its mark; without one the sentence reads
    // "Your assumption that the API is stable was challenged."
    if (challengerName) {
        return HeadsUpSentence(
            {Run::run(IsolatedText::bounded(*challengerName), true), Run::run(" challenged your assumption that " + clause)});
    }
    // The clause sits mid-sentence here, so its own closing mark is left out.
    return HeadsUpSentence(
        {Run::run("Your assumption", true), Run::run(" that " + withoutClosingMark(clause) + " was challenged.")});
}

BlockerSubject blockerSubject(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                              const std::optional<std::string>& ownerName) {
    // An empty owner name is treated like a missing one, so the sentence never ends in "requested
    // by" with nothing after it.
    if (ownerName && !ownerName->empty()) return BlockerSubject::named(*ownerName);
    const auto found = snapshot.workItems.find(itemID);
    // A task the snapshot does not hold gives the teammate wording, even when the blocker itself
    // has a title.
    if (found == snapshot.workItems.end()) return BlockerSubject::teammate();
    std::string title = shownStart(found->second.title);
    // Titles are tried in turn, the task's and then the blocker's, and a blank one counts as
    // absent. The fixed phrase ensures the quoted title in the sentence is never empty.
    if (title.empty()) title = shownStart(blocker.title);
    if (title.empty()) title = "This task";
    return BlockerSubject::task(std::move(title));
}

HeadsUpSentence blockerSentence(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                                const std::optional<std::string>& ownerName) {
    // The kind supplies the first word and the subject the rest. A review blocker reads "Review
    // requested by" and the name, "Review needed for" and the quoted title, or "Review requested
    // by a teammate".
    const std::string word(kindWord(blocker.kind));
    const auto subject = blockerSubject(itemID, blocker, snapshot, ownerName);
    if (const auto* named = std::get_if<BlockerSubject::Named>(&subject.value)) {
        // A person's name is theirs: isolated and bounded, it cannot reorder or overrun the row.
        return HeadsUpSentence({Run::run(word + " requested by "), Run::run(IsolatedText::bounded(named->name), true)});
    }
    if (const auto* task = std::get_if<BlockerSubject::Task>(&subject.value)) {
        return HeadsUpSentence({Run::run(word + " needed for "), Run::run("\u201C" + task->title + "\u201D", true)});
    }
    return HeadsUpSentence({Run::run(word + " requested by a teammate")});
}

}  // namespace dovede::HeadsUpProjectionFactory
