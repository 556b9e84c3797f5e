#pragma once

#include <cstdint>
#include <optional>

#include "core/models/introduction/IntroductionWireProjection.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede::IntroductionWireProjectionFactory {

// The bundle for a project seeded with `introductionVersion`; none when the version is
// absent (the project is no introduction).
std::optional<IntroductionWireProjection> make(std::optional<std::int64_t> introductionVersion,
                                               const WorkspaceSnapshot& snapshot);

}  // namespace dovede::IntroductionWireProjectionFactory
