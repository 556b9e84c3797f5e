#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One task or one agent that a blocker or an assumption mentions. Only a mention with
// exactly one non-blank field points at something.
struct AgentMention {
    std::optional<std::string> taskID;
    std::optional<std::string> agentID;

    static AgentMention task(std::string id) { return AgentMention{std::move(id), std::nullopt}; }
    static AgentMention agent(std::string id) { return AgentMention{std::nullopt, std::move(id)}; }

    struct TaskTarget {
        WorkItemID id;
        friend bool operator==(const TaskTarget&, const TaskTarget&) = default;
    };
    struct AgentTarget {
        std::string id;
        friend bool operator==(const AgentTarget&, const AgentTarget&) = default;
    };
    using Target = std::variant<TaskTarget, AgentTarget>;

    // What this mention points at, if anything.
    std::optional<Target> target() const;

    // The distinct targets of a list of mentions in order of first appearance, leaving
    // out the mentioning task itself and the mentioning agent.
    static std::vector<Target> targets(const std::optional<std::vector<AgentMention>>& mentions,
                                       const WorkItemID& from, const std::optional<std::string>& by);

    friend bool operator==(const AgentMention&, const AgentMention&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(taskID, agentID).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentMention);

template <>
struct std::hash<dovede::AgentMention::TaskTarget> {
    std::size_t operator()(const dovede::AgentMention::TaskTarget& t) const noexcept {
        return std::hash<dovede::WorkItemID>{}(t.id);
    }
};
template <>
struct std::hash<dovede::AgentMention::AgentTarget> {
    std::size_t operator()(const dovede::AgentMention::AgentTarget& t) const noexcept {
        return std::hash<std::string>{}(t.id);
    }
};
