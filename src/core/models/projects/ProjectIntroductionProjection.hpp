#pragma once

#include <cstdint>
#include <optional>

#include "core/models/people/PersonID.hpp"

namespace dovede {

// What a project list shows of an introduction project: its content version and, for the
// first version, the person the viewer plays in it.
struct ProjectIntroductionProjection {
    std::int64_t version = 0;
    std::optional<PersonID> viewerPersonID;

    friend bool operator==(const ProjectIntroductionProjection&, const ProjectIntroductionProjection&) = default;
};

}  // namespace dovede
