#include "core/support/files/UnreadableFileAside.hpp"

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/support/files/PlatformFiles.hpp"

namespace dovede::UnreadableFileAside {

std::expected<std::filesystem::path, PlatformFileError> moveAside(const std::filesystem::path& url) {
    const std::string stem = url.stem().string() + ".unreadable";
    auto aside = url.parent_path() / (stem + ".json");
    for (int counter = 2; PlatformFiles::exists(aside); ++counter) {
        aside = url.parent_path() / (stem + "-" + std::to_string(counter) + ".json");
    }
    if (std::rename(url.c_str(), aside.c_str()) != 0) {
        return std::unexpected(PlatformFileError::fromErrno(errno, "move aside", url.string()));
    }
    return aside;
}

}  // namespace dovede::UnreadableFileAside
