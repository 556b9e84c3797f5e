#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/text/ShownText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::ProjectionFactory {

namespace {

// The texts every card may carry, made once and shared by the cards instead of each
// card allocating its own copy.
const SharedText& derivedExplanation() {
    static const SharedText text("Derived from the current work status and dependency graph.");
    return text;
}

// The symbol names the cards' signals show, each stored once.
struct SignalIcons {
    SharedText link{"link"};
    SharedText decision{"questionmark.bubble"};
    SharedText calendar{"calendar"};
    SharedText eye{"eye"};
    SharedText clock{"clock"};
    SharedText blocked{"exclamationmark.octagon"};
    SharedText unblocked{"checkmark.circle"};
    SharedText unblocking{"lock.open"};
    SharedText challenged{"exclamationmark.triangle"};
    SharedText coordination{"person.2.wave.2"};
    SharedText unchallenged{"questionmark.circle"};
    SharedText people{"person.2"};
    SharedText downstream{"arrow.triangle.branch"};
};

const SignalIcons& icons() {
    static const SignalIcons shared;
    return shared;
}

bool isASCII(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view lhs, std::string_view rhs) {
    // Folding changes a text's UTF-8 length by at most three times either way, so texts
    // whose lengths are further apart never fold equal: a page-long reason is not folded
    // whole only to learn that it is not a kind's short title.
    if (std::max(lhs.size(), rhs.size()) > 9 * std::min(lhs.size(), rhs.size())) return false;
    // Folding ASCII text only lowers its letters, so the common case needs no Unicode
    // tables; anything else may fold across scripts and takes the full folding.
    if (isASCII(lhs) && isASCII(rhs)) {
        return std::equal(lhs.begin(), lhs.end(), rhs.begin(), rhs.end(),
                          [](char l, char r) { return asciiLower(l) == asciiLower(r); });
    }
    return text::caseFolded(lhs) == text::caseFolded(rhs);
}

// The assumptions behind a span of pointers, visited as references without copying the
// span.
struct IndirectRange {
    std::span<const Assumption* const> pointers;
    struct iterator {
        const Assumption* const* at;
        const Assumption& operator*() const { return **at; }
        iterator& operator++() { ++at; return *this; }
        bool operator==(const iterator&) const = default;
    };
    iterator begin() const { return {pointers.data()}; }
    iterator end() const { return {pointers.data() + pointers.size()}; }
};

// The stalled-people label from the number of people and the first two names (those
// past the count are null).
// People's names are theirs and may hold anything: each is drawn isolated and bounded, so
// that no name reorders the chip around it or runs it past any width.
std::string stalledLabel(std::size_t count, const std::string* first, const std::string* second) {
    if (count == 1) return IsolatedText::bounded(*first) + " stalled";
    if (count == 2) return IsolatedText::bounded(*first) + " and " + IsolatedText::bounded(*second) + " stalled";
    return std::to_string(count) + " people stalled";
}

const SharedText& blockerIcon(BlockerKind kind) {
    switch (kind) {
        case BlockerKind::dependency: return icons().link;
        case BlockerKind::decision: return icons().decision;
        case BlockerKind::meeting: return icons().calendar;
        case BlockerKind::review: return icons().eye;
    }
    return icons().link;
}

CardSignal signal(CardSignal::Kind kind, const SharedText& icon, SignalTone tone, std::optional<std::string> detail,
                  std::string label) {
    return CardSignal{kind, icon, tone, std::move(detail), std::move(label)};
}

// The blocker's holder as the card names her when another of the project shares her name
// (her address, or "not a member", beside it); none when her record's name tells her apart.
const std::string* toldApartOwner(const Blocker& blocker, const CollectiveBoardContext* collective) {
    if (!collective || !blocker.ownerID || collective->toldApartNames.empty()) return nullptr;
    const auto found = collective->toldApartNames.find(*blocker.ownerID);
    return found == collective->toldApartNames.end() ? nullptr : &found->second;
}

const std::string* ownerRecordName(const Blocker& blocker, const WorkspaceSnapshot& snapshot) {
    if (!blocker.ownerID) return nullptr;
    const auto owner = snapshot.people.find(*blocker.ownerID);
    return owner == snapshot.people.end() ? nullptr : &owner->second.name;
}

// The reason as recorded, unless it names its holder by her record's name and that name
// is another's too: then it names her apart. Recorded text is never rewritten otherwise.
std::optional<std::string> toldApartReason(const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                                           const std::string* apart) {
    const std::string* recordName = ownerRecordName(blocker, snapshot);
    if (!apart || !recordName) return std::nullopt;
    return PersonNamePresentation::reasonNamingApart(blocker.kind, blocker.reason.view(), *recordName, *apart);
}

// The phrase of a blocker: its own reason when that says more than the kind's title,
// otherwise words built from the kind and whom or what it waits on.
// A signal's label is help text over a glyph: it holds the start of a text someone wrote
// (a reason, a meeting's or a task's title), never a page of it, as every card of the board
// is made again on each change.
std::string signalText(std::string_view text) { return ShownText::elided(text); }

std::string blockerPhrase(const Blocker& blocker, const SharedText* meetingTitle, const WorkspaceSnapshot& snapshot,
                          const std::string* apart) {
    const std::string_view reason = text::trimmedView(blocker.reason);
    if (!reason.empty() && !equalIgnoringCase(reason, title(blocker.kind))) {
        if (auto named = toldApartReason(blocker, snapshot, apart)) return std::move(*named);
        return signalText(reason);
    }

    const std::string* ownerName = apart ? apart : ownerRecordName(blocker, snapshot);
    switch (blocker.kind) {
        case BlockerKind::dependency: return "Waiting on a dependency";
        case BlockerKind::decision:
            return ownerName ? "Waiting on " + IsolatedText::bounded(*ownerName) + " to decide" : "Waiting on a decision";
        case BlockerKind::meeting: return meetingTitle ? "Waiting on " + signalText(*meetingTitle) : "Waiting on a meeting";
        case BlockerKind::review:
            return ownerName ? "Waiting on " + IsolatedText::bounded(*ownerName) + "'s review" : "Waiting on review";
    }
    return {};
}

std::optional<CardSignal> blockerSignal(const WorkItem& item, const Blocker* blocker, const SharedText* meetingTitle,
                                        const WorkspaceSnapshot& snapshot, Instant now,
                                        const CollectiveBoardContext* collective) {
    using Kind = CardSignal::Kind;
    if (!blocker) {
        switch (item.status) {
            case WorkStatus::waiting: return signal(Kind::blocker, icons().clock, SignalTone::info, std::nullopt, "Waiting");
            case WorkStatus::blocked:
                return signal(Kind::blocker, icons().blocked, SignalTone::critical, std::nullopt, "Blocked");
            case WorkStatus::needsDecision:
                return signal(Kind::blocker, icons().decision, SignalTone::info, std::nullopt,
                              "Waiting on a decision");
            case WorkStatus::meetingRequired:
                return signal(Kind::blocker, icons().calendar, SignalTone::info, std::nullopt,
                              meetingTitle ? "Waiting on " + signalText(*meetingTitle) : "Meeting required");
            case WorkStatus::recentlyUnblocked:
                return signal(Kind::blocker, icons().unblocked, SignalTone::positive, std::nullopt,
                              "Recently unblocked");
            case WorkStatus::backlog:
            case WorkStatus::inMotion:
            case WorkStatus::complete: return std::nullopt;
        }
        return std::nullopt;
    }
    std::optional<std::string> detail;
    if (blocker->waitingSince) detail = shortWaitingAge(*blocker->waitingSince, now);
    std::string label = blockerPhrase(*blocker, meetingTitle, snapshot, toldApartOwner(*blocker, collective));
    if (detail) label.append(" \u00b7 ").append(*detail);
    const SignalTone tone = item.status == WorkStatus::blocked ? SignalTone::critical : SignalTone::info;
    return signal(Kind::blocker, blockerIcon(blocker->kind), tone, std::move(detail), std::move(label));
}

std::optional<CardSignal> unblockingSignal(const WorkItem& item, const WorkspaceSnapshot& snapshot) {
    // Most projects have no such links; an empty map is not worth hashing the identifier.
    if (snapshot.unblockingLinks.empty()) return std::nullopt;
    const auto link = snapshot.unblockingLinks.find(item.id);
    if (link == snapshot.unblockingLinks.end()) return std::nullopt;
    const WorkItemID& target = link->second;
    std::string_view targetTitle;
    if (const auto task = snapshot.workItems.find(target); task != snapshot.workItems.end()) {
        targetTitle = text::trimmedView(task->second.title);
    }
    if (targetTitle.empty()) {
        if (const auto held = snapshot.blockers.find(target); held != snapshot.blockers.end()) {
            targetTitle = text::trimmedView(held->second.title);
        }
    }
    return signal(CardSignal::Kind::unblocking, icons().unblocking, SignalTone::info, std::nullopt,
                  targetTitle.empty() ? std::string("Unblocking task") : "Unblocks " + signalText(targetTitle));
}

// The assumption signal from the assumptions that link the task, visited in any order.
template <typename Assumptions>
std::optional<CardSignal> assumptionSignal(const Assumptions& linking) {
    int inPlay = 0;
    bool challenged = false;
    bool needsCoordination = false;
    for (const Assumption& assumption : linking) {
        std::visit(
            [&](const auto& state) {
                using State = std::decay_t<decltype(state)>;
                if constexpr (std::is_same_v<State, AssumptionState::Challenged> ||
                              std::is_same_v<State, AssumptionState::Escalated>) {
                    ++inPlay;
                    if (state.type == ChallengeType::coordination) {
                        needsCoordination = true;
                    } else {
                        challenged = true;
                    }
                } else if constexpr (std::is_same_v<State, AssumptionState::Operating>) {
                    ++inPlay;
                }
            },
            assumption.state.value);
    }
    if (inPlay == 0) return std::nullopt;
    std::optional<std::string> detail;
    if (inPlay >= 2) detail = std::to_string(inPlay);
    if (challenged) {
        return signal(CardSignal::Kind::assumption, icons().challenged, SignalTone::critical,
                      std::move(detail), "Assumption challenged");
    }
    if (needsCoordination) {
        return signal(CardSignal::Kind::assumption, icons().coordination, SignalTone::warning, std::move(detail),
                      "Assumption needs coordination");
    }
    return signal(CardSignal::Kind::assumption, icons().unchallenged, SignalTone::warning, std::move(detail),
                  "Unchallenged assumption");
}

// Everything of the card but the task's events and the assumptions linking it, which the
// two entry points find in their own way.
template <typename Assumptions>
WorkItemCardProjection buildCard(const WorkItem& item, const Blocker* currentBlocker, const WorkspaceSnapshot& snapshot,
                                 Instant now, const CollectiveBoardContext* collective, const Assumptions& linking,
                                 WorkspaceEventIDList relatedEvents) {
    // Only the first two names reach the label; the rest are counted.
    std::size_t stalledCount = 0;
    std::array<const std::string*, 2> firstNames{};
    for (const auto& personID : item.affectedPersonIDs) {
        if (const auto person = snapshot.people.find(personID); person != snapshot.people.end()) {
            if (stalledCount < firstNames.size()) {
                // One whose name another of the project shares is named as she is told apart.
                const std::string* name = &person->second.name;
                if (collective) {
                    const auto& apart = collective->toldApartNames;
                    if (const auto found = apart.find(personID); found != apart.end()) name = &found->second;
                }
                firstNames[stalledCount] = name;
            }
            ++stalledCount;
        }
    }
    const SharedText* meetingTitle = nullptr;
    if (item.meetingID) {
        if (const auto meeting = snapshot.meetings.find(*item.meetingID); meeting != snapshot.meetings.end()) {
            meetingTitle = &meeting->second.title;
        }
    }

    // Gathered in place first, so that the card's list is allocated once at its size.
    std::array<CardSignal, EnumTraits<CardSignal::Kind>::cases.size()> found;
    std::size_t foundCount = 0;
    const auto append = [&](std::optional<CardSignal> candidate) {
        if (candidate) found[foundCount++] = std::move(*candidate);
    };
    append(blockerSignal(item, currentBlocker, meetingTitle, snapshot, now, collective));
    append(unblockingSignal(item, snapshot));
    const bool blockerNamesMeeting = currentBlocker ? currentBlocker->kind == BlockerKind::meeting
                                                    : item.status == WorkStatus::meetingRequired;
    if (meetingTitle && !blockerNamesMeeting) {
        append(signal(CardSignal::Kind::meeting, icons().calendar, SignalTone::neutral, std::nullopt,
                      signalText(*meetingTitle)));
    }
    append(assumptionSignal(linking));
    if (stalledCount > 0) {
        append(signal(CardSignal::Kind::stalledPeople, icons().people, SignalTone::critical, std::to_string(stalledCount),
                      stalledLabel(stalledCount, firstNames[0], firstNames[1])));
    }
    if (const std::size_t waiting = item.downstreamIDs.size(); waiting > 0) {
        append(signal(CardSignal::Kind::downstream, icons().downstream, SignalTone::neutral,
                      std::to_string(waiting),
                      waiting == 1 ? std::string("1 task waiting on this")
                                   : std::to_string(waiting) + " tasks waiting on this"));
    }
    std::vector<CardSignal> signals(std::make_move_iterator(found.begin()),
                                    std::make_move_iterator(found.begin() + static_cast<std::ptrdiff_t>(foundCount)));

    Provenance provenance;
    provenance.sourceItemIDs.reserve(1 + item.dependencyIDs.size() + item.downstreamIDs.size());
    provenance.sourceItemIDs.push_back(item.id);
    provenance.sourceItemIDs.insert(provenance.sourceItemIDs.end(), item.dependencyIDs.begin(),
                                    item.dependencyIDs.end());
    provenance.sourceItemIDs.insert(provenance.sourceItemIDs.end(), item.downstreamIDs.begin(),
                                    item.downstreamIDs.end());
    if (item.meetingID) provenance.sourceMeetingIDs.push_back(*item.meetingID);
    provenance.sourceEventIDs = std::move(relatedEvents);
    if (!currentBlocker) {
        provenance.explanation = derivedExplanation();
    } else if (auto apart = toldApartReason(*currentBlocker, snapshot, toldApartOwner(*currentBlocker, collective))) {
        provenance.explanation = std::move(*apart);
    } else {
        provenance.explanation = currentBlocker->reason;
    }

    return WorkItemCardProjection{
        item.id,
        item.title,
        item.summary,
        item.status,
        item.suggestedRecovery,
        std::move(signals),
        std::move(provenance),
        collective ? collective->presentation(item.id, item.status) : std::nullopt,
    };
}

bool linksItem(const std::vector<WorkItemID>& linked, const WorkItemID& itemID) {
    return std::find(linked.begin(), linked.end(), itemID) != linked.end();
}

bool currentAssumptionLinks(const WorkspaceSnapshot& snapshot, const AssumptionID& assumptionID,
                            const WorkItemID& itemID) {
    const auto assumption = snapshot.assumptions.find(assumptionID);
    return assumption != snapshot.assumptions.end() && linksItem(assumption->second.linkedWorkItemIDs, itemID);
}

// Whether a recorded event concerns the task.
bool concerns(const WorkspaceEvent& event, const WorkItemID& itemID, const WorkspaceSnapshot& snapshot) {
    return std::visit(
        [&](const auto& e) -> bool {
            using Event = std::decay_t<decltype(e)>;
            const auto hasItem = [&itemID](const std::vector<WorkItem>& items) {
                return std::any_of(items.begin(), items.end(), [&itemID](const WorkItem& i) { return i.id == itemID; });
            };
            if constexpr (std::is_same_v<Event, WorkspaceEvent::WorkspaceLoaded>) {
                return true;
            } else if constexpr (std::is_same_v<Event, WorkspaceEvent::WorkItemCreated>) {
                return e.item.id == itemID;
            } else if constexpr (std::is_same_v<Event, WorkspaceEvent::CompletedWorkItemsDeleted> ||
                                 std::is_same_v<Event, WorkspaceEvent::WorkItemsDeleted> ||
                                 std::is_same_v<Event, WorkspaceEvent::WorkItemsRestored>) {
                return hasItem(e.items);
            } else if constexpr (std::is_same_v<Event, WorkspaceEvent::UnblockingTaskLinked>) {
                return e.itemID == itemID || e.blockedItemID == itemID;
            } else if constexpr (std::is_same_v<Event, WorkspaceEvent::PersonUpserted> ||
                                 std::is_same_v<Event, WorkspaceEvent::MeetingUpserted>) {
                return false;
            } else if constexpr (std::is_same_v<Event, WorkspaceEvent::AssumptionCreated>) {
                return linksItem(e.assumption.linkedWorkItemIDs, itemID);
            } else if constexpr (std::is_same_v<Event, WorkspaceEvent::AssumptionChallenged> ||
                                 std::is_same_v<Event, WorkspaceEvent::AssumptionCommented> ||
                                 std::is_same_v<Event, WorkspaceEvent::AssumptionEscalated> ||
                                 std::is_same_v<Event, WorkspaceEvent::AssumptionResolved> ||
                                 std::is_same_v<Event, WorkspaceEvent::AssumptionExpired>) {
                return currentAssumptionLinks(snapshot, e.assumptionID, itemID);
            } else {
                return e.itemID == itemID;
            }
        },
        event.value);
}

}  // namespace

