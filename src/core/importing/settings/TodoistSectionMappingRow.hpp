#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/importing/plan/ImportTaskDisposition.hpp"

namespace dovede {

// One Todoist section of one destination: its tasks (skipped ones included) and the
// disposition they all share, absent when they differ.
struct TodoistSectionMappingRow {
    // Absent for tasks under no section.
    std::optional<std::string> sectionTitle;
    std::int64_t taskCount = 0;
    std::optional<ImportTaskDisposition> disposition;

    std::string id() const { return sectionTitle ? "section:" + *sectionTitle : "no-section"; }
    std::string displayTitle() const { return sectionTitle ? *sectionTitle : "No section"; }

    friend bool operator==(const TodoistSectionMappingRow&, const TodoistSectionMappingRow&) = default;
};

}  // namespace dovede
