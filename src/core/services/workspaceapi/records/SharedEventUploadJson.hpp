/*
 * Declares the JSON writer for one uploaded event, used inside the share request.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/workspaceapi/records/SharedEventUpload.hpp"

template <>
struct dovede::json::Codec<dovede::SharedEventUpload> {
    static nlohmann::json encode(const dovede::SharedEventUpload& value);
};
