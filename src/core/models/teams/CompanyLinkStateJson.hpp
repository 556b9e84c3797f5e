#pragma once

#include "core/json/Codec.hpp"
#include "core/models/teams/CompanyLinkState.hpp"

// Snake-case keys, as every server record; dates follow the caller's document.
DOVEDE_JSON_CODEC(dovede::CompanyLinkState);

// A linked state is written as the link object, the other two as null. Reading is only
// done as part of a team, where nothing under "company_link" can fail the team: the
// codec's decode reads one value by those rules (null: unlinked; a readable link: linked;
// anything else: unreadable).
