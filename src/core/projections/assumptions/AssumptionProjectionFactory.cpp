/*
 * Builds assumption cards, thread entries and metrics from a const workspace snapshot. Card lists
 * run through buildCards, which takes a filter and a source of events: a HeadsUpEventIndex built
 * once per list, or a walk of the history for each assumption. Linked work that the snapshot lacks
 * is treated as private throughout: it changes titles, score and provenance text, but its id is
 * not shown. Threads come from recorded events, and owedThreadEntries makes matching rows from
 * commands using the same titles and fallback texts. Many helpers hand out pointers into the
 * snapshot, so it must stay alive and unchanged during a call.
 */
#include "core/projections/assumptions/AssumptionProjectionFactory.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/assumptions/HeadsUpEventIndex.hpp"
#include "core/support/text/ShownText.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::AssumptionProjectionFactory {

namespace {

// What one assumption's links come to in this snapshot. The item pointers point into the
// snapshot's work item map and must not outlive it. Downstream ids are gathered as they come, so a
// task downstream of two linked items stands here twice. Hidden work is a flag, not a count: three
// missing items look the same as one.
struct LinkedWork {
    std::vector<const WorkItem*> visibleItems;
    std::vector<WorkItemID> visibleDownstreamIDs;
    bool hasHiddenLinkedWork = false;
};

LinkedWork linkedWork(const Assumption& assumption, const WorkspaceSnapshot& snapshot) {
    LinkedWork work;
    for (const auto& itemID : assumption.linkedWorkItemIDs) {
        const auto found = snapshot.workItems.find(itemID);
        // A link whose item is not in the snapshot counts as hidden work; its id is dropped here,
        // so nothing later can show it.
        if (found == snapshot.workItems.end()) {
            work.hasHiddenLinkedWork = true;
            continue;
        }
        work.visibleItems.push_back(&found->second);
        const auto& downstream = found->second.downstreamIDs;
        work.visibleDownstreamIDs.insert(work.visibleDownstreamIDs.end(), downstream.begin(), downstream.end());
    }
    return work;
}

// Impact from a base of 35, capped at 100. With one visible item, nothing hidden, two downstream
// tasks and one affected person it is 35 + 12 + 18 + 6 = 71; with two items, hidden work, three
// downstream tasks and one person the sum is 35 + 24 + 12 + 27 + 6 = 104, which the cap brings to
// 100.
std::int64_t score(std::int64_t visibleItems, bool hasHiddenLinkedWork, std::int64_t visibleDownstream,
                   std::int64_t affectedPeople) {
    const std::int64_t total =
        35 + 12 * visibleItems + (hasHiddenLinkedWork ? 12 : 0) + 9 * visibleDownstream + 6 * affectedPeople;
    return std::min<std::int64_t>(total, 100);
}

// Scores work already gathered for a card. It counts repeated downstream ids each time they occur,
// as momentumImpactScore does; the two ways of counting have to stay alike, or a card and its
// inbox row would show different scores.
std::int64_t score(const Assumption& assumption, const LinkedWork& work) {
    const auto count = [](const auto& list) { return static_cast<std::int64_t>(list.size()); };
    return score(count(work.visibleItems), work.hasHiddenLinkedWork, count(work.visibleDownstreamIDs),
                 count(assumption.affectedPersonIDs));
}

// The title is a bare pointer and is not owned: give it a string literal, which lives as long as
// the program.
struct Badge {
    const char* title;
    SignalTone tone;
};

// Picks the badge by visiting the state. There is no catch-all branch, so a new state alternative
// has to be given its badge here before this compiles.
Badge badge(const AssumptionState& state) {
    return std::visit(
        Overloaded{
            [](const AssumptionState::Operating&) { return Badge{"Unchallenged", SignalTone::positive}; },
            [](const AssumptionState::Challenged& c) {
                // The switch has no default, which lets a compiler warn about a challenge type
                // added later. Soft and redirect leave it and take the info tone below; they share
                // their title with hard, so the tone alone sets them apart.
                switch (c.type) {
                    case ChallengeType::coordination: return Badge{"Coordination suggested", SignalTone::warning};
                    case ChallengeType::hard: return Badge{"Challenge if needed", SignalTone::critical};
                    case ChallengeType::soft:
                    case ChallengeType::redirect: break;
                }
                return Badge{"Challenge if needed", SignalTone::info};
            },
            [](const AssumptionState::Escalated& e) {
                // An escalated coordination challenge keeps the badge it had while merely
                // challenged, so the escalation shows in the state's own title and not here.
                if (e.type == ChallengeType::coordination) return Badge{"Coordination suggested", SignalTone::warning};
                return Badge{"Escalated", SignalTone::warning};
            },
            [](const AssumptionState::Expired&) { return Badge{"Expired", SignalTone::neutral}; },
            [](const AssumptionState::Resolved&) { return Badge{"Resolved", SignalTone::neutral}; },
        },
        state.value);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        // The address check finds the first element by place, not by value, so a separator is also
        // written after an empty first part: an empty text and "B" give ", B". Testing the text
        // alone would lose that separator.
        if (!text.empty() || &part != &parts.front()) text += ", ";
        text += part;
    }
    return text;
}

