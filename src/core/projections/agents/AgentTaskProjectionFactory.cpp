#include "core/projections/agents/AgentTaskProjectionFactory.hpp"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "core/models/workspace/IdentifierTextOrder.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/agents/AgentBoardKeptTables.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/support/types/GroupedBySlot.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::AgentTaskProjectionFactory {

namespace {

using Labels = std::unordered_map<std::string, std::string>;

template <typename Map, typename Key>
auto* findIn(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

void recordActivity(std::unordered_map<AssumptionID, Instant>& table, const WorkspaceEvent& event) {
    const AssumptionID* id = AssumptionActivityIndex::assumptionMadeNewer(event);
    if (id == nullptr) return;
    const Instant at = event.occurredAt();
    auto [entry, inserted] = table.try_emplace(*id, at);
    if (!inserted && !(at < entry->second)) entry->second = at;
}

bool isLinkedTo(const Assumption& assumption, const WorkItemID& taskID) {
    return std::find(assumption.linkedWorkItemIDs.begin(), assumption.linkedWorkItemIDs.end(), taskID) !=
           assumption.linkedWorkItemIDs.end();
}

// A heads-up row that concerns the task: its blocker, or one of its linked assumptions.
bool concerns(const HeadsUpItem& item, const WorkItemID& taskID, const std::unordered_set<AssumptionID>& linked) {
    if (const auto* blocker = std::get_if<HeadsUpItem::Ref::Blocker>(&item.ref().value)) return blocker->id == taskID;
    if (const auto* assumption = std::get_if<HeadsUpItem::Ref::Assumption>(&item.ref().value)) {
        return linked.contains(assumption->id);
    }
    return linked.contains(std::get<HeadsUpItem::Ref::ChallengeResponse>(item.ref().value).id);
}

bool isBlockerRowOf(const HeadsUpItem& item, const WorkItemID& taskID) {
    const auto* blocker = std::get_if<HeadsUpItem::Ref::Blocker>(&item.ref().value);
    return blocker != nullptr && blocker->id == taskID;
}

// A request between two eligible tasks, read in place: what its entry on the board
// shows is made only for a record being built, and compared part by part otherwise.
struct CoordinationEntry {
    AgentEligibleTasks::Position source = AgentEligibleTasks::none;
    AgentEligibleTasks::Position target = AgentEligibleTasks::none;
    const AgentEligibleTasks::Task* sourceTask = nullptr;
    const AgentEligibleTasks::Task* targetTask = nullptr;
    const AgentCoordinationRequest* request = nullptr;
    bool supersededBlocker = false;
    bool supersededTargetSession = false;

    // The entry shares the request with the source's work state rather than copying it.
    AgentCoordinationProjection made() const {
        return AgentCoordinationProjection{*sourceTask->id, sourceTask->item->title, targetTask->item->title,
                                           SharedValue<AgentCoordinationRequest>(*sourceTask->shared, *request),
                                           supersededBlocker, supersededTargetSession};
    }
    bool shows(const AgentCoordinationProjection& held) const {
        return held.supersededBlocker == supersededBlocker && held.supersededTargetSession == supersededTargetSession &&
               held.sourceTaskID == *sourceTask->id && held.sourceTitle == sourceTask->item->title &&
               held.targetTitle == targetTask->item->title && (&*held.request == request || *held.request == *request);
    }
};

// What every task of one build shares, worked out once.
struct Shared {
    const BoardInput& input;
    // The eligible tasks and the assumptions linking them, made for this build or kept.
    const AgentBoardKeptTables& tables;
    const AgentEligibleTasks& eligible;
    const std::vector<HeadsUpItem>& headsUp;
    std::vector<CoordinationEntry> coordination;
    Labels labels;
    // By eligible position: whether every request the task's work state holds names an
    // eligible task, so that its record holds the work state as it is.
    std::vector<bool> requestsAllEligible;
};

// The agents' labels, read from the tasks the build has looked up when every work state
// is one of theirs, as it nearly always is; else from the work states by identifier.
Labels labelsOf(const BoardInput& input, const AgentEligibleTasks& eligible) {
    const auto& known = eligible.byText();
    const auto looked = static_cast<std::size_t>(
        std::count_if(known.begin(), known.end(), [](const AgentEligibleTasks::Task& task) { return task.work != nullptr; }));
    return looked == input.agentWork.size() ? agentLabels(eligible) : agentLabels(input.agentWork, input.eligibleIDs);
}

// The eligible tasks an assumption blocking its linked tasks links, by position: only
// they are ever asked about, so no set of identifiers is made.
std::vector<bool> assumptionBlockedPositions(const AgentEligibleTasks& eligible) {
    std::vector<bool> blocked(eligible.byText().size(), false);
    for (const auto& [id, assumption] : eligible.snapshot().assumptions) {
        if (!blocksLinkedTasks(assumption.state)) continue;
        for (const auto& taskID : assumption.linkedWorkItemIDs) {
            if (const auto position = eligible.find(taskID.rawValue); position != AgentEligibleTasks::none) {
                blocked[position] = true;
            }
        }
    }
    return blocked;
}

// The rows handed in, or the ones computed into `computed`.
const std::vector<HeadsUpItem>& headsUpItems(const BoardInput& input, std::vector<HeadsUpItem>& computed) {
    if (input.headsUpItems) return *input.headsUpItems;
    if (input.viewerID) computed = HeadsUpProjectionFactory::items(input.snapshot, *input.viewerID, input.now, {});
    return computed;
}

// The requests between eligible tasks; `allEligible` is set, by source position, for the
// tasks none of whose requests names a task off the board.
std::vector<CoordinationEntry> coordinationEntries(const AgentEligibleTasks& eligible, std::vector<bool>& allEligible) {
    std::vector<CoordinationEntry> entries;
    const auto& known = eligible.byText();
    allEligible.assign(known.size(), true);
    for (AgentEligibleTasks::Position position = 0; position < known.size(); ++position) {
        const auto& source = known[position];
        if (source.work == nullptr || !source.work->requests) continue;
        for (const auto& request : *source.work->requests) {
            const AgentEligibleTasks::Position targetPosition = eligible.find(request.targetTaskID);
            if (targetPosition == AgentEligibleTasks::none) {
                allEligible[position] = false;
                continue;
            }
            const AgentEligibleTasks::Task& target = known[targetPosition];
            bool supersededBlocker = false;
            if (request.blockerID) {
                const Blocker* blocker = source.blocker;
                supersededBlocker = !(blocker != nullptr && blocker->episodeID &&
                                      blocker->episodeID->rawValue == *request.blockerID);
            }
            const AgentWorkState* targetWork = target.work;
            const bool supersededTargetSession =
                !(targetWork != nullptr && targetWork->session && targetWork->session->id == request.targetSessionID);
            entries.push_back(CoordinationEntry{position, targetPosition, &source, &target, &request, supersededBlocker,
                                                supersededTargetSession});
        }
    }
    return entries;
}

// Asks the memory for the parts of an event a walk is about to read (its start, where its
// identifiers and instant lie, and its end, where its kind lies) some events ahead. A walk
// of a long history otherwise waits on memory at every event.
void prefetchEvent(const WorkspaceEvent& event) {
#if defined(__GNUC__)
    const char* bytes = reinterpret_cast<const char*>(&event);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + sizeof(WorkspaceEvent) - 1);
#else
    (void)event;
#endif
}

// Per-task lookups over indexes built once for the whole build: tasks by their position
// among the eligible tasks, assumptions by a slot numbered among those linked to them.
class IndexedLookup {
public:
    using Position = AgentEligibleTasks::Position;

