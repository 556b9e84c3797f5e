#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using WorkspaceCommandID = Identifier<struct WorkspaceCommandIDTag>;

}  // namespace dovede
