/*
 * Words the notice for a clear that stopped short, choosing singular or plural separately for each
 * count.
 */
#include "syncdriver/SyncDriverClearReport.hpp"

namespace dovede::SyncDriverClearReport {

namespace {

std::string completedTasks(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " completed task" : " completed tasks");
}

}  // namespace

std::optional<std::string> partialClearMessage(std::int64_t cleared, std::int64_t left) {
    // Zero and negative counts both mean nothing is left, so there is no sentence.
    if (left <= 0) return std::nullopt;
    return "The clear stopped after deleting " + completedTasks(cleared) + "; " + completedTasks(left) +
           (left == 1 ? " is" : " are") + " left. Send the clear again to delete the rest.";
}

}  // namespace dovede::SyncDriverClearReport
