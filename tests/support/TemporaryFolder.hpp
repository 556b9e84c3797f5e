#pragma once

#include <filesystem>
#include <string_view>

#include "support/ScratchFolder.hpp"

namespace dovede::testing {

using TemporaryFolder = ScratchFolder;

// A file under tests/fixtures/ of the checkout the tests were built from.
std::filesystem::path fixturePath(std::string_view relative);

}  // namespace dovede::testing
