#pragma once

#include "core/json/Codec.hpp"
#include "core/models/inspector/KeptInspectorDrafts.hpp"

// The form of "kept-inspector-drafts.json":
//   {"schemaVersion": 1,
//    "assumptionRows": [{"projectID", "itemID", "rows": [{"id", "title", "bossName", "refusal"?}]}],
//    "composers": [{"projectID", "title", "summary", "createLane", "blockerKind"?, "blockerWho",
//                   "blockerWhat", "draftAssumptions": [row]}]}
// A composer's picked files are never written: a path read back from a file would make the
// app read whatever file it names. Reading is lossy by element: a task's rows or a composer
// that does not read is dropped and the others stay; only a missing "schemaVersion" fails.
DOVEDE_JSON_CODEC(dovede::KeptInspectorDrafts);
