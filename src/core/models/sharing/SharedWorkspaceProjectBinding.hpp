#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/support/identity/ProjectID.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The local record of a shared project: which local project stands for which project of
// which server workspace, and how far the local copy has caught up with the server log.
struct SharedWorkspaceProjectBinding {
    ProjectID localProjectID;
    UUID workspaceID;
    UUID serverProjectID;
    std::string workspaceName;
    std::string projectName;
    ProjectBoardMode boardMode = ProjectBoardMode::personal;
    std::int64_t eventContractVersion = 2;
    SharedWorkspaceRole role = SharedWorkspaceRole::member;
    // The highest server sequence applied locally.
    std::int64_t lastServerSequence = 0;

    SharedWorkspaceProjectBinding() = default;
    // Without an event contract version, the board mode's is stored.
    SharedWorkspaceProjectBinding(ProjectID localProjectID, UUID workspaceID, UUID serverProjectID,
                                  std::string workspaceName, std::string projectName, SharedWorkspaceRole role,
                                  std::int64_t lastServerSequence, ProjectBoardMode boardMode,
                                  std::optional<std::int64_t> eventContractVersion = std::nullopt)
        : localProjectID(std::move(localProjectID)),
          workspaceID(workspaceID),
          serverProjectID(serverProjectID),
          workspaceName(std::move(workspaceName)),
          projectName(std::move(projectName)),
          boardMode(boardMode),
          eventContractVersion(eventContractVersion.value_or(dovede::eventContractVersion(boardMode))),
          role(role),
          lastServerSequence(lastServerSequence) {}

    const ProjectID& id() const { return localProjectID; }
    // The same project on the same server under the same rules; names, role and cursor
    // may differ (they move under work in flight without making it stale).
    bool isSameProject(const SharedWorkspaceProjectBinding& other) const {
        return localProjectID == other.localProjectID && workspaceID == other.workspaceID &&
               serverProjectID == other.serverProjectID && boardMode == other.boardMode &&
               eventContractVersion == other.eventContractVersion;
    }
    bool isOwner() const { return role == SharedWorkspaceRole::owner; }

    // The local identifier of a shared project bound from the server: "shared." and the
    // server project's UUID in lower case.
    static ProjectID canonicalLocalProjectID(const UUID& serverProjectID) {
        return ProjectID("shared." + serverProjectID.lowercaseString());
    }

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
