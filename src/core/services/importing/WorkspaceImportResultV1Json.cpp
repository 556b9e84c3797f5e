/*
 * Reads the server's import answer in two gated stages and builds the value only from a document
 * that passes both. The contract trio (version, status, digest) is judged first, then the task
 * count, and the identifiers and creation time are read last. A failed check throws, so no
 * half-filled value reaches the caller.
 */
#include "core/services/importing/WorkspaceImportResultV1Json.hpp"

#include <algorithm>

#include "core/json/JsonCoding.hpp"

// hand-written: a contract checked between its reads, with a constant "status" that no member holds
namespace dovede {

// The length test also settles empty text, for which `all_of` alone would be true. A 64-character
// digest with a single "A" fails.
bool WorkspaceImportResultV1::isLowercaseSHA256(std::string_view text) {
    return text.size() == 64 &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace dovede

namespace dovede::json {

WorkspaceImportResultV1 Codec<WorkspaceImportResultV1>::decode(const Json& json) {
    expectObject(json);
    WorkspaceImportResultV1 value;
    // This replaces the member's default, which is already the expected version, so the comparison
    // below tests the document.
    value.contractVersion = readRequired<std::string>(json, "contract_version");
    const auto status = readRequired<std::string>(json, "status");
    value.normalizedContentDigest = readRequired<std::string>(json, "normalized_content_digest");
    if (value.contractVersion != WorkspaceImportResultV1::contractVersionText || status != "imported" ||
        !WorkspaceImportResultV1::isLowercaseSHA256(value.normalizedContentDigest)) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Invalid workspace import result contract",
                            "contract_version");
    }
    value.importedTaskCount = readRequired<std::int64_t>(json, "imported_task_count");
    // Both ends are allowed: 1 and 2000 pass, 0 and 2001 throw.
    if (value.importedTaskCount < 1 || value.importedTaskCount > WorkspaceImportResultV1::maximumTasksPerProject) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Invalid imported task count",
                            "imported_task_count");
    }
    value.clientImportID = readRequired<UUID>(json, "client_import_id");
    value.workspaceID = readRequired<UUID>(json, "workspace_id");
    value.projectID = readRequired<UUID>(json, "project_id");
    value.createdAt = readRequired<Instant>(json, "created_at");
    return value;
}

}  // namespace dovede::json
