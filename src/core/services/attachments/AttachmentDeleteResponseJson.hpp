/*
 * Lets the JSON layer read an AttachmentDeleteResponse; it offers decoding only, with no encode.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/attachments/AttachmentDeleteResponse.hpp"

template <>
struct dovede::json::Codec<dovede::AttachmentDeleteResponse> {
    static dovede::AttachmentDeleteResponse decode(const nlohmann::json& json);
};