    explicit IndexedLookup(const Shared& shared) : shared_(shared), tables_(shared.tables) {
        const auto& eligible = shared.eligible;
        const std::size_t taskCount = eligible.byText().size();

        std::vector<std::pair<Position, std::size_t>> coordination;
        for (std::size_t index = 0; index < shared.coordination.size(); ++index) {
            const auto& entry = shared.coordination[index];
            coordination.emplace_back(entry.source, index);
            if (entry.target != entry.source) coordination.emplace_back(entry.target, index);
        }
        coordinationByTask_ = GroupedBySlot<std::size_t>::make(taskCount, coordination);

        std::vector<std::pair<Position, std::size_t>> byTask;
        std::vector<std::pair<TextSlots::Slot, std::size_t>> byAssumption;
        for (std::size_t index = 0; index < shared.headsUp.size(); ++index) {
            const auto& ref = shared.headsUp[index].ref().value;
            if (const auto* blocker = std::get_if<HeadsUpItem::Ref::Blocker>(&ref)) {
                const Position position = eligible.find(blocker->id.rawValue);
                if (position != AgentEligibleTasks::none) byTask.emplace_back(position, index);
                continue;
            }
            const auto* assumption = std::get_if<HeadsUpItem::Ref::Assumption>(&ref);
            const AssumptionID& id =
                assumption ? assumption->id : std::get<HeadsUpItem::Ref::ChallengeResponse>(ref).id;
            const auto slot = tables_.assumptionSlots.find(id.rawValue);
            if (slot != TextSlots::none) byAssumption.emplace_back(slot, index);
        }
        headsUpByTask_ = GroupedBySlot<std::size_t>::make(taskCount, byTask);
        headsUpByAssumption_ = GroupedBySlot<std::size_t>::make(tables_.assumptionSlots.size(), byAssumption);
    }

