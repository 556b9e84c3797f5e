/*
 * Declares how a momentum task row is read from JSON; there is no encoder.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/momentum/DovedeMomentumTaskRow.hpp"

template <>
struct dovede::json::Codec<dovede::DovedeMomentumTaskRow> {
    static dovede::DovedeMomentumTaskRow decode(const nlohmann::json& json);
};
