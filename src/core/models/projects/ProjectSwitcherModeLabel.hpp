#pragma once

#include <string>

namespace dovede {

// The last line of a project switcher card: how the project is kept, with its symbol.
// An accented label (a shared board) is drawn in the accent colour, a plain one (a project
// kept on this computer) in the metadata colour.
struct ProjectSwitcherModeLabel {
    std::string symbol;
    std::string text;
    bool accented = false;

    friend bool operator==(const ProjectSwitcherModeLabel&, const ProjectSwitcherModeLabel&) = default;
};

}  // namespace dovede