    std::span<const Assumption* const> linkedAssumptions(Position position, const WorkItemID&) const {
        return tables_.assumptionsByTask.of(position);
    }
    std::optional<Instant> latestActivity(const AssumptionID& id) const {
        const auto slot = tables_.assumptionSlots.find(id.rawValue);
        return slot == TextSlots::none ? std::nullopt : tables_.activity[slot];
    }
    std::vector<AgentCoordinationProjection> coordination(Position position, const WorkItemID&) const {
        const auto indexes = coordinationByTask_.of(position);
        std::vector<AgentCoordinationProjection> entries;
        entries.reserve(indexes.size());
        for (std::size_t index : indexes) entries.push_back(shared_.coordination[index].made());
        return entries;
    }
    bool sameCoordination(Position position, const WorkItemID&, const std::vector<AgentCoordinationProjection>& held) const {
        const auto indexes = coordinationByTask_.of(position);
        if (indexes.size() != held.size()) return false;
        for (std::size_t at = 0; at < indexes.size(); ++at) {
            if (!shared_.coordination[indexes[at]].shows(held[at])) return false;
        }
        return true;
    }
    // The rows about the task, in heads-up order.
    std::vector<const HeadsUpItem*> headsUpRows(Position position, const WorkItemID&,
                                                std::span<const Assumption* const> linked) const {
        const auto own = headsUpByTask_.of(position);
        std::vector<std::size_t> indexes(own.begin(), own.end());
        for (const Assumption* assumption : linked) {
            const auto rows = headsUpByAssumption_.of(tables_.assumptionSlots.find(assumption->id.rawValue));
            indexes.insert(indexes.end(), rows.begin(), rows.end());
        }
        std::sort(indexes.begin(), indexes.end());
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
        std::vector<const HeadsUpItem*> rows;
        rows.reserve(indexes.size());
        for (std::size_t index : indexes) rows.push_back(&shared_.headsUp[index]);
        return rows;
    }
    bool hasBlockerRow(Position position, const WorkItemID&) const { return !headsUpByTask_.of(position).empty(); }

private:
    const Shared& shared_;
    const AgentBoardKeptTables& tables_;
    GroupedBySlot<std::size_t> coordinationByTask_;
    GroupedBySlot<std::size_t> headsUpByTask_;
    GroupedBySlot<std::size_t> headsUpByAssumption_;
};

// The same lookups, each answered by scanning the project again.
class ScanningLookup {
public:
    using Position = AgentEligibleTasks::Position;

    explicit ScanningLookup(const Shared& shared) : shared_(shared) {}

