#pragma once

#include <optional>
#include <string>

#include "core/models/board/SignalTone.hpp"

namespace dovede {

// One notice line of the governed momentum screen, with a smaller second line, its tone
// and the name of the symbol shown beside it.
struct MomentumGovernedNotice {
    std::string text;
    std::optional<std::string> detail;
    SignalTone tone = SignalTone::neutral;
    std::string systemImage;

    friend bool operator==(const MomentumGovernedNotice&, const MomentumGovernedNotice&) = default;
};

}  // namespace dovede
