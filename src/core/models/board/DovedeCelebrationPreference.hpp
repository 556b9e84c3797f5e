#pragma once

#include <string_view>

#include "core/support/platform/UserDefaultsStoring.hpp"

namespace dovede::DovedeCelebrationPreference {

// Whether clearing the Done column celebrates; on unless the user turned it off.
inline constexpr std::string_view doneClearEnabledKey = "dovede.celebrateDoneClearEnabled";

inline bool isDoneClearEnabled(const UserDefaultsStoring& defaults) {
    return defaults.boolean(doneClearEnabledKey).value_or(true);
}

}  // namespace dovede::DovedeCelebrationPreference
