#pragma once

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "core/models/momentum/MomentumWorldModelAvailability.hpp"
#include "core/models/worldmodel/governed/MomentumFactualTaskRow.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedTaskRow.hpp"

namespace dovede {

// The content of one task section: the server's ranked rows (complete unless privacy
// withheld some), the snapshot's factual rows, or nothing with the reason why.
struct MomentumGovernedTaskSection {
    struct Governed {
        std::vector<MomentumGovernedTaskRow> rows;
        bool complete = true;
        friend bool operator==(const Governed&, const Governed&) = default;
    };
    struct Factual {
        std::vector<MomentumFactualTaskRow> rows;
        friend bool operator==(const Factual&, const Factual&) = default;
    };
    struct Unavailable {
        MomentumWorldModelAvailability availability = MomentumWorldModelAvailability::notApplicable;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    using Value = std::variant<Governed, Factual, Unavailable>;

    Value value = Unavailable{};

    // The number of rows; none for an unavailable section.
    std::optional<std::size_t> rowCount() const {
        if (const auto* governed = std::get_if<Governed>(&value)) return governed->rows.size();
        if (const auto* factual = std::get_if<Factual>(&value)) return factual->rows.size();
        return std::nullopt;
    }

    friend bool operator==(const MomentumGovernedTaskSection&, const MomentumGovernedTaskSection&) = default;
};

}  // namespace dovede
