/*
 * Derives what the sidebar draws from the values passed in, keeping nothing between calls. Rows
 * follow the order of sidebarSections(), and each takes its badge number from the caller's
 * callback. The account's name has two stages: sharedWorkspaceProfileName finds the workspace
 * member behind the session, and accountDisplayName takes such a name as its second choice, after
 * the profile's own.
 */
#include "core/projections/shell/SidebarPresentation.hpp"

#include <algorithm>

#include "core/projections/shell/MenuModel.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::SidebarPresentation {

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
        // No menu command is named for meetings, so its tooltip is the bare title.
        case NavigationSection::meetings: break;
    }
    return std::string(title(section));
}

std::vector<SidebarRow> rows(NavigationSection selected,
                             const std::function<std::optional<std::int64_t>(NavigationSection)>& count) {
    std::vector<SidebarRow> result;
    for (const auto section : sidebarSections()) {
        // Calling an empty std::function throws, so `count` is tested first; without it no row has
        // a badge. A count of zero is passed on as zero, not turned into none.
        result.push_back({section, std::string(title(section)), std::string(symbolName(section)), tooltip(section),
                          section == selected, count ? count(section) : std::nullopt});
    }
    return result;
}

std::string badgeText(std::int64_t value) { return std::to_string(value); }

// A single digit gets no padding: 9 gives 0, and 10 is the first value to give 5.
int badgeSidePadding(std::int64_t value) { return value <= 9 ? 0 : 5; }

std::string badgeAccessibleLabel(std::int64_t value) { return std::to_string(value) + " notifications"; }

std::optional<std::string> sharedWorkspaceProfileName(const std::optional<AuthSession>& session,
                                                      const std::optional<SharedWorkspaceMember>& currentMember,
                                                      const std::vector<SharedWorkspaceMember>& members) {
    if (!session) {
        return std::nullopt;
    }
    const auto email = text::trimmed(session->user.email);
    std::optional<SharedWorkspaceMember> member = currentMember;
    // A current member passed in wins, and the list is searched only without one. An empty session
    // address is not searched for, since it would match a member whose address is empty too.
    if (!member && !email.empty()) {
        const auto match = std::find_if(members.begin(), members.end(),
                                        [&](const SharedWorkspaceMember& candidate) {
                                            // Both sides are case-folded, so addresses that differ
                                            // only in case match; the first match in list order is
                                            // taken.
                                            return text::caseFolded(candidate.email) == text::caseFolded(email);
                                        });
        if (match != members.end()) {
            member = *match;
        }
    }
    if (!member) {
        return std::nullopt;
    }
    return TeamMemberDisplayNames::accountName(*member);
}

std::string accountDisplayName(const std::optional<AuthSession>& session,
                               const std::optional<std::string>& sharedWorkspaceProfileName) {
    if (session && session->user.profileDisplayName) {
        auto profile = text::trimmed(*session->user.profileDisplayName);
        // A profile name of white space alone counts as absent and falls through to the next
        // choice.
        if (!profile.empty()) {
            return profile;
        }
    }
    // This comes before the session test, so a shared name is used even when no session is given.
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
