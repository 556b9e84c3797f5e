#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/projects/ProjectIntroductionProjection.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// One live project as a project list shows it.
struct ProjectSummaryProjection {
    // The viewer's person in the first version of the introduction content.
    static constexpr std::string_view introductionViewerPersonID = "person.introduction.viewer";

    ProjectID id;
    std::string name;
    Instant lastOpenedAt;
    std::optional<ProjectIntroductionProjection> introduction;
    // Sorted by plain text order; absent when the project tracks nothing.
    std::optional<std::vector<WorkItemID>> trackedContextItemIDs;

    ProjectSummaryProjection() = default;
    explicit ProjectSummaryProjection(const WorkspaceProject& project);

    friend bool operator==(const ProjectSummaryProjection&, const ProjectSummaryProjection&) = default;
};

}  // namespace dovede