// Names the visible items in link order and mentions private work last without saying how much
// there is: titles "A" and "B" with a hidden link give "A, B, private linked work".
std::string linkedWorkTitle(const LinkedWork& work) {
    std::vector<std::string> titles;
    for (const auto* item : work.visibleItems) titles.push_back(item->title);
    const std::string text = joined(titles);
    if (text.empty()) return work.hasHiddenLinkedWork ? "Private linked work" : "No linked work";
    return work.hasHiddenLinkedWork ? text + ", private linked work" : text;
}

// Names the people found by the snapshot lookup, while the score counts the assumption's person
// ids themselves, so the two figures need not agree.
std::string affectedPeopleTitle(const Assumption& assumption, const WorkspaceSnapshot& snapshot) {
    std::vector<std::string> names;
    for (const auto& found : people(snapshot, assumption.affectedPersonIDs)) names.push_back(found.name);
    if (names.empty()) return "No affected people assigned";
    return joined(names);
}

// Zero is stated as a number just when no linked work is hidden; otherwise the true count is
// unknown and the text says so. Above zero the count covers visible items alone, with a task
// reached through two of them counted twice.
std::string downstreamImpactTitle(const LinkedWork& work) {
    const auto count = work.visibleDownstreamIDs.size();
    if (count == 0) {
        return work.hasHiddenLinkedWork ? "Visible downstream work unavailable" : "0 downstream tasks visible";
    }
    return std::to_string(count) + (count == 1 ? " downstream task visible" : " downstream tasks visible");
}

// Each identifier once, by identifier text.
std::vector<WorkItemID> stableUniqueSorted(std::vector<WorkItemID> ids) {
    // Sorting has to come first, since unique drops just neighbouring equals: b, a, b becomes a,
    // b, b and then a, b.
    std::ranges::sort(ids, [](const WorkItemID& lhs, const WorkItemID& rhs) { return lhs.rawValue < rhs.rawValue; });
    // What unique returns is the leftover tail, not the kept part; erasing it shortens the list to
    // the distinct ids.
    const auto [first, last] = std::ranges::unique(ids);
    ids.erase(first, last);
    return ids;
}

// The single place that says which events concern an assumption; thread, index-free cards and
// metrics here rely on it. The pointer points into the event and lives as long as it does. An
// event type not named falls to the last branch and is passed over without any compile error, so a
// new assumption event must be added here and in threadEntry. That branch spells out its return
// type because visit needs the same one from each.
const AssumptionID* assumptionIDOf(const WorkspaceEvent& event) {
    return std::visit(Overloaded{
                          [](const WorkspaceEvent::AssumptionCreated& e) { return &e.assumption.id; },
                          [](const WorkspaceEvent::AssumptionChallenged& e) { return &e.assumptionID; },
                          [](const WorkspaceEvent::AssumptionCommented& e) { return &e.assumptionID; },
                          [](const WorkspaceEvent::AssumptionEscalated& e) { return &e.assumptionID; },
                          [](const WorkspaceEvent::AssumptionResolved& e) { return &e.assumptionID; },
                          [](const WorkspaceEvent::AssumptionExpired& e) { return &e.assumptionID; },
                          [](const auto&) -> const AssumptionID* { return nullptr; },
                      },
                      event.value);
}

bool isAbout(const WorkspaceEvent& event, const AssumptionID& assumptionID) {
    const auto* id = assumptionIDOf(event);
    return id != nullptr && *id == assumptionID;
}

