/*
 * Maps a section to its label and its symbol name through two switches, and fixes which sections
 * the sidebar lists and in which order.
 */
#include "core/models/shell/NavigationSection.hpp"

namespace dovede {

std::string_view title(NavigationSection section) {
    switch (section) {
        case NavigationSection::work: return "Tasks";
        case NavigationSection::headsUp: return "Varid Ez";
        case NavigationSection::meetings: return "Meetings";
        case NavigationSection::momentum: return "Vizaduze";
        case NavigationSection::settings: return "Settings";
    }
    // Reached only by a value outside the enumerators, such as a bad cast. With no `default` in
    // the switch, compilers can warn when a new section is left out.
    return {};
}

std::string_view symbolName(NavigationSection section) {
    switch (section) {
        case NavigationSection::work: return "square.stack.3d.up";
        case NavigationSection::headsUp: return "tray.full";
        case NavigationSection::meetings: return "calendar";
        case NavigationSection::momentum: return "waveform.path.ecg";
        case NavigationSection::settings: return "gearshape";
    }
    return {};
}

std::vector<NavigationSection> sidebarSections() {
    return {NavigationSection::work, NavigationSection::headsUp, NavigationSection::momentum,
            NavigationSection::settings};
}

}  // namespace dovede
