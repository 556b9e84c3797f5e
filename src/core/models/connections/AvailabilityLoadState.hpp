#pragma once

#include <cstdint>
#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The load state of a list fetched from the workspace server. `unavailable` and `failed`
// carry the user-facing sentence.
struct AvailabilityLoadState {
    enum class Kind : std::uint8_t { unavailable, failed, idle, loading, loaded };

    Kind kind = Kind::idle;
    std::string sentence;

    static AvailabilityLoadState unavailable(std::string sentence) { return {Kind::unavailable, std::move(sentence)}; }
    static AvailabilityLoadState failed(std::string sentence) { return {Kind::failed, std::move(sentence)}; }
    static AvailabilityLoadState idle() { return {Kind::idle, {}}; }
    static AvailabilityLoadState loading() { return {Kind::loading, {}}; }
    static AvailabilityLoadState loaded() { return {Kind::loaded, {}}; }

    // Neither waiting for an answer nor never asked.
    bool isSettled() const { return kind == Kind::loaded || kind == Kind::unavailable || kind == Kind::failed; }

    friend bool operator==(const AvailabilityLoadState&, const AvailabilityLoadState&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(static_cast<int>(kind), sentence).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AvailabilityLoadState);
