/*
 * Lets the JSON layer write an AttachmentUploadCreateRequest; it offers encoding only, with no
 * decode.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/attachments/AttachmentUploadCreateRequest.hpp"

template <>
struct dovede::json::Codec<dovede::AttachmentUploadCreateRequest> {
    static nlohmann::json encode(const dovede::AttachmentUploadCreateRequest& value);
};
