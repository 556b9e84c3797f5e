/*
 * Declares how version-1 events and their envelope are decoded from JSON, as Codec specializations
 * that generic readers such as readRequired can pick up by type.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/storage/eventlog/WorkspaceEventLogV1Envelope.hpp"
#include "core/storage/eventlog/WorkspaceEventV1.hpp"

// Decode only: version-1 files are read, never written.
template <>
struct dovede::json::Codec<dovede::WorkspaceEventV1> {
    static dovede::WorkspaceEventV1 decode(const nlohmann::json& json);
};

template <>
struct dovede::json::Codec<dovede::WorkspaceEventLogV1Envelope> {
    static dovede::WorkspaceEventLogV1Envelope decode(const nlohmann::json& json);
};
