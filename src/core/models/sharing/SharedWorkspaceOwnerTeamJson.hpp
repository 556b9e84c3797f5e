#pragma once

#include "core/json/Codec.hpp"
#include "core/models/sharing/SharedWorkspaceOwnerTeam.hpp"

// Snake-case keys, as every server record; dates follow the caller's document. Every key
// is written, defaulted values included; absent optional fields are left out.
DOVEDE_JSON_CODEC(dovede::SharedWorkspaceOwnerTeam);
