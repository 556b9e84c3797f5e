/*
 * Turns failed transfers and non-2xx answers into the typed errors callers act on. For workspace
 * requests the error body's "detail" is read first, then code and status together choose a
 * specific error, with a plain server error as the last resort. Import errors put some statuses
 * before the code, and storage errors use the body as plain text. Two helpers support retrying:
 * one judges whether an upload failure is worth repeating, the other reads a retry delay. Nothing
 * here keeps state between calls.
 */
#include "core/services/workspaceapi/SharedWorkspaceReplyClassification.hpp"

#include <charconv>
#include <limits>

#include "core/json/JsonCoding.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::SharedWorkspaceReplyClassification {
namespace {

using json::Json;

// The readable fields of an error body's "detail".
struct ServerErrorDetail {
    std::optional<std::string> code;
    // The only field that must be present; without it the whole detail counts as unreadable.
    std::string message;
    std::optional<std::int64_t> latestSequence;
    std::optional<std::int64_t> requiredEventContractVersion;
    // What changed, on a decision refused as overtaken.
    std::optional<std::string> changeAct;
    std::optional<std::string> changeActorPersonID;
    std::optional<std::string> changeCommandID;
};

// A key that is absent or null reads as none; any other value must be of the type.
template <typename T>
bool readOptionalField(const Json& object, const char* key, std::optional<T>& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return true;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!found->is_string()) return false;
        out = found->get<std::string>();
    } else {
        // A number written with a fraction, such as 3.0, is not an integer here and fails the
        // read.
        if (!found->is_number_integer()) return false;
        out = found->get<std::int64_t>();
    }
    return true;
}

// All or nothing: one known field of the wrong type discards the rest. For example,
// {"detail":{"message":"Full","code":7}} gives none, and the caller then reports the status
// instead of "Full".
std::optional<ServerErrorDetail> readServerErrorDetail(std::string_view body) {
    const auto parsed = json::parse(body);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto detail = parsed->find("detail");
    if (detail == parsed->end() || !detail->is_object()) return std::nullopt;
    const auto message = detail->find("message");
    if (message == detail->end() || !message->is_string()) return std::nullopt;
    ServerErrorDetail out;
    out.message = message->get<std::string>();
    if (!readOptionalField(*detail, "code", out.code) ||
        !readOptionalField(*detail, "latest_sequence", out.latestSequence) ||
        !readOptionalField(*detail, "required_event_contract_version", out.requiredEventContractVersion)) {
        return std::nullopt;
    }
    // A "change" that is absent or not an object is skipped, but one that is an object must have
    // well-typed fields or the whole detail is dropped.
    if (const auto change = detail->find("change"); change != detail->end() && change->is_object()) {
        if (!readOptionalField(*change, "act", out.changeAct) ||
            !readOptionalField(*change, "actor_person_id", out.changeActorPersonID) ||
            !readOptionalField(*change, "command_id", out.changeCommandID)) {
            return std::nullopt;
        }
    }
    return out;
}

// "detail"."code" of an agent or import error body: "detail" must be an object and "code" a
// string or null; anything else means no code.
std::optional<std::string> detailCode(std::string_view body) {
    // Reads the body separately from `readServerErrorDetail` because no "message" is required
    // here: {"detail":{"code":"X"}} still yields "X".
    const auto parsed = json::parse(body);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto detail = parsed->find("detail");
    if (detail == parsed->end() || !detail->is_object()) return std::nullopt;
    std::optional<std::string> code;
    if (!readOptionalField(*detail, "code", code)) return std::nullopt;
    return code;
}

