#pragma once

#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/projects/WorkspaceProjectEffect.hpp"

namespace dovede {

// What a project may do beyond its own data: an introduction project is a sandbox and is
// withheld from every effect.
struct WorkspaceProjectCapabilities {
    bool isIntroduction = false;

    static WorkspaceProjectCapabilities derive(const WorkspaceProject& project) {
        return WorkspaceProjectCapabilities{project.isIntroduction()};
    }
    bool allows(WorkspaceProjectEffect) const { return !isIntroduction; }

    friend bool operator==(const WorkspaceProjectCapabilities&, const WorkspaceProjectCapabilities&) = default;
};

}  // namespace dovede
