/*
 * Declares the JSON codec of a task row; the bodies and the key table stay in the source file.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/momentum/server/DovedeMomentumTaskRow.hpp"

template <>
struct dovede::json::Codec<dovede::DovedeMomentumTaskRow> {
    static nlohmann::json encode(const dovede::DovedeMomentumTaskRow& value);
    static dovede::DovedeMomentumTaskRow decode(const nlohmann::json& json);
};
