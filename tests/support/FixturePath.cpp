#include "support/TemporaryFolder.hpp"

namespace dovede::testing {

// The checkout's folder is compiled into this one file alone, so that every other test
// source compiles to the same object in any checkout and a compiler cache shares them.
std::filesystem::path fixturePath(std::string_view relative) {
    return std::filesystem::path(DOVEDE_TEST_FIXTURES_DIR) / relative;
}

}  // namespace dovede::testing
