#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/importing/session/ImportDestinationState.hpp"

namespace dovede {

// One destination of a run: its 0-based place in the validated plan (a recovery run's one
// destination keeps its receipt's place), the name shown for it, and where it stands.
struct ImportDestinationRun {
    std::int64_t index = 0;
    std::string destinationName;
    ImportDestinationState state;

    // Without a name, the state's project name, or "Project " and the 1-based place.
    static ImportDestinationRun make(std::int64_t index, std::optional<std::string> destinationName,
                                     ImportDestinationState state) {
        std::string name;
        if (destinationName) {
            name = std::move(*destinationName);
        } else if (auto projectName = state.projectName()) {
            name = std::move(*projectName);
        } else {
            name = "Project " + std::to_string(index + 1);
        }
        return ImportDestinationRun{index, std::move(name), std::move(state)};
    }

    friend bool operator==(const ImportDestinationRun&, const ImportDestinationRun&) = default;
};

}  // namespace dovede
