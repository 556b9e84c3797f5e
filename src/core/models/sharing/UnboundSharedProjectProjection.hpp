#pragma once

#include <string>

#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// A server project that no binding covers yet.
struct UnboundSharedProjectProjection {
    // The canonical local project id it would receive.
    ProjectID id;
    UUID workspaceID;
    UUID serverProjectID;
    std::string workspaceName;
    std::string projectName;

    friend bool operator==(const UnboundSharedProjectProjection&, const UnboundSharedProjectProjection&) = default;
};

}  // namespace dovede
