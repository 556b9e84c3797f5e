#pragma once

#include "core/projections/projects/ProjectActionItem.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::app {

// The pane's ask for one lifecycle action on one shared workspace; a fresh id per ask, so
// asking for the same action again opens a new sheet.
struct ProjectLifecycleRequest {
    UUID id = UUID::random();
    UUID workspaceID;
    ProjectActionItem::Kind kind = ProjectActionItem::Kind::leave;

    friend bool operator==(const ProjectLifecycleRequest&, const ProjectLifecycleRequest&) = default;
};

}  // namespace dovede::app
