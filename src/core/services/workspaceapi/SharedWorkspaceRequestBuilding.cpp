/*
 * Turns an endpoint path, a token and an optional body into a filled `HTTPRequest`, or into the
 * error that stops it; nothing is sent here. Requests to the workspace server carry the bearer
 * token and the common headers, while storage requests are built apart, by functions that do not
 * even take the token. Both kinds ask `mayCarryCredentials` before a request is filled in. The
 * path functions write identifiers as canonical or escaped text, ready to be part of the path
 * given to `buildRequest`. No state is kept between calls.
 */
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"

#include <algorithm>

#include "core/json/Iso8601.hpp"
#include "core/services/http/HTTPURL.hpp"

namespace dovede::SharedWorkspaceRequestBuilding {
namespace {

// Spelled out as ASCII ranges, so the answer does not depend on the locale and a byte of 0x80 or
// above is always escaped.
bool isUnreserved(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// Splits the byte into two four-bit halves: 0x2F, the slash, gives 2 and 15 and so "%2F". The byte
// must be unsigned, since a negative `char` shifted right would index before the table.
void appendEscaped(std::string& out, unsigned char byte) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[byte >> 4];
    out += hex[byte & 0x0F];
}

// RFC 9110 token characters.
bool isTokenCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The view ends before the literal's terminator, so a NUL byte is not found and is refused.
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Texts of different length are unequal. The casts keep a byte above 0x7F from reaching
// `std::tolower` as a negative value, which is undefined there.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A header the storage service asked for, safe to send as it is.
bool isAcceptableStorageHeader(const std::string& name, const std::string& value) {
    // The empty name needs its own test, because `all_of` is true when there are no characters.
    if (name.empty() || !std::ranges::all_of(name, [](char c) { return isTokenCharacter(static_cast<unsigned char>(c)); })) {
        return false;
    }
    if (equalsIgnoringCase(name, "Host") || equalsIgnoringCase(name, "Authorization")) return false;
    return std::ranges::none_of(value, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// A storage address handed out by the server: parsed, and only where a credential-free
// transfer may go (https, or http to this computer).
std::optional<HTTPURL> storageURL(const std::string& text) {
    auto url = HTTPURL::parse(text);
    if (!url || !url->mayCarryCredentials()) return std::nullopt;
    return url;
}

// The storage PUT without its body.
std::expected<HTTPRequest, SharedWorkspaceAPIError> presignedUploadRequest(
    const std::string& urlString, const std::map<std::string, std::string>& requiredHeaders) {
    // Parsed here only to tell the two errors apart: `storageURL` gives nothing both for text that
    // does not parse and for an address that may not be used.
    if (!HTTPURL::parse(urlString)) return std::unexpected(SharedWorkspaceAPIError::invalidBaseURL());
    const auto url = storageURL(urlString);
    if (!url) return std::unexpected(SharedWorkspaceAPIError::invalidURL());
    HTTPRequest request;
    request.url = url->text();
    request.method = "PUT";
    // A file's bytes may take long on a slow line: only a transfer that stops moving ends.
    request.timeoutSeconds = requestTimeoutSeconds;
    request.timeoutRule = HTTPRequest::TimeoutRule::inactivity;
    for (const auto& [name, value] : requiredHeaders) {
        // One unacceptable header fails the whole request instead of being dropped, since the
        // storage service requires what it lists.
        if (!isAcceptableStorageHeader(name, value)) return std::unexpected(SharedWorkspaceAPIError::invalidURL());
        request.setHeader(name, value);
    }
    return request;
}

}  // namespace

std::string pathID(const UUID& id) { return id.lowercaseString(); }

std::string pathSegment(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Dots are escaped only when they are the entire segment: ".." becomes "%2E%2E", while "v1.2"
    // stays as it is.
    const bool onlyDots = text == "." || text == "..";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte) && !(onlyDots && byte == '.')) {
            out += c;
        } else {
            // Works byte by byte, so a two-byte UTF-8 letter such as "é" becomes "%C3%A9".
            appendEscaped(out, byte);
        }
    }
    return out;
}

