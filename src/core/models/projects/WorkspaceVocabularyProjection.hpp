#pragma once

#include <tuple>
#include <vector>

#include "core/models/blockers/BlockerKindOptionProjection.hpp"
#include "core/models/people/PersonReferenceProjection.hpp"

namespace dovede {

// The choices a task editor offers within one project.
struct WorkspaceVocabularyProjection {
    // One option per blocker kind, in the kinds' order.
    std::vector<BlockerKindOptionProjection> blockerKindOptions;
    // Every person of the project, sorted by stored name, then identifier.
    std::vector<PersonReferenceProjection> personCandidates;

    static constexpr auto members = std::tuple{
        &WorkspaceVocabularyProjection::blockerKindOptions, &WorkspaceVocabularyProjection::personCandidates
    };

    friend bool operator==(const WorkspaceVocabularyProjection&, const WorkspaceVocabularyProjection&) = default;
};

}  // namespace dovede