    std::vector<const Assumption*> linkedAssumptions(Position, const WorkItemID& taskID) const {
        std::vector<const Assumption*> linked;
        for (const auto& [id, assumption] : shared_.input.snapshot.assumptions) {
            if (isLinkedTo(assumption, taskID)) linked.push_back(&assumption);
        }
        return linked;
    }
    std::optional<Instant> latestActivity(const AssumptionID& id) const {
        std::unordered_map<AssumptionID, Instant> table;
        for (const auto& event : shared_.input.snapshot.eventHistory) {
            const AssumptionID* about = AssumptionActivityIndex::assumptionMadeNewer(event);
            if (about != nullptr && *about == id) recordActivity(table, event);
        }
        const Instant* found = findIn(table, id);
        return found ? std::optional(*found) : std::nullopt;
    }
    std::vector<AgentCoordinationProjection> coordination(Position, const WorkItemID& taskID) const {
        std::vector<AgentCoordinationProjection> entries;
        for (const auto& entry : shared_.coordination) {
            if (*entry.sourceTask->id == taskID || entry.request->targetTaskID == taskID.rawValue) {
                entries.push_back(entry.made());
            }
        }
        return entries;
    }
    bool sameCoordination(Position position, const WorkItemID& taskID,
                          const std::vector<AgentCoordinationProjection>& held) const {
        return coordination(position, taskID) == held;
    }
    std::vector<const HeadsUpItem*> headsUpRows(Position, const WorkItemID& taskID,
                                                const std::vector<const Assumption*>& linked) const {
        std::unordered_set<AssumptionID> linkedIDs;
        for (const Assumption* assumption : linked) linkedIDs.insert(assumption->id);
        std::vector<const HeadsUpItem*> rows;
        for (const auto& item : shared_.headsUp) {
            if (concerns(item, taskID, linkedIDs)) rows.push_back(&item);
        }
        return rows;
    }
    bool hasBlockerRow(Position, const WorkItemID& taskID) const {
        return std::any_of(shared_.headsUp.begin(), shared_.headsUp.end(),
                           [&](const HeadsUpItem& item) { return isBlockerRowOf(item, taskID); });
    }

private:
    const Shared& shared_;
};

std::optional<AgentWaitingTarget> waitingTarget(const AgentEligibleTasks& eligible, const WorkItemID& taskID,
                                                const AgentWorkState& work) {
    if (!work.waitingOn) return std::nullopt;
    if (work.waitingOn->note) return AgentWaitingTarget{AgentWaitingTarget::Note{*work.waitingOn->note}};
    if (!work.waitingOn->taskID) return std::nullopt;
    const std::string& target = *work.waitingOn->taskID;
    if (target == taskID.rawValue) return AgentWaitingTarget{AgentWaitingTarget::HiddenTask{}};
    if (const AgentEligibleTasks::Task* task = eligible.taskNamed(target)) {
        return AgentWaitingTarget{AgentWaitingTarget::Task{WorkItemID(target), task->item->title}};
    }
    return AgentWaitingTarget{AgentWaitingTarget::HiddenTask{}};
}

std::optional<std::string> blockerWaitingOn(const BoardInput& input, const Blocker& blocker) {
    if (!blocker.ownerID || (input.viewerID && *input.viewerID == *blocker.ownerID)) return std::nullopt;
    // Named apart where another of the project shares her name, as every screen names her.
    if (input.toldApartNames) {
        if (const auto* apart = findIn(*input.toldApartNames, *blocker.ownerID)) return *apart;
    }
    const Person* person = findIn(input.snapshot.people, *blocker.ownerID);
    if (person == nullptr) return std::string("someone");
    std::string name = text::trimmed(person->name);
    return name.empty() ? person->id.rawValue : name;
}

AgentMentionTarget mentionTarget(const Shared& shared, const AgentMention::Target& target) {
    if (const auto* agent = std::get_if<AgentMention::AgentTarget>(&target)) {
        if (const std::string* label = findIn(shared.labels, agent->id)) {
            return AgentMentionTarget{AgentMentionTarget::Agent{*label}};
        }
        return AgentMentionTarget{AgentMentionTarget::HiddenAgent{}};
    }
    const WorkItemID& id = std::get<AgentMention::TaskTarget>(target).id;
    const AgentEligibleTasks::Task* task = shared.eligible.taskNamed(id.rawValue);
    if (task == nullptr) return AgentMentionTarget{AgentMentionTarget::HiddenTask{}};
    std::optional<std::string> agentLabel;
    if (const AgentWorkState* work = task->work) {
        if (!work->unclaimed || work->unclaimed->isMalformed) {
            if (const std::string* label = findIn(shared.labels, work->executor.id)) agentLabel = *label;
        }
    }
    return AgentMentionTarget{AgentMentionTarget::Task{id, task->item->title, agentLabel}};
}

// A task's linked assumptions as the board shows them, and its last meaningful change,
// which their latest activity moves.
template <typename Lookup, typename Linked>
std::pair<std::vector<AgentAssumptionProjection>, Instant> linkedAssumptions(const Lookup& lookup, const Linked& linked,
                                                                              const AgentWorkState& work,
                                                                              const WorkItem& item) {
    Instant semanticUpdatedAt = std::max(work.semanticUpdatedAt, item.updatedAt);
    std::vector<AgentAssumptionProjection> assumptions;
    assumptions.reserve(linked.size());
    for (const Assumption* assumption : linked) {
        semanticUpdatedAt = std::max(semanticUpdatedAt, lookup.latestActivity(assumption->id).value_or(assumption->createdAt));
        assumptions.push_back(AgentAssumptionProjection{assumption->id, assumption->title, assumption->state.title(),
                                                        assumption->state.taskEffect() ==
                                                            AssumptionState::TaskEffect::blocking});
    }
    std::sort(assumptions.begin(), assumptions.end(), [](const auto& lhs, const auto& rhs) {
        return identifier_text_order::less(lhs.id.rawValue, rhs.id.rawValue);
    });
    return {std::move(assumptions), semanticUpdatedAt};
}

// Whether a record's assumptions and last meaningful change are the ones
// `linkedAssumptions` would make now, read in place rather than made and compared.
template <typename Lookup, typename Linked>
bool sameAssumptions(const Lookup& lookup, const Linked& linked, const AgentWorkState& work, const WorkItem& item,
                     const AgentTaskProjection& record) {
    if (linked.size() != record.assumptions.size()) return false;
    Instant semanticUpdatedAt = std::max(work.semanticUpdatedAt, item.updatedAt);
    // Both lists hold each assumption once, so one found for every linked one is all.
    for (const Assumption* assumption : linked) {
        semanticUpdatedAt = std::max(semanticUpdatedAt, lookup.latestActivity(assumption->id).value_or(assumption->createdAt));
        const auto held = std::find_if(record.assumptions.begin(), record.assumptions.end(),
                                       [&](const AgentAssumptionProjection& shown) { return shown.id == assumption->id; });
        if (held == record.assumptions.end() || held->title != assumption->title ||
            held->isBlocking != (assumption->state.taskEffect() == AssumptionState::TaskEffect::blocking) ||
            held->state != assumption->state.title()) {
            return false;
        }
    }
    return semanticUpdatedAt == record.semanticUpdatedAt;
}

// What a task's blocker puts on its record: the reason beyond the title, and the entry
// naming who it waits on and what it mentions.
struct BlockerParts {
    std::optional<SharedText> summary;
    std::optional<AgentBlockerProjection> entry;
};

template <typename Lookup>
BlockerParts blockerParts(const Shared& shared, const Lookup& lookup, AgentEligibleTasks::Position position) {
    const AgentEligibleTasks::Task& task = shared.eligible.byText()[position];
    const Blocker* blocker = task.blocker;
    if (blocker == nullptr) return {};
    const WorkItem& item = *task.item;
    BlockerParts parts{blocker->reasonBeyond(item.title), std::nullopt};
    std::vector<AgentMentionTarget> mentions;
    for (const auto& target : AgentMention::targets(blocker->mentions, item.id, task.work->executor.id)) {
        mentions.push_back(mentionTarget(shared, target));
    }
    parts.entry = AgentBlockerProjection::make(
        blocker->kind, blockerWaitingOn(shared.input, *blocker),
        lookup.hasBlockerRow(position, item.id) ? std::nullopt : parts.summary,
        blocker->episodeOpenedAt ? blocker->episodeOpenedAt : blocker->waitingSince, std::move(mentions));
    return parts;
}

// The work state a record holds: the project's own, shared, unless requests to tasks
// that may not be titled must be left out of a copy. A request naming an eligible task
// with a work item is kept either way; only the others are looked up.
SharedValue<AgentWorkState> retainingRequests(const SharedValue<AgentWorkState>& work, bool allEligible,
                                              const std::unordered_set<WorkItemID>& eligibleIDs) {
    if (allEligible || !work->requests ||
        std::all_of(work->requests->begin(), work->requests->end(), [&](const AgentCoordinationRequest& request) {
            return eligibleIDs.contains(WorkItemID(request.targetTaskID));
        })) {
        return work;
    }
    return work->retainingRequests(eligibleIDs);
}

template <typename Lookup>
AgentTaskProjection buildTask(const Shared& shared, const Lookup& lookup, AgentEligibleTasks::Position position) {
    const BoardInput& input = shared.input;
    const AgentEligibleTasks::Task& task = shared.eligible.byText()[position];
    const WorkItem& item = *task.item;
    const AgentWorkState& work = *task.work;
    const auto linked = lookup.linkedAssumptions(position, item.id);

    std::vector<AgentAttentionProjection> attention;
    for (const HeadsUpItem* row : lookup.headsUpRows(position, item.id, linked)) {
        const std::string rowID = row->id();
        const AgentAttentionAction* action = findIn(input.supportedActions, rowID);
        attention.push_back(AgentAttentionProjection{
            rowID, row->detail() ? *row->detail() : row->sentence().plainText(),
            action ? *action : AgentAttentionAction::unavailable(std::string(noSupportedActionReason))});
    }

    auto [assumptions, semanticUpdatedAt] = linkedAssumptions(lookup, linked, work, item);
    auto [blockerSummary, blockerEntry] = blockerParts(shared, lookup, position);

    return AgentTaskProjection::make(AgentTaskProjection::Parts{
        .id = item.id,
        .title = item.title,
        .summary = item.summary,
        .lane = lane(item.status),
        .work = retainingRequests(*task.shared, shared.requestsAllEligible[position], input.eligibleIDs),
        .semanticUpdatedAt = semanticUpdatedAt,
        .isBlocked = task.blocker != nullptr || shared.tables.assumptionBlocked[position],
        .blockerSummary = std::move(blockerSummary),
        .assumptions = std::move(assumptions),
        .attention = std::move(attention),
        .coordination = lookup.coordination(position, item.id),
        .reportsKnownAt = input.reportsKnownAt,
        .blocker = std::move(blockerEntry),
        .waitingOn = waitingTarget(shared.eligible, item.id, work),
    });
}

// What the board order reads of a task, read once per task rather than once per
// comparison.
struct OrderKey {
    int laneRank = 0;
    bool isPlanning = false;
    bool needsYou = false;
    Instant at;
    const WorkItemID* id = nullptr;
};

int laneRank(WorkLane lane) {
    switch (lane) {
        case WorkLane::backlog: return 0;
        case WorkLane::inProgress: return 1;
        case WorkLane::done: return 2;
    }
    return 0;
}

OrderKey orderKey(const AgentTaskProjection& task) {
    return OrderKey{laneRank(task.lane), task.lane == WorkLane::backlog && task.isPlanning(), task.needsYou(),
                    task.lane == WorkLane::done ? task.doneTime() : task.semanticUpdatedAt, &task.id};
}

bool keyPrecedes(const OrderKey& lhs, const OrderKey& rhs) {
    if (lhs.laneRank != rhs.laneRank) return lhs.laneRank < rhs.laneRank;
    if (lhs.isPlanning != rhs.isPlanning) return lhs.isPlanning;
    if (lhs.needsYou != rhs.needsYou) return lhs.needsYou;
    if (lhs.at != rhs.at) return lhs.at > rhs.at;
    return identifier_text_order::less(lhs.id->rawValue, rhs.id->rawValue);
}

// The kept records in board order. Only pointers move; the records stay where they are.
void putInBoardOrder(AgentBoardKept& kept) {
    std::vector<std::pair<OrderKey, AgentBoardKept::Entry*>> keys;
    keys.reserve(kept.entries.size());
    for (const auto& entry : kept.entries) keys.emplace_back(orderKey(entry->task), entry.get());
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& lhs, const auto& rhs) { return keyPrecedes(lhs.first, rhs.first); });
    kept.order.clear();
    kept.order.reserve(keys.size());
    for (const auto& [key, entry] : keys) kept.order.push_back(entry);
}

