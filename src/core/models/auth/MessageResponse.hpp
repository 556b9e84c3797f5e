#pragma once

#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A plain acknowledgement of the account server.
struct MessageResponse {
    std::string message;

    friend bool operator==(const MessageResponse&, const MessageResponse&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(message).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MessageResponse);
