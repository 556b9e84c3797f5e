#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/models/sharing/WorkspaceImportAPIError.hpp"
#include "core/models/sharing/WorkspaceImportOperation.hpp"
#include "core/services/http/HTTPTransportError.hpp"

namespace dovede {

// How the workspace server client reads an answer outside 2xx, per family of endpoints,
// and a request that got none. Total and pure: every status and body gives an error,
// never a failure to classify.
namespace SharedWorkspaceReplyClassification {

// The longest wait a "Retry-After" may ask for; a larger value is cut to this, so a wrong
// or hostile header cannot stall an import for days.
inline constexpr std::int64_t maximumRetryAfterSeconds = 3600;

// A request that got no answer: `transport` with the transfer's sentence, or `unreached`
// when no server was found to take it (no connection, no such host). A request that timed
// out may have been taken, so it is not said to be unreached.
SharedWorkspaceAPIError transferFailure(const HTTPTransportError& error);

// The JSON family: the {"detail": {"code", "message", …}} body mapped to its case, first
// matching row wins; an unreadable body gives `server` with "Workspace request failed
// with status N.".
SharedWorkspaceAPIError decodeServerError(std::int64_t statusCode, std::string_view body);

// A storage transfer: `server` with the body as its message when it is non-empty UTF-8,
// else "Attachment <operation> failed with status N.".
SharedWorkspaceAPIError decodeStorageError(std::int64_t statusCode, std::string_view body,
                                           std::string_view operation);

// Whether a failed put of attachment bytes is worth one more try: a storage answer of 408,
// 425, 429 or 5xx, a failed transfer, or an answer that was not HTTP. The attachment flow
// repeats the put once on these; every other failure is final.
bool isRetryableUploadFailure(const SharedWorkspaceAPIError& error);

// The agent family's code: "detail"."code" when the body reads as JSON with "detail" an
// object (or null) and "code" a string (or null); otherwise none.
std::optional<std::string> agentErrorCode(std::string_view body);

// "Retry-After" as whole seconds: an optional sign and ASCII digits only, else 0; at most
// `maximumRetryAfterSeconds`.
std::int64_t retryAfterSeconds(std::optional<std::string_view> header);

// The import family's answer outside 2xx.
WorkspaceImportAPIError decodeWorkspaceImportError(std::int64_t statusCode, std::string_view body,
                                                   std::optional<std::string_view> retryAfter,
                                                   WorkspaceImportOperation operation);

}  // namespace SharedWorkspaceReplyClassification

}  // namespace dovede
