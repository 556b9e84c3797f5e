#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/SharedCommandAppendRequest.hpp"

// {"base_sequence": …, "command": {…}, "producer_contract": …, "basis": {…} (a decision
// only)}; the command keeps its own
// camel-case keys inside the snake_case body. The client only ever sends this body, so it
// has a writer and no reader.
template <>
struct dovede::json::Codec<dovede::SharedCommandAppendRequest> {
    static nlohmann::json encode(const dovede::SharedCommandAppendRequest& request);
};