std::string shortWaitingAge(Instant from, Instant to) {
    constexpr __int128 microsecondsPerHour = 3600LL * Instant::microsecondsPerSecond;
    const __int128 hours = (static_cast<__int128>(to.microsecondsSinceEpoch) - from.microsecondsSinceEpoch) /
                           microsecondsPerHour;
    // Under an hour reads "<1h", as the heads-up list and the total wait say it: a card blocked
    // a moment ago has not waited an hour.
    if (hours < 1) return "<1h";
    const long long shown = static_cast<long long>(hours);
    if (hours > 23) return std::to_string(shown / 24) + "d";
    return std::to_string(shown) + "h";
}

std::string stalledPeopleLabel(const std::vector<std::string>& names) {
    return stalledLabel(names.size(), names.empty() ? nullptr : &names[0], names.size() < 2 ? nullptr : &names[1]);
}

WorkItemCardProjection cardProjection(const WorkItem& item, const WorkspaceSnapshot& snapshot, Instant now,
                                      const CollectiveBoardContext* collective) {
    std::vector<WorkspaceEventID> related;
    for (const auto& event : snapshot.eventHistory) {
        if (concerns(event, item.id, snapshot)) related.push_back(event.id());
    }
    std::vector<std::reference_wrapper<const Assumption>> linking;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        if (linksItem(assumption.linkedWorkItemIDs, item.id)) linking.emplace_back(assumption);
    }
    return buildCard(item, blocker(snapshot, item.id), snapshot, now, collective, linking, std::move(related));
}

WorkItemCardProjection cardProjection(const WorkItem& item, const TaskEventIndex& index, Instant now,
                                      const CollectiveBoardContext* collective) {
    return cardProjection(item, blocker(index.snapshot(), item.id), index.rowOf(item.id), index, now, collective);
}

WorkItemCardProjection cardProjection(const WorkItem& item, const Blocker* currentBlocker, TaskEventIndex::TaskRow row,
                                      const TaskEventIndex& index, Instant now, const CollectiveBoardContext* collective) {
    return buildCard(item, currentBlocker, index.snapshot(), now, collective, IndirectRange{index.assumptionsLinking(row)},
                     index.relatedEventIDs(item.id, row));
}

}  // namespace dovede::ProjectionFactory
