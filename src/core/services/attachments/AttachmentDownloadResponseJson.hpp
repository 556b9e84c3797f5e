/*
 * Lets the JSON layer read an AttachmentDownloadResponse; it offers decoding only, with no encode.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/json/Codec.hpp"
#include "core/services/attachments/AttachmentDownloadResponse.hpp"

template <>
struct dovede::json::Codec<dovede::AttachmentDownloadResponse> {
    static dovede::AttachmentDownloadResponse decode(const nlohmann::json& json);
};
