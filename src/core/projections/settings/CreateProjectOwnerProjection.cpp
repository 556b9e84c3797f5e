/*
 * Filters and orders the user's teams for choosing a project's owner. Both team queries go through
 * orderedLiveTeams, which applies their own condition and leaves the rest to the team cards'
 * projection. The result of teamsAvailableForNewProjects is meant for options, whose size in turn
 * answers isPickerMeaningful.
 */
#include "core/projections/settings/CreateProjectOwnerProjection.hpp"

#include <algorithm>
#include <string>

#include "core/projections/teams/TeamCardProjection.hpp"
#include "core/support/text/DovedeTextOrder.hpp"

namespace dovede::CreateProjectOwnerProjection {

namespace {

// The live teams that pass, in the team cards' order.
template <typename Keep>
std::vector<SharedTeam> orderedLiveTeams(const std::vector<SharedTeam>& teams, std::string_view localeID, Keep keep) {
    std::vector<SharedTeam> passing;
    for (const auto& team : teams) {
        if (keep(team)) passing.push_back(team);
    }
    return TeamCardProjection::visibleTeams(passing, localeID);
}

}  // namespace

bool teamOrder(const SharedTeam& lhs, const SharedTeam& rhs, std::string_view localeID) {
    const auto byName = DovedeTextOrder::compare(lhs.name, rhs.name, localeID);
    // Equal names fall back to the id text, so two teams sharing a name still have a fixed order.
    if (byName != 0) return byName < 0;
    return lhs.id.uuidString() < rhs.id.uuidString();
}

std::vector<SharedTeam> teamsAvailableForNewProjects(const std::vector<SharedTeam>& teams, std::string_view localeID) {
    return orderedLiveTeams(teams, localeID, [](const SharedTeam& team) {
        // Under any policy other than everyone, a team passes only if the viewer owns it.
        return team.projectCreationPolicy == TeamCreationPolicy::everyone || team.viewerIsOwner();
    });
}

std::vector<WorkspaceBillingOwner> billingOwners(const std::vector<SharedTeam>& teams, std::string_view localeID) {
    std::vector<WorkspaceBillingOwner> owners{WorkspaceBillingOwner::personal()};
    // The condition accepts every team, since owning a project is not tied to the creation policy
    // here.
    for (const auto& team : orderedLiveTeams(teams, localeID, [](const SharedTeam&) { return true; })) {
        owners.push_back(WorkspaceBillingOwner::team(team.id, team.name));
    }
    return owners;
}

std::vector<CreateProjectOwnerOption> options(const std::vector<SharedTeam>& teamsAvailableForNewProjects) {
    // The entry without a team id stands for the user and is present even when no team is given.
    std::vector<CreateProjectOwnerOption> choices{{std::nullopt, "Just me"}};
    for (const auto& team : teamsAvailableForNewProjects) choices.push_back({team.id, team.name});
    return choices;
}

// A count of 1 is "Just me" alone, which leaves nothing to pick.
bool isPickerMeaningful(std::size_t optionCount) { return optionCount > 1; }

}  // namespace dovede::CreateProjectOwnerProjection
