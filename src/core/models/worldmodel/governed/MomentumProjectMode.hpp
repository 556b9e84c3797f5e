#pragma once

#include <variant>

#include "core/models/projects/ProjectBoardMode.hpp"

namespace dovede {

// The kind of project a governed momentum projection is made for: a shared project (with
// its board mode), whose rows come from the server, or a local one, whose rows are read
// from the snapshot alone.
struct MomentumProjectMode {
    struct Shared {
        ProjectBoardMode boardMode = ProjectBoardMode::personal;
        friend bool operator==(const Shared&, const Shared&) = default;
    };
    struct LocalPersonal {
        friend bool operator==(const LocalPersonal&, const LocalPersonal&) = default;
    };
    using Value = std::variant<Shared, LocalPersonal>;

    Value value = LocalPersonal{};

    static MomentumProjectMode shared(ProjectBoardMode mode) { return {Shared{mode}}; }
    static MomentumProjectMode localPersonal() { return {LocalPersonal{}}; }
    bool isLocalPersonal() const { return std::holds_alternative<LocalPersonal>(value); }

    friend bool operator==(const MomentumProjectMode&, const MomentumProjectMode&) = default;
};

}  // namespace dovede