// Whether a record kept from the last build is what building the task now would give:
// the task's work item and work state are the ones it was built from, and what it reads
// beyond them (its assumptions and their activity, its requests between agents, its
// blocker's entry, the task it waits on) comes out the same. Called only while the facts
// every record reads (the heads-up rows, their actions, the viewer) are unchanged; the
// instant the reports are known to, which only the owner state reads, is the caller's.
template <typename Lookup>
bool stillCurrent(const AgentBoardKept::Entry& entry, const Shared& shared, const Lookup& lookup,
                  AgentEligibleTasks::Position position) {
    const AgentEligibleTasks::Task& task = shared.eligible.byText()[position];
    const WorkItem& item = *task.item;
    const AgentWorkState& work = *task.work;
    const AgentTaskProjection& record = entry.task;
    if (!entry.reusable) return false;
    if (entry.status != item.status || entry.itemUpdatedAt != item.updatedAt || record.title != item.title ||
        record.summary != item.summary) {
        return false;
    }
    if (&*record.work != &work && !(*record.work == work)) return false;
    // The record holds the work state whole; it still would while every request names a
    // task of the board.
    if (work.requests) {
        for (const auto& request : *work.requests) {
            if (shared.eligible.find(request.targetTaskID) == AgentEligibleTasks::none) return false;
        }
    }
    if (record.isBlocked != (task.blocker != nullptr || shared.tables.assumptionBlocked[position])) return false;
    if (!lookup.sameCoordination(position, item.id, record.coordination)) return false;
    // What the record read of other tasks and people: the blocker's mentions and owner,
    // the task it waits on.
    if (work.waitingOn && entry.waitingOn != waitingTarget(shared.eligible, item.id, work)) return false;
    if (task.blocker != nullptr || record.blocker || record.blockerSummary) {
        auto [summary, blockerEntry] = blockerParts(shared, lookup, position);
        if (summary && summary->empty()) summary.reset();
        if (summary != record.blockerSummary || blockerEntry != record.blocker) return false;
    }
    // The same linked assumptions give the same heads-up rows, as the rows are unchanged.
    return sameAssumptions(lookup, lookup.linkedAssumptions(position, item.id), work, item, record);
}

