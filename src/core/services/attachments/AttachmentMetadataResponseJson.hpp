/*
 * Lets the JSON layer read an AttachmentMetadataResponse; it offers decoding only, with no encode.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/attachments/AttachmentMetadataResponse.hpp"

template <>
struct dovede::json::Codec<dovede::AttachmentMetadataResponse> {
    static dovede::AttachmentMetadataResponse decode(const nlohmann::json& json);
};
