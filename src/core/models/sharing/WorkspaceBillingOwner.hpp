#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The owner under which the project lists group workspaces, and the destination a
// project move names: a team, or the signed-in user alone ("Just me").
struct WorkspaceBillingOwner {
    struct Team {
        UUID id;
        std::string name;
        friend bool operator==(const Team&, const Team&) = default;
    };
    struct Personal {
        friend bool operator==(const Personal&, const Personal&) = default;
    };

    std::variant<Team, Personal> value = Personal{};

    static WorkspaceBillingOwner team(UUID id, std::string name) { return {Team{id, std::move(name)}}; }
    static WorkspaceBillingOwner personal() { return {Personal{}}; }

    bool isTeam() const { return std::holds_alternative<Team>(value); }
    std::optional<UUID> teamID() const {
        if (const auto* owner = std::get_if<Team>(&value)) return owner->id;
        return std::nullopt;
    }
    // "personal", or the team's UUID in upper case.
    std::string id() const {
        if (const auto* owner = std::get_if<Team>(&value)) return owner->id.uuidString();
        return "personal";
    }
    std::string displayName() const {
        if (const auto* owner = std::get_if<Team>(&value)) return owner->name;
        return "Just me";
    }

    friend bool operator==(const WorkspaceBillingOwner&, const WorkspaceBillingOwner&) = default;
    // The personal owner feeds 0; a team 1, its UUID and its name.
    std::size_t hashValue() const {
        if (const auto* owner = std::get_if<Team>(&value)) return Hasher{}.combineAll(1, owner->id, owner->name).finalize();
        return Hasher{}.combine(0).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceBillingOwner);
