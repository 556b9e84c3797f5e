/*
 * Finds which team members a typed name stands for. `namedAmong` prepares comparable forms of the
 * members' names and `namedMembers` matches the typed text against them, giving positions in the
 * member list. The public lookups differ in how they read that result: exactly one match, all of
 * them, or more than one. The lists of forms must therefore keep the order and length of the
 * member list.
 */
#include "core/projections/teams/AssignedMemberResolution.hpp"

#include "core/support/text/SameName.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::AssignedMemberResolution {

std::string matchForm(std::string_view text) { return SameName::form(text); }

std::vector<std::size_t> namedMembers(std::string_view typed, const std::vector<std::string>& labelForms,
                                      const std::vector<std::string>& nameForms) {
    const std::string wanted = matchForm(typed);
    // Without this, text with an empty form would match each member whose name form is empty too.
    if (wanted.empty()) return {};
    // A name offered with her address picks her, whoever else shares the name.
    for (std::size_t index = 0; index < labelForms.size(); ++index) {
        if (!labelForms[index].empty() && labelForms[index] == wanted) return {index};
    }
    // Reached when no label matched. If the members at 0 and 2 share the typed name, the result is
    // {0, 2} and the caller decides what to do with both.
    std::vector<std::size_t> named;
    for (std::size_t index = 0; index < nameForms.size(); ++index) {
        if (nameForms[index] == wanted) named.push_back(index);
    }
    return named;
}

namespace {

std::vector<std::size_t> namedAmong(std::string_view typed, const std::vector<SharedWorkspaceMember>& members) {
    if (text::isBlank(typed)) return {};
    const auto shown = TeamMemberDisplayNames::displayNames(members);
    std::vector<std::string> labels;
    std::vector<std::string> names;
    labels.reserve(members.size());
    names.reserve(members.size());
    for (std::size_t index = 0; index < members.size(); ++index) {
        const auto apart = TeamMemberDisplayNames::toldApartName(members[index], members);
        // A label equal to the shown name is left empty. Kept, it would match as a label and
        // return one member at once, hiding others with the same name. The empty entry holds the
        // place so that positions still agree.
        labels.push_back(apart && *apart != shown[index] ? matchForm(*apart) : std::string());
        names.push_back(matchForm(shown[index]));
    }
    return namedMembers(typed, labels, names);
}

}  // namespace

std::optional<SharedWorkspaceMember> resolvedMember(std::string_view typed,
                                                    const std::vector<SharedWorkspaceMember>& members) {
    const auto named = namedAmong(typed, members);
    // No match and several matches both give nothing, so a shared name is not settled by list
    // order. `namesSeveralMembers` tells the two cases apart.
    if (named.size() != 1) return std::nullopt;
    return members[named.front()];
}

std::vector<SharedWorkspaceMember> membersNamed(std::string_view typed,
                                                const std::vector<SharedWorkspaceMember>& members) {
    std::vector<SharedWorkspaceMember> named;
    for (const std::size_t index : namedAmong(typed, members)) named.push_back(members[index]);
    return named;
}

bool namesSeveralMembers(std::string_view typed, const std::vector<SharedWorkspaceMember>& members) {
    return namedAmong(typed, members).size() > 1;
}

std::optional<PersonID> resolveAssignedMemberPersonID(std::string_view typed,
                                                      const std::vector<SharedWorkspaceMember>& members) {
    if (auto member = resolvedMember(typed, members)) return member->personID;
    return std::nullopt;
}

std::vector<std::string> teamMemberNames(const std::vector<SharedWorkspaceMember>& members) {
    return TeamMemberDisplayNames::names(members);
}

std::optional<std::string> memberDisplayName(const PersonID& personID,
                                             const std::vector<SharedWorkspaceMember>& members) {
    for (const auto& member : members) {
        // This name comes from the member alone, without the rest of the list, unlike the names
        // that typed text is matched against.
        if (member.personID == personID) return TeamMemberDisplayNames::displayName(member);
    }
    return std::nullopt;
}

}  // namespace dovede::AssignedMemberResolution
