/*
 * Falls back to a fixed sentence when the error has no description or an empty one.
 */
#include "core/sync/SharedWorkspaceFailureText.hpp"

namespace dovede {

std::string sharedWorkspaceFailureText(const SharedWorkspaceAPIError& error) {
    if (auto description = error.errorDescription(); description && !description->empty()) return *description;
    return "The operation couldn't be completed.";
}

}  // namespace dovede
