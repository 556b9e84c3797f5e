#pragma once

#include <cstdint>
#include <string>

#include "core/models/assumptions/RecentlyDecidedItem.hpp"

// The words on the heads-up decision controls and on the recently decided rows.
namespace dovede::HeadsUpDecisionPresentation {

// The doesn't-hold button: "Doesn't hold — pause linked work" when nothing would pause,
// else "Doesn't hold — pause 1 task" / "… pause 3 tasks".
std::string pauseLabel(std::int64_t pauseCount);

// The outcome pill of a recently decided row: the outcome's label in capitals ("HELD",
// "DIDN'T HOLD", "CLEARED").
std::string outcomePillText(RecentlyDecidedItem::Outcome outcome);

}  // namespace dovede::HeadsUpDecisionPresentation
