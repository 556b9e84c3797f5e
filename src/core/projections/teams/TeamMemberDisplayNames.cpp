#include "core/projections/teams/TeamMemberDisplayNames.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/support/text/SearchFolding.hpp"
#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::TeamMemberDisplayNames {

namespace {

// The member's own display name, trimmed, when it can be shown as her name.
std::optional<std::string> usableDisplayName(const SharedWorkspaceMember& member) {
    if (!member.displayName) return std::nullopt;
    std::string trimmed = text::trimmed(*member.displayName);
    // A name the server would no longer take (one written before the rule) is not shown
    // as hers: the server names her person from her address then too.
    if (trimmed.empty() || trimmed.find('@') != std::string::npos || ShownName::personNameFault(trimmed)) {
        return std::nullopt;
    }
    return trimmed;
}

// Each member's shown name, with her address beside it where another member's shown name
// has the same comparison form. A screen asks for one member's at a time (each card's
// holder) over the same members: the last list made on each thread is kept while the
// members are the same, so a board of many cards names its members once.
const std::vector<std::string>& toldApartNames(const std::vector<SharedWorkspaceMember>& members) {
    thread_local std::vector<SharedWorkspaceMember> lastMembers;
    thread_local std::vector<std::string> lastNames;
    thread_local bool made = false;
    if (made && lastMembers == members) return lastNames;
    std::vector<std::string> shown = displayNames(members);
    std::vector<std::vector<std::string>> forms;
    forms.reserve(shown.size());
    // How many members have each form (each member's forms differ from one another).
    std::unordered_map<std::string, std::size_t> count;
    for (const auto& name : shown) {
        forms.push_back(ShownName::comparisonForms(name));
        for (const auto& form : forms.back()) ++count[form];
    }
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const bool shared = std::ranges::any_of(forms[index], [&](const std::string& form) { return count[form] > 1; });
        if (shared) shown[index] += " (" + members[index].email + ")";
    }
    lastMembers = members;
    lastNames = std::move(shown);
    made = true;
    return lastNames;
}

}  // namespace

std::string fallbackName(std::string_view email) {
    return ShownName::nameFromAddress(email).value_or(std::string(unnamedMemberName));
}

std::optional<std::string> accountName(const SharedWorkspaceMember& member) {
    if (auto own = usableDisplayName(member)) return own;
    return ShownName::nameFromAddress(member.email);
}

std::optional<std::string> toldApartName(const SharedWorkspaceMember& member,
                                         const std::vector<SharedWorkspaceMember>& members) {
    auto name = accountName(member);
    if (!name) return name;
    const auto& apart = toldApartNames(members);
    for (std::size_t index = 0; index < members.size(); ++index) {
        if (members[index].userID == member.userID && members[index].personID == member.personID) return apart[index];
    }
    // Not among them: told apart from each of them.
    for (const auto& other : members) {
        if (ShownName::looksAlike(displayName(other), *name)) return *name + " (" + member.email + ")";
    }
    return name;
}

std::string displayName(const SharedWorkspaceMember& member) {
    return accountName(member).value_or(std::string(unnamedMemberName));
}

std::vector<std::string> displayNames(const std::vector<SharedWorkspaceMember>& members) {
    std::vector<std::string> shown;
    shown.reserve(members.size());
    for (const auto& member : members) shown.push_back(displayName(member));
    return shown;
}

std::vector<std::string> names(const std::vector<SharedWorkspaceMember>& members) {
    std::vector<std::string> kept;
    std::unordered_set<std::string> seen;
    for (const auto& member : members) {
        auto own = usableDisplayName(member);
        if (!own) continue;
        // Two members of one name are both offered, each with her address.
        if (auto apart = toldApartName(member, members); apart && *apart != *own) {
            kept.push_back(std::move(*apart));
            continue;
        }
        if (seen.insert(text::searchFolded(*own)).second) kept.push_back(std::move(*own));
    }
    return kept;
}

}  // namespace dovede::TeamMemberDisplayNames
