#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What a waiting attempt waits on: another task (the raw text of its WorkItemID) or a
// note in words. Exactly one of the two must be set; the fold and the work-state
// validation test that, not construction or reading.
struct AgentWaitingOn {
    std::optional<std::string> taskID;
    std::optional<std::string> note;

    static constexpr auto members = std::tuple{&AgentWaitingOn::taskID, &AgentWaitingOn::note};

    static AgentWaitingOn task(std::string id) { return AgentWaitingOn{std::move(id), std::nullopt}; }
    static AgentWaitingOn withNote(std::string text) { return AgentWaitingOn{std::nullopt, std::move(text)}; }

    friend bool operator==(const AgentWaitingOn&, const AgentWaitingOn&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentWaitingOn);
