#pragma once

#include <string>

#include "core/support/time/TimeZone.hpp"

namespace dovede {

// The time zone and locale (an ICU locale identifier such as "en_US") the workspace
// store's projections are read in.
struct WorkspaceStoreSystemPlace {
    TimeZone timeZone = TimeZone::utc();
    std::string localeIdentifier = "en_US";
};

}  // namespace dovede
