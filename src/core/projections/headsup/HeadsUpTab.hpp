#pragma once

#include <cstddef>
#include <functional>

namespace dovede {

// The two lists of the heads-up screen, in the order their tabs show.
enum class HeadsUpTab { needsYou, recentlyDecided };

}  // namespace dovede

template <>
struct std::hash<dovede::HeadsUpTab> {
    std::size_t operator()(dovede::HeadsUpTab value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
