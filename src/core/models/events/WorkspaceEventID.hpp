#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using WorkspaceEventID = Identifier<struct WorkspaceEventIDTag>;

}  // namespace dovede
