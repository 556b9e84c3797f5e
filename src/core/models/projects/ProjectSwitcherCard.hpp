#pragma once

#include <optional>
#include <string>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/projects/ProjectSwitcherModeLabel.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// One card of the project switcher as a render shows it: the project, its detail line,
// how it is kept (no board mode for a project that is not shared) and whether it is the
// open project or the selection.
struct ProjectSwitcherCard {
    ProjectID id;
    std::string name;
    std::string detail;
    std::optional<ProjectBoardMode> boardMode;
    ProjectSwitcherModeLabel modeLabel;
    bool isActive = false;
    bool isSelected = false;

    friend bool operator==(const ProjectSwitcherCard&, const ProjectSwitcherCard&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(id, name, detail, boardMode, modeLabel.symbol, modeLabel.text, modeLabel.accented, isActive,
                        isSelected)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::ProjectSwitcherCard);
