#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

// The fixed texts of the general settings that explain the export of this computer's
// local projects to the world-model service, the status line beside "Export Now" and
// the rule that enables it. Shared projects are never exported: the server holds them.
namespace dovede::WorldModelExportDisclosure {

inline constexpr std::string_view toggleTitle = "Include this computer's projects in Vizaduze";
inline constexpr std::string_view footnote =
    "Sends a record of how work moves, never task titles or notes. Shared projects are already included.";
inline constexpr std::string_view summary =
    "When this is on, Dovede sends a record of how work moves in your projects on this computer, so Vizaduze can "
    "show trends for them and not just today's counts.";
inline constexpr std::string_view timing =
    "Changes in the project you have open are sent as you work. Export Now sends that project's waiting changes "
    "straight away. Turn this off at any time and nothing more is sent.";
inline constexpr std::string_view sent =
    "When a task is created, finished or held up; when a blocker or review is raised or cleared; when a decision is "
    "asked for or an assumption is challenged; which tasks a new task depends on; and who a task affects or is "
    "waiting on, as IDs rather than names. Every change goes out under your name and email.";
inline constexpr std::string_view neverSent = "Task titles and notes, blocker and decision reasons, and attachments.";
inline constexpr std::string_view notAffected = "Shared projects. They already live on Dovede's server.";

// The world-model event types the `sent` text speaks of.
const std::set<std::string>& describedEventTypes();

// A shared open project always shows that it is already on the server; otherwise the
// export's status, or "Not exported yet" before the first.
std::string statusLine(const std::optional<std::string>& exportStatus, bool openProjectIsShared);

// Export Now needs the export on, a signed-in user and a local open project.
bool canExportNow(bool isEnabled, bool isSignedIn, bool openProjectIsShared);

}  // namespace dovede::WorldModelExportDisclosure
