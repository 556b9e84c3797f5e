#pragma once

#include "core/models/attachments/AttachmentContentTypeResolving.hpp"

namespace dovede::app {

// File types from the shared MIME database (freedesktop.org), through QMimeDatabase.
class QtAttachmentContentTypes final : public AttachmentContentTypeResolving {
public:
    std::optional<UniformType> contentTypeOfFile(const std::string& path) const override;
    std::optional<UniformType> contentTypeForExtension(std::string_view extension) const override;
};

}  // namespace dovede::app
