/*
 * Gives the shared workspace cache its own failure texts, passed to the SchemaFileError template
 * as a type argument, so its errors form a separate type from those of files with other wording.
 */
#pragma once

#include <string_view>

#include "core/storage/eventlog/SchemaFileError.hpp"

namespace dovede {

struct SharedWorkspaceCacheWording {
    static constexpr std::string_view unsupportedSchemaVersion =
        "Shared workspace cache uses an unsupported schema version: ";
    static constexpr std::string_view corruptFile = "Shared workspace cache could not be read. ";
    static constexpr std::string_view writeFailed = "Shared workspace cache could not be saved. ";
};

// The failures of the shared workspace cache file ("shared-workspaces.json").
using SharedWorkspaceCacheError = SchemaFileError<SharedWorkspaceCacheWording>;

}  // namespace dovede
