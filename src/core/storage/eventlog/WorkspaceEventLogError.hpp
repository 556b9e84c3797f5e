#pragma once

#include <string_view>

#include "core/storage/eventlog/SchemaFileError.hpp"

namespace dovede {

struct WorkspaceEventLogWording {
    static constexpr std::string_view unsupportedSchemaVersion = "Workspace data uses an unsupported schema version: ";
    static constexpr std::string_view corruptFile =
        "Workspace data could not be read. The original file was left untouched. ";
    static constexpr std::string_view writeFailed = "Workspace changes could not be saved. ";
};

// Why a project's event log could not be read or written.
using WorkspaceEventLogError = SchemaFileError<WorkspaceEventLogWording>;

}  // namespace dovede
