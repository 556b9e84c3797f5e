/*
 * Declares the JSON conversions of the draft and its typing.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/sync/SharedEditDraft.hpp"

DOVEDE_JSON_CODEC(dovede::SharedEditDraft::Text);
DOVEDE_JSON_CODEC(dovede::SharedEditDraft);
