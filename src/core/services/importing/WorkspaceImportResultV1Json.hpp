#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/importing/WorkspaceImportResultV1.hpp"

// Read only. The contract, the status "imported" and the digest are checked before the
// task count, which must be 1 to 2,000.
template <>
struct dovede::json::Codec<dovede::WorkspaceImportResultV1> {
    static dovede::WorkspaceImportResultV1 decode(const nlohmann::json& json);
};
