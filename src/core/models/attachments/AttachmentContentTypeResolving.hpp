#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/attachments/UniformType.hpp"

namespace dovede {

// The platform's knowledge of file types, for the attachment classifier.
class AttachmentContentTypeResolving {
public:
    virtual ~AttachmentContentTypeResolving() = default;

    // The type the file system records for the file at `path`; none when the file cannot
    // be asked or says nothing.
    virtual std::optional<UniformType> contentTypeOfFile(const std::string& path) const = 0;
    // The type the platform derives from a lower-case file-name extension; none when it
    // knows no such extension.
    virtual std::optional<UniformType> contentTypeForExtension(std::string_view extension) const = 0;
};

}  // namespace dovede
