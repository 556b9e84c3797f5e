// The cross-task facts of the agents board: one label per agent, the tags other agents'
// blockers and assumptions put on a task, and the links between tasks.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>

#include "core/models/workspace/IdentifierTextOrder.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/agents/AgentStepInputs.hpp"
#include "core/projections/agents/AgentTaskProjectionFactory.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/types/GroupedBySlot.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/text/TextSlots.hpp"

namespace dovede::AgentTaskProjectionFactory {

namespace {

bool idTextLess(const WorkItemID& lhs, const WorkItemID& rhs) {
    return identifier_text_order::less(lhs.rawValue, rhs.rawValue);
}

using TagsByTask = std::unordered_map<WorkItemID, std::vector<AgentTagProjection>>;
using TagsByPosition = std::vector<std::vector<AgentTagProjection>>;

// Where the tagging step puts a tag: by the identifier of the task it names, on every
// task, or by eligible position, only on the agent tasks of the board being built (the
// only ones whose tags are read there).
struct TagsOnEveryTask {
    TagsByTask tags;
    bool wants(const WorkItemID&) const { return true; }
    void add(WorkItemID&& target, AgentTagProjection&& tag) { tags[std::move(target)].push_back(std::move(tag)); }
};

struct TagsOnBoardTasks {
    const AgentEligibleTasks& eligible;
    TagsByPosition tags;
    AgentEligibleTasks::Position found = AgentEligibleTasks::none;
    bool wants(const WorkItemID& target) {
        found = eligible.find(target.rawValue);
        return found != AgentEligibleTasks::none && eligible.byText()[found].work != nullptr;
    }
    // Called right after `wants` answered yes for the same target.
    void add(WorkItemID&&, AgentTagProjection&& tag) { tags[found].push_back(std::move(tag)); }
};

// The tagging step: every task the mentions name, other than the source and its agent,
// gets a tag naming the source. A source is always a task of the board itself.
template <typename Sink>
void addTags(Sink& sink, const std::unordered_map<std::string, std::string>& agents,
             const std::optional<std::vector<AgentMention>>& mentions, const AgentEligibleTasks::Task& source,
             const AgentTagProjection::Kind& kind) {
    if (source.work == nullptr) return;
    const auto& executor = source.work->executor;
    const auto label = agents.find(executor.id);
    if (label == agents.end()) return;
    for (auto& target : AgentMention::targets(mentions, *source.id, executor.id)) {
        auto* task = std::get_if<AgentMention::TaskTarget>(&target);
        if (task == nullptr || !sink.wants(task->id)) continue;
        sink.add(std::move(task->id),
                 AgentTagProjection{*source.id, source.item->title, executor.id, label->second, kind});
    }
}

// The order of one task's tags: by source identifier text, then by tag identifier. The
// identifiers of two tags of one source differ only after "<source>/", so those are
// ordered by what follows it ("assumption/…" before "blocker"), without composing them.
bool tagPrecedes(const AgentTagProjection& lhs, const AgentTagProjection& rhs) {
    if (lhs.sourceTaskID != rhs.sourceTaskID) return idTextLess(lhs.sourceTaskID, rhs.sourceTaskID);
    const auto* lhsAssumption = std::get_if<AgentTagProjection::Assumption>(&lhs.kind);
    const auto* rhsAssumption = std::get_if<AgentTagProjection::Assumption>(&rhs.kind);
    if (lhsAssumption == nullptr || rhsAssumption == nullptr) return lhsAssumption != nullptr && rhsAssumption == nullptr;
    if (identifier_text_order::isASCII(lhsAssumption->id.rawValue) &&
        identifier_text_order::isASCII(rhsAssumption->id.rawValue)) {
        return lhsAssumption->id.rawValue < rhsAssumption->id.rawValue;
    }
    return identifier_text_order::less(lhs.id(), rhs.id());
}

// The identifiers of the list, each once, in the order of first appearance, leaving out
// `self`, into `distinct` (cleared first, so one buffer serves a whole walk). Short
// lists, the common case, are searched instead of hashed.
void distinctOthers(const std::vector<WorkItemID>& ids, const WorkItemID& self,
                    std::vector<const WorkItemID*>& distinct) {
    constexpr std::size_t searchedUpTo = 16;
    distinct.clear();
    distinct.reserve(ids.size());
    std::unordered_set<std::string_view> seen;
    for (const auto& id : ids) {
        if (id == self) continue;
        if (ids.size() <= searchedUpTo) {
            const auto same = [&](const WorkItemID* kept) { return *kept == id; };
            if (std::any_of(distinct.begin(), distinct.end(), same)) continue;
        } else if (!seen.insert(id.rawValue).second) {
            continue;
        }
        distinct.push_back(&id);
    }
}

// Writes the parts a step reads into one text, each part preceded by its length, so that
// two texts are equal only when every part is. Made over a text written before, it writes
// nothing and compares each part with that text where it would have written it instead:
// a build that reads what the last one read finds so without making the text again.
class InputText {
public:
    InputText() = default;
    explicit InputText(const AgentStepInputs& written) : written_(written.written), matching_(true) {}

