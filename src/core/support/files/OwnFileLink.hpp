#pragma once

#include <filesystem>
#include <optional>

// A settings file kept elsewhere and linked into place, as dotfile managers lay them out.
namespace dovede::OwnFileLink {

// When `path` is a symbolic link (through any chain of links) to a regular file that
// belongs to this process's user, that file's path with every link resolved; none for
// anything else: no link, a dangling one, a link to a folder, a device, a FIFO, a socket, or
// to another user's file. Reading and replacing the answer leaves the link a link.
std::optional<std::filesystem::path> target(const std::filesystem::path& path);

}  // namespace dovede::OwnFileLink
