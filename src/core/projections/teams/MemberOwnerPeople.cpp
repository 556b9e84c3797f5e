#include "core/projections/teams/MemberOwnerPeople.hpp"

namespace dovede::MemberOwnerPeople {

namespace {

std::optional<PersonID> ownerOf(const std::optional<BlockerWho>& who) {
    return who ? who->personID() : std::nullopt;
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

std::optional<Person> missingMemberPerson(const WorkspaceCommand& command,
                                          const std::vector<SharedWorkspaceMember>& members,
                                          const TeamMemberDisplayNames::People& people) {
    const std::optional<PersonID> owner = namedOwner(command);
    if (!owner || people.contains(*owner)) return std::nullopt;
    for (const auto& member : members) {
        if (member.personID != *owner) continue;
        return Person{member.personID, TeamMemberDisplayNames::displayName(member, people), "Teammate",
                      member.email};
    }
    return std::nullopt;
}

}  // namespace dovede::MemberOwnerPeople
