#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/models/board/SignalTone.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The direction of the score's latest change, against the most recent earlier trend point
// whose score differs.
struct MomentumDelta {
    struct Falling {
        int fromPercentage = 0;
        friend bool operator==(const Falling&, const Falling&) = default;
        std::size_t hashValue() const { return std::hash<int>{}(fromPercentage); }
    };
    struct Rising {
        int fromPercentage = 0;
        friend bool operator==(const Rising&, const Rising&) = default;
        std::size_t hashValue() const { return std::hash<int>{}(fromPercentage); }
    };
    struct Steady {
        friend bool operator==(const Steady&, const Steady&) = default;
        std::size_t hashValue() const { return 0; }
    };
    using Value = std::variant<Falling, Rising, Steady>;

    Value value = Steady{};

    static MomentumDelta falling(int from) { return {Falling{from}}; }
    static MomentumDelta rising(int from) { return {Rising{from}}; }
    static MomentumDelta steady() { return {Steady{}}; }

    // Falling warns, rising is positive, steady is neutral.
    SignalTone tone() const;
    // "62% · down from 75%", "70% · up from 50%", "Steady at 80% all 7 days."
    std::string summary(int currentPercentage, std::string_view rangeTitle) const;

    friend bool operator==(const MomentumDelta&, const MomentumDelta&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumDelta::Falling);
DOVEDE_STD_HASH(dovede::MomentumDelta::Rising);
DOVEDE_STD_HASH(dovede::MomentumDelta::Steady);
DOVEDE_STD_HASH(dovede::MomentumDelta);
