#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dovede::SyncDriverClearReport {

// A clear of completed tasks deletes at most ten per submit and still answers "applied";
// when tasks this account may delete are left, the driver says the clear stopped short,
// so a caller does not take the board for cleared. Nothing when none are left.
std::optional<std::string> partialClearMessage(std::int64_t cleared, std::int64_t left);

}  // namespace dovede::SyncDriverClearReport
