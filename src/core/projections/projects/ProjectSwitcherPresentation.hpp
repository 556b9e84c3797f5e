#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/projects/ProjectSwitcherCard.hpp"
#include "core/projections/projects/ProjectSwitcherCardLook.hpp"
#include "core/models/projects/ProjectSwitcherModeLabel.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {
class RelativeTimeFormatter;
}

// The project switcher overlay's rules: which card is selected and where the arrow keys
// take the selection, each card's detail line and mode label, when a new project may be
// created, and how a card looks in each state. The view keeps only its own choices (the
// explicit selection, the form's text and tick) and asks these on every render.
namespace dovede::ProjectSwitcherPresentation {

inline constexpr std::string_view title = "Project Switcher";
inline constexpr std::string_view closeHelp = "Close";
inline constexpr std::string_view newProjectTitle = "New Project";
inline constexpr std::string_view namePlaceholder = "Project name";
inline constexpr std::string_view cancelTitle = "Cancel";
inline constexpr std::string_view demoToggleTitle = "Start with demo project";
inline constexpr std::string_view demoDetail = "Demo project";
// The form's way to a shared project instead: the Projects pane's sheet, holding the name.
inline constexpr std::string_view sharedProjectTitle = "New Shared Project\u2026";
inline constexpr std::string_view sharedProjectNote =
    "Shared projects live on the workspace server, for working with other people.";
// The noun of this machine in "On this …".
inline constexpr std::string_view deviceNoun = "computer";

// Sizes of the overlay, in device-independent pixels.
inline constexpr double panelWidth = 720;
inline constexpr double panelMinimumHeight = 216;
inline constexpr double panelMinimumHeightWithForm = 298;
inline constexpr double cardWidth = 176;
inline constexpr double cardHeight = 116;
inline constexpr double backdropOpacity = 0.18;
// Entry and exit: a fade with a scale from this factor, over this many seconds.
inline constexpr double presentationScale = 0.98;
inline constexpr double presentationSeconds = 0.16;

// The project the overlay treats as selected: the explicit choice while it is still
// switchable, else the open project while it is switchable, else the first; none when
// nothing can be opened.
std::optional<ProjectID> effectiveSelection(const std::vector<WorkspaceProject>& switchable,
                                            const std::optional<ProjectID>& selected, const ProjectID& activeProjectID);
// The selection after one arrow key (`step` −1 or +1) from the effective selection (the
// first project when there is none): clamped at both ends, never wrapping. None only when
// nothing can be opened.
std::optional<ProjectID> steppedSelection(const std::vector<WorkspaceProject>& switchable,
                                          const std::optional<ProjectID>& effective, int step);

// Where the keyboard stands in the row of the overlay: one project's card, or, with no
// card, the new-project tile that ends the row.
struct KeyboardSpot {
    std::optional<ProjectID> card;

    bool isNewProjectTile() const { return !card.has_value(); }
    friend bool operator==(const KeyboardSpot&, const KeyboardSpot&) = default;
};
// The spot after one arrow or Tab (`step` −1 or +1) along the row: the cards in order, then
// the new-project tile. From the tile when `fromNewProjectTile`, else from the effective
// selection (the first card when there is none). Arrows stop at both ends; Tab (`wraps`)
// goes on from the tile to the first card and back. With nothing to open the tile is the
// only spot.
KeyboardSpot steppedSpot(const std::vector<WorkspaceProject>& switchable, const std::optional<ProjectID>& effective,
                         bool fromNewProjectTile, int step, bool wraps);

// Each local project's first binding, looked up once per render.
using BindingsByProject = std::unordered_map<ProjectID, const SharedWorkspaceProjectBinding*>;
BindingsByProject bindingsByProject(const std::vector<SharedWorkspaceProjectBinding>& bindings);

// "N tasks" for every count, one included.
std::string taskCount(std::size_t count);

// What the detail lines read besides the project and its binding.
struct DetailContext {
    ProjectID activeProjectID;
    // The open project's work items.
    std::size_t activeTaskCount = 0;
    Instant now;
    // Words "Opened …"; made once per render in the store's locale.
    const RelativeTimeFormatter& relativeTime;
};

// The first that applies: "Demo project"; "<workspace> · owner" or "· member"; the open
// project's task count; "Opened <how long ago>".
std::string detail(const WorkspaceProject& project, const SharedWorkspaceProjectBinding* binding,
                   const DetailContext& context);

// "On this computer" for a project that is not shared; the board's kind otherwise.
ProjectSwitcherModeLabel modeLabel(const std::optional<ProjectBoardMode>& boardMode);

// What one render needs from the store and the view.
struct Input {
    const std::vector<WorkspaceProject>& switchable;
    const std::vector<SharedWorkspaceProjectBinding>& bindings;
    ProjectID activeProjectID;
    std::size_t activeTaskCount = 0;
    std::optional<ProjectID> selected;
    Instant now;
    const RelativeTimeFormatter& relativeTime;
    // The keyboard stands on the new-project tile: no card is selected meanwhile.
    bool newProjectTileHasKeyboard = false;
};

// The cards in the order of the switchable projects.
std::vector<ProjectSwitcherCard> cards(const Input& input);

// A trimmed name that is not empty, or the demo ticked.
bool canCreateProject(std::string_view name, bool includesDemo);
// "Create Demo" with the demo ticked, else "Create".
std::string_view createTitle(bool includesDemo);
// The note under the tick naming the demo project.
std::string demoNote();

// The card's look; precedence active, selected, hovered (an active card that is also
// selected looks active). The shadow follows the hover alone.
ProjectSwitcherCardLook cardLook(bool isActive, bool isSelected, bool isHovered);
ProjectSwitcherCardLook newProjectTileLook(bool isHovered);

// The ring around the card or tile that holds the keyboard, drawn over its look: the
// active card's look alone would not show that Return opens it.
inline constexpr double keyboardRingWidth = 2.5;
ThemeColor keyboardRingColor();

}  // namespace dovede::ProjectSwitcherPresentation
