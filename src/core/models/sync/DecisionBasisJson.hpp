#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/sync/DecisionBasis.hpp"

// What a decision was made on, as an append's "basis" and in the kept file's owed writes:
// {"assumption": {"id", "state" (or null), "decisions"}, "seen_through"} or
// {"blocker": {"task_id", "read": {"holder" (or null), "reason"} (or null), "words_count"},
// "seen_through"}.
template <>
struct dovede::json::Codec<dovede::DecisionBasis> {
    static nlohmann::json encode(const dovede::DecisionBasis& basis);
    static dovede::DecisionBasis decode(const nlohmann::json& json);
};
