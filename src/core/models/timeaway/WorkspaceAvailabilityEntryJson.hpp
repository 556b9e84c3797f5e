/*
 * Declares how a roster entry is written to and read from JSON, needing only the JSON library's
 * forward declarations.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/models/timeaway/WorkspaceAvailabilityEntry.hpp"

template <>
struct dovede::json::Codec<dovede::WorkspaceAvailabilityEntry> {
    static nlohmann::json encode(const dovede::WorkspaceAvailabilityEntry& value);
    static dovede::WorkspaceAvailabilityEntry decode(const nlohmann::json& json);
};
