#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/importing/session/ImportUserAction.hpp"
#include "core/importing/settings/ImportProgressStatus.hpp"

namespace dovede {

// One destination line of the progress and finished lists; identified by its index.
struct ImportProgressRow {
    std::int64_t index = 0;
    std::string destinationName;
    ImportProgressStatus status = ImportProgressStatus::pending;
    // Absent where the status word says everything.
    std::optional<std::string> detail;
    // The buttons offered, in order; empty unless the destination needs the user.
    std::vector<ImportUserAction> actions;

    std::int64_t id() const { return index; }

    friend bool operator==(const ImportProgressRow&, const ImportProgressRow&) = default;
};

}  // namespace dovede
