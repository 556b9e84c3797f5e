#pragma once

#include <optional>
#include <string>

#include "core/importing/ImportNormalization.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The project the server is to create.
struct ImportCommitDestinationV1 {
    // Trimmed, then NFC.
    std::string projectName;
    std::optional<UUID> ownerTeamID;
    ProjectBoardMode boardMode = ProjectBoardMode::personal;

    friend bool operator==(const ImportCommitDestinationV1& a, const ImportCommitDestinationV1& b) {
        return ImportNormalization::canonicallyEqual(a.projectName, b.projectName) && a.ownerTeamID == b.ownerTeamID &&
               a.boardMode == b.boardMode;
    }
};

}  // namespace dovede