// The kept records of the last build, taken by identifier as this build meets its tasks.
// Both builds number the tasks by identifier text, so the next kept record is nearly
// always the one asked for; a table is made only once one is not.
class PreviousEntries {
public:
    explicit PreviousEntries(std::vector<std::unique_ptr<AgentBoardKept::Entry>> entries) : entries_(std::move(entries)) {}

    std::unique_ptr<AgentBoardKept::Entry> take(const WorkItemID& id) {
        if (next_ < entries_.size() && entries_[next_] && entries_[next_]->task.id == id) {
            return std::move(entries_[next_++]);
        }
        // Keyed by copies: a record taken from here may be built again, identifier and all.
        if (!indexed_) {
            for (std::size_t index = 0; index < entries_.size(); ++index) {
                if (entries_[index]) at_.emplace(entries_[index]->task.id.rawValue, index);
            }
            indexed_ = true;
        }
        const auto found = at_.find(id.rawValue);
        if (found == at_.end() || !entries_[found->second]) return nullptr;
        return std::move(entries_[found->second]);
    }

private:
    std::vector<std::unique_ptr<AgentBoardKept::Entry>> entries_;
    std::size_t next_ = 0;
    bool indexed_ = false;
    std::unordered_map<std::string, std::size_t> at_;
};

// What a link to a task shows of its record (title, lane, owner state, claim) and the task
// it waits on: the links of every task stand while no record's changes.
struct LinkFace {
    std::string title;
    WorkLane lane = WorkLane::backlog;
    std::string word;
    std::optional<AgentProvider> claimedBy;
    std::optional<WorkItemID> waiting;

    explicit LinkFace(const AgentTaskProjection& task)
        : title(task.title), lane(task.lane), word(task.ownerState.word()) {
        if (!task.work->unclaimed || task.work->unclaimed->isMalformed) claimedBy = task.work->executor.providerKind();
        const auto* waitingState = task.ownerState.getIf<AgentOwnerState::Waiting>();
        if (waitingState && waitingState->on) {
            if (const auto* target = std::get_if<AgentWaitingTarget::Task>(&waitingState->on->value)) {
                waiting = target->id;
            }
        }
    }
    friend bool operator==(const LinkFace&, const LinkFace&) = default;
};

// What the board order reads of a record, to tell whether a changed record moves.
bool sameOrderKey(const OrderKey& lhs, const OrderKey& rhs) {
    return lhs.laneRank == rhs.laneRank && lhs.isPlanning == rhs.isPlanning && lhs.needsYou == rhs.needsYou &&
           lhs.at == rhs.at;
}

// Watches the records a build changes (built again, or given a new owner state) for what
// the linking step and the board order read of them.
class ChangedRecords {
public:
    // Before a kept record changes.
    void before(const AgentTaskProjection& task) {
        face_.emplace(task);
        key_ = orderKey(task);
    }
    // After it changed.
    void after(const AgentTaskProjection& task) {
        if (!face_ || !(LinkFace(task) == *face_)) linksMoved = true;
        if (!face_ || !sameOrderKey(orderKey(task), key_)) orderMoved = true;
        face_.reset();
    }
    // A record new to the board, or one gone from it.
    void addedOrRemoved() { linksMoved = orderMoved = true; }

    bool linksMoved = false;
    bool orderMoved = false;

private:
    std::optional<LinkFace> face_;
    OrderKey key_;
};