    void text(std::string_view part) {
        number(part.size());
        put(part);
    }
    void number(std::size_t value) {
        if (matching_) {
            // Read whole rather than compared byte by byte: most parts are numbers.
            if (!same_) return;
            std::size_t held = 0;
            if (written_.size() - at_ < sizeof held) {
                same_ = false;
                return;
            }
            std::memcpy(&held, written_.data() + at_, sizeof held);
            same_ = held == value;
            at_ += sizeof held;
            return;
        }
        put(std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
    }
    void flag(bool value) { put(value ? std::string_view("1") : std::string_view("0")); }
    // A short text by its characters, a long one by its block, held by what is written.
    void sharedText(const SharedText& part) {
        const bool byBlock = part.size() > inlineBytes;
        flag(byBlock);
        if (!byBlock) {
            text(part.view());
            return;
        }
        number(part.size());
        number(reinterpret_cast<std::uintptr_t>(part.data()));
        if (!matching_) held_.push_back(part);
    }
    void optionalText(const std::optional<std::string>& part) {
        flag(part.has_value());
        if (part) text(*part);
    }
    void mentions(const std::optional<std::vector<AgentMention>>& list) {
        flag(list.has_value());
        if (!list) return;
        number(list->size());
        for (const auto& mention : *list) {
            optionalText(mention.taskID);
            optionalText(mention.agentID);
        }
    }
    AgentStepInputs take() { return {std::move(out_), std::move(held_)}; }
    // Over a text written before: whether every part was the one it holds, and no more.
    bool matches() const { return same_ && at_ == written_.size(); }

private:
    void put(std::string_view bytes) {
        if (!matching_) {
            out_.append(bytes);
            return;
        }
        if (!same_) return;
        if (written_.size() - at_ < bytes.size()) {
            same_ = false;
            return;
        }
        // The parts are short (identifiers, titles): compared in place rather than through
        // a call per part.
        const char* held = written_.data() + at_;
        for (std::size_t index = 0; index < bytes.size(); ++index) {
            if (held[index] != bytes[index]) {
                same_ = false;
                return;
            }
        }
        at_ += bytes.size();
    }

    static constexpr std::size_t inlineBytes = 1'024;

    std::string out_;
    std::vector<SharedText> held_;
    std::string_view written_;
    std::size_t at_ = 0;
    bool matching_ = false;
    bool same_ = true;
};

// The open assumptions that mention something, the only ones that tag, in identifier
// text order.
std::vector<const Assumption*> taggingAssumptions(const WorkspaceSnapshot& snapshot) {
    std::vector<const Assumption*> assumptions;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        if (!assumption.mentions || assumption.mentions->empty()) continue;
        const auto& state = assumption.state.value;
        if (std::holds_alternative<AssumptionState::Resolved>(state) ||
            std::holds_alternative<AssumptionState::Expired>(state)) {
            continue;
        }
        assumptions.push_back(&assumption);
    }
    // Identifiers that are all ASCII, nearly always, are in text order as bytes: one look
    // at each spares every comparison the same look.
    const bool ascii = std::all_of(assumptions.begin(), assumptions.end(), [](const Assumption* assumption) {
        return identifier_text_order::isASCII(assumption->id.rawValue);
    });
    if (ascii) {
        std::sort(assumptions.begin(), assumptions.end(),
                  [](const Assumption* lhs, const Assumption* rhs) { return lhs->id.rawValue < rhs->id.rawValue; });
    } else {
        std::sort(assumptions.begin(), assumptions.end(), [](const Assumption* lhs, const Assumption* rhs) {
            return identifier_text_order::less(lhs->id.rawValue, rhs->id.rawValue);
        });
    }
    return assumptions;
}

template <typename Sink>
void taggedOver(Sink& sink, const AgentEligibleTasks& eligible,
                const std::unordered_map<std::string, std::string>& agents) {
    for (const auto& source : eligible.byText()) {
        if (source.blocker == nullptr) continue;
        const Blocker& blocker = *source.blocker;
        std::optional<SharedText> reason;
        const std::string_view trimmedReason = text::trimmedView(blocker.reason);
        if (!trimmedReason.empty() && trimmedReason != source.item->title.view()) reason = blocker.reason;
        addTags(sink, agents, blocker.mentions, source, AgentTagProjection::Blocker{reason});
    }

    // Only open assumptions that mention something tag; they are taken in identifier order.
    const std::vector<const Assumption*> assumptions = taggingAssumptions(eligible.snapshot());
    std::vector<AgentEligibleTasks::Position> sources;
    for (const Assumption* assumption : assumptions) {
        // Positions among the eligible tasks follow identifier text, so sorting them
        // orders the sources by text.
        sources.clear();
        for (const auto& id : assumption->linkedWorkItemIDs) {
            if (const auto position = eligible.find(id.rawValue); position != AgentEligibleTasks::none) {
                sources.push_back(position);
            }
        }
        std::sort(sources.begin(), sources.end());
        sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
        for (const auto position : sources) {
            addTags(sink, agents, assumption->mentions, eligible.byText()[position],
                    AgentTagProjection::Assumption{assumption->id, assumption->title});
        }
    }
}

void sortTags(std::vector<AgentTagProjection>& list) {
    if (list.size() > 1) std::stable_sort(list.begin(), list.end(), tagPrecedes);
}

}  // namespace

namespace {

// One label per agent over the tasks with their work states, met in any order: the
// choice is the same whatever the order.
struct LabelChoice {
    struct Candidate {
        Instant lastReportedAt;
        const WorkItemID* id;
        const std::string* label;
    };
    std::unordered_map<std::string, Candidate> chosen;

