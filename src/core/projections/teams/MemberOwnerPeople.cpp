#include "core/projections/teams/MemberOwnerPeople.hpp"

#include <algorithm>
#include <string>

#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::MemberOwnerPeople {

namespace {

std::optional<PersonID> ownerOf(const std::optional<BlockerWho>& who) {
    return who ? who->personID() : std::nullopt;
}

const SharedWorkspaceMember* memberOf(const PersonID& id, const std::vector<SharedWorkspaceMember>& members) {
    const auto found = std::ranges::find(members, id, &SharedWorkspaceMember::personID);
    return found == members.end() ? nullptr : &*found;
}

}  // namespace

std::optional<PersonID> namedOwner(const WorkspaceCommand& command) {
    if (const auto* update = command.getIf<WorkspaceCommand::UpdateBlocker>()) return update->ownerID;
    if (const auto* fields = command.getIf<WorkspaceCommand::UpdateBlockerFields>()) return ownerOf(fields->who);
    if (const auto* created = command.getIf<WorkspaceCommand::CreateWorkItemWithBlocker>()) {
        return created->blockerOwnerID;
    }
    if (const auto* created = command.getIf<WorkspaceCommand::CreateWorkItemInLaneWithBlocker>()) {
        return ownerOf(created->blockerWho);
    }
    return std::nullopt;
}

std::vector<PersonID> namedPeople(const WorkspaceCommand& command) {
    std::vector<PersonID> named;
    if (const auto* raised = command.getIf<WorkspaceCommand::CreateAssumption>()) {
        for (const auto& id : raised->affectedPersonIDs) {
            if (std::ranges::find(named, id) == named.end()) named.push_back(id);
        }
        return named;
    }
    if (auto owner = namedOwner(command)) named.push_back(std::move(*owner));
    return named;
}

Person memberPerson(const SharedWorkspaceMember& member) {
    // Named from the member alone: a project's people are anyone's to write, and the best
    // of them by name may be a teammate's planted text carrying her address.
    std::string name = text::trimmed(member.displayName.value_or(std::string()));
    if (name.empty()) name = TeamMemberDisplayNames::fallbackName(member.email);
    return Person{member.personID, std::move(name), "Teammate", member.email};
}

std::vector<Person> missingMemberPeople(const WorkspaceCommand& command,
                                        const std::vector<SharedWorkspaceMember>& members,
                                        const std::unordered_map<PersonID, Person>& people) {
    std::vector<Person> missing;
    for (const auto& id : namedPeople(command)) {
        if (people.contains(id)) continue;
        const SharedWorkspaceMember* member = memberOf(id, members);
        if (member == nullptr) continue;
        missing.push_back(memberPerson(*member));
    }
    return missing;
}

bool handsToLookAlike(const WorkspaceCommand& command, const std::vector<SharedWorkspaceMember>& members,
                      const std::unordered_map<PersonID, Person>& people) {
    for (const auto& id : namedPeople(command)) {
        const auto held = people.find(id);
        if (held == people.end() || memberOf(id, members) != nullptr) continue;
        const std::string form = ShownName::comparisonForm(text::trimmed(held->second.name));
        for (const auto& member : members) {
            if (ShownName::comparisonForm(TeamMemberDisplayNames::displayName(member)) == form) return true;
        }
    }
    return false;
}

}  // namespace dovede::MemberOwnerPeople
