#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One project of a server workspace.
struct SharedWorkspaceProject {
    // The server project.
    UUID id;
    UUID workspaceID;
    // The local project it was shared from.
    ProjectID clientProjectID;
    std::string name;
    ProjectBoardMode boardMode = ProjectBoardMode::personal;
    std::int64_t eventContractVersion = 2;
    Instant createdAt;
    Instant updatedAt;
    // The highest server sequence of the project's log.
    std::int64_t latestSequence = 0;

    SharedWorkspaceProject() = default;
    // Without an event contract version, the board mode's is stored.
    SharedWorkspaceProject(UUID id, UUID workspaceID, ProjectID clientProjectID, std::string name, Instant createdAt,
                           Instant updatedAt, std::int64_t latestSequence, ProjectBoardMode boardMode,
                           std::optional<std::int64_t> eventContractVersion = std::nullopt)
        : id(id),
          workspaceID(workspaceID),
          clientProjectID(std::move(clientProjectID)),
          name(std::move(name)),
          boardMode(boardMode),
          eventContractVersion(eventContractVersion.value_or(dovede::eventContractVersion(boardMode))),
          createdAt(createdAt),
          updatedAt(updatedAt),
          latestSequence(latestSequence) {}

    friend bool operator==(const SharedWorkspaceProject&, const SharedWorkspaceProject&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(id, workspaceID, clientProjectID, name, boardMode, eventContractVersion, createdAt, updatedAt,
                        latestSequence)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceProject);
