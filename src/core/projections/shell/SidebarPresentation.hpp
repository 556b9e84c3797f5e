#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/auth/AuthSession.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/projects/WorkspaceProject.hpp"

namespace dovede {

// One section row of the sidebar, as it is drawn.
struct SidebarRow {
    NavigationSection section = NavigationSection::work;
    std::string title;
    std::string symbolName;
    std::string tooltip;
    bool isSelected = false;
    // None shows no badge.
    std::optional<std::int64_t> notificationCount;

    friend bool operator==(const SidebarRow&, const SidebarRow&) = default;
};

// What the sidebar shows, derived from the stores on every change.
namespace SidebarPresentation {

// The room above the brand block. This platform draws the window's title-bar buttons
// outside the window, so the sidebar keeps no band for them: the brand starts at the top
// and the room left over goes above the account row at the bottom.
inline constexpr double topInset = 14;

// The title of the brand block: the active project's name, or the product's own name.
std::string projectTitle(const std::optional<WorkspaceProject>& activeProject);

// The rows, one per sidebar section in order. `count` is asked once per row.
std::vector<SidebarRow> rows(NavigationSection selected,
                             const std::function<std::optional<std::int64_t>(NavigationSection)>& count);

// The row's tooltip, naming the menu's key equivalent.
std::string tooltip(NavigationSection section);

// The badge: the full number, its side padding and its accessible label.
std::string badgeText(std::int64_t value);
int badgeSidePadding(std::int64_t value);
std::string badgeAccessibleLabel(std::int64_t value);

// The shared workspace's name for the signed-in account, when it has one.
std::optional<std::string> sharedWorkspaceProfileName(const std::optional<AuthSession>& session,
                                                      const std::optional<SharedWorkspaceMember>& currentMember,
                                                      const std::vector<SharedWorkspaceMember>& members);

// The account row's name: profile name, shared-workspace name, "Account", account name.
std::string accountDisplayName(const std::optional<AuthSession>& session,
                               const std::optional<std::string>& sharedWorkspaceProfileName);

// The kind of the active project under the account name.
std::string activeProjectTypeLabel(const std::optional<SharedWorkspaceProjectBinding>& binding);


inline constexpr const char* switchProjectTooltip = "Switch Project (Command-`)";
inline constexpr const char* logOutTooltip = "Log Out";
inline constexpr const char* tagline = "Protecting momentum";

}  // namespace SidebarPresentation
}  // namespace dovede
