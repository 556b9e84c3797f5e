#pragma once

#include <cstdint>
#include <string>

#include "core/support/Hashing.hpp"
#include "core/support/Uuid.hpp"

namespace dovede {

// A workspace import request already written in its wire form and checked against the
// request size limit by the import plan that made it. The client sends `encodedBody` as it
// is; the identifier and digest travel with it so an answer can be matched to it.
struct BoundedWorkspaceImportRequest {
    static constexpr std::int64_t maximumEncodedBytes = 26'214'400;

    UUID clientImportID;
    std::string normalizedContentDigest;
    std::string encodedBody;

    friend bool operator==(const BoundedWorkspaceImportRequest&, const BoundedWorkspaceImportRequest&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(clientImportID, normalizedContentDigest, encodedBody).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::BoundedWorkspaceImportRequest);
