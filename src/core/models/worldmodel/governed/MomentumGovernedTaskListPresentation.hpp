#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/models/worldmodel/governed/MomentumGovernedNotice.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedTaskRowPresentation.hpp"

namespace dovede {

// What one task section draws: its rows (with a footnote when privacy may have withheld
// some), an empty-list notice, or a notice saying why it cannot be shown.
struct MomentumGovernedTaskListPresentation {
    struct Rows {
        std::vector<MomentumGovernedTaskRowPresentation> rows;
        std::optional<std::string> footnote;
        friend bool operator==(const Rows&, const Rows&) = default;
    };
    struct Empty {
        MomentumGovernedNotice notice;
        friend bool operator==(const Empty&, const Empty&) = default;
    };
    struct Unavailable {
        MomentumGovernedNotice notice;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    using Value = std::variant<Rows, Empty, Unavailable>;

    Value value = Rows{};

    // The rows drawn: none for the two notice cases.
    const std::vector<MomentumGovernedTaskRowPresentation>& drawnRows() const {
        static const std::vector<MomentumGovernedTaskRowPresentation> none;
        if (const auto* rows = std::get_if<Rows>(&value)) return rows->rows;
        return none;
    }
    // The notice of the empty and unavailable cases.
    const MomentumGovernedNotice* notice() const {
        if (const auto* empty = std::get_if<Empty>(&value)) return &empty->notice;
        if (const auto* unavailable = std::get_if<Unavailable>(&value)) return &unavailable->notice;
        return nullptr;
    }

    friend bool operator==(const MomentumGovernedTaskListPresentation&,
                           const MomentumGovernedTaskListPresentation&) = default;
};

}  // namespace dovede
