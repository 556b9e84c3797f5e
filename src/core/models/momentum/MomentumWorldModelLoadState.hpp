/*
 * Represents the load state as a variant, so exactly one of five states holds at a time and a
 * message exists only where one applies.
 */
#pragma once

#include <string>
#include <variant>

namespace dovede {

// The load state of the workspace momentum signals, as the screen's status line shows it.
struct MomentumWorldModelLoadState {
    // A separate type from Failed although the content is the same, which keeps the two apart even
    // when their messages are equal.
    struct Unavailable {
        std::string message;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    struct Failed {
        std::string message;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    struct Loading {
        friend bool operator==(const Loading&, const Loading&) = default;
    };
    struct Loaded {
        friend bool operator==(const Loaded&, const Loaded&) = default;
    };
    using Value = std::variant<Unavailable, Failed, Idle, Loading, Loaded>;

    // Set explicitly because a default-constructed variant holds its first alternative, which
    // would be Unavailable with an empty message.
    Value value = Idle{};

    bool isLoading() const { return std::holds_alternative<Loading>(value); }
    friend bool operator==(const MomentumWorldModelLoadState&, const MomentumWorldModelLoadState&) = default;
};

}  // namespace dovede
