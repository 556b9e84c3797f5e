#pragma once

#include <cstdint>
#include <optional>

#include "core/models/sharing/SharedWorkspace.hpp"

namespace dovede {

// What the Projects pane's detail area renders for the kept selection.
struct ProjectsPaneDetail {
    enum class Kind : std::uint8_t { project, invitations, recentlyDeleted, empty };

    Kind kind = Kind::empty;
    // Present exactly for `project`.
    std::optional<SharedWorkspace> workspace;

    static ProjectsPaneDetail project(SharedWorkspace workspace) { return {Kind::project, std::move(workspace)}; }
    static ProjectsPaneDetail invitations() { return {Kind::invitations, std::nullopt}; }
    static ProjectsPaneDetail recentlyDeleted() { return {Kind::recentlyDeleted, std::nullopt}; }
    static ProjectsPaneDetail empty() { return {Kind::empty, std::nullopt}; }

    friend bool operator==(const ProjectsPaneDetail&, const ProjectsPaneDetail&) = default;
};

}  // namespace dovede
