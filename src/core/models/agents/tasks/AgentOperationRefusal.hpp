#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The workspace server's answer outside 2xx to an agent task operation: its status and the
// error code of its body, untranslated. The stop and reopen flows decide what each means.
struct AgentOperationRefusal {
    std::int64_t statusCode = 0;
    std::optional<std::string> code;

    friend bool operator==(const AgentOperationRefusal&, const AgentOperationRefusal&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(statusCode, code).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentOperationRefusal);