using AssumptionEvent = HeadsUpEventIndex::AssumptionEvent;

// The events about one assumption, walking the whole history.
std::vector<AssumptionEvent> scannedEvents(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot) {
    // Entries are in history order and point into the snapshot's history, so they may be used just
    // as long as that history is unchanged.
    std::vector<AssumptionEvent> events;
    for (const auto& event : snapshot.eventHistory) {
        if (isAbout(event, assumptionID)) events.push_back(AssumptionEvent{&event, &event.id()});
    }
    return events;
}

// The caller must pass events about this assumption alone: they are not checked again, and their
// ids go into the provenance in the order given. The span is read during the call and not kept,
// which lets callers pass a temporary list.
AssumptionCardProjection buildCard(const Assumption& assumption, const WorkspaceSnapshot& snapshot, Instant now,
                                   std::span<const AssumptionEvent> events) {
    const LinkedWork work = linkedWork(assumption, snapshot);
    const Badge stateBadge = badge(assumption.state);

    std::optional<std::string> meeting;
    if (assumption.linkedMeetingID) {
        // A meeting the snapshot lacks leaves the card without a meeting title, yet its id is
        // still recorded in the provenance below.
        if (const auto found = snapshot.meetings.find(*assumption.linkedMeetingID); found != snapshot.meetings.end()) {
            meeting = found->second.title;
        }
    }

    Provenance provenance;
    std::vector<WorkItemID> sourceItems;
    for (const auto* item : work.visibleItems) sourceItems.push_back(item->id);
    sourceItems.insert(sourceItems.end(), work.visibleDownstreamIDs.begin(), work.visibleDownstreamIDs.end());
    // Linked and downstream items are merged into one list, where an item that is both would stand
    // twice; here it is reduced to one. The score and the downstream title keep using the list
    // with its repeats.
    provenance.sourceItemIDs = stableUniqueSorted(std::move(sourceItems));
    if (assumption.linkedMeetingID) provenance.sourceMeetingIDs.push_back(*assumption.linkedMeetingID);
    std::vector<WorkspaceEventID> sourceEventIDs;
    sourceEventIDs.reserve(events.size());
    for (const auto& event : events) sourceEventIDs.push_back(*event.id);
    provenance.sourceEventIDs = std::move(sourceEventIDs);
    provenance.explanation = work.hasHiddenLinkedWork
                                 ? "Derived from assumption events and visible linked work. Some linked work is private."
                                 : "Derived from assumption events and linked work.";

    // The values are matched to the card's members by position, and several neighbours are texts,
    // so a swapped pair could compile and show under the wrong heading. The optional expiry is
    // formatted against the given now, so the card's text ages until it is built again.
    return AssumptionCardProjection{
        assumption.id,
        assumption.title,
        assumption.description,
        assumption.state.title(),
        stateBadge.title,
        stateBadge.tone,
        linkedWorkTitle(work),
        affectedPeopleTitle(assumption, snapshot),
        std::move(meeting),
        downstreamImpactTitle(work),
        score(assumption, work),
        assumption.expiresAt ? std::optional(formatExpiry(*assumption.expiresAt, now)) : std::nullopt,
        std::move(provenance),
    };
}

// Shared builder behind the card lists. Cards follow the order of orderedAssumptionPointers,
// whatever the filter. The filter runs before the events are asked for, so an assumption left out
// costs no lookup or history walk. The event source may return a span or a whole vector: a
// temporary vector lives until the push_back statement ends, which is after buildCard has copied
// the ids.
template <typename Keep, typename EventsOf>
std::vector<AssumptionCardProjection> buildCards(const WorkspaceSnapshot& snapshot, Instant now, Keep keep,
                                                 EventsOf eventsOf) {
    std::vector<AssumptionCardProjection> result;
    for (const auto* assumption : orderedAssumptionPointers(snapshot)) {
        if (keep(*assumption)) result.push_back(buildCard(*assumption, snapshot, now, eventsOf(assumption->id)));
    }
    return result;
}

// Without a filter each assumption passes. The filter is captured by value, so the returned
// predicate doesn't depend on the caller's argument staying alive.
auto inFilter(std::optional<AssumptionFilter> filter) {
    return [filter](const Assumption& assumption) { return !filter || matches(*filter, assumption.state); };
}

