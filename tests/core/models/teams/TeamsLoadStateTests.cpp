/*
 * Checks a value that pairs the outcome of a load with the teams known at that point. Only a
 * finished load without teams counts as known to be empty; an unknown or unavailable state with no
 * teams does not. The second test fixes equality and hashing, so that states can be compared and
 * kept in sets.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/models/teams/TeamsLoadState.hpp"

namespace dovede {
namespace teams_load_state_tests {

// Every team gets the same ID, so two of them differ by name alone and equality has to look beyond
// the ID.
SharedTeam team(std::string name) {
    SharedTeam made;
    made.id = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    made.name = std::move(name);
    return made;
}

TEST(TeamsLoadState, CarriesItsTeamsAndSaysEmptyOnlyForALoadThatFoundNone) {
    struct Case {
        const char* name;
        TeamsLoadState state;
        std::vector<SharedTeam> teams;
        bool knownEmpty;
    };
    const std::vector<Case> cases = {
        {"unknown", TeamsLoadState::unknown(), {}, false},
        {"loaded with none", TeamsLoadState::loaded({}), {}, true},
        {"loaded", TeamsLoadState::loaded({team("Ops")}), {team("Ops")}, false},
        {"unavailable with none", TeamsLoadState::unavailable({}), {}, false},
        {"unavailable with stale teams", TeamsLoadState::unavailable({team("Ops")}), {team("Ops")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.teams(), c.teams);
        EXPECT_EQ(c.state.isKnownEmpty(), c.knownEmpty);
    }
}

TEST(TeamsLoadState, EqualsOnlyTheSameCaseWithTheSameTeamsAndHashesAlike) {
    const std::vector<TeamsLoadState> distinct = {
        TeamsLoadState::unknown(),
        TeamsLoadState::loaded({}),
        TeamsLoadState::unavailable({}),
        TeamsLoadState::loaded({team("Ops")}),
        TeamsLoadState::unavailable({team("Ops")}),
        TeamsLoadState::loaded({team("Sales")}),
        TeamsLoadState::loaded({team("Ops"), team("Sales")}),
        TeamsLoadState::loaded({team("Sales"), team("Ops")}),
    };
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        // Checks both directions of each pair, and each value against itself. The last two entries
        // hold the same teams in a different order and must differ.
        for (std::size_t j = 0; j < distinct.size(); ++j) EXPECT_EQ(distinct[i] == distinct[j], i == j) << i << " " << j;
        const TeamsLoadState copy = distinct[i];
        EXPECT_EQ(std::hash<TeamsLoadState>{}(copy), std::hash<TeamsLoadState>{}(distinct[i]));
    }
    // Different values may share a hash, so it is equality that must keep all eight apart.
    const std::unordered_set<TeamsLoadState> set(distinct.begin(), distinct.end());
    EXPECT_EQ(set.size(), distinct.size());
}

}  // namespace teams_load_state_tests
}  // namespace dovede