template <typename Lookup>
KeptBoard build(const BoardInput& input, const AgentBoardChange& change, AgentBoardKept& kept) {
    if (!input.availability.isReady()) {
        kept.forget();
        return KeptBoard{input.availability, input.isStale};
    }
    // Told that only some work states changed in the snapshot of the last build, the build
    // keeps its tables and takes those work states again; else it makes them.
    const bool keeping = kept.keepsForNext;
    const bool told = keeping && !change.everything && kept.built && kept.tables &&
                      kept.tables->over(input.snapshot, input.eligibleIDs);
    bool agentsMoved = true;
    if (told) {
        agentsMoved = kept.tables->eligible.retake(input.agentWork, change.workStates);
    } else {
        kept.tables = std::make_shared<AgentBoardKeptTables>(input.snapshot, input.agentWork, input.eligibleIDs);
    }
    AgentBoardKeptTables& tables = *kept.tables;
    const AgentEligibleTasks& eligible = tables.eligible;
    std::vector<HeadsUpItem> computedHeadsUp;
    Shared shared{input, tables, eligible, headsUpItems(input, computedHeadsUp), {}, labelsOf(input, eligible), {}};
    shared.coordination = coordinationEntries(eligible, shared.requestsAllEligible);
    const Lookup lookup(shared);
    const bool labelsMoved = !told || shared.labels != tables.labels;
    if (labelsMoved) tables.labels = shared.labels;

    // The facts every record reads; while they are the ones the kept records were built
    // from, a record is reused when its own inputs are unchanged too.
    const bool factsKept = kept.built && kept.viewerID == input.viewerID && kept.headsUp == shared.headsUp &&
                           kept.supportedActions == input.supportedActions;
    if (!factsKept) {
        kept.viewerID = input.viewerID;
        kept.headsUp = shared.headsUp;
        kept.supportedActions = input.supportedActions;
    }
    // Every poll moves the instant the reports are known to; only the owner states read
    // it, so a kept record is derived again rather than built.
    const bool reportsKnownMoved = kept.reportsKnownAt != input.reportsKnownAt;
    kept.reportsKnownAt = input.reportsKnownAt;

    const auto& known = eligible.byText();
    const auto agentTaskCount = static_cast<std::size_t>(
        std::count_if(known.begin(), known.end(), [](const AgentEligibleTasks::Task& task) { return task.work != nullptr; }));
    const std::size_t keptCount = kept.entries.size();
    PreviousEntries previous(std::move(kept.entries));
    kept.entries.clear();
    kept.entries.reserve(agentTaskCount);
    kept.recordsBuilt = 0;
    std::vector<AgentEligibleTasks::Position> positions;
    positions.reserve(agentTaskCount);
    // The links a record built again held before, by its index: while the linking step
    // reads what it read last time, they are still its links.
    struct HeldLinks {
        std::vector<AgentTaskLink> after;
        std::vector<AgentTaskLink> neededBy;
        std::optional<AgentTaskLink> waitingLink;
    };
    std::vector<std::pair<std::size_t, HeldLinks>> rebuilt;
    ChangedRecords changed;
    std::size_t taken = 0;
    for (AgentEligibleTasks::Position position = 0; position < known.size(); ++position) {
        const AgentWorkState* work = known[position].work;
        if (work == nullptr) continue;
        auto entry = previous.take(*known[position].id);
        if (entry) ++taken;
        if (!entry || !factsKept || !stillCurrent(*entry, shared, lookup, position)) {
            // A record reused was checked when it was built, against an equal work state.
            if (!work->validated()) {
                kept.forget();
                return KeptBoard{AgentBoardAvailability::unavailable(std::string(unreadableReportsSentence)), true};
            }
            HeldLinks held;
            if (entry) {
                changed.before(entry->task);
                held = HeldLinks{std::move(entry->task.after), std::move(entry->task.neededBy),
                                 std::move(entry->task.waitingLink)};
            } else {
                changed.addedOrRemoved();
                entry = std::make_unique<AgentBoardKept::Entry>();
            }
            rebuilt.emplace_back(kept.entries.size(), std::move(held));
            const WorkItem& item = *known[position].item;
            entry->task = buildTask(shared, lookup, position);
            changed.after(entry->task);
            ++kept.recordsBuilt;
            entry->status = item.status;
            entry->itemUpdatedAt = item.updatedAt;
            entry->reusable = !work->requests || entry->task.work->requests->size() == work->requests->size();
            entry->waitingOn = waitingTarget(eligible, item.id, *work);
            entry->dropCards();
        } else if (reportsKnownMoved) {
            AgentOwnerState ownerState = entry->task.ownerStateFor(input.reportsKnownAt, entry->waitingOn);
            if (ownerState != entry->task.ownerState) {
                changed.before(entry->task);
                entry->task.ownerState = std::move(ownerState);
                changed.after(entry->task);
                entry->dropCards();
            }
        }
        kept.entries.push_back(std::move(entry));
        positions.push_back(position);
    }
    // A record of the last build not met again has left the board.
    if (taken != keptCount) changed.addedOrRemoved();

    // The tags and links read across tasks. A build that reads what the last one read
    // (a report on one task's progress, say) keeps every record's tags and links and
    // gives a record built again the ones it had; otherwise they are worked out again, and
    // a record whose tags or `after` links change loses its card. Told that only some work
    // states changed, a build knows that from the tasks, agents and records that changed;
    // else it compares all the steps read with what the last one read.
    const bool tagsKept =
        keeping && !kept.tagInputs.empty() &&
        (told ? !agentsMoved && !labelsMoved : readsTagInputs(kept.tagInputs, eligible, shared.labels));
    if (tagsKept) {
        for (const auto& [index, held] : rebuilt) kept.entries[index]->task.tags = kept.tagsByPosition[positions[index]];
    } else {
        auto tags = tagged(eligible, shared.labels);
        for (std::size_t index = 0; index < kept.entries.size(); ++index) {
            AgentBoardKept::Entry& entry = *kept.entries[index];
            auto& taskTags = tags[positions[index]];
            if (entry.task.tags == taskTags) continue;
            entry.task.tags = keeping ? taskTags : std::move(taskTags);
            entry.dropCards();
        }
        if (keeping) {
            kept.tagInputs = tagInputs(eligible, shared.labels);
            kept.tagsByPosition = std::move(tags);
        }
    }
    std::vector<AgentTaskProjection*> records;
    records.reserve(kept.entries.size());
    for (const auto& entry : kept.entries) records.push_back(&entry->task);
    const bool linksKept = keeping && !kept.linkInputs.empty() &&
                           (told ? !changed.linksMoved : readsLinkInputs(kept.linkInputs, records, eligible));
    if (linksKept) {
        for (auto& [index, held] : rebuilt) {
            AgentTaskProjection& task = kept.entries[index]->task;
            task.after = std::move(held.after);
            task.neededBy = std::move(held.neededBy);
            task.waitingLink = std::move(held.waitingLink);
        }
    } else {
        const std::vector<bool> afterChanged = link(records, eligible);
        for (std::size_t index = 0; index < kept.entries.size(); ++index) {
            if (afterChanged[index]) kept.entries[index]->dropCards();
        }
        if (keeping) kept.linkInputs = linkInputs(records, eligible);
    }
    // The same records in the same places keep their order.
    if (!(told && !changed.orderMoved && kept.order.size() == kept.entries.size())) putInBoardOrder(kept);
    kept.built = true;
    if (!keeping) kept.tables.reset();
    return KeptBoard{AgentBoardAvailability::ready(), input.isStale};
}