std::optional<std::string> identifierSegment(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return pathSegment(text);
}

std::expected<HTTPRequest, SharedWorkspaceAPIError> buildRequest(
    const std::string& baseURL, const std::string& path, const std::string& method,
    std::optional<std::string> jsonBody, const std::string& accessToken,
    const std::vector<std::pair<std::string, std::string>>& additionalHeaders) {
    const std::optional<HTTPURL> url = HTTPURL::resolve(baseURL, path);
    if (!url) return std::unexpected(SharedWorkspaceAPIError::invalidBaseURL());
    if (!url->mayCarryCredentials()) {
        return std::unexpected(SharedWorkspaceAPIError::transport(std::string(insecureServerAddressSentence)));
    }
    HTTPRequest request;
    request.url = url->text();
    request.method = method;
    request.timeoutSeconds = requestTimeoutSeconds;
    request.setHeader("Accept", "application/json");
    request.setHeader(std::string(eventContractHeader), std::string(eventContractVersion));
    request.setHeader("Authorization", "Bearer " + accessToken);
    // Set after the common headers, so that a caller's value for the same name wins.
    for (const auto& [name, value] : additionalHeaders) request.setHeader(name, value);
    // Tested for presence, not length: an empty string still counts as a body and gets the content
    // type, which also wins over one from `additionalHeaders`.
    if (jsonBody) {
        request.setHeader("Content-Type", "application/json");
        request.body = std::move(*jsonBody);
    }
    return request;
}

std::expected<HTTPRequest, SharedWorkspaceAPIError> buildPresignedUploadRequest(
    const std::string& urlString, const std::map<std::string, std::string>& requiredHeaders, std::string data) {
    auto request = presignedUploadRequest(urlString, requiredHeaders);
    if (request) request->body = std::move(data);
    return request;
}

std::expected<HTTPRequest, SharedWorkspaceAPIError> buildPresignedUploadRequest(
    const std::string& urlString, const std::map<std::string, std::string>& requiredHeaders, HTTPFileBody file) {
    auto request = presignedUploadRequest(urlString, requiredHeaders);
    if (request) request->bodyFile = std::move(file);
    return request;
}

std::expected<HTTPRequest, SharedWorkspaceAPIError> buildStorageDownloadRequest(const std::string& urlString,
                                                                                std::int64_t maximumBytes) {
    const auto url = storageURL(urlString);
    if (!url) return std::unexpected(SharedWorkspaceAPIError::invalidURL());
    HTTPRequest request;
    request.url = url->text();
    request.method = "GET";
    request.timeoutSeconds = requestTimeoutSeconds;
    // The time limit then counts a stall, not the whole download, so a large file on a slow line
    // is not cut off midway.
    request.timeoutRule = HTTPRequest::TimeoutRule::inactivity;
    request.maximumResponseBytes = maximumBytes;
    return request;
}

std::string workspacePath(const UUID& workspaceID) { return "/api/v1/workspaces/" + pathID(workspaceID); }

std::string projectPath(const UUID& workspaceID, const UUID& projectID) {
    return workspacePath(workspaceID) + "/projects/" + pathID(projectID);
}

// `project_id` is written in every case, so the optional time can always be joined with "&".
std::string worldModelMomentumPath(const UUID& workspaceID, const UUID& projectID, std::optional<Instant> asOf) {
    std::string path = "/api/v1/workspaces/" + pathID(workspaceID) + "/world-model/momentum?project_id=" +
                       pathID(projectID);
    // The date form has only digits, "-", ":", "T" and "Z", all allowed in a query value.
    if (asOf) path += "&as_of=" + iso8601::format(*asOf);
    return path;
}

}  // namespace dovede::SharedWorkspaceRequestBuilding
