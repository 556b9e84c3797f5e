/*
 * Declares the project record's JSON writer, which the share request's writer relies on.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/SharedProjectUpload.hpp"

template <>
struct dovede::json::Codec<dovede::SharedProjectUpload> {
    static nlohmann::json encode(const dovede::SharedProjectUpload& value);
};