// The match is exact, including case. Several codes may share a kind, and an unlisted code gives
// none so that the caller can decide by status.
std::optional<WorkspaceImportAPIError::Kind> importCodeKind(std::string_view code) {
    using Kind = WorkspaceImportAPIError::Kind;
    struct Row {
        std::string_view code;
        Kind kind;
    };
    static constexpr Row table[] = {
        {"IMPORTS_DISABLED", Kind::importsDisabled},
        {"WORKSPACE_LIMIT", Kind::workspaceLimit},
        {"TEAM_NOT_FOUND", Kind::teamAuthorityChanged},
        {"TEAM_CREATION_RESTRICTED", Kind::teamAuthorityChanged},
        {"TEAM_OWNER_REQUIRED", Kind::teamAuthorityChanged},
        {"COLLECTIVE_PROJECTS_DISABLED", Kind::collectiveUnavailable},
        {"COLLECTIVE_IMPORT_NOT_SUPPORTED", Kind::collectiveUnavailable},
        {"IMPORT_VALIDATION_FAILED", Kind::validationRejected},
        {"IMPORT_DIGEST_MISMATCH", Kind::digestMismatch},
        {"IMPORT_ID_REUSED", Kind::digestConflict},
        {"IMPORT_FAILED", Kind::serverFailure},
    };
    for (const auto& row : table) {
        if (row.code == code) return row.kind;
    }
    return std::nullopt;
}

}  // namespace

// Failing to connect or to find the host is kept apart from the other transfer failures, which all
// become transport errors. Both carry the transport's description.
SharedWorkspaceAPIError transferFailure(const HTTPTransportError& error) {
    const bool unreached = error.kind == HTTPTransportError::Kind::cannotConnect ||
                           error.kind == HTTPTransportError::Kind::cannotFindHost;
    return unreached ? SharedWorkspaceAPIError::unreached(error.description)
                     : SharedWorkspaceAPIError::transport(error.description);
}

// The order matters: fixed pairs of status and code are tried first, then the rule refusals, then
// the update demand. A known code under another status, such as LAST_TEAM_OWNER with 400, does not
// match its fixed pair.
SharedWorkspaceAPIError decodeServerError(std::int64_t statusCode, std::string_view body) {
    const auto detail = readServerErrorDetail(body);
    if (!detail) {
        return SharedWorkspaceAPIError::server(
            statusCode, "Workspace request failed with status " + std::to_string(statusCode) + ".");
    }
    const std::string code = detail->code.value_or("");
    const bool hasCode = detail->code.has_value();
    if (hasCode && statusCode == 409) {
        if (code == "BATCH_RESTART_REQUIRED") return SharedWorkspaceAPIError::baselineRestartRequired();
        // Without "latest_sequence" there is no number to report, so the answer falls through to
        // the later checks.
        if (code == "STALE_SEQUENCE" && detail->latestSequence) {
            return SharedWorkspaceAPIError::staleSequence(*detail->latestSequence);
        }
        if (code == "DECISION_OVERTAKEN") {
            // A missing act becomes empty text, while the person and command stay absent.
            return SharedWorkspaceAPIError::decisionOvertaken(detail->changeAct.value_or(""), detail->changeActorPersonID,
                                                              detail->changeCommandID, detail->message);
        }
        if (code == "TEAM_GRANT_HOLDS") return SharedWorkspaceAPIError::teamGrantHolds();
        if (code == "LAST_TEAM_OWNER") return SharedWorkspaceAPIError::lastTeamOwner();
        if (code == "DOWNGRADE_DELETES_ATTACHMENTS") return SharedWorkspaceAPIError::downgradeDeletesAttachments();
    }
    if (hasCode && statusCode == 410 && code == "WORKSPACE_DELETED") return SharedWorkspaceAPIError::workspaceDeleted();
    if (hasCode && statusCode == 422 && code == "COMMAND_INVALID") {
        return SharedWorkspaceAPIError::commandInvalid(detail->message);
    }
    // Both the code, possibly absent, and the status go into the lookup; a match keeps the
    // server's message.
    if (const auto rule = ruleRefusalCode(detail->code ? std::optional<std::string_view>(*detail->code) : std::nullopt,
                                          statusCode)) {
        return SharedWorkspaceAPIError::refusedByRule(*rule, detail->message);
    }
    if (hasCode && statusCode == 426 && code == "CLIENT_UPDATE_REQUIRED") {
        // If the server leaves out the version it requires, 3 is reported.
        return SharedWorkspaceAPIError::clientUpdateRequired(detail->requiredEventContractVersion.value_or(3));
    }
    return SharedWorkspaceAPIError::server(statusCode, detail->message);
}

