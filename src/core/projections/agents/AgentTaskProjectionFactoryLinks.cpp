// The cross-task facts of the agents board: one label per agent, the tags other agents'
// blockers and assumptions put on a task, and the links between tasks.
#include <algorithm>

#include "core/models/IdentifierTextOrder.hpp"
#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/projections/agents/AgentTaskProjectionFactory.hpp"
#include "core/support/Text.hpp"

namespace dovede::AgentTaskProjectionFactory {

namespace {

bool idTextLess(const WorkItemID& lhs, const WorkItemID& rhs) {
    return identifier_text_order::less(lhs.rawValue, rhs.rawValue);
}

std::vector<WorkItemID> eligibleByText(const std::unordered_set<WorkItemID>& ids) {
    std::vector<WorkItemID> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end(), idTextLess);
    return sorted;
}

struct TagContext {
    const WorkspaceSnapshot& snapshot;
    const std::unordered_map<WorkItemID, AgentWorkState>& agentWork;
    const std::unordered_set<WorkItemID>& eligibleIDs;
    const std::unordered_map<std::string, std::string>& agents;
    std::unordered_map<WorkItemID, std::vector<AgentTagProjection>>& tags;
};

// The tagging step: every task the mentions name, other than the source and its agent,
// gets a tag naming the source. A source is always a task of the board itself.
void add(const TagContext& c, const std::optional<std::vector<AgentMention>>& mentions, const WorkItemID& source,
         const AgentTagProjection::Kind& kind) {
    if (!c.eligibleIDs.contains(source)) return;
    const auto item = c.snapshot.workItems.find(source);
    const auto work = c.agentWork.find(source);
    if (item == c.snapshot.workItems.end() || work == c.agentWork.end()) return;
    const auto label = c.agents.find(work->second.executor.id);
    if (label == c.agents.end()) return;
    for (const auto& target : AgentMention::targets(mentions, source, work->second.executor.id)) {
        const auto* task = std::get_if<AgentMention::TaskTarget>(&target);
        if (task == nullptr) continue;
        c.tags[task->id].push_back(
            AgentTagProjection{source, item->second.title, work->second.executor.id, label->second, kind});
    }
}

}  // namespace

std::unordered_map<std::string, std::string> agentLabels(const std::unordered_map<WorkItemID, AgentWorkState>& agentWork,
                                                         const std::unordered_set<WorkItemID>& eligibleIDs) {
    struct Candidate {
        Instant lastReportedAt;
        const WorkItemID* id;
        const std::string* label;
    };
    std::unordered_map<std::string, Candidate> chosen;
    for (const auto& id : eligibleIDs) {
        const auto work = agentWork.find(id);
        if (work == agentWork.end()) continue;
        const Candidate candidate{work->second.lastReportedAt, &work->first, &work->second.executor.label};
        auto [entry, inserted] = chosen.try_emplace(work->second.executor.id, candidate);
        if (inserted) continue;
        const Candidate& stored = entry->second;
        const bool keep = stored.lastReportedAt > candidate.lastReportedAt ||
                          (stored.lastReportedAt == candidate.lastReportedAt && idTextLess(*candidate.id, *stored.id));
        if (!keep) entry->second = candidate;
    }
    std::unordered_map<std::string, std::string> labels;
    labels.reserve(chosen.size());
    for (const auto& [agent, candidate] : chosen) labels.emplace(agent, *candidate.label);
    return labels;
}

std::unordered_map<WorkItemID, std::vector<AgentTagProjection>> tagged(
    const WorkspaceSnapshot& snapshot, const std::unordered_map<WorkItemID, AgentWorkState>& agentWork,
    const std::unordered_set<WorkItemID>& eligibleIDs, const std::unordered_map<std::string, std::string>& agents) {
    std::unordered_map<WorkItemID, std::vector<AgentTagProjection>> tags;
    const TagContext context{snapshot, agentWork, eligibleIDs, agents, tags};

    for (const auto& source : eligibleByText(eligibleIDs)) {
        const auto blocker = snapshot.blockers.find(source);
        const auto item = snapshot.workItems.find(source);
        if (blocker == snapshot.blockers.end() || item == snapshot.workItems.end()) continue;
        std::optional<std::string> reason;
        const std::string trimmedReason = text::trimmed(blocker->second.reason);
        if (!trimmedReason.empty() && trimmedReason != item->second.title) reason = blocker->second.reason;
        add(context, blocker->second.mentions, source, AgentTagProjection::Blocker{reason});
    }

    std::vector<const Assumption*> assumptions;
    assumptions.reserve(snapshot.assumptions.size());
    for (const auto& [id, assumption] : snapshot.assumptions) {
        if (assumption.mentions && !assumption.mentions->empty()) assumptions.push_back(&assumption);
    }
    std::sort(assumptions.begin(), assumptions.end(), [](const Assumption* lhs, const Assumption* rhs) {
        return identifier_text_order::less(lhs->id.rawValue, rhs->id.rawValue);
    });
    for (const Assumption* assumption : assumptions) {
        const auto& state = assumption->state.value;
        if (std::holds_alternative<AssumptionState::Resolved>(state) ||
            std::holds_alternative<AssumptionState::Expired>(state)) {
            continue;
        }
        std::vector<WorkItemID> sources = assumption->linkedWorkItemIDs;
        std::sort(sources.begin(), sources.end(), idTextLess);
        sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
        for (const auto& source : sources) {
            add(context, assumption->mentions, source, AgentTagProjection::Assumption{assumption->id, assumption->title});
        }
    }

    for (auto& [target, list] : tags) {
        std::stable_sort(list.begin(), list.end(), [](const AgentTagProjection& lhs, const AgentTagProjection& rhs) {
            if (lhs.sourceTaskID != rhs.sourceTaskID) return idTextLess(lhs.sourceTaskID, rhs.sourceTaskID);
            return identifier_text_order::less(lhs.id(), rhs.id());
        });
    }
    return tags;
}

