#pragma once

#include <filesystem>
#include <string_view>

#include "support/ScratchFolder.hpp"

namespace dovede::testing {

using TemporaryFolder = ScratchFolder;

inline std::filesystem::path fixturePath(std::string_view relative) {
    return std::filesystem::path(DOVEDE_TEST_FIXTURES_DIR) / relative;
}

}  // namespace dovede::testing
