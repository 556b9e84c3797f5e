#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/models/attachments/AttachmentPreviewKind.hpp"
#include "core/models/attachments/UniformType.hpp"

// Which content type is recorded with a file that becomes a task attachment, and how the
// attachment can be previewed. The platform's type of the file wins; its name decides
// only when the platform knows nothing useful. Never yields `unsupported`.
namespace dovede::AttachmentPreviewClassifier {

// The extension of a path's last component: the text after its last ".", trimmed and
// lower-cased; empty when there is no ".".
std::string fileExtension(std::string_view pathOrFilename);

// The content-type text and preview kind for the file at `path`.
std::pair<std::string, AttachmentPreviewKind> metadata(const std::string& path,
                                                       const AttachmentContentTypeResolving& types);
// The file's recorded type, else the type its extension implies.
std::optional<UniformType> contentType(const std::string& path, const AttachmentContentTypeResolving& types);
// The MIME type; the identifier of a type without one; "application/octet-stream" without
// a type.
std::string contentTypeString(const std::optional<UniformType>& type);
AttachmentPreviewKind previewKind(const std::optional<UniformType>& type, std::string_view filename);
AttachmentPreviewKind previewKindForFilename(std::string_view filename);
std::string contentTypeForFilename(std::string_view filename);

}  // namespace dovede::AttachmentPreviewClassifier
