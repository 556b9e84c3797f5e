#pragma once

#include <string>

#include "core/models/sharing/SharedWorkspaceAPIError.hpp"

namespace dovede {

// The sentence a failed workspace server call shows: the error's own description, else
// the generic one.
std::string sharedWorkspaceFailureText(const SharedWorkspaceAPIError& error);

}  // namespace dovede
