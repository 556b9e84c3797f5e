#include "core/projections/teams/MemberOwnerPeople.hpp"

#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"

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

std::optional<PersonID> namedPerson(const WorkspaceCommand& command) {
    if (const auto* raised = command.getIf<WorkspaceCommand::CreateAssumption>()) {
        if (raised->affectedPersonIDs.size() == 1) return raised->affectedPersonIDs.front();
        return std::nullopt;
    }
    return namedOwner(command);
}

Person memberPerson(const SharedWorkspaceMember& member) {
    // Named from the member alone: a project's people are anyone's to write, and the best
    // of them by name may be a teammate's planted text carrying her address.
    std::string name = text::trimmed(member.displayName.value_or(std::string()));
    if (name.empty()) name = TeamMemberDisplayNames::fallbackName(member.email);
    return Person{member.personID, std::move(name), "Teammate", member.email};
}

std::optional<Person> missingMemberPerson(const WorkspaceCommand& command,
                                          const std::vector<SharedWorkspaceMember>& members,
                                          const std::unordered_map<PersonID, Person>& people) {
    const std::optional<PersonID> owner = namedPerson(command);
    if (!owner || people.contains(*owner)) return std::nullopt;
    for (const auto& member : members) {
        if (member.personID == *owner) return memberPerson(member);
    }
    return std::nullopt;
}

bool handsBlockerToLookAlike(const WorkspaceCommand& command, const std::vector<SharedWorkspaceMember>& members,
                             const std::unordered_map<PersonID, Person>& people) {
    const std::optional<PersonID> owner = namedOwner(command);
    if (!owner) return false;
    const auto held = people.find(*owner);
    if (held == people.end()) return false;
    for (const auto& member : members) {
        if (member.personID == *owner) return false;
    }
    const std::string form = ShownName::comparisonForm(text::trimmed(held->second.name));
    for (const auto& member : members) {
        if (ShownName::comparisonForm(TeamMemberDisplayNames::displayName(member)) == form) return true;
    }
    return false;
}

}  // namespace dovede::MemberOwnerPeople