SharedWorkspaceAPIError decodeStorageError(std::int64_t statusCode, std::string_view body,
                                           std::string_view operation) {
    // The body is taken as text, not JSON. An empty one, or bytes that are not UTF-8, would make
    // no usable message, so a sentence naming the operation and status replaces it.
    if (!body.empty() && text::isValidUTF8(body)) return SharedWorkspaceAPIError::server(statusCode, std::string(body));
    return SharedWorkspaceAPIError::server(statusCode, "Attachment " + std::string(operation) +
                                                           " failed with status " + std::to_string(statusCode) + ".");
}

bool isRetryableUploadFailure(const SharedWorkspaceAPIError& error) {
    if (error.is<SharedWorkspaceAPIError::Transport>() || error.is<SharedWorkspaceAPIError::InvalidResponse>()) {
        return true;
    }
    // Of the remaining errors only the plain server kind can be retried, so typed refusals such as
    // `workspaceDeleted` never are. By status, 503 is retried and 404 is not.
    const auto* server = std::get_if<SharedWorkspaceAPIError::Server>(&error.value);
    if (!server) return false;
    const auto status = server->statusCode;
    return status == 408 || status == 425 || status == 429 || (status >= 500 && status <= 599);
}

std::optional<std::string> agentErrorCode(std::string_view body) { return detailCode(body); }

// Accepts a whole number with at most one sign; absent, empty or other text, including a date or
// surrounding spaces, gives 0. "+30" gives 30.
std::int64_t retryAfterSeconds(std::optional<std::string_view> header) {
    if (!header || header->empty()) return 0;
    std::string_view text = *header;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return 0;
    std::int64_t magnitude = 0;
    // Digits only: from_chars would also take a second sign.
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The digits were checked above, so a failure here means the magnitude overflowed.
    if (error != std::errc{} || end != text.data() + text.size()) {
        // Out of the 64-bit range: not an integer the header may carry. "-9223372036854775808"
        // is the one value whose magnitude does not fit; it is still far below zero.
        return negative && text == "9223372036854775808" ? std::numeric_limits<std::int64_t>::min() : 0;
    }
    const std::int64_t seconds = negative ? -magnitude : magnitude;
    // Only the upper end is limited: "-5" stays -5, so a caller must be ready for a negative
    // delay.
    return std::min(seconds, maximumRetryAfterSeconds);
}

WorkspaceImportAPIError decodeWorkspaceImportError(std::int64_t statusCode, std::string_view body,
                                                   std::optional<std::string_view> retryAfter,
                                                   WorkspaceImportOperation operation) {
    using Kind = WorkspaceImportAPIError::Kind;
    const std::optional<std::string> code = detailCode(body);
    // These three statuses settle the error whatever code the body carries: a 429 with
    // WORKSPACE_LIMIT is still rate limiting.
    if (statusCode == 401) return WorkspaceImportAPIError::of(Kind::unauthenticated);
    if (statusCode == 413) return WorkspaceImportAPIError::of(Kind::payloadTooLarge);
    if (statusCode == 429) return WorkspaceImportAPIError::rateLimited(retryAfterSeconds(retryAfter));
    // Only a lookup can report a missing receipt. The table does not know this code, so for other
    // operations the same answer ends in the last line.
    if (statusCode == 404 && operation == WorkspaceImportOperation::get && code == "IMPORT_RECEIPT_NOT_FOUND") {
        return WorkspaceImportAPIError::of(Kind::receiptNotFound);
    }
    if (code) {
        if (const auto kind = importCodeKind(*code)) return WorkspaceImportAPIError::of(*kind);
    }
    // Reached when no code was recognised. A lookup becomes a server failure at any status, while
    // another operation with, say, 400 is reported as possibly already sent.
    if (statusCode >= 500 || operation == WorkspaceImportOperation::get) {
        return WorkspaceImportAPIError::of(Kind::serverFailure);
    }
    return WorkspaceImportAPIError::of(Kind::unexpectedResponseMayHaveBeenSent);
}

}  // namespace dovede::SharedWorkspaceReplyClassification
