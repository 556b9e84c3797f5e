#pragma once

#include <cstdint>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"

namespace dovede {

// The whole content of a project's event log file: the history, oldest first, and the
// version of the file's form.
struct WorkspaceEventLogEnvelope {
    std::int64_t schemaVersion = currentSchemaVersion;
    std::vector<WorkspaceEvent> events;

    // The highest version written.
    static constexpr std::int64_t currentSchemaVersion = 7;

    // The version a file holding `events` is written in, 4 to 7: the lowest one whose
    // readers understand every agent task change of the list. Plain task history is 4;
    // any agent task event makes it 5; an enrolment or attempt that names its provider
    // makes it 6; provider, session or coordination reports make it 7.
    static std::int64_t schemaVersionFor(const std::vector<WorkspaceEvent>& events);
    // The version of `events` followed by `more`, without joining the lists.
    static std::int64_t schemaVersionFor(const std::vector<WorkspaceEvent>& events,
                                         const std::vector<WorkspaceEvent>& more);
    // The version of a history whose version is `version`, followed by `more`.
    static std::int64_t schemaVersionAfter(std::int64_t version, const std::vector<WorkspaceEvent>& more);

    friend bool operator==(const WorkspaceEventLogEnvelope&, const WorkspaceEventLogEnvelope&) = default;
};

}  // namespace dovede
