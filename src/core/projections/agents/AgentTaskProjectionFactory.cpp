#include "core/projections/agents/AgentTaskProjectionFactory.hpp"

#include <algorithm>

#include "core/models/IdentifierTextOrder.hpp"
#include "core/models/WorkspaceEvent.hpp"
#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/projections/HeadsUpProjectionFactory.hpp"
#include "core/support/Text.hpp"

namespace dovede::AgentTaskProjectionFactory {

namespace {

using Labels = std::unordered_map<std::string, std::string>;

bool textLess(const WorkItemID& lhs, const WorkItemID& rhs) {
    return identifier_text_order::less(lhs.rawValue, rhs.rawValue);
}

std::vector<WorkItemID> sortedByText(const std::unordered_set<WorkItemID>& ids) {
    std::vector<WorkItemID> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end(), textLess);
    return sorted;
}

template <typename Map, typename Key>
auto* findIn(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// The assumption an event is about, for the events that make an assumption newer.
const AssumptionID* activityAssumption(const WorkspaceEvent& event) {
    if (const auto* created = event.getIf<WorkspaceEvent::AssumptionCreated>()) return &created->assumption.id;
    if (const auto* e = event.getIf<WorkspaceEvent::AssumptionChallenged>()) return &e->assumptionID;
    if (const auto* e = event.getIf<WorkspaceEvent::AssumptionEscalated>()) return &e->assumptionID;
    if (const auto* e = event.getIf<WorkspaceEvent::AssumptionResolved>()) return &e->assumptionID;
    if (const auto* e = event.getIf<WorkspaceEvent::AssumptionExpired>()) return &e->assumptionID;
    return nullptr;
}

void recordActivity(std::unordered_map<AssumptionID, Instant>& table, const WorkspaceEvent& event) {
    const AssumptionID* id = activityAssumption(event);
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

// What every task of one build shares, worked out once.
struct Shared {
    const BoardInput& input;
    std::vector<HeadsUpItem> headsUp;
    std::unordered_set<WorkItemID> assumptionBlocked;
    std::vector<AgentCoordinationProjection> coordination;
    Labels labels;
};

std::vector<HeadsUpItem> headsUpItems(const BoardInput& input) {
    if (input.headsUpItems) return *input.headsUpItems;
    if (!input.viewerID) return {};
    return HeadsUpProjectionFactory::items(input.snapshot, *input.viewerID, input.now, {});
}

std::vector<AgentCoordinationProjection> coordinationEntries(const BoardInput& input) {
    std::vector<AgentCoordinationProjection> entries;
    for (const auto& sourceID : sortedByText(input.eligibleIDs)) {
        const AgentWorkState* work = findIn(input.agentWork, sourceID);
        if (work == nullptr || !work->requests) continue;
        const WorkItem* source = findIn(input.snapshot.workItems, sourceID);
        for (const auto& request : *work->requests) {
            const WorkItemID targetID(request.targetTaskID);
            const WorkItem* target = findIn(input.snapshot.workItems, targetID);
            if (!input.eligibleIDs.contains(targetID) || source == nullptr || target == nullptr) continue;
            bool supersededBlocker = false;
            if (request.blockerID) {
                const Blocker* blocker = findIn(input.snapshot.blockers, sourceID);
                supersededBlocker = !(blocker != nullptr && blocker->episodeID &&
                                      blocker->episodeID->rawValue == *request.blockerID);
            }
            const AgentWorkState* targetWork = findIn(input.agentWork, targetID);
            const bool supersededTargetSession =
                !(targetWork != nullptr && targetWork->session && targetWork->session->id == request.targetSessionID);
            entries.push_back(AgentCoordinationProjection{sourceID, source->title, target->title, request,
                                                          supersededBlocker, supersededTargetSession});
        }
    }
    return entries;
}

// Per-task lookups over indexes built once for the whole build.
class IndexedLookup {
public:
    explicit IndexedLookup(const Shared& shared) : shared_(shared) {
        const auto& snapshot = shared.input.snapshot;
        for (const auto& event : snapshot.eventHistory) recordActivity(activity_, event);
        for (const auto& [id, assumption] : snapshot.assumptions) {
            std::unordered_set<WorkItemID> seen;
            for (const auto& taskID : assumption.linkedWorkItemIDs) {
                if (shared.input.eligibleIDs.contains(taskID) && seen.insert(taskID).second) {
                    assumptionsByTask_[taskID].push_back(&assumption);
                }
            }
        }
        for (std::size_t index = 0; index < shared.coordination.size(); ++index) {
            const auto& entry = shared.coordination[index];
            coordinationByTask_[entry.sourceTaskID].push_back(index);
            const WorkItemID target(entry.request.targetTaskID);
            if (target != entry.sourceTaskID) coordinationByTask_[target].push_back(index);
        }
        for (std::size_t index = 0; index < shared.headsUp.size(); ++index) {
            const auto& ref = shared.headsUp[index].ref().value;
            if (const auto* blocker = std::get_if<HeadsUpItem::Ref::Blocker>(&ref)) {
                headsUpByTask_[blocker->id].push_back(index);
            } else if (const auto* assumption = std::get_if<HeadsUpItem::Ref::Assumption>(&ref)) {
                headsUpByAssumption_[assumption->id].push_back(index);
            } else {
                headsUpByAssumption_[std::get<HeadsUpItem::Ref::ChallengeResponse>(ref).id].push_back(index);
            }
        }
    }

    std::vector<const Assumption*> linkedAssumptions(const WorkItemID& taskID) const {
        const auto* found = findIn(assumptionsByTask_, taskID);
        return found ? *found : std::vector<const Assumption*>{};
    }
    std::optional<Instant> latestActivity(const AssumptionID& id) const {
        const Instant* found = findIn(activity_, id);
        return found ? std::optional(*found) : std::nullopt;
    }
    std::vector<AgentCoordinationProjection> coordination(const WorkItemID& taskID) const {
        std::vector<AgentCoordinationProjection> entries;
        if (const auto* indexes = findIn(coordinationByTask_, taskID)) {
            for (std::size_t index : *indexes) entries.push_back(shared_.coordination[index]);
        }
        return entries;
    }
    // The rows about the task, in heads-up order.
    std::vector<const HeadsUpItem*> headsUpRows(const WorkItemID& taskID,
                                                const std::vector<const Assumption*>& linked) const {
        std::vector<std::size_t> indexes;
        if (const auto* rows = findIn(headsUpByTask_, taskID)) indexes = *rows;
        for (const Assumption* assumption : linked) {
            if (const auto* rows = findIn(headsUpByAssumption_, assumption->id)) {
                indexes.insert(indexes.end(), rows->begin(), rows->end());
            }
        }
        std::sort(indexes.begin(), indexes.end());
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
        std::vector<const HeadsUpItem*> rows;
        rows.reserve(indexes.size());
        for (std::size_t index : indexes) rows.push_back(&shared_.headsUp[index]);
        return rows;
    }
    bool hasBlockerRow(const WorkItemID& taskID) const { return headsUpByTask_.contains(taskID); }

private:
    const Shared& shared_;
    std::unordered_map<AssumptionID, Instant> activity_;
    std::unordered_map<WorkItemID, std::vector<const Assumption*>> assumptionsByTask_;
    std::unordered_map<WorkItemID, std::vector<std::size_t>> coordinationByTask_;
    std::unordered_map<WorkItemID, std::vector<std::size_t>> headsUpByTask_;
    std::unordered_map<AssumptionID, std::vector<std::size_t>> headsUpByAssumption_;
};

// The same lookups, each answered by scanning the project again.
class ScanningLookup {
public:
    explicit ScanningLookup(const Shared& shared) : shared_(shared) {}

    std::vector<const Assumption*> linkedAssumptions(const WorkItemID& taskID) const {
        std::vector<const Assumption*> linked;
        for (const auto& [id, assumption] : shared_.input.snapshot.assumptions) {
            if (isLinkedTo(assumption, taskID)) linked.push_back(&assumption);
        }
        return linked;
    }
    std::optional<Instant> latestActivity(const AssumptionID& id) const {
        std::unordered_map<AssumptionID, Instant> table;
        for (const auto& event : shared_.input.snapshot.eventHistory) {
            const AssumptionID* about = activityAssumption(event);
            if (about != nullptr && *about == id) recordActivity(table, event);
        }
        const Instant* found = findIn(table, id);
        return found ? std::optional(*found) : std::nullopt;
    }
    std::vector<AgentCoordinationProjection> coordination(const WorkItemID& taskID) const {
        std::vector<AgentCoordinationProjection> entries;
        for (const auto& entry : shared_.coordination) {
            if (entry.sourceTaskID == taskID || entry.request.targetTaskID == taskID.rawValue) entries.push_back(entry);
        }
        return entries;
    }
    std::vector<const HeadsUpItem*> headsUpRows(const WorkItemID& taskID,
                                                const std::vector<const Assumption*>& linked) const {
        std::unordered_set<AssumptionID> linkedIDs;
        for (const Assumption* assumption : linked) linkedIDs.insert(assumption->id);
        std::vector<const HeadsUpItem*> rows;
        for (const auto& item : shared_.headsUp) {
            if (concerns(item, taskID, linkedIDs)) rows.push_back(&item);
        }
        return rows;
    }
    bool hasBlockerRow(const WorkItemID& taskID) const {
        return std::any_of(shared_.headsUp.begin(), shared_.headsUp.end(),
                           [&](const HeadsUpItem& item) { return isBlockerRowOf(item, taskID); });
    }

private:
    const Shared& shared_;
};

std::optional<AgentWaitingTarget> waitingTarget(const BoardInput& input, const WorkItemID& taskID,
                                                const AgentWorkState& work) {
    if (!work.waitingOn) return std::nullopt;
    if (work.waitingOn->note) return AgentWaitingTarget{AgentWaitingTarget::Note{*work.waitingOn->note}};
    if (!work.waitingOn->taskID) return std::nullopt;
    const WorkItemID target(*work.waitingOn->taskID);
    if (target == taskID) return AgentWaitingTarget{AgentWaitingTarget::HiddenTask{}};
    const WorkItem* item = findIn(input.snapshot.workItems, target);
    if (item != nullptr && input.eligibleIDs.contains(target)) {
        return AgentWaitingTarget{AgentWaitingTarget::Task{target, item->title}};
    }
    return AgentWaitingTarget{AgentWaitingTarget::HiddenTask{}};
}

std::optional<std::string> blockerWaitingOn(const BoardInput& input, const Blocker& blocker) {
    if (!blocker.ownerID || (input.viewerID && *input.viewerID == *blocker.ownerID)) return std::nullopt;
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
    const WorkItem* item = findIn(shared.input.snapshot.workItems, id);
    if (item == nullptr || !shared.input.eligibleIDs.contains(id)) {
        return AgentMentionTarget{AgentMentionTarget::HiddenTask{}};
    }
    std::optional<std::string> agentLabel;
    if (const AgentWorkState* work = findIn(shared.input.agentWork, id)) {
        if (!work->unclaimed || work->unclaimed->isMalformed) {
            if (const std::string* label = findIn(shared.labels, work->executor.id)) agentLabel = *label;
        }
    }
    return AgentMentionTarget{AgentMentionTarget::Task{id, item->title, agentLabel}};
}

template <typename Lookup>
AgentTaskProjection buildTask(const Shared& shared, const Lookup& lookup, const WorkItem& item,
                              const AgentWorkState& work) {
    const BoardInput& input = shared.input;
    const auto linked = lookup.linkedAssumptions(item.id);

    std::vector<AgentAttentionProjection> attention;
    for (const HeadsUpItem* row : lookup.headsUpRows(item.id, linked)) {
        const std::string rowID = row->id();
        const AgentAttentionAction* action = findIn(input.supportedActions, rowID);
        attention.push_back(AgentAttentionProjection{
            rowID, row->detail() ? *row->detail() : row->sentence().plainText(),
            action ? *action : AgentAttentionAction::unavailable(std::string(noSupportedActionReason))});
    }

    const Blocker* blocker = findIn(input.snapshot.blockers, item.id);
    std::optional<std::string> blockerSummary = blocker ? blocker->reasonBeyond(item.title) : std::nullopt;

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

    std::optional<AgentBlockerProjection> blockerEntry;
    if (blocker != nullptr) {
        std::vector<AgentMentionTarget> mentions;
        for (const auto& target : AgentMention::targets(blocker->mentions, item.id, work.executor.id)) {
            mentions.push_back(mentionTarget(shared, target));
        }
        blockerEntry = AgentBlockerProjection::make(
            blocker->kind, blockerWaitingOn(input, *blocker),
            lookup.hasBlockerRow(item.id) ? std::nullopt : blockerSummary,
            blocker->episodeOpenedAt ? blocker->episodeOpenedAt : blocker->waitingSince, std::move(mentions));
    }

    return AgentTaskProjection::make(AgentTaskProjection::Parts{
        .id = item.id,
        .title = item.title,
        .summary = item.summary,
        .lane = lane(item.status),
        .work = work.retainingRequests(input.eligibleIDs),
        .semanticUpdatedAt = semanticUpdatedAt,
        .isBlocked = isBlockedOnBoard(input.snapshot, item, &shared.assumptionBlocked),
        .blockerSummary = std::move(blockerSummary),
        .assumptions = std::move(assumptions),
        .attention = std::move(attention),
        .coordination = lookup.coordination(item.id),
        .reportsKnownAt = input.reportsKnownAt,
        .blocker = std::move(blockerEntry),
        .waitingOn = waitingTarget(input, item.id, work),
    });
}

template <typename Lookup>
AgentBoardProjection build(const BoardInput& input) {
    if (!input.availability.isReady()) return AgentBoardProjection::make(input.availability, input.isStale, {});
    Shared shared{input, headsUpItems(input), assumptionBlockedItemIDs(input.snapshot), coordinationEntries(input),
                  agentLabels(input.agentWork, input.eligibleIDs)};
    const Lookup lookup(shared);

    std::vector<AgentTaskProjection> tasks;
    tasks.reserve(input.eligibleIDs.size());
    for (const auto& id : input.eligibleIDs) {
        const WorkItem* item = findIn(input.snapshot.workItems, id);
        const AgentWorkState* work = findIn(input.agentWork, id);
        if (item == nullptr || work == nullptr) continue;
        if (!work->validated()) {
            return AgentBoardProjection::make(AgentBoardAvailability::unavailable(std::string(unreadableReportsSentence)),
                                              true, {});
        }
        tasks.push_back(buildTask(shared, lookup, *item, *work));
    }

    auto tags = tagged(input.snapshot, input.agentWork, input.eligibleIDs, shared.labels);
    tasks = linked(std::move(tasks), input.snapshot, input.eligibleIDs);
    for (auto& task : tasks) {
        if (auto found = tags.find(task.id); found != tags.end()) task.tags = std::move(found->second);
    }
    std::sort(tasks.begin(), tasks.end(), precedes);
    return AgentBoardProjection::make(AgentBoardAvailability::ready(), input.isStale, std::move(tasks));
}

Instant orderingInstant(const AgentTaskProjection& task) {
    return task.lane == WorkLane::done ? task.doneTime() : task.semanticUpdatedAt;
}

int laneRank(WorkLane lane) {
    switch (lane) {
        case WorkLane::backlog: return 0;
        case WorkLane::inProgress: return 1;
        case WorkLane::done: return 2;
    }
    return 0;
}

}  // namespace

AgentBoardProjection board(const BoardInput& input) { return build<IndexedLookup>(input); }

AgentBoardProjection boardByScanning(const BoardInput& input) { return build<ScanningLookup>(input); }

bool precedes(const AgentTaskProjection& lhs, const AgentTaskProjection& rhs) {
    if (lhs.lane != rhs.lane) return laneRank(lhs.lane) < laneRank(rhs.lane);
    if (lhs.lane == WorkLane::backlog) {
        const bool lhsPlanning = lhs.isPlanning();
        const bool rhsPlanning = rhs.isPlanning();
        if (lhsPlanning != rhsPlanning) return lhsPlanning;
    }
    if (lhs.needsYou() != rhs.needsYou()) return lhs.needsYou();
    const Instant lhsAt = orderingInstant(lhs);
    const Instant rhsAt = orderingInstant(rhs);
    if (lhsAt != rhsAt) return lhsAt > rhsAt;
    return textLess(lhs.id, rhs.id);
}

}  // namespace dovede::AgentTaskProjectionFactory
