#pragma once

#include "core/json/Codec.hpp"
#include "core/models/teams/SharedTeamMember.hpp"

// Snake-case keys, as every server record; dates follow the caller's document.
DOVEDE_JSON_CODEC(dovede::SharedTeamMember);
