#pragma once

#include <variant>

#include "core/models/blockers/StatusFreeDoor.hpp"

namespace dovede {

// How a command relates to work statuses.
struct WorkStatusVocabulary {
    // The command carries a WorkStatus; `door` names its status-free counterpart.
    struct Bundled {
        StatusFreeDoor door;
        friend bool operator==(const Bundled&, const Bundled&) = default;
    };
    // The command names no status.
    struct StatusFree {
        friend bool operator==(const StatusFree&, const StatusFree&) = default;
    };
    // The command carries whole work items, statuses included.
    struct CarriesWholeWorkItems {
        friend bool operator==(const CarriesWholeWorkItems&, const CarriesWholeWorkItems&) = default;
    };

    std::variant<Bundled, StatusFree, CarriesWholeWorkItems> value;

    static WorkStatusVocabulary bundled(StatusFreeDoor door) { return {Bundled{door}}; }
    static WorkStatusVocabulary statusFree() { return {StatusFree{}}; }
    static WorkStatusVocabulary carriesWholeWorkItems() { return {CarriesWholeWorkItems{}}; }

    friend bool operator==(const WorkStatusVocabulary&, const WorkStatusVocabulary&) = default;
};

}  // namespace dovede
