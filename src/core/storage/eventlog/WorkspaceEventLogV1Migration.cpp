/*
 * Works out which blocker events a version-1 event stands for and weaves them into the list of
 * current events. blockerEvents handles one old event; migrate calls it for each one, gathers the
 * results by index and hands them to withImpliedBlockers, which checks that the two readings pair
 * up and then spreads the list out in place. No state is kept between calls, and a mismatch
 * returns the events as they came rather than failing.
 */
#include "core/storage/eventlog/WorkspaceEventLogV1Migration.hpp"

#include <span>
#include <string>

namespace dovede::WorkspaceEventLogV1Migration {
namespace {

// Holds references into the payload being visited, so it must not outlive that payload; here it
// lives no longer than one visit.
struct Source {
    const WorkspaceEventID& id;
    const WorkspaceCommandID& commandID;
    Instant at;
};

// The item's id is part of the identifier because one event may imply blockers for several items,
// which would otherwise share it.
WorkspaceEventID derivedEventID(const Source& source, std::string_view change, const WorkItemID& itemID) {
    return WorkspaceEventID(source.id.rawValue + ".v2." + std::string(change) + "." + itemID.rawValue);
}

// Version 1 left a blocker's title and snippet empty and showed the item's instead.
Blocker filledIn(Blocker blocker, const std::string& title, const std::string& summary) {
    // Title and snippet are filled separately: a blocker with its own title but no snippet keeps
    // the title and takes the item's summary.
    if (blocker.title.empty()) blocker.title = title;
    if (blocker.snippet.empty()) blocker.snippet = summary;
    return blocker;
}

WorkspaceEvent blockerUpdated(const Source& source, const WorkItemID& itemID, const Blocker& blocker,
                              const std::string& title, const std::string& summary) {
    return WorkspaceEvent::BlockerUpdated{derivedEventID(source, "updated", itemID), source.commandID, source.at,
                                          itemID, filledIn(blocker, title, summary)};
}

void appendItemBlockers(std::vector<WorkspaceEvent>& out, const Source& source,
                        std::span<const WorkspaceEventV1::LegacyWorkItem> items) {
    for (const auto& item : items) {
        // An item without a blocker adds nothing here; a cleared event comes just from a details
        // edit.
        if (item.blocker) out.push_back(blockerUpdated(source, item.id, *item.blocker, item.title, item.summary));
    }
}

}  // namespace

std::vector<WorkspaceEvent> blockerEvents(const WorkspaceEventV1& after) {
    std::vector<WorkspaceEvent> out;
    std::visit(
        [&](const auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, WorkspaceEventV1::WorkspaceLoadedPayload>) {
                appendItemBlockers(out, {payload.id, payload.commandID, payload.at}, payload.workItems);
            } else if constexpr (std::is_same_v<Payload, WorkspaceEventV1::WorkItemCreatedPayload>) {
                // The item is looked at where it is: its summary may be long.
                appendItemBlockers(out, {payload.id, payload.commandID, payload.at}, std::span(&payload.item, 1));
            } else if constexpr (std::is_same_v<Payload, WorkspaceEventV1::WorkItemsPayload>) {
                appendItemBlockers(out, {payload.id, payload.commandID, payload.at}, payload.items);
            } else if constexpr (std::is_same_v<Payload, WorkspaceEventV1::WorkItemDetailsPayload>) {
                // Leaves the visitor, not the function: the still empty list is returned below.
                if (!payload.hasBlockerKey) return;
                const Source source{payload.id, payload.commandID, payload.at};
                if (payload.blocker) {
                    out.push_back(
                        blockerUpdated(source, payload.itemID, *payload.blocker, payload.title, payload.summary));
                } else {
                    out.push_back(WorkspaceEvent::BlockerCleared{derivedEventID(source, "cleared", payload.itemID),
                                                                 payload.commandID, payload.at, payload.itemID});
                }
            }
        },
        after.value);
    return out;
}

std::vector<WorkspaceEvent> withImpliedBlockers(std::vector<WorkspaceEvent> events, ImpliedBlockers implied) {
    // Both checks come before any change to the list, so a refused pairing hands back exactly what
    // was passed in.
    if (implied.eventCount != events.size()) return events;
    std::size_t added = 0;
    for (const auto& [index, blockers] : implied.byEvent) {
        if (index >= events.size()) return events;
        added += blockers.size();
    }
    // Past this line at least one group is not empty, so someBlockers is sure to be set before it
    // is dereferenced.
    if (added == 0) return events;
    const std::size_t original = events.size();
    // Room at the end for the added events, held for now by copies of one of them (they
    // are small); then, from the back, each event moves to its place with the blocker
    // events it implies after it, until the events before stand where they are.
    const std::vector<WorkspaceEvent>* someBlockers = nullptr;
    for (const auto& [index, blockers] : implied.byEvent) {
        if (!blockers.empty()) someBlockers = &blockers;
    }
    // Reserving first means the list grows at most once. The fillers are copies because
    // WorkspaceEvent may then do without a default constructor.
    events.reserve(original + added);
    for (std::size_t n = 0; n < added; ++n) events.push_back(someBlockers->front());
    std::size_t write = events.size();
    auto group = implied.byEvent.rbegin();
    // Slots from write on are final. With A, B, C and one blocker x at index 1, write starts at 4:
    // C moves to slot 3, x goes to slot 2, and write is then 2, so A and B stay where they are.
    // The gap between write and i + 1 is the number of blockers still to place, so no unmoved
    // event is overwritten.
    for (std::size_t i = original; i-- > 0;) {
        // One backward step per match is enough because the groups ascend by index without
        // repeats; out of order, a group would be passed over and fillers would remain.
        if (group != implied.byEvent.rend() && group->first == i) {
            // Filled from the back, so the group is walked in reverse to end up in its own order.
            for (auto blocker = group->second.rbegin(); blocker != group->second.rend(); ++blocker) {
                events[--write] = std::move(*blocker);
            }
            ++group;
        }
        // No blockers are left to place, and going on would move each event onto itself.
        if (write == i + 1) break;
        events[--write] = std::move(events[i]);
    }
    return events;
}

std::vector<WorkspaceEvent> migrate(const std::vector<WorkspaceEvent>& events,
                                    const std::vector<WorkspaceEventV1>& legacyEvents) {
    // The count is that of the old reading, which lets withImpliedBlockers detect lists of
    // different lengths; walking i upwards gives the ascending order it relies on.
    ImpliedBlockers implied{legacyEvents.size(), {}};
    for (std::size_t i = 0; i < legacyEvents.size(); ++i) {
        if (auto blockers = blockerEvents(legacyEvents[i]); !blockers.empty()) {
            implied.byEvent.emplace_back(i, std::move(blockers));
        }
    }
    return withImpliedBlockers(std::vector<WorkspaceEvent>(events), std::move(implied));
}

}  // namespace dovede::WorkspaceEventLogV1Migration
