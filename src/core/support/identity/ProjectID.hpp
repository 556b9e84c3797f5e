#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

// A project's identifier. Declared below the domain models because each project's data
// lies in a folder named after it (see WorkspaceRuntimePaths).
using ProjectID = Identifier<struct ProjectIDTag>;

}  // namespace dovede
