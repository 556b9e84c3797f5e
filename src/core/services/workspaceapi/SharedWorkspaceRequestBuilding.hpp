#pragma once

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/services/http/HTTPRequest.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// How the workspace server client writes its requests: identifiers in paths, the common
// headers, and the two requests to presigned storage addresses. Pure; the client and any
// test that speaks to a real server build requests with the same functions.
namespace SharedWorkspaceRequestBuilding {

// The event contract this client speaks, sent with every workspace server request.
inline constexpr std::string_view eventContractHeader = "X-Dovede-Event-Contract";
inline constexpr std::string_view eventContractVersion = "5";
inline constexpr double requestTimeoutSeconds = 60;

// A UUID in a path or query: canonical text in lower case.
std::string pathID(const UUID& id);

// A text identifier as exactly one path segment. Every byte outside ASCII letters, digits
// and "-", ".", "_", "~" is percent-encoded, so a slash, a question mark or a byte of a
// non-ASCII letter can never start another segment or a query; a segment that is only
// "." or ".." has its dots encoded too, because a URL parser would otherwise resolve it
// and the request (and its token) would go to another endpoint. Empty text gives empty
// text: callers refuse it (see `identifierSegment`).
std::string pathSegment(std::string_view text);

// `pathSegment` of a non-empty identifier; nothing for an empty one, whose path would name
// the collection instead of the item.
std::optional<std::string> identifierSegment(std::string_view text);

// The request for `path` (an absolute path, possibly with a query) on the base URL's
// scheme, host and port; the base URL's own path is dropped. Headers: "Accept",
// "X-Dovede-Event-Contract", "Authorization" (also with an empty token), then each of
// `additionalHeaders` replacing one of the same name, then "Content-Type" only when a
// body is sent. Fails with `invalidBaseURL` when no URL results, and with a `transport`
// sentence, before anything is sent, when the address may not carry the bearer token
// (neither https nor http to this computer).
std::expected<HTTPRequest, SharedWorkspaceAPIError> buildRequest(
    const std::string& baseURL, const std::string& path, const std::string& method,
    std::optional<std::string> jsonBody, const std::string& accessToken,
    const std::vector<std::pair<std::string, std::string>>& additionalHeaders = {});

// The PUT of an attachment's bytes to the storage address the server handed out, with the
// server's required headers and nothing else: storage gets no credential of ours. An
// address that does not parse fails with `invalidBaseURL`; one that is not https (or http
// to this computer), or a listed header that could smuggle another header or redirect the
// credentials (a line break or NUL, a name that is not an HTTP token, "Host",
// "Authorization"), fails with `invalidURL`.
std::expected<HTTPRequest, SharedWorkspaceAPIError> buildPresignedUploadRequest(
    const std::string& urlString, const std::map<std::string, std::string>& requiredHeaders, std::string data);
// The same PUT with its body read from a file while it is sent.
std::expected<HTTPRequest, SharedWorkspaceAPIError> buildPresignedUploadRequest(
    const std::string& urlString, const std::map<std::string, std::string>& requiredHeaders, HTTPFileBody file);

// The GET of an attachment's bytes: no header of ours at all. An address that does not
// parse, or that is not https (or http to this computer), fails with `invalidURL`.
std::expected<HTTPRequest, SharedWorkspaceAPIError> buildStorageDownloadRequest(const std::string& urlString,
                                                                                std::int64_t maximumBytes);

// "/api/v1/workspaces/W": the root of a workspace's endpoints.
std::string workspacePath(const UUID& workspaceID);

// "/api/v1/workspaces/W/projects/P": the root of a project's endpoints.
std::string projectPath(const UUID& workspaceID, const UUID& projectID);

// "/api/v1/workspaces/W/world-model/momentum?project_id=P[&as_of=2026-03-01T09:30:00Z]".
std::string worldModelMomentumPath(const UUID& workspaceID, const UUID& projectID, std::optional<Instant> asOf);

}  // namespace SharedWorkspaceRequestBuilding

}  // namespace dovede