// Being tagged means being listed among the affected people; having created the assumption doesn't
// count.
bool tags(const Assumption& assumption, const PersonID& personID) {
    return std::ranges::find(assumption.affectedPersonIDs, personID) != assumption.affectedPersonIDs.end();
}

// Whoever wrote an entry: a person whose name another of the project shares is named as
// every screen tells her apart (`toldApart`), everyone else by her record.
std::string actorName(const std::optional<PersonID>& actorID, const WorkspaceSnapshot& snapshot,
                      const std::unordered_map<PersonID, std::string>& toldApart) {
    // The person must be in the snapshot before the told-apart name is looked up, so a name in
    // that map alone is not enough. A missing actor and an unknown one both end at the fixed name
    // below.
    if (actorID) {
        if (const auto found = snapshot.people.find(*actorID); found != snapshot.people.end()) {
            const auto apart = toldApart.find(*actorID);
            return apart != toldApart.end() ? apart->second : found->second.name;
        }
    }
    return "Dovede";
}

// An entry shows the start of what was written with its event, as a row does: the thread
// is made again on every change while its assumption is open, keystrokes in its reply
// included, so it never copies a page-long comment whole.
std::string shownDetail(std::string_view written) { return ShownText::elided(written); }

// Tests for an empty note before eliding, so the fixed sentence is shown whole and a written note
// is cut like other details.
std::string orFixed(const std::string& note, const char* fixed) {
    return note.empty() ? std::string(fixed) : shownDetail(note);
}

// Shared by threadEntry and owedThreadEntries, so that a row made from an owed command reads the
// same as the row made from its recorded event. Change the wording here and not in one of the two.
constexpr const char* commentTitle = "Thread note";
constexpr const char* escalationTitle = "Coordination suggested";
constexpr const char* escalationFixed = "Meeting escalation was suggested.";
constexpr const char* resolutionFixed = "Assumption resolved.";

std::string challengeTitle(ChallengeType type) { return std::string(title(type)); }

// Keeps the same tones as badge gives a challenged assumption: critical for hard, warning for
// coordination, info for soft and redirect. Change both together.
SignalTone challengeTone(ChallengeType type) {
    if (type == ChallengeType::hard) return SignalTone::critical;
    if (type == ChallengeType::coordination) return SignalTone::warning;
    return SignalTone::info;
}

std::string resolutionTitle(AssumptionResolutionOutcome outcome) { return "Resolved: " + std::string(title(outcome)); }

// Turns one recorded event into a row. Most rows take the event's id; a comment takes its separate
// thread entry id instead, so code that matches rows to events by id must allow for that. The time
// is the event's own.
AssumptionThreadEntryProjection threadEntry(const WorkspaceEvent& event, const WorkspaceSnapshot& snapshot,
                                            const std::unordered_map<PersonID, std::string>& toldApart) {
    using Entry = AssumptionThreadEntryProjection;
    return std::visit(
        Overloaded{
            [&](const WorkspaceEvent::AssumptionCreated& e) {
                const auto& a = e.assumption;
                // An assumption without a description shows its title, so the opening row has text
                // whenever either one is filled in.
                return Entry{e.id.rawValue, "Operating under assumption",
                             shownDetail(a.description.empty() ? a.title.view() : std::string_view(a.description)),
                             actorName(a.createdBy, snapshot, toldApart), e.at, SignalTone::positive};
            },
            [&](const WorkspaceEvent::AssumptionChallenged& e) {
                return Entry{e.id.rawValue, challengeTitle(e.type), shownDetail(e.reason),
                             actorName(e.actorID, snapshot, toldApart), e.at, challengeTone(e.type)};
            },
            [&](const WorkspaceEvent::AssumptionCommented& e) {
                return Entry{e.threadEntryID.rawValue, commentTitle, shownDetail(e.comment),
                             actorName(e.actorID, snapshot, toldApart), e.at, SignalTone::neutral};
            },
            [&](const WorkspaceEvent::AssumptionEscalated& e) {
                return Entry{e.id.rawValue, escalationTitle, orFixed(e.note, escalationFixed),
                             actorName(e.actorID, snapshot, toldApart), e.at, SignalTone::warning};
            },
            [&](const WorkspaceEvent::AssumptionResolved& e) {
                return Entry{e.id.rawValue, resolutionTitle(e.outcome), orFixed(e.note, resolutionFixed),
                             actorName(e.actorID, snapshot, toldApart), e.at, SignalTone::positive};
            },
            [&](const WorkspaceEvent::AssumptionExpired& e) {
                return Entry{e.id.rawValue, "Expired", orFixed(e.note, "Assumption reached its operating window."),
                             actorName(e.actorID, snapshot, toldApart), e.at, SignalTone::neutral};
            },
            // Only events about an assumption reach here.
            [](const auto&) { return Entry{}; },
        },
        event.value);
}

