#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using MeetingID = Identifier<struct MeetingIDTag>;

}  // namespace dovede
