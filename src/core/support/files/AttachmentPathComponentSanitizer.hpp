#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Turns a blob identifier or a file name, from a server, a file or the user, into one
// safe path component. Its result never contains a path separator, a colon, a control or
// format character, never is "." or "..", never starts or ends with a full stop, a space
// or a hyphen, is valid UTF-8 and fits a file name of the file systems we write to, with
// room for the staging file's "." prefix and ".tmp" suffix. Absent when nothing usable
// remains.
namespace dovede::AttachmentPathComponentSanitizer {

// The longest result in UTF-8 bytes: a file name may take 255 bytes, and the staging
// file adds 5 to it.
inline constexpr std::size_t maximumByteLength = 250;

std::optional<std::string> sanitized(std::string_view component);

}  // namespace dovede::AttachmentPathComponentSanitizer
