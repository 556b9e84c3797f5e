#pragma once

#include "core/json/Codec.hpp"
#include "core/models/sharing/SharedWorkspaceNotification.hpp"

// Snake-case keys; "payload" must be an object of texts. Absent optional fields are left
// out; dates follow the caller's document.
DOVEDE_JSON_CODEC(dovede::SharedWorkspaceNotification);
