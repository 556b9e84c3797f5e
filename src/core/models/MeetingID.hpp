#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using MeetingID = Identifier<struct MeetingIDTag>;

}  // namespace dovede
