#pragma once

#include <cstdint>
#include <vector>

#include "core/storage/eventlog/WorkspaceEventV1.hpp"

namespace dovede {

// A version-1 event log file, read through the version-1 event vocabulary.
struct WorkspaceEventLogV1Envelope {
    std::int64_t schemaVersion = 1;
    std::vector<WorkspaceEventV1> events;

    friend bool operator==(const WorkspaceEventLogV1Envelope&, const WorkspaceEventLogV1Envelope&) = default;
};

}  // namespace dovede
