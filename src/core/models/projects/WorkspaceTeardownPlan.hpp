#pragma once

#include <optional>
#include <vector>

#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Which local projects to tear down, and what becomes active when the active one goes:
// the next project, or a fresh local project when none remains.
struct WorkspaceTeardownPlan {
    // In the order the caller named them, repeats included.
    std::vector<ProjectID> projectsToRelease;
    // Present only when the active project is released and another project remains.
    std::optional<ProjectID> nextActiveProjectID;
    // The active project is released and nothing remains: a new local project must be
    // created and made active so that one is always open.
    bool needsFreshLocalProject = false;

    static WorkspaceTeardownPlan none() { return {}; }
    bool isEmpty() const { return *this == none(); }

    friend bool operator==(const WorkspaceTeardownPlan&, const WorkspaceTeardownPlan&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(projectsToRelease, nextActiveProjectID, needsFreshLocalProject).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceTeardownPlan);