template <typename Lookup>
AgentBoardProjection boardOnce(const BoardInput& input) {
    AgentBoardKept kept;
    kept.keepsForNext = false;
    const KeptBoard built = build<Lookup>(input, AgentBoardChange::unknown(), kept);
    return AgentBoardProjection::make(built.availability, built.isStale, kept.takeTasks());
}

}  // namespace

AgentBoardProjection board(const BoardInput& input) { return boardOnce<IndexedLookup>(input); }

KeptBoard board(const BoardInput& input, AgentBoardKept& kept) {
    return build<IndexedLookup>(input, AgentBoardChange::unknown(), kept);
}

KeptBoard board(const BoardInput& input, const AgentBoardChange& change, AgentBoardKept& kept) {
    return build<IndexedLookup>(input, change, kept);
}

AgentBoardProjection boardByScanning(const BoardInput& input) { return boardOnce<ScanningLookup>(input); }

bool precedes(const AgentTaskProjection& lhs, const AgentTaskProjection& rhs) {
    return keyPrecedes(orderKey(lhs), orderKey(rhs));
}

}  // namespace dovede::AgentTaskProjectionFactory

namespace dovede {

AgentBoardKeptTables::AgentBoardKeptTables(const WorkspaceSnapshot& snapshot, const AgentWorkByTask& agentWork,
                                           const std::unordered_set<WorkItemID>& eligibleIDs)
    : snapshot(&snapshot),
      eligibleIDCount(eligibleIDs.size()),
      eligible(snapshot, agentWork, eligibleIDs),
      assumptionBlocked(AgentTaskProjectionFactory::assumptionBlockedPositions(eligible)) {
    using Position = AgentEligibleTasks::Position;
    const std::size_t taskCount = eligible.byText().size();

    // The assumptions linking each task, each once per task however often it lists it.
    // Only they are ever asked about, so only they are numbered.
    std::vector<std::pair<Position, const Assumption*>> links;
    std::vector<Position> linked;
    std::vector<const Assumption*> numbered;
    assumptionSlots.reserve(snapshot.assumptions.size());
    for (const auto& [id, assumption] : snapshot.assumptions) {
        linked.clear();
        for (const auto& taskID : assumption.linkedWorkItemIDs) {
            if (const Position position = eligible.find(taskID.rawValue); position != AgentEligibleTasks::none) {
                linked.push_back(position);
            }
        }
        if (linked.empty()) continue;
        std::sort(linked.begin(), linked.end());
        linked.erase(std::unique(linked.begin(), linked.end()), linked.end());
        if (assumptionSlots.slotOf(assumption.id.rawValue) == numbered.size()) numbered.push_back(&assumption);
        for (const Position position : linked) links.emplace_back(position, &assumption);
    }
    assumptionsByTask = GroupedBySlot<const Assumption*>::make(taskCount, links);

    activity.assign(assumptionSlots.size(), std::nullopt);
    const auto& history = snapshot.eventHistory;
    if (snapshot.assumptionActivity.covers(history)) {
        for (std::size_t slot = 0; slot < numbered.size(); ++slot) {
            activity[slot] = snapshot.assumptionActivity.latest(numbered[slot]->id);
        }
        return;
    }
    // A snapshot whose history was set without reduction: the activity of the numbered
    // assumptions from the history itself.
    constexpr std::size_t ahead = 8;
    for (std::size_t index = 0; index < history.size(); ++index) {
        if (index + ahead < history.size()) AgentTaskProjectionFactory::prefetchEvent(history[index + ahead]);
        const AssumptionID* id = AssumptionActivityIndex::assumptionMadeNewer(history[index]);
        if (id == nullptr) continue;
        const auto slot = assumptionSlots.find(id->rawValue);
        if (slot == TextSlots::none) continue;
        const Instant at = history[index].occurredAt();
        auto& latest = activity[slot];
        if (!latest || !(at < *latest)) latest = at;
    }
}

}  // namespace dovede
