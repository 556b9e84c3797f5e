#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dovede::AttachmentPathComponentSanitizer {

// A file name or blob identifier made safe to use as exactly one path component: path
// separators, colons and control or format characters become "-", runs of "-" collapse,
// and full stops, spaces and hyphens are trimmed from both ends, so the result can never
// be "." or "..", never climb out of its folder and never be hidden. Absent when nothing
// usable remains. Invalid UTF-8 bytes come out as U+FFFD.
std::optional<std::string> sanitized(std::string_view name);

}  // namespace dovede::AttachmentPathComponentSanitizer
