#pragma once

#include <functional>
#include <optional>
#include <string>

namespace dovede::app {

// The workspace store's last error and nothing else of it: where a refused operation
// leaves its sentence for the window to show. A screen that holds feature stores reads
// and writes refusals through it; the shell makes it over the store.
struct StoreLastError {
    std::function<std::optional<std::string>()> read;
    std::function<void(std::optional<std::string>)> write;
};

}  // namespace dovede::app
