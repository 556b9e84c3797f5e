#pragma once

#include <cstdint>
#include <string>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// A workspace import request in its wire form: the body that the importing layer's
// `BoundedWorkspaceImportRequest` encoded and measured against the request limit. The client
// sends `encodedBody` as it is; the identifier and digest travel with it so an answer can be
// matched to it.
struct EncodedWorkspaceImportRequest {
    static constexpr std::int64_t maximumEncodedBytes = 26'214'400;

    UUID clientImportID;
    std::string normalizedContentDigest;
    std::string encodedBody;

    friend bool operator==(const EncodedWorkspaceImportRequest&, const EncodedWorkspaceImportRequest&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(clientImportID, normalizedContentDigest, encodedBody).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::EncodedWorkspaceImportRequest);