std::vector<AgentTaskProjection> linked(std::vector<AgentTaskProjection> tasks, const WorkspaceSnapshot& snapshot,
                                        const std::unordered_set<WorkItemID>& eligibleIDs) {
    std::unordered_map<WorkItemID, std::size_t> byID;
    byID.reserve(tasks.size());
    for (std::size_t index = 0; index < tasks.size(); ++index) byID.emplace(tasks[index].id, index);

    std::unordered_map<WorkItemID, std::vector<WorkItemID>> neededBy;
    for (const auto& dependent : eligibleByText(eligibleIDs)) {
        const auto item = snapshot.workItems.find(dependent);
        if (item == snapshot.workItems.end() || item->second.status == WorkStatus::complete) continue;
        std::unordered_set<WorkItemID> seen;
        for (const auto& prerequisite : item->second.dependencyIDs) {
            if (prerequisite == dependent || !seen.insert(prerequisite).second) continue;
            neededBy[prerequisite].push_back(dependent);
        }
    }

    // What the link to a task shows; the tasks' own fields are read before any is changed.
    std::unordered_map<WorkItemID, AgentTaskLink> links;
    const auto link = [&](const WorkItemID& id) -> AgentTaskLink {
        if (auto found = links.find(id); found != links.end()) return found->second;
        AgentTaskLink made = AgentTaskLink::hidden(id);
        const auto item = snapshot.workItems.find(id);
        if (eligibleIDs.contains(id) && item != snapshot.workItems.end()) {
            if (auto board = byID.find(id); board != byID.end()) {
                const AgentTaskProjection& task = tasks[board->second];
                std::string status = task.ownerState.word();
                if (std::holds_alternative<AgentClaim::Claimed>(task.work.claim().value)) {
                    status = std::string(title(task.work.executor.providerKind())) + " \u00b7 " + status;
                }
                made = AgentTaskLink{id, task.title, TaskSurfaceKind::agents, std::move(status),
                                     task.lane == WorkLane::done};
            } else {
                made = AgentTaskLink{id, item->second.title, TaskSurfaceKind::tasks,
                                     std::string(title(lane(item->second.status))),
                                     item->second.status == WorkStatus::complete};
            }
        }
        links.emplace(id, made);
        return made;
    };

    std::vector<std::vector<AgentTaskLink>> afters(tasks.size());
    std::vector<std::vector<AgentTaskLink>> neededBys(tasks.size());
    std::vector<std::optional<AgentTaskLink>> waiting(tasks.size());
    for (std::size_t index = 0; index < tasks.size(); ++index) {
        const AgentTaskProjection& task = tasks[index];
        if (const auto item = snapshot.workItems.find(task.id); item != snapshot.workItems.end()) {
            std::unordered_set<WorkItemID> taken;
            for (const auto& dependency : item->second.dependencyIDs) {
                if (dependency == task.id || !taken.insert(dependency).second) continue;
                afters[index].push_back(link(dependency));
            }
        }
        if (auto found = neededBy.find(task.id); found != neededBy.end()) {
            for (const auto& dependent : found->second) neededBys[index].push_back(link(dependent));
        }
        if (const auto* waitingState = task.ownerState.getIf<AgentOwnerState::Waiting>()) {
            if (waitingState->on) {
                if (const auto* target = std::get_if<AgentWaitingTarget::Task>(&waitingState->on->value)) {
                    waiting[index] = link(target->id);
                }
            }
        }
    }
    for (std::size_t index = 0; index < tasks.size(); ++index) {
        tasks[index].after = std::move(afters[index]);
        tasks[index].neededBy = std::move(neededBys[index]);
        if (waiting[index]) tasks[index].waitingLink = std::move(waiting[index]);
    }
    return tasks;
}

}  // namespace dovede::AgentTaskProjectionFactory
