#pragma once

#include <cstdint>
#include <variant>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Why the "Start Here" story cannot run in a project.
struct IntroductionUnavailableReason {
    // Seeded by an introduction version this application does not know; carries it.
    struct UnsupportedVersion {
        std::int64_t version = 0;
        friend bool operator==(const UnsupportedVersion&, const UnsupportedVersion&) = default;
        std::size_t hashValue() const { return Hasher{}.combine(version).finalize(); }
    };
    // The seed events or the story task are missing.
    struct IncompleteSeed {
        friend bool operator==(const IncompleteSeed&, const IncompleteSeed&) = default;
        std::size_t hashValue() const { return 0; }
    };
    // The story task is complete while its blocker is still open.
    struct InconsistentState {
        friend bool operator==(const InconsistentState&, const InconsistentState&) = default;
        std::size_t hashValue() const { return 0; }
    };

    using Value = std::variant<UnsupportedVersion, IncompleteSeed, InconsistentState>;
    Value value;

    static IntroductionUnavailableReason unsupportedVersion(std::int64_t version) {
        return {UnsupportedVersion{version}};
    }
    static IntroductionUnavailableReason incompleteSeed() { return {IncompleteSeed{}}; }
    static IntroductionUnavailableReason inconsistentState() { return {InconsistentState{}}; }

    friend bool operator==(const IntroductionUnavailableReason&, const IntroductionUnavailableReason&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionUnavailableReason::UnsupportedVersion);
DOVEDE_STD_HASH(dovede::IntroductionUnavailableReason::IncompleteSeed);
DOVEDE_STD_HASH(dovede::IntroductionUnavailableReason::InconsistentState);
DOVEDE_STD_HASH(dovede::IntroductionUnavailableReason);
