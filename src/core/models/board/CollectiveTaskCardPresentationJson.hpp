#pragma once

#include "core/json/Codec.hpp"
#include "core/models/board/CollectiveTaskCardPresentation.hpp"

// Reading checks the card's invariants and fails with a data-corrupted error naming the
// first one broken. "isTeammateOwned" is written for readers but never read back.
DOVEDE_JSON_CODEC(dovede::CollectiveTaskCardPresentation);
