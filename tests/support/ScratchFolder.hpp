#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dovede::testing {

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when the fixture ends.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The whole content of a file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// Writes `bytes` to `path` directly (no atomic replacement), creating missing folders.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// The names of the entries of a folder, sorted.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);

}  // namespace dovede::testing
