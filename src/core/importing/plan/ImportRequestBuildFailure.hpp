#pragma once

#include <cstdint>

namespace dovede {

// An import request whose encoded form is over the request limit. It carries only the
// numbers; the import screen words it.
struct ImportRequestBuildFailure {
    std::int64_t actualBytes = 0;
    std::int64_t limit = 0;

    friend bool operator==(const ImportRequestBuildFailure&, const ImportRequestBuildFailure&) = default;
};

}  // namespace dovede
