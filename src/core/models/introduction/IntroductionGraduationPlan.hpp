#pragma once

#include <vector>

#include "core/models/introduction/IntroductionGraduationEffect.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"

namespace dovede {

// Graduating the demo: the catalog to keep, the project made for the user's own work, and
// the effects that put it on disk.
struct IntroductionGraduationPlan {
    WorkspaceProjectCatalog catalog;
    WorkspaceProject createdProject;
    std::vector<IntroductionGraduationEffect> effects;

    friend bool operator==(const IntroductionGraduationPlan&, const IntroductionGraduationPlan&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(catalog, createdProject, effects).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionGraduationPlan);