// Counts in two ways: created, challenged, escalated, resolved and expired are numbers of events
// in the history, while survivedUnchanged and coordinationEscalations come from the states as they
// are now. An assumption challenged twice therefore adds 2 to challenged. Events about assumptions
// outside the scope are ignored, and an empty scope returns the defaults at once.
AssumptionMetricsProjection scopedMetrics(const WorkspaceSnapshot& snapshot,
                                          const std::unordered_set<AssumptionID>& scope) {
    AssumptionMetricsProjection result;
    if (scope.empty()) return result;
    // Holds pointers to ids inside the history's events, which stay valid because the snapshot
    // isn't changed here. Latency is worked out after the walk, so it doesn't matter whether a
    // challenge stands before or after its creation in the history.
    std::vector<std::pair<const AssumptionID*, Instant>> creations;
    std::unordered_map<AssumptionID, Instant> firstChallenges;
    for (const auto& event : snapshot.eventHistory) {
        const auto* assumptionID = assumptionIDOf(event);
        if (assumptionID == nullptr || !scope.contains(*assumptionID)) continue;
        std::visit(Overloaded{
                       [&](const WorkspaceEvent::AssumptionCreated& e) {
                           ++result.created;
                           creations.emplace_back(assumptionID, e.at);
                       },
                       [&](const WorkspaceEvent::AssumptionChallenged& e) {
                           ++result.challenged;
                           // The first challenge seen is inserted, and a later one replaces it
                           // just if its time is earlier, so the earliest by time wins and not the
                           // first in the history.
                           auto [entry, inserted] = firstChallenges.try_emplace(e.assumptionID, e.at);
                           if (!inserted && e.at < entry->second) entry->second = e.at;
                       },
                       [&](const WorkspaceEvent::AssumptionEscalated&) { ++result.escalated; },
                       [&](const WorkspaceEvent::AssumptionResolved&) { ++result.resolved; },
                       [&](const WorkspaceEvent::AssumptionExpired&) { ++result.expired; },
                       [](const auto&) {},
                   },
                   event.value);
    }
    std::int64_t latencySum = 0;
    std::int64_t latencyCount = 0;
    constexpr std::int64_t microsecondsPerHour = 3600 * Instant::microsecondsPerSecond;
    for (const auto& [assumptionID, createdAt] : creations) {
        const auto first = firstChallenges.find(*assumptionID);
        // An assumption that was never challenged is left out of the average instead of counting
        // as zero hours, which would pull it down.
        if (first == firstChallenges.end()) continue;
        // Truncated toward zero, and a challenge recorded before the creation counts as 0.
        const std::int64_t hours =
            (first->second.microsecondsSinceEpoch - createdAt.microsecondsSinceEpoch) / microsecondsPerHour;
        latencySum += std::max<std::int64_t>(hours, 0);
        ++latencyCount;
    }
    // Both divisions drop fractions: latencies of 90 minutes and 5 hours count as 1 and 5, so the
    // average is 3. The check avoids dividing by zero and leaves the default when nothing was
    // challenged.
    if (latencyCount > 0) result.averageChallengeLatencyHours = latencySum / latencyCount;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        if (!scope.contains(id)) continue;
        if (std::holds_alternative<AssumptionState::Operating>(assumption.state.value)) ++result.survivedUnchanged;
        // Looks at the current state, so a coordination escalation that has since been resolved no
        // longer counts here, though its event still counts as escalated.
        if (const auto* escalated = std::get_if<AssumptionState::Escalated>(&assumption.state.value);
            escalated != nullptr && escalated->type == ChallengeType::coordination) {
            ++result.coordinationEscalations;
        }
    }
    return result;
}

}  // namespace

