#pragma once

#include <variant>
#include <vector>

#include "core/models/teams/SharedTeam.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What the store knows of the signed-in user's teams: the last load failed or could not be
// sent (with the teams known before it), the server's answer of the last load, or nothing
// yet for this account.
struct TeamsLoadState {
    struct Unavailable {
        std::vector<SharedTeam> stale;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    struct Loaded {
        std::vector<SharedTeam> teams;
        friend bool operator==(const Loaded&, const Loaded&) = default;
    };
    struct Unknown {
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };

    std::variant<Unavailable, Loaded, Unknown> value = Unknown{};

    static TeamsLoadState unavailable(std::vector<SharedTeam> stale) { return {Unavailable{std::move(stale)}}; }
    static TeamsLoadState loaded(std::vector<SharedTeam> teams) { return {Loaded{std::move(teams)}}; }
    static TeamsLoadState unknown() { return {Unknown{}}; }

    // The teams carried by either known case; none before a load ended.
    const std::vector<SharedTeam>& teams() const {
        static const std::vector<SharedTeam> none;
        if (const auto* state = std::get_if<Loaded>(&value)) return state->teams;
        if (const auto* state = std::get_if<Unavailable>(&value)) return state->stale;
        return none;
    }
    // Only a successful load that found no team says the user has none.
    bool isKnownEmpty() const {
        const auto* state = std::get_if<Loaded>(&value);
        return state && state->teams.empty();
    }

    friend bool operator==(const TeamsLoadState&, const TeamsLoadState&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(value.index(), teams()).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::TeamsLoadState);
