/*
 * Lets the JSON layer read an AttachmentUploadCreateResponse; it offers decoding only, with no
 * encode.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/attachments/AttachmentUploadCreateResponse.hpp"

template <>
struct dovede::json::Codec<dovede::AttachmentUploadCreateResponse> {
    static dovede::AttachmentUploadCreateResponse decode(const nlohmann::json& json);
};