std::vector<AssumptionCardProjection> cards(const WorkspaceSnapshot& snapshot, std::optional<AssumptionFilter> filter,
                                            Instant now) {
    // The temporary index lives until the full expression ends, so it outlasts the building of the
    // cards, which copy the event ids out of it.
    return cards(HeadsUpEventIndex(snapshot, HeadsUpEventIndex::Parts::cards()), filter, now);
}

// For callers that already hold an index: asking for several filters then walks the history no
// further times. The snapshot is taken from the index itself, so assumptions and events can't come
// from different states.
std::vector<AssumptionCardProjection> cards(const HeadsUpEventIndex& index, std::optional<AssumptionFilter> filter,
                                            Instant now) {
    return buildCards(index.snapshot(), now, inFilter(filter),
                      [&](const AssumptionID& id) { return index.assumptionEvents(id); });
}

std::vector<AssumptionCardProjection> taggedCards(const WorkspaceSnapshot& snapshot, const PersonID& personID,
                                                  std::optional<AssumptionFilter> filter, Instant now) {
    const HeadsUpEventIndex index(snapshot, HeadsUpEventIndex::Parts::cards());
    // Both conditions must hold: the person is among the affected and the state passes the filter.
    // The person is checked first.
    return buildCards(
        snapshot, now, [&](const Assumption& a) { return tags(a, personID) && inFilter(filter)(a); },
        [&](const AssumptionID& id) { return index.assumptionEvents(id); });
}

std::vector<AssumptionCardProjection> boardLane(const WorkspaceSnapshot& snapshot, Instant now) {
    const HeadsUpEventIndex index(snapshot, HeadsUpEventIndex::Parts::cards());
    // What counts as closed is left to the state itself, so this lane follows any change to
    // isClosed.
    return buildCards(
        snapshot, now, [](const Assumption& a) { return !a.state.isClosed(); },
        [&](const AssumptionID& id) { return index.assumptionEvents(id); });
}

AssumptionCardProjection card(const Assumption& assumption, const WorkspaceSnapshot& snapshot, Instant now) {
    // For a single card one walk of the history is enough and no index is built; calling this in a
    // loop would repeat the walk for each assumption.
    return buildCard(assumption, snapshot, now, scannedEvents(assumption.id, snapshot));
}

std::int64_t momentumImpactScore(const Assumption& assumption, const WorkspaceSnapshot& snapshot) {
    // Counted without gathering the tasks: the inbox asks this for every row.
    std::int64_t visibleItems = 0;
    std::int64_t visibleDownstream = 0;
    bool hasHiddenLinkedWork = false;
    // Must treat links as linkedWork does: a missing item sets the flag once, and downstream ids
    // are added up with their repeats.
    for (const auto& itemID : assumption.linkedWorkItemIDs) {
        const auto found = snapshot.workItems.find(itemID);
        if (found == snapshot.workItems.end()) {
            hasHiddenLinkedWork = true;
            continue;
        }
        ++visibleItems;
        visibleDownstream += static_cast<std::int64_t>(found->second.downstreamIDs.size());
    }
    return score(visibleItems, hasHiddenLinkedWork, visibleDownstream,
                 static_cast<std::int64_t>(assumption.affectedPersonIDs.size()));
}

// Rounds down to hours, then to days from 24 hours on: 30 minutes left gives 0 hours, raised to
// "1h left"; 23 hours 59 minutes gives "23h left"; 47 hours gives "1d left". The check against now
// comes first, so the raised hour can't make an ended window look open.
std::string formatExpiry(Instant expiresAt, Instant now) {
    // A window that has ended is expired, also within its last hour's truncation.
    if (expiresAt <= now) return "Expired window";
    constexpr std::int64_t microsecondsPerHour = 3600 * Instant::microsecondsPerSecond;
    const std::int64_t hours = (expiresAt.microsecondsSinceEpoch - now.microsecondsSinceEpoch) / microsecondsPerHour;
    if (hours < 24) return std::to_string(std::max<std::int64_t>(hours, 1)) + "h left";
    return std::to_string(hours / 24) + "d left";
}

