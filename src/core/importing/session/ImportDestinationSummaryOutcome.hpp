#pragma once

#include <cstdint>
#include <optional>
#include <variant>

namespace dovede {

// What became of one destination of a finished run. An import of 0 tasks is still an
// import, unequal to a cancel.
struct ImportDestinationSummaryOutcome {
    struct Imported {
        std::int64_t taskCount = 0;
        friend bool operator==(const Imported&, const Imported&) = default;
    };
    struct Cancelled {
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };

    std::variant<Imported, Cancelled> value;

    static ImportDestinationSummaryOutcome imported(std::int64_t taskCount) { return {Imported{taskCount}}; }
    static ImportDestinationSummaryOutcome cancelled() { return {Cancelled{}}; }

    std::optional<std::int64_t> importedTaskCount() const {
        if (const auto* imported = std::get_if<Imported>(&value)) return imported->taskCount;
        return std::nullopt;
    }

    friend bool operator==(const ImportDestinationSummaryOutcome&, const ImportDestinationSummaryOutcome&) = default;
};

}  // namespace dovede
