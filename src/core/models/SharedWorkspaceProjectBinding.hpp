#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/Identifiers.hpp"
#include "core/models/ProjectBoardMode.hpp"
#include "core/models/SharedWorkspaceRole.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Uuid.hpp"

namespace dovede {

// Ties a local project to its project on the workspace server and remembers how far the
// local copy has caught up with the server's log.
struct SharedWorkspaceProjectBinding {
    ProjectID localProjectID;
    // The server workspace.
    UUID workspaceID;
    // The project inside that workspace.
    UUID serverProjectID;
    std::string workspaceName;
    std::string projectName;
    ProjectBoardMode boardMode = ProjectBoardMode::personal;
    std::int64_t eventContractVersion = 2;
    // The signed-in user's role in the workspace.
    SharedWorkspaceRole role = SharedWorkspaceRole::member;
    // The highest server sequence applied locally.
    std::int64_t lastServerSequence = 0;

    // The board mode's event contract version is stored when none is given.
    static SharedWorkspaceProjectBinding make(ProjectID localProjectID, UUID workspaceID, UUID serverProjectID,
                                              std::string workspaceName, std::string projectName,
                                              SharedWorkspaceRole role, std::int64_t lastServerSequence,
                                              ProjectBoardMode boardMode,
                                              std::optional<std::int64_t> eventContractVersion = std::nullopt) {
        return SharedWorkspaceProjectBinding{
            std::move(localProjectID), workspaceID, serverProjectID, std::move(workspaceName), std::move(projectName),
            boardMode, eventContractVersion.value_or(dovede::eventContractVersion(boardMode)), role,
            lastServerSequence};
    }

    const ProjectID& id() const { return localProjectID; }
    bool isOwner() const { return role == SharedWorkspaceRole::owner; }

    friend bool operator==(const SharedWorkspaceProjectBinding&, const SharedWorkspaceProjectBinding&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(localProjectID, workspaceID, serverProjectID, workspaceName, projectName, boardMode,
                        eventContractVersion, role, lastServerSequence)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceProjectBinding);