// Rows follow the history's order and are not sorted by time. An assumption without events gives
// an empty list.
std::vector<AssumptionThreadEntryProjection> thread(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot,
                                                    const std::unordered_map<PersonID, std::string>& toldApartNames) {
    std::vector<AssumptionThreadEntryProjection> entries;
    for (const auto& event : scannedEvents(assumptionID, snapshot)) {
        entries.push_back(threadEntry(*event.event, snapshot, toldApartNames));
    }
    return entries;
}

// Rows for commands still owed, in the order of the list, to stand beside those from thread.
// Commands of other kinds or about other assumptions add nothing. No creation or expiry row is
// made here.
std::vector<AssumptionThreadEntryProjection> owedThreadEntries(const AssumptionID& assumptionID,
                                                               const std::vector<WorkspaceCommand>& owed,
                                                               const WorkspaceSnapshot& snapshot,
                                                               const std::optional<PersonID>& viewer,
                                                               const std::unordered_map<PersonID, std::string>& toldApartNames) {
    using Entry = AssumptionThreadEntryProjection;
    using Command = WorkspaceCommand;
    // A command without an actor is shown under the viewer's name; if there is no viewer either,
    // actorName gives its fixed name.
    const auto by = [&](const std::optional<PersonID>& actorID) {
        return actorName(actorID ? actorID : viewer, snapshot, toldApartNames);
    };
    std::vector<Entry> entries;
    for (const auto& command : owed) {
        std::optional<Entry> entry;
        // Each branch checks the kind and the assumption together, so a comment on another
        // assumption matches none of them and leaves the entry empty.
        if (const auto* comment = command.getIf<Command::CommentOnAssumption>();
            comment && comment->assumptionID == assumptionID) {
            entry = Entry{{}, commentTitle, shownDetail(comment->comment), by(comment->actorID), {}, SignalTone::neutral};
        } else if (const auto* challenge = command.getIf<Command::ChallengeAssumption>();
                   challenge && challenge->assumptionID == assumptionID) {
            entry = Entry{{}, challengeTitle(challenge->type), shownDetail(challenge->reason), by(challenge->actorID), {},
                          challengeTone(challenge->type)};
        } else if (const auto* escalate = command.getIf<Command::EscalateAssumption>();
                   escalate && escalate->assumptionID == assumptionID) {
            entry = Entry{{}, escalationTitle, orFixed(escalate->note, escalationFixed), by(escalate->actorID), {},
                          SignalTone::warning};
        } else if (const auto* resolve = command.getIf<Command::ResolveAssumption>();
                   resolve && resolve->assumptionID == assumptionID) {
            entry = Entry{{}, resolutionTitle(resolve->outcome), orFixed(resolve->note, resolutionFixed),
                          by(resolve->actorID), {}, SignalTone::positive};
        }
        if (!entry) continue;
        // Id and mark are set once for the four kinds. The row carries the command's id and a
        // default time, since no event has given it one; don't sort owed rows among recorded ones
        // by time.
        entry->id = command.id().rawValue;
        entry->owedMark = std::string(SharedTypedWrite::owedMark);
        entries.push_back(std::move(*entry));
    }
    return entries;
}

// The scope is the assumptions present in the snapshot, so events about one that is no longer
// there are not counted.
AssumptionMetricsProjection metrics(const WorkspaceSnapshot& snapshot) {
    std::unordered_set<AssumptionID> scope;
    for (const auto& [id, assumption] : snapshot.assumptions) scope.insert(id);
    return scopedMetrics(snapshot, scope);
}

// Scope follows the affected people as they are now: someone added later brings in the
// assumption's whole history, and someone removed loses it.
AssumptionMetricsProjection taggedMetrics(const WorkspaceSnapshot& snapshot, const PersonID& personID) {
    std::unordered_set<AssumptionID> scope;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        if (tags(assumption, personID)) scope.insert(id);
    }
    return scopedMetrics(snapshot, scope);
}

// Applies the same filter and builder as cards but takes events from a full walk for each kept
// assumption, so the cost grows with assumptions times events.
std::vector<AssumptionCardProjection> cardsByRescanningHistory(const WorkspaceSnapshot& snapshot,
                                                               std::optional<AssumptionFilter> filter, Instant now) {
    return buildCards(snapshot, now, inFilter(filter),
                      [&](const AssumptionID& id) { return scannedEvents(id, snapshot); });
}

}  // namespace dovede::AssumptionProjectionFactory
