#include "core/importing/PendingWorkspaceImportV1Json.hpp"

#include "core/json/JsonCoding.hpp"

#include "core/importing/plan/ImportSource.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

bool PendingWorkspaceImportV1::isPendingImportSHA256(std::string_view text) { return ImportSource::isLowercaseSHA256(text); }

}  // namespace dovede

namespace dovede::json {

Json Codec<PendingWorkspaceImportV1>::encode(const PendingWorkspaceImportV1& value) {
    Json out = Json::object();
    write(out, "contract_version", value.contractVersion);
    write(out, "destination_index", value.destinationIndex);
    write(out, "attempt_id", value.attemptID.rawValue);
    write(out, "client_import_id", value.clientImportID);
    write(out, "normalized_content_digest", value.normalizedContentDigest);
    write(out, "source_fingerprint", value.sourceFingerprint);
    write(out, "destination_name", value.destinationName);
    write(out, "request_status", value.requestStatus);
    write(out, "recorded_at", value.recordedAt);
    return out;
}

PendingWorkspaceImportV1 Codec<PendingWorkspaceImportV1>::decode(const Json& json) {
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
        try {
            throwDataCorrupted("Invalid pending workspace import contract");
        } catch (DecodingError& error) {
            throw nested(std::move(error), "contract_version");
        }
    }

    receipt.attemptID = ImportAttemptID{readRequired<UUID>(json, "attempt_id")};
    receipt.clientImportID = readRequired<UUID>(json, "client_import_id");
    receipt.requestStatus = readRequired<PendingWorkspaceImportRequestStatus>(json, "request_status");
    receipt.recordedAt = readRequired<Instant>(json, "recorded_at");
    return receipt;
}

}  // namespace dovede::json
