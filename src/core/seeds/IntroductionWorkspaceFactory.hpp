#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/commands/CommandValidationError.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/support/time/Instant.hpp"

// The "Start Here" introduction project: a small fixed story written into a new project
// as two ordinary events. Every identifier is fixed (the same in every account's
// project, which other components rely on); nothing here reads a clock or mints.
namespace dovede::IntroductionWorkspaceFactory {

inline constexpr std::int64_t currentVersion = 1;
inline constexpr std::string_view repeatableDemoProjectName = "Start Here";
inline const WorkspaceCommandID version1CommandID{"command.introduction.v1"};
inline const PersonID viewerID{"person.introduction.viewer"};
inline constexpr std::string_view viewerRole = "You";
inline const PersonID vezeID{"person.introduction.veze"};
inline const WorkItemID completedItemID{"work.introduction.choose-printer"};
inline const WorkItemID blockedItemID{"work.introduction.send-to-print"};

bool supports(std::int64_t version);
// The two story tasks of the version; empty for any other version.
std::unordered_set<WorkItemID> storyItemIDs(std::int64_t version);
// The names shown for the owners of the story's blockers; empty for any other version.
std::unordered_map<WorkItemID, std::string> blockerOwnerNames(std::int64_t version);
// Who sits at the screen in the seeded project: the seed's own viewer person, known by
// no e-mail; absent for any other version.
std::optional<WorkspaceViewer::AccountContext> viewerAccount(std::int64_t version);

// The viewer's person: the display name trimmed (possibly empty), the e-mail trimmed
// and lower-cased, absent when blank.
Person viewer(std::string_view displayName, std::string_view email);

// The seed's events: `workspaceLoaded` one second before `now`, then the review blocker
// at `now`. Any version but 1 is refused with `unsupportedIntroductionVersion`.
std::expected<std::vector<WorkspaceEvent>, CommandValidationError> events(const WorkspaceCommandID& commandID,
                                                                          std::string_view viewerDisplayName,
                                                                          std::string_view viewerEmail,
                                                                          std::int64_t version, Instant now);

}  // namespace dovede::IntroductionWorkspaceFactory
