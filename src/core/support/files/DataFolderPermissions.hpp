#pragma once

#include <filesystem>

// The account's data is its own: folders 0700, files 0600. New folders and files are made
// so (PlatformFiles::createFolder, the atomic writer); a data folder left by an older
// version, or made under a looser umask, is tightened when it is opened.
namespace dovede::DataFolderPermissions {

inline constexpr unsigned folderMode = 0700;
inline constexpr unsigned fileMode = 0600;

// Gives `folder` and every folder and regular file below it these modes. Links below
// `folder` are neither followed nor changed, and nothing else (sockets, FIFOs, devices) is touched; an entry
// that cannot be changed is left as it is, the rest still tightened.
void tighten(const std::filesystem::path& folder);

}  // namespace dovede::DataFolderPermissions
