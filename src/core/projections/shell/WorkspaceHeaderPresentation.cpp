/*
 * Builds the workspace header for a section from its three arguments alone. content() picks the
 * title and symbol by section, takes the description from headerDescription and works out which
 * controls show from the section and the task surface. The governed flag reaches only the
 * description, and there only momentum and meetings.
 */
#include "core/projections/shell/WorkspaceHeaderPresentation.hpp"

#include "core/models/worldmodel/governed/MomentumGovernedCopy.hpp"
#include "core/projections/shell/MenuModel.hpp"

namespace dovede::WorkspaceHeaderPresentation {

std::string headerDescription(NavigationSection section, TaskSurfaceKind surface, bool governedMomentum) {
    // The governed texts are tested ahead of the switch, so they replace the plain ones of these
    // two sections; the other sections reach the switch whatever the flag.
    if (governedMomentum && section == NavigationSection::momentum) {
        return std::string(MomentumGovernedCopy::momentumHeaderDescription);
    }
    if (governedMomentum && section == NavigationSection::meetings) {
        return std::string(MomentumGovernedCopy::meetingsHeaderDescription);
    }
    switch (section) {
        case NavigationSection::work:
            return surface == TaskSurfaceKind::agents ? "Plans and progress from your agents."
                                                      : "Your work to do, waiting on, blocked, or ready to move again.";
        case NavigationSection::headsUp: return "Decisions waiting on you before work can continue.";
        case NavigationSection::meetings: return "Meetings in this project, as recorded.";
        case NavigationSection::momentum:
            return "Track flow, blockers, team pressure, and assumption health over time.";
        case NavigationSection::settings:
            return "Manage your profile, connections, projects, and teams.";
    }
    // The switch has no default, so a value outside the listed sections ends here with an empty
    // description.
    return {};
}

WorkspaceHeaderContent content(NavigationSection section, TaskSurfaceKind surface, bool governedMomentum) {
    WorkspaceHeaderContent result;
    switch (section) {
        case NavigationSection::work:
            result.title = "Tasks";
            result.symbolName = "square.stack.3d.up";
            break;
        case NavigationSection::headsUp:
            result.title = "Varid Ez";
            result.symbolName = "tray.full";
            break;
        case NavigationSection::meetings:
            result.title = "Meetings";
            result.symbolName = "calendar";
            break;
        case NavigationSection::momentum:
            result.title = "Vizaduze";
            result.symbolName = "waveform.path.ecg";
            break;
        case NavigationSection::settings:
            result.title = "Settings";
            result.symbolName = "gearshape";
            break;
    }
    result.description = headerDescription(section, surface, governedMomentum);
    // Both parts are needed: the surface may still be tasks while another section, such as
    // settings, is open, and the picker must not show there.
    const bool onYourTasks = section == NavigationSection::work && surface == TaskSurfaceKind::tasks;
    result.showsDisplayModePicker = onYourTasks;
    // Momentum shows the button whatever the surface. On work with agents shown, the picker and
    // this button go, but the surface controls below stay, so the user can switch back.
    result.showsNewTaskButton = onYourTasks || section == NavigationSection::momentum;
    result.showsTaskSurfaceControls = section == NavigationSection::work;
    return result;
}

std::string newTaskButtonTitle() { return "Task"; }

// The tooltip gives the action in full, where the button's label is only "Task".
std::string newTaskButtonTooltip() { return MenuModel::tooltip("New Task", MenuCommand::newTask); }

}  // namespace dovede::WorkspaceHeaderPresentation
