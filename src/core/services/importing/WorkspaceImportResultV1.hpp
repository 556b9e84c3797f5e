#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The server's promise about one import: which request it answers (identifier and digest),
// the workspace and project it created, how many tasks and when. Read only; a document
// that breaks the contract does not read at all.
struct WorkspaceImportResultV1 {
    static constexpr std::string_view contractVersionText = "dovede.workspace-import-result.v1";
    static constexpr std::int64_t maximumTasksPerProject = 2000;

    std::string contractVersion{contractVersionText};
    UUID clientImportID;
    std::string normalizedContentDigest;
    UUID workspaceID;
    UUID projectID;
    std::int64_t importedTaskCount = 0;
    Instant createdAt;

    // Exactly 64 bytes, each "0"-"9" or "a"-"f".
    static bool isLowercaseSHA256(std::string_view text);

    friend bool operator==(const WorkspaceImportResultV1&, const WorkspaceImportResultV1&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(contractVersion, clientImportID, normalizedContentDigest, workspaceID, projectID,
                        importedTaskCount, createdAt)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceImportResultV1);