    void meet(const WorkItemID& id, const AgentWorkState& work) {
        const Candidate candidate{work.lastReportedAt, &id, &work.executor.label};
        auto [entry, inserted] = chosen.try_emplace(work.executor.id, candidate);
        if (inserted) return;
        const Candidate& stored = entry->second;
        const bool keep = stored.lastReportedAt > candidate.lastReportedAt ||
                          (stored.lastReportedAt == candidate.lastReportedAt && idTextLess(*candidate.id, *stored.id));
        if (!keep) entry->second = candidate;
    }
    std::unordered_map<std::string, std::string> labels() const {
        std::unordered_map<std::string, std::string> labels;
        labels.reserve(chosen.size());
        for (const auto& [agent, candidate] : chosen) labels.emplace(agent, *candidate.label);
        return labels;
    }
};

}  // namespace

std::unordered_map<std::string, std::string> agentLabels(const AgentWorkByTask& agentWork,
                                                         const std::unordered_set<WorkItemID>& eligibleIDs) {
    LabelChoice choice;
    for (const auto& id : eligibleIDs) {
        const auto work = agentWork.find(id);
        if (work != agentWork.end()) choice.meet(work->first, *work->second);
    }
    return choice.labels();
}

std::unordered_map<std::string, std::string> agentLabels(const AgentEligibleTasks& eligible) {
    LabelChoice choice;
    for (const auto& task : eligible.byText()) {
        if (task.work != nullptr) choice.meet(*task.id, *task.work);
    }
    return choice.labels();
}

std::unordered_map<WorkItemID, std::vector<AgentTagProjection>> tagged(
    const WorkspaceSnapshot& snapshot, const AgentWorkByTask& agentWork,
    const std::unordered_set<WorkItemID>& eligibleIDs, const std::unordered_map<std::string, std::string>& agents) {
    TagsOnEveryTask sink;
    taggedOver(sink, AgentEligibleTasks(snapshot, agentWork, eligibleIDs), agents);
    for (auto& [target, list] : sink.tags) sortTags(list);
    return std::move(sink.tags);
}

std::vector<std::vector<AgentTagProjection>> tagged(const AgentEligibleTasks& eligible,
                                                    const std::unordered_map<std::string, std::string>& agents) {
    TagsOnBoardTasks sink{eligible, TagsByPosition(eligible.byText().size())};
    taggedOver(sink, eligible, agents);
    for (auto& list : sink.tags) sortTags(list);
    return std::move(sink.tags);
}


std::vector<AgentTaskProjection> linked(std::vector<AgentTaskProjection> tasks, const WorkspaceSnapshot& snapshot,
                                        const std::unordered_set<WorkItemID>& eligibleIDs) {
    const AgentWorkByTask noWork;
    return linked(std::move(tasks), AgentEligibleTasks(snapshot, noWork, eligibleIDs));
}

std::vector<AgentTaskProjection> linked(std::vector<AgentTaskProjection> tasks, const AgentEligibleTasks& eligible) {
    std::vector<AgentTaskProjection*> pointers;
    pointers.reserve(tasks.size());
    for (auto& task : tasks) pointers.push_back(&task);
    link(pointers, eligible);
    return tasks;
}

std::vector<bool> link(std::span<AgentTaskProjection* const> tasks, const AgentEligibleTasks& eligible) {
    using Position = AgentEligibleTasks::Position;
    const auto& known = eligible.byText();
    // The task of the list at each eligible position, the first when two share one.
    constexpr std::size_t noTask = SIZE_MAX;
    std::vector<std::size_t> taskAt(known.size(), noTask);
    std::vector<Position> positions(tasks.size());
    for (std::size_t index = 0; index < tasks.size(); ++index) {
        const Position position = eligible.find(tasks[index]->id.rawValue);
        positions[index] = position;
        if (position != AgentEligibleTasks::none && taskAt[position] == noTask) taskAt[position] = index;
    }

    // By prerequisite: the open eligible tasks that come after it, by identifier text.
    TextSlots prerequisites;
    std::vector<std::pair<TextSlots::Slot, Position>> needs;
    std::vector<const WorkItemID*> distinct;
    for (Position dependent = 0; dependent < known.size(); ++dependent) {
        const WorkItem& item = *known[dependent].item;
        if (item.status == WorkStatus::complete) continue;
        distinctOthers(item.dependencyIDs, *known[dependent].id, distinct);
        for (const WorkItemID* prerequisite : distinct) {
            needs.emplace_back(prerequisites.slotOf(prerequisite->rawValue), dependent);
        }
    }
    const auto neededBy = GroupedBySlot<Position>::make(prerequisites.size(), needs);

    // What the link to a task shows, made once per task linked to. A link reads a task's
    // title, lane, owner state and claim, never its links, so the links are put in place
    // in the same walk that reads them.
    std::vector<std::optional<AgentTaskLink>> links(known.size());
    std::deque<AgentTaskLink> hidden;
    const auto linkTo = [&](const WorkItemID& id) -> const AgentTaskLink& {
        const Position position = eligible.find(id.rawValue);
        if (position == AgentEligibleTasks::none) return hidden.emplace_back(AgentTaskLink::hidden(id));
        auto& made = links[position];
        if (made) return *made;
        if (const std::size_t index = taskAt[position]; index != noTask) {
            const AgentTaskProjection& task = *tasks[index];
            std::string status = task.ownerState.word();
            // Claimed, as `claim()` says, without copying the executor into a claim.
            if (!task.work->unclaimed || task.work->unclaimed->isMalformed) {
                status = std::string(title(task.work->executor.providerKind())) + " \u00b7 " + status;
            }
            made = AgentTaskLink{id, task.title, TaskSurfaceKind::agents, std::move(status), task.lane == WorkLane::done};
        } else {
            const WorkItem& item = *known[position].item;
            made = AgentTaskLink{id, item.title, TaskSurfaceKind::tasks, std::string(title(lane(item.status))),
                                 item.status == WorkStatus::complete};
        }
        return *made;
    };
    // Whether a link a task holds is the one `linkTo(id)` would make, read from where its
    // parts live without making it.
    const auto shows = [&](const AgentTaskLink& held, const WorkItemID& id) -> bool {
        if (held.id != id) return false;
        const Position position = eligible.find(id.rawValue);
        if (position == AgentEligibleTasks::none) return held == AgentTaskLink::hidden(id);
        if (!held.title || !held.status || !held.surface) return false;
        if (const std::size_t index = taskAt[position]; index != noTask) {
            const AgentTaskProjection& task = *tasks[index];
            if (*held.surface != TaskSurfaceKind::agents || held.isDone != (task.lane == WorkLane::done) ||
                *held.title != task.title) {
                return false;
            }
            const std::string word = task.ownerState.word();
            if (task.work->unclaimed && !task.work->unclaimed->isMalformed) return *held.status == word;
            const std::string_view provider = title(task.work->executor.providerKind());
            constexpr std::string_view separator = " \u00b7 ";
            const std::string_view status = *held.status;
            return status.size() == provider.size() + separator.size() + word.size() && status.starts_with(provider) &&
                   status.substr(provider.size(), separator.size()) == separator && status.ends_with(word);
        }
        const WorkItem& item = *known[position].item;
        return *held.surface == TaskSurfaceKind::tasks && *held.title == item.title &&
               *held.status == title(lane(item.status)) && held.isDone == (item.status == WorkStatus::complete);
    };
    // Links equal to the ones a task holds are left in place (a record kept from an
    // earlier build keeps its card), so they are compared before any is made.
    const auto update = [&](std::vector<AgentTaskLink>& held, const std::vector<const WorkItemID*>& to) {
        const bool same = held.size() == to.size() &&
                          std::equal(held.begin(), held.end(), to.begin(),
                                     [&](const AgentTaskLink& link, const WorkItemID* id) { return shows(link, *id); });
        if (same) return false;
        held.clear();
        held.reserve(to.size());
        for (const WorkItemID* id : to) held.push_back(linkTo(*id));
        return true;
    };

    std::vector<bool> afterChanged(tasks.size(), false);
    std::vector<const WorkItemID*> wanted;
    const auto& workItems = eligible.snapshot().workItems;
    for (std::size_t index = 0; index < tasks.size(); ++index) {
        AgentTaskProjection& task = *tasks[index];
        const Position position = positions[index];
        const WorkItem* item = nullptr;
        if (position != AgentEligibleTasks::none) {
            item = known[position].item;
        } else if (const auto found = workItems.find(task.id); found != workItems.end()) {
            item = &found->second;
        }
        distinct.clear();
        if (item != nullptr) distinctOthers(item->dependencyIDs, task.id, distinct);
        afterChanged[index] = update(task.after, distinct);
        wanted.clear();
        for (const Position dependent : neededBy.of(prerequisites.find(task.id.rawValue))) {
            wanted.push_back(known[dependent].id);
        }
        update(task.neededBy, wanted);
        const WorkItemID* waiting = nullptr;
        if (const auto* waitingState = task.ownerState.getIf<AgentOwnerState::Waiting>()) {
            if (waitingState->on) {
                if (const auto* target = std::get_if<AgentWaitingTarget::Task>(&waitingState->on->value)) {
                    waiting = &target->id;
                }
            }
        }
        if (waiting == nullptr) {
            task.waitingLink.reset();
        } else if (!task.waitingLink || !shows(*task.waitingLink, *waiting)) {
            task.waitingLink = linkTo(*waiting);
        }
    }
    return afterChanged;
}

namespace {

void writeTagInputs(InputText& out, const AgentEligibleTasks& eligible,
                    const std::unordered_map<std::string, std::string>& agents) {
    // Every eligible task, as a source (its title, agent and label, its blocker) and as a
    // target (whether it is there, and an agent task).
    const auto& known = eligible.byText();
    out.number(known.size());
    for (const auto& task : known) {
        out.text(task.id->rawValue);
        out.sharedText(task.item->title);
        out.flag(task.work != nullptr);
        if (task.work != nullptr) {
            const std::string& agent = task.work->executor.id;
            out.text(agent);
            const auto label = agents.find(agent);
            out.flag(label != agents.end());
            if (label != agents.end()) out.text(label->second);
        }
        out.flag(task.blocker != nullptr);
        if (task.blocker != nullptr) {
            out.sharedText(task.blocker->reason);
            out.mentions(task.blocker->mentions);
        }
    }
    const auto assumptions = taggingAssumptions(eligible.snapshot());
    out.number(assumptions.size());
    for (const Assumption* assumption : assumptions) {
        out.text(assumption->id.rawValue);
        out.sharedText(assumption->title);
        out.mentions(assumption->mentions);
        out.number(assumption->linkedWorkItemIDs.size());
        for (const auto& id : assumption->linkedWorkItemIDs) out.text(id.rawValue);
    }
}

void writeLinkInputs(InputText& out, std::span<AgentTaskProjection* const> tasks, const AgentEligibleTasks& eligible) {
    // The eligible tasks as prerequisites, dependents and tasks linked to.
    const auto& known = eligible.byText();
    out.number(known.size());
    for (const auto& task : known) {
        const WorkItem& item = *task.item;
        out.text(task.id->rawValue);
        out.sharedText(item.title);
        out.number(static_cast<std::size_t>(item.status));
        out.number(item.dependencyIDs.size());
        for (const auto& id : item.dependencyIDs) out.text(id.rawValue);
    }
    // The board's tasks, with what a link to one shows and the task each waits on.
    out.number(tasks.size());
    for (const AgentTaskProjection* task : tasks) {
        out.text(task->id.rawValue);
        out.sharedText(task->title);
        out.number(static_cast<std::size_t>(task->lane));
        out.text(task->ownerState.word());
        const bool claimed = !task->work->unclaimed || task->work->unclaimed->isMalformed;
        out.flag(claimed);
        if (claimed) out.number(static_cast<std::size_t>(task->work->executor.providerKind()));
        const WorkItemID* waiting = nullptr;
        if (const auto* waitingState = task->ownerState.getIf<AgentOwnerState::Waiting>()) {
            if (waitingState->on) {
                if (const auto* target = std::get_if<AgentWaitingTarget::Task>(&waitingState->on->value)) {
                    waiting = &target->id;
                }
            }
        }
        out.flag(waiting != nullptr);
        if (waiting != nullptr) out.text(waiting->rawValue);
    }
}

}  // namespace

AgentStepInputs tagInputs(const AgentEligibleTasks& eligible, const std::unordered_map<std::string, std::string>& agents) {
    InputText out;
    writeTagInputs(out, eligible, agents);
    return out.take();
}

bool readsTagInputs(const AgentStepInputs& written, const AgentEligibleTasks& eligible,
                    const std::unordered_map<std::string, std::string>& agents) {
    InputText out(written);
    writeTagInputs(out, eligible, agents);
    return out.matches();
}

AgentStepInputs linkInputs(std::span<AgentTaskProjection* const> tasks, const AgentEligibleTasks& eligible) {
    InputText out;
    writeLinkInputs(out, tasks, eligible);
    return out.take();
}

bool readsLinkInputs(const AgentStepInputs& written, std::span<AgentTaskProjection* const> tasks,
                     const AgentEligibleTasks& eligible) {
    InputText out(written);
    writeLinkInputs(out, tasks, eligible);
    return out.matches();
}

}  // namespace dovede::AgentTaskProjectionFactory
