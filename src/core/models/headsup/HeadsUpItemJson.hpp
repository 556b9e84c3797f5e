#pragma once

#include "core/json/Codec.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"

// {"assumption": {"_0": …}}, {"blocker": {"_0": …}} or {"challengeResponse": {"_0": …}}.
DOVEDE_JSON_CODEC(dovede::HeadsUpItem::Ref);
// Written with its identity and spoken form; read back through the constructor, so both
// are computed again rather than taken from the document.
DOVEDE_JSON_CODEC(dovede::HeadsUpItem);
