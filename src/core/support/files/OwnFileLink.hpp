#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

// A settings file kept elsewhere and linked into place, as dotfile managers lay them out.
//
// Another account must not be able to steer where such a link leads: a link is followed only
// when nobody but the user and the system could have laid the way it takes. Every link on
// the chain and every folder the way passes through (from the root down, the link's own
// folder included) belongs to the user or to root, and no folder on it can be written by its
// group or by others, unless it is sticky (as the shared temporary folder is): there only an
// entry's owner renames or removes it, and each entry taken from it is the user's or root's.
// A link's own mode is never read, since a link's permission bits mean nothing.
namespace dovede::OwnFileLink {

// When `path` is a symbolic link (through any chain of links) that may be followed, to a
// regular file that belongs to `user`, that file's path with every link resolved; none for
// anything else: no link, a dangling one, a chain of more than 40 links, a link to a folder,
// a device, a FIFO, a socket, another user's file, a file of a kernel's own file system (the
// process and system folders, whose regular files are the kernel's views, not files), or a
// way that another account could have laid. Reading and replacing the answer leaves the link
// a link.
std::optional<std::filesystem::path> target(const std::filesystem::path& path, uid_t user);

// `target(path, user)` for this process's user.
std::optional<std::filesystem::path> target(const std::filesystem::path& path);

// Whether the folders on the way to `path` may be taken, by the same rule, wherever a link
// stands on that way (a linked configuration folder, say): with no symbolic link among
// them they always may; with one, every link and folder of the whole way, from the root
// down to `path`'s own folder, must keep the rule. A name that is not there yet ends the
// way: what is made later is made in a folder that passed. `path` itself is not looked at
// (`target` says whether a link there is followed).
bool wayMayBeTaken(const std::filesystem::path& path, uid_t user);

// `wayMayBeTaken(path, user)` for this process's user.
bool wayMayBeTaken(const std::filesystem::path& path);

}  // namespace dovede::OwnFileLink
