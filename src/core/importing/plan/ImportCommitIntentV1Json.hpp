#pragma once

#include <cstdint>
#include <string_view>

#include "core/importing/plan/ImportCommitIntentV1.hpp"
#include "core/json/Codec.hpp"

// snake_case members. A destination must carry "owner_team_id", null for none. Reading an
// intent refuses another contract version ("Unsupported import intent contract") and any
// intent outside the version's bounds ("Import intent is outside v1 refinement bounds"):
// task order, authority, project name, task count, row keys, titles and summaries.
DOVEDE_JSON_CODEC(dovede::ImportCommitTaskV1);
DOVEDE_JSON_CODEC(dovede::ImportCommitDestinationV1);
DOVEDE_JSON_CODEC(dovede::ImportCommitIntentV1);

namespace dovede::ImportCommitIntentRules {

// The record number at the end of a row key (the last non-empty piece between colons), or
// -1 when there is none or it is not a 64-bit decimal integer.
std::int64_t logicalRecord(std::string_view sourceRowKey);

// Whether a task could have come from validation of a file with this fingerprint: the
// exact row key form, a trimmed non-empty title within its limit, a summary within its.
bool isValidTask(const ImportCommitTaskV1& task, std::string_view sourceFingerprint);

// Every bound of version 1 that reading checks.
bool isWithinBounds(const ImportCommitIntentV1& intent);

}  // namespace dovede::ImportCommitIntentRules
