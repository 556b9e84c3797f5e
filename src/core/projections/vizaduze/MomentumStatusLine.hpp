#pragma once

#include <string>

#include "core/models/board/SignalTone.hpp"

namespace dovede {

// The one-sentence line above the Vizaduze tabs about the workspace's momentum answer.
struct MomentumStatusLine {
    std::string symbol;
    std::string text;
    SignalTone tone = SignalTone::neutral;
    friend bool operator==(const MomentumStatusLine&, const MomentumStatusLine&) = default;
};

}  // namespace dovede
