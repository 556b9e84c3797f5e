#pragma once

#include <cstdint>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One selectable entry of the Projects pane's sidebar: the invitations, one shared project
// (by its workspace id) or the recently deleted projects.
struct ProjectsPaneSelection {
    enum class Kind : std::uint8_t { invitations, project, recentlyDeleted };

    Kind kind = Kind::invitations;
    // Meaningful only for `project`; the nil UUID otherwise, so that equality is plain.
    UUID workspaceID;

    static ProjectsPaneSelection invitations() { return {Kind::invitations, UUID{}}; }
    static ProjectsPaneSelection project(UUID workspaceID) { return {Kind::project, workspaceID}; }
    static ProjectsPaneSelection recentlyDeleted() { return {Kind::recentlyDeleted, UUID{}}; }

    bool isProject() const { return kind == Kind::project; }

    friend bool operator==(const ProjectsPaneSelection&, const ProjectsPaneSelection&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(static_cast<int>(kind), workspaceID).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::ProjectsPaneSelection);
