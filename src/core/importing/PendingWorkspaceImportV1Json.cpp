#include "core/importing/PendingWorkspaceImportV1Json.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/importing/plan/ImportSource.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

bool PendingWorkspaceImportV1::isPendingImportSHA256(std::string_view text) { return ImportSource::isLowercaseSHA256(text); }

}  // namespace dovede

namespace dovede::json {

// An attempt's id is written as the UUID it holds.
template <>
struct Codec<ImportAttemptID> {
    static Json encode(const ImportAttemptID& id) { return Codec<UUID>::encode(id.rawValue); }
    static ImportAttemptID decode(const Json& json) { return ImportAttemptID{Codec<UUID>::decode(json)}; }
};

namespace {
constexpr auto pendingWorkspaceImportV1Fields = fieldsOf<PendingWorkspaceImportV1>(
    "contract_version", "destination_index", "attempt_id", "client_import_id", "normalized_content_digest",
    "source_fingerprint", "destination_name", "request_status", "recorded_at");
}  // namespace

Json Codec<PendingWorkspaceImportV1>::encode(const PendingWorkspaceImportV1& value) {
    return encodeFields(value, pendingWorkspaceImportV1Fields);
}

PendingWorkspaceImportV1 Codec<PendingWorkspaceImportV1>::decode(const Json& json) {
    PendingWorkspaceImportV1 receipt = decodeFields<PendingWorkspaceImportV1>(json, pendingWorkspaceImportV1Fields);
    const bool valid = receipt.contractVersion == PendingWorkspaceImportV1::contractVersionText &&
                       receipt.destinationIndex >= 0 &&
                       PendingWorkspaceImportV1::isPendingImportSHA256(receipt.normalizedContentDigest) &&
                       PendingWorkspaceImportV1::isPendingImportSHA256(receipt.sourceFingerprint) &&
                       !receipt.destinationName.empty() &&
                       text::unicodeScalarCount(receipt.destinationName) <=
                           PendingWorkspaceImportV1::maximumProjectNameScalars;
    if (!valid) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Invalid pending workspace import contract",
                            "contract_version");
    }
    return receipt;
}

}  // namespace dovede::json
