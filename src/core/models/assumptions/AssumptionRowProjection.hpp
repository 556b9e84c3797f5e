#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/AssumptionState.hpp"
#include "core/models/people/PersonReferenceProjection.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// One assumption linked to a task, as a row of the task detail.
struct AssumptionRowProjection {
    AssumptionID id;
    // As stored.
    SharedText title;
    // The first of the assumption's affected people that the snapshot knows; the creator
    // plays no part.
    std::optional<PersonReferenceProjection> person;
    // The state's display title.
    std::string state;
    AssumptionState::TaskEffect effect = AssumptionState::TaskEffect::neutral;

    static constexpr auto members = std::tuple{
        &AssumptionRowProjection::id, &AssumptionRowProjection::title, &AssumptionRowProjection::person,
        &AssumptionRowProjection::state, &AssumptionRowProjection::effect
    };

    static AssumptionRowProjection make(const Assumption& assumption, const WorkspaceSnapshot& snapshot);

    friend bool operator==(const AssumptionRowProjection&, const AssumptionRowProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AssumptionRowProjection);
