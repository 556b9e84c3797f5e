#pragma once

#include <cstdint>
#include <string>

// The detail texts of the count badges on the Vizaduze tabs (shown for counts above 0).
namespace dovede::MomentumTabBadgeCopy {

std::string tasksBlockingYou(std::int64_t count);
std::string tasksYoureBlocking(std::int64_t count);
std::string teamPressure(std::int64_t count, bool visibleOnly);

}  // namespace dovede::MomentumTabBadgeCopy
