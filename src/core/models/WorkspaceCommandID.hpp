#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using WorkspaceCommandID = Identifier<struct WorkspaceCommandIDTag>;

}  // namespace dovede
