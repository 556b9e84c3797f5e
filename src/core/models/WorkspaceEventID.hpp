#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using WorkspaceEventID = Identifier<struct WorkspaceEventIDTag>;

}  // namespace dovede
