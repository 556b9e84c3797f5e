#pragma once

#include "core/json/Codec.hpp"
#include "core/models/headsup/HeadsUpSentence.hpp"

// {"text": …, "strong": …}
DOVEDE_JSON_CODEC(dovede::HeadsUpSentence::Run);
// {"runs": [run…], "plainText": …}; the plain text is read as written.
DOVEDE_JSON_CODEC(dovede::HeadsUpSentence);
