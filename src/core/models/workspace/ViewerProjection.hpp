#pragma once

#include <optional>
#include <tuple>

#include "core/models/people/PersonID.hpp"
#include "core/models/people/PersonReferenceProjection.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"

namespace dovede {

// The resolved viewer as a view model.
struct ViewerProjection {
    PersonID personID;
    // The viewer by trimmed name, or by identifier text when the name is blank; absent when
    // the member record names no person of the project.
    std::optional<PersonReferenceProjection> person;
    WorkspaceViewer::Resolution resolution = WorkspaceViewer::Resolution::firstWorkspacePerson;
    // Taken as given when read back, not recomputed from the resolution.
    bool isAccountGrounded = false;

    static constexpr auto members = std::tuple{
        &ViewerProjection::personID, &ViewerProjection::person, &ViewerProjection::resolution,
        &ViewerProjection::isAccountGrounded
    };

    static ViewerProjection of(const WorkspaceViewer::Resolved& resolved) {
        return ViewerProjection{
            resolved.personID,
            resolved.person ? std::optional(PersonReferenceProjection::of(*resolved.person)) : std::nullopt,
            resolved.resolution,
            dovede::isAccountGrounded(resolved.resolution),
        };
    }

    friend bool operator==(const ViewerProjection&, const ViewerProjection&) = default;
};

}  // namespace dovede
