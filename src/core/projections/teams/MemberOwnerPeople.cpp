/*
 * Works out from a workspace command which people it hands work to, which of them must first be
 * added as persons, and whether a name in it could pass for a member's. namedOwner, namedPeople
 * and textWho read the command's variants; the checks built on them compare the answers with the
 * roster and the project's people. Nothing here changes the project or keeps state, and a command
 * of another type yields none, an empty list or false.
 */
#include "core/projections/teams/MemberOwnerPeople.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/projections/teams/AssignedMemberResolution.hpp"
#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::MemberOwnerPeople {

namespace {

std::optional<PersonID> ownerOf(const std::optional<BlockerWho>& who) {
    return who ? who->personID() : std::nullopt;
}

// The roster decides membership by person id alone. The pointer leads into `members`, so it holds
// only while that vector is alive and unchanged.
const SharedWorkspaceMember* memberOf(const PersonID& id, const std::vector<SharedWorkspaceMember>& members) {
    const auto found = std::ranges::find(members, id, &SharedWorkspaceMember::personID);
    return found == members.end() ? nullptr : &*found;
}

}  // namespace

// Two of the command types carry a person id directly, the other two a BlockerWho that may be text
// instead. An empty result therefore covers both a blocker without an owner and a command of
// another type.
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
    // An assumption can name several people, and its list may repeat one: a, b, a becomes a, b, so
    // missingMemberPeople adds no person twice. The linear search keeps the command's order.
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
    // A display name that is absent or only spaces is empty by now, and the address supplies the
    // name instead.
    if (name.empty()) name = TeamMemberDisplayNames::fallbackName(member.email);
    return Person{member.personID, std::move(name), "Teammate", member.email};
}

std::vector<Person> missingMemberPeople(const WorkspaceCommand& command,
                                        const std::vector<SharedWorkspaceMember>& members,
                                        const std::unordered_map<PersonID, Person>& people) {
    std::vector<Person> missing;
    for (const auto& id : namedPeople(command)) {
        // A person the project already holds is left as recorded, even where that name differs
        // from the roster's.
        if (people.contains(id)) continue;
        const SharedWorkspaceMember* member = memberOf(id, members);
        if (member == nullptr) continue;
        missing.push_back(memberPerson(*member));
    }
    return missing;
}

namespace {

// Whether the command hands something to a person the project holds who is no member's
// own person and whose recorded name, trimmed, is one `refuses`.
template <typename Refuses>
bool handsToPersonNamed(const WorkspaceCommand& command, const std::vector<SharedWorkspaceMember>& members,
                        const std::unordered_map<PersonID, Person>& people, Refuses refuses) {
    for (const auto& id : namedPeople(command)) {
        const auto held = people.find(id);
        // An id the project lacks has no recorded name to judge, and a member's own person may
        // bear her name, so neither is tested.
        if (held == people.end() || memberOf(id, members) != nullptr) continue;
        if (refuses(text::trimmed(held->second.name))) return true;
    }
    return false;
}

}  // namespace

bool handsToLookAlike(const WorkspaceCommand& command, const std::vector<SharedWorkspaceMember>& members,
                      const std::unordered_map<PersonID, Person>& people) {
    return handsToPersonNamed(command, members, people, [&](const std::string& name) {
        return std::ranges::any_of(members, [&](const SharedWorkspaceMember& member) {
            return ShownName::looksAlike(TeamMemberDisplayNames::displayName(member), name);
        });
    });
}

// The roster only exempts members' own persons here: with no members, each held person the command
// names is still tested.
bool handsToRefusedName(const WorkspaceCommand& command, const std::vector<SharedWorkspaceMember>& members,
                        const std::unordered_map<PersonID, Person>& people) {
    return handsToPersonNamed(command, members, people,
                              [](const std::string& name) { return ShownName::personNameFault(name).has_value(); });
}

namespace {

// The who of a blocker given as the editor's fields: its text when it is text.
std::optional<std::string> writtenWho(const std::optional<BlockerWho>& who) {
    if (!who) return std::nullopt;
    if (const auto* text = std::get_if<BlockerWho::Text>(&who->value)) return text->value;
    return std::nullopt;
}

// The who a reason of `kind` names when no one holds the blocker.
std::optional<std::string> reasonWho(BlockerKind kind, std::string_view reason, const std::optional<PersonID>& owner) {
    // The reason is read for a name only when the blocker has no owner: "Review needed from Ann
    // Rivera" then gives "Ann Rivera", and a reason that yields a blank name gives none.
    if (owner) return std::nullopt;
    std::string who = whoFromReason(kind, text::trimmedView(reason));
    if (text::isBlank(who)) return std::nullopt;
    return who;
}

}  // namespace

std::optional<std::string> textWho(const WorkspaceCommand& command) {
    if (const auto* fields = command.getIf<WorkspaceCommand::UpdateBlockerFields>()) return writtenWho(fields->who);
    if (const auto* created = command.getIf<WorkspaceCommand::CreateWorkItemInLaneWithBlocker>()) {
        return writtenWho(created->blockerWho);
    }
    if (const auto* update = command.getIf<WorkspaceCommand::UpdateBlocker>()) {
        return reasonWho(update->kind, update->reason, update->ownerID);
    }
    if (const auto* created = command.getIf<WorkspaceCommand::CreateWorkItemWithBlocker>()) {
        return reasonWho(created->blockerKind, created->blockerReason, created->blockerOwnerID);
    }
    return std::nullopt;
}

std::optional<MemberNamedAsText> memberNamedAsText(const WorkspaceCommand& command,
                                                   const std::vector<SharedWorkspaceMember>& members) {
    const auto who = textWho(command);
    if (!who || members.empty()) return std::nullopt;
    const auto holder = namedOwner(command);
    // The same-name match covers the whole roster before any look-alike is tried, so a true
    // namesake is reported with lookAlike false even when a look-alike stands earlier in the
    // roster.
    for (const auto& member : AssignedMemberResolution::membersNamed(*who, members)) {
        // With no holder, comparing against the empty optional is true for each member, so the
        // first match is returned. A holder is passed over, and another member of the same name
        // may still be reported.
        if (member.personID != holder) return MemberNamedAsText{member, false};
    }
    const std::string written = text::trimmed(*who);
    for (const auto& member : members) {
        if (member.personID == holder) continue;
        if (ShownName::looksAlike(TeamMemberDisplayNames::displayName(member), written)) {
            return MemberNamedAsText{member, true};
        }
    }
    return std::nullopt;
}

}  // namespace dovede::MemberOwnerPeople
