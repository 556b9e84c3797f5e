#include "core/projections/teams/AssignedMemberResolution.hpp"

#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::AssignedMemberResolution {

// The form the server compares a person's name with a member's in, so that a name it
// would refuse as a look-alike of hers is hers.
std::string matchForm(std::string_view text) { return ShownName::comparisonForm(text); }

std::optional<std::size_t> firstMatch(std::string_view typed, const std::vector<std::string>& shownMatchForms) {
    const std::string trimmed = text::trimmed(typed);
    if (trimmed.empty()) return std::nullopt;
    const std::string wanted = matchForm(trimmed);
    if (wanted.empty()) return std::nullopt;
    for (std::size_t index = 0; index < shownMatchForms.size(); ++index) {
        if (shownMatchForms[index] == wanted) return index;
    }
    return std::nullopt;
}

std::optional<SharedWorkspaceMember> resolvedMember(std::string_view typed,
                                                    const std::vector<SharedWorkspaceMember>& members) {
    if (text::isBlank(typed)) return std::nullopt;
    std::vector<std::string> forms;
    forms.reserve(members.size());
    for (const auto& name : TeamMemberDisplayNames::displayNames(members)) forms.push_back(matchForm(name));
    if (const auto index = firstMatch(typed, forms)) return members[*index];
    return std::nullopt;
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
        if (member.personID == personID) return TeamMemberDisplayNames::displayName(member);
    }
    return std::nullopt;
}

}  // namespace dovede::AssignedMemberResolution
