#include "core/projections/shell/SidebarPresentation.hpp"

#include <algorithm>

#include "core/projections/shell/MenuModel.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::SidebarPresentation {

namespace {

bool usableName(const std::string& name) { return !name.empty() && name.find('@') == std::string::npos; }

bool sameEmail(std::string_view lhs, std::string_view rhs) {
    return text::caseFolded(text::trimmed(lhs)) == text::caseFolded(text::trimmed(rhs));
}

}  // namespace

std::string projectTitle(const std::optional<WorkspaceProject>& activeProject) {
    return activeProject ? activeProject->name : std::string("Vizaduze");
}

std::string tooltip(NavigationSection section) {
    // The keys are the menu's own, named the way this desktop writes them.
    switch (section) {
        case NavigationSection::work: return MenuModel::tooltip(title(section), MenuCommand::showTasks);
        case NavigationSection::headsUp: return MenuModel::tooltip(title(section), MenuCommand::showHeadsUp);
        case NavigationSection::momentum: return MenuModel::tooltip(title(section), MenuCommand::showMomentum);
        case NavigationSection::settings: return MenuModel::tooltip(title(section), MenuCommand::showSettings);
        case NavigationSection::meetings: break;
    }
    return std::string(title(section));
}

std::vector<SidebarRow> rows(NavigationSection selected,
                             const std::function<std::optional<std::int64_t>(NavigationSection)>& count) {
    std::vector<SidebarRow> result;
    for (const auto section : sidebarSections()) {
        result.push_back({section, std::string(title(section)), std::string(symbolName(section)), tooltip(section),
                          section == selected, count ? count(section) : std::nullopt});
    }
    return result;
}

std::string badgeText(std::int64_t value) { return std::to_string(value); }

int badgeSidePadding(std::int64_t value) { return value <= 9 ? 0 : 5; }

std::string badgeAccessibleLabel(std::int64_t value) { return std::to_string(value) + " notifications"; }

std::string memberDisplayName(const SharedWorkspaceMember& member, const std::unordered_map<PersonID, Person>& people) {
    if (member.displayName) {
        auto own = text::trimmed(*member.displayName);
        if (usableName(own)) {
            return own;
        }
    }
    // A local person linked to the member, by identifier first, then by e-mail address.
    if (const auto linked = people.find(member.personID); linked != people.end()) {
        auto name = text::trimmed(linked->second.name);
        if (usableName(name)) {
            return name;
        }
    }
    std::vector<std::string> byEmail;
    for (const auto& [id, person] : people) {
        if (person.email && !text::isBlank(*person.email) && sameEmail(*person.email, member.email)) {
            auto name = text::trimmed(person.name);
            if (usableName(name)) {
                byEmail.push_back(std::move(name));
            }
        }
    }
    if (!byEmail.empty()) {
        // The map has no order; the smallest name keeps the answer stable.
        return *std::min_element(byEmail.begin(), byEmail.end());
    }
    std::string_view email = member.email;
    std::size_t start = 0;
    while (start <= email.size()) {
        const auto at = email.find('@', start);
        const auto piece = email.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!piece.empty()) {
            return std::string(piece);
        }
        if (at == std::string_view::npos) {
            break;
        }
        start = at + 1;
    }
    return std::string(email);
}

std::optional<std::string> sharedWorkspaceProfileName(const std::optional<AuthSession>& session,
                                                      const std::optional<SharedWorkspaceMember>& currentMember,
                                                      const std::vector<SharedWorkspaceMember>& members,
                                                      const std::unordered_map<PersonID, Person>& people) {
    if (!session) {
        return std::nullopt;
    }
    const auto email = text::trimmed(session->user.email);
    std::optional<SharedWorkspaceMember> member = currentMember;
    if (!member && !email.empty()) {
        const auto match = std::find_if(members.begin(), members.end(),
                                        [&](const SharedWorkspaceMember& candidate) {
                                            return text::caseFolded(candidate.email) == text::caseFolded(email);
                                        });
        if (match != members.end()) {
            member = *match;
        }
    }
    if (!member) {
        return std::nullopt;
    }
    auto name = text::trimmed(memberDisplayName(*member, people));
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

std::string accountDisplayName(const std::optional<AuthSession>& session,
                               const std::optional<std::string>& sharedWorkspaceProfileName) {
    if (session && session->user.profileDisplayName) {
        auto profile = text::trimmed(*session->user.profileDisplayName);
        if (!profile.empty()) {
            return profile;
        }
    }
    if (sharedWorkspaceProfileName) {
        return *sharedWorkspaceProfileName;
    }
    if (!session) {
        return "Account";
    }
    return session->user.displayName();
}

std::string activeProjectTypeLabel(const std::optional<SharedWorkspaceProjectBinding>& binding) {
    if (!binding) {
        return "Local project";
    }
    return binding->boardMode == ProjectBoardMode::collective ? "Collective board" : "Personal boards";
}

}  // namespace dovede::SidebarPresentation
