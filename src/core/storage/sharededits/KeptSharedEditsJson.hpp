#pragma once

#include "core/json/Codec.hpp"
#include "core/storage/sharededits/KeptSharedEdits.hpp"

// Reading is lossy by element: a draft or hand-back that does not read is dropped and the
// others keep their order; a missing or non-array "handBacks" or "owedWrites" reads as none. Only a
// missing "schemaVersion" or "records" fails the whole read.
DOVEDE_JSON_CODEC(dovede::KeptSharedEdits);
// One owed typed write, the command as it is sent and its project: an element of the
// file's "owedWrites".
DOVEDE_JSON_CODEC(dovede::OwedSharedWrite);
