/*
 * Holds the single text of an acknowledgement, comparable and hashable by value.
 */
#pragma once

#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A plain acknowledgement of the account server.
struct MessageResponse {
    std::string message;

    // Hashing walks this list, so a field added to the struct must be added here too to count in
    // the hash.
    static constexpr auto members = std::tuple{&MessageResponse::message};

    friend bool operator==(const MessageResponse&, const MessageResponse&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MessageResponse);
