#pragma once

#include <optional>
#include <string>

#include "core/models/board/CollectiveTaskCardAction.hpp"
#include "core/models/shell/ThemeColor.hpp"

// The collective block of a task card on a collective board: the chip that says who
// holds the task and the one "Take task" or "Release" button under it.
namespace dovede::CollectiveCardBlockPresentation {

struct Tone {
    ThemeColor text;
    ThemeColor fill;

    friend bool operator==(const Tone&, const Tone&) = default;
};

// A task the viewer may take reads in the positive tone; one someone holds, or one that
// offers nothing, in the accent tone.
Tone chipTone(const std::optional<CollectiveTaskCardAction>& action);
std::string actionTitle(CollectiveTaskCardAction action);
// The button is greyed, never hidden, while take and release are unavailable.
Tone actionTone(bool enabled);
// Why a greyed button does nothing; empty while it works.
std::string actionHint(bool enabled);

}  // namespace dovede::CollectiveCardBlockPresentation
