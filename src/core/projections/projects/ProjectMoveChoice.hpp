#pragma once

#include <optional>
#include <string>

#include "core/projections/projects/WorkspaceMoveDestination.hpp"

namespace dovede {

// The move sheet's state: the chosen owner, whether the server demanded that the user
// confirm the deletion of the project's remote attachments, and the last failure.
struct ProjectMoveChoice {
    std::optional<WorkspaceMoveDestination> destination;
    bool serverDemandedConfirmation = false;
    std::optional<std::string> error;

    // Choosing, even the same owner again, forgets an earlier demand and error.
    ProjectMoveChoice choosing(WorkspaceMoveDestination chosen) const {
        return {std::move(chosen), false, std::nullopt};
    }
    ProjectMoveChoice demandingConfirmation() const { return {destination, true, std::nullopt}; }
    ProjectMoveChoice failing(std::string sentence) const {
        return {destination, serverDemandedConfirmation, std::move(sentence)};
    }

    friend bool operator==(const ProjectMoveChoice&, const ProjectMoveChoice&) = default;
};

}  // namespace dovede
