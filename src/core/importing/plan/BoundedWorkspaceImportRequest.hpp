#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "core/importing/plan/ImportCommitIntentV1.hpp"
#include "core/importing/plan/ImportRequestBuildFailure.hpp"
#include "core/json/DecodingError.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One destination's import as the server receives it: the client's import id, the digest
// of the intent's canonical JSON and the intent. It can only be made through `make`, which
// computes the digest and refuses a request whose encoded body is over the request limit,
// and the body it measured is the one the client sends.
class BoundedWorkspaceImportRequest {
public:
    static constexpr std::string_view contractVersionText = "dovede.workspace-import-request.v1";

    // Fails when the encoded body is over 26,214,400 bytes.
    static std::expected<BoundedWorkspaceImportRequest, ImportRequestBuildFailure> make(UUID clientImportID,
                                                                                        ImportCommitIntentV1 intent);

    // Reading a request checks the intent's own bounds, then the contract version
    // ("Unsupported import request contract"), then rebuilds it (so the size limit applies
    // again) and compares the digest ("Import request digest does not match its intent").
    using ReadFailure = std::variant<json::DecodingError, ImportRequestBuildFailure>;
    static std::expected<BoundedWorkspaceImportRequest, ReadFailure> decodeText(std::string_view text);

    const std::string& contractVersion() const { return contractVersion_; }
    const UUID& clientImportID() const { return clientImportID_; }
    const std::string& normalizedContentDigest() const { return normalizedContentDigest_; }
    const ImportCommitIntentV1& intent() const { return intent_; }
    // The request in its default JSON encoding (slashes escaped), exactly the bytes
    // measured against the limit.
    const std::string& encodedBody() const { return encodedBody_; }

    friend bool operator==(const BoundedWorkspaceImportRequest& a, const BoundedWorkspaceImportRequest& b) {
        return a.contractVersion_ == b.contractVersion_ && a.clientImportID_ == b.clientImportID_ &&
               a.normalizedContentDigest_ == b.normalizedContentDigest_ && a.intent_ == b.intent_;
    }

private:
    BoundedWorkspaceImportRequest() = default;

    std::string contractVersion_{contractVersionText};
    UUID clientImportID_;
    std::string normalizedContentDigest_;
    ImportCommitIntentV1 intent_;
    std::string encodedBody_;
};

}  // namespace dovede
