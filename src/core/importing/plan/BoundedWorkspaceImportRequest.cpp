/*
 * Builds import requests and reads them back from text. Building encodes the intent once and uses
 * that one JSON value for both the digest and the body, so the two cannot disagree. Reading ends
 * in the same build step, which encodes the intent anew, so the size and digest of a request read
 * back are computed here and not taken from the text.
 */
#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"

#include "core/importing/ImportLimits.hpp"
#include "core/importing/plan/ImportCommitIntentV1Json.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/support/identity/Sha256.hpp"

namespace dovede {

std::expected<BoundedWorkspaceImportRequest, ImportRequestBuildFailure> BoundedWorkspaceImportRequest::make(
    UUID clientImportID, ImportCommitIntentV1 intent) {
    BoundedWorkspaceImportRequest request;
    request.clientImportID_ = clientImportID;
    json::Json intentJSON = json::encode(intent);
    // The digest covers the intent alone, so the same intent under two client import ids gives the
    // same digest. It has to be taken before the JSON is moved into the body below.
    request.normalizedContentDigest_ = sha256::hexDigest(json::canonical(intentJSON));

    json::Json body = json::Json::object();
    json::write(body, "contract_version", request.contractVersion_);
    json::write(body, "client_import_id", request.clientImportID_);
    json::write(body, "normalized_content_digest", request.normalizedContentDigest_);
    body["intent"] = std::move(intentJSON);
    // The default encoding the client sends: compact, every "/" escaped (two bytes).
    request.encodedBody_ = json::serialize(body, json::WriteOptions{.escapeSlashes = true});
    const auto size = static_cast<std::int64_t>(request.encodedBody_.size());
    // The limit counts bytes after escaping, and a body of exactly the limit passes. The intent is
    // moved into the request only once this test has passed.
    if (size > ImportLimits::maximumRequestBytes) {
        return std::unexpected(ImportRequestBuildFailure{size, ImportLimits::maximumRequestBytes});
    }
    request.intent_ = std::move(intent);
    return request;
}

std::expected<BoundedWorkspaceImportRequest, BoundedWorkspaceImportRequest::ReadFailure>
BoundedWorkspaceImportRequest::decodeText(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) return std::unexpected(ReadFailure{std::move(parsed.error())});
    const json::Json& document = *parsed;
    std::string version;
    UUID clientImportID;
    std::string digest;
    ImportCommitIntentV1 intent;
    try {
        json::expectObject(document);
        version = json::readRequired<std::string>(document, "contract_version");
        clientImportID = json::readRequired<UUID>(document, "client_import_id");
        digest = json::readRequired<std::string>(document, "normalized_content_digest");
        // The intent's codec tests its own contract version and bounds and throws, so a bad intent
        // is reported ahead of an unsupported request version.
        intent = json::readRequired<ImportCommitIntentV1>(document, "intent");
        if (version != contractVersionText) {
            throw json::DecodingError(json::DecodingError::Kind::dataCorrupted, "Unsupported import request contract",
                                      "contract_version");
        }
    } catch (json::DecodingError& error) {
        return std::unexpected(ReadFailure{std::move(error)});
    }
    auto rebuilt = make(clientImportID, std::move(intent));
    if (!rebuilt) return std::unexpected(ReadFailure{rebuilt.error()});
    // The comparison is exact: the computed digest is lower-case hexadecimal, so the same digest
    // in upper case is refused.
    if (rebuilt->normalizedContentDigest_ != digest) {
        return std::unexpected(ReadFailure{json::DecodingError(json::DecodingError::Kind::dataCorrupted,
                                                               "Import request digest does not match its intent",
                                                               "normalized_content_digest")});
    }
    return rebuilt;
}

}  // namespace dovede
