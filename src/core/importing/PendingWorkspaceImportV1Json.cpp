#include "core/importing/PendingWorkspaceImportV1Json.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/importing/plan/ImportSource.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

bool PendingWorkspaceImportV1::isPendingImportSHA256(std::string_view text) { return ImportSource::isLowercaseSHA256(text); }

}  // namespace dovede

// hand-written: reading checks the contract once its first members are read, before the later ones
namespace dovede::json {

// An attempt's id is written as the UUID it holds.
template <>
struct Codec<ImportAttemptID> {
    static Json encode(const ImportAttemptID& id) { return Codec<UUID>::encode(id.rawValue); }
    template <JsonValue V>
    static ImportAttemptID decode(const V& json) { return ImportAttemptID{Codec<UUID>::decode(json)}; }
};

namespace {
constexpr auto pendingWorkspaceImportV1Fields = fieldsOf<PendingWorkspaceImportV1>(
    "contract_version", "destination_index", "attempt_id", "client_import_id", "normalized_content_digest",
    "source_fingerprint", "destination_name", "request_status", "recorded_at");
}  // namespace

Json Codec<PendingWorkspaceImportV1>::encode(const PendingWorkspaceImportV1& value) {
    return encodeFields(value, pendingWorkspaceImportV1Fields);
}

namespace {

template <JsonValue V>
PendingWorkspaceImportV1 receiptOf(const V& json) {
    expectObject(json);
    PendingWorkspaceImportV1 receipt;
    receipt.contractVersion = readRequired<std::string>(json, "contract_version");
    receipt.destinationIndex = readRequired<std::int64_t>(json, "destination_index");
    receipt.normalizedContentDigest = readRequired<std::string>(json, "normalized_content_digest");
    receipt.sourceFingerprint = readRequired<std::string>(json, "source_fingerprint");
    receipt.destinationName = readRequired<std::string>(json, "destination_name");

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

    receipt.attemptID = readRequired<ImportAttemptID>(json, "attempt_id");
    receipt.clientImportID = readRequired<UUID>(json, "client_import_id");
    receipt.requestStatus = readRequired<PendingWorkspaceImportRequestStatus>(json, "request_status");
    receipt.recordedAt = readRequired<Instant>(json, "recorded_at");
    return receipt;
}

}  // namespace

PendingWorkspaceImportV1 Codec<PendingWorkspaceImportV1>::decode(const Json& json) { return receiptOf(json); }

PendingWorkspaceImportV1 Codec<PendingWorkspaceImportV1>::decode(const TapeValue& json) { return receiptOf(json); }

}  // namespace dovede::json
