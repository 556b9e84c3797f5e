#pragma once


#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One attempt to submit one destination of an import.
struct ImportAttemptID {
    UUID rawValue;

    friend bool operator==(const ImportAttemptID&, const ImportAttemptID&) = default;
};

}  // namespace dovede

template <>
struct std::hash<dovede::ImportAttemptID> {
    std::size_t operator()(const dovede::ImportAttemptID& id) const noexcept { return std::hash<dovede::UUID>{}(id.rawValue); }
};
