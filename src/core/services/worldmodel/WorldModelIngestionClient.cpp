/*
 * Sends a batch of envelopes to the ingest endpoint as one authorized POST and turns the outcome
 * into a decoded response or an export error. A push first passes the checks that need no network,
 * then serializes the batch, runs the transfer in the background and judges the status before
 * decoding the body. Failures come back as values in the expected result, split into invalid base
 * URL, transport and server errors.
 */
#include "core/services/worldmodel/WorldModelIngestionClient.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/worldmodel/WorldModelEnvelopeJson.hpp"
#include "core/models/worldmodel/WorldModelIngestionResponseJson.hpp"
#include "core/services/http/HTTPTransport.hpp"
#include "core/services/http/HTTPURL.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

// The transport is shared, but the executor and main queue are held by reference, so both must
// outlive the client.
WorldModelIngestionClient::WorldModelIngestionClient(std::string baseURL, std::shared_ptr<HTTPTransport> transport,
                                                     BackgroundExecutor& executor, MainQueue& mainQueue)
    : baseURL_(std::move(baseURL)), transport_(std::move(transport)), executor_(executor), mainQueue_(mainQueue) {}

bool WorldModelIngestionClient::allowsBearerTransport(std::string_view baseURL) {
    const auto url = HTTPURL::parse(baseURL);
    if (!url) return false;
    if (url->scheme == "https") return true;
    if (url->scheme != "http") return false;
    // The host exactly, so that "127.0.0.1.example" is not this computer.
    std::string_view host = url->host;
    // An IPv6 host may come in brackets: "[::1]" has 5 characters, so substr(1, 3) leaves "::1".
    // The size test comes first because front() and back() need a non-empty view.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return host == "localhost" || host == "127.0.0.1" || host == "::1";
}

std::string WorldModelIngestionClient::encodedBody(std::span<const WorldModelEnvelope> envelopes) {
    // Starting from array() matters for an empty span: it dumps as "[]", where a
    // default-constructed value would dump as "null".
    json::Json array = json::Json::array();
    for (const auto& envelope : envelopes) array.push_back(json::encode(envelope));
    return array.dump();
}

WorldModelIngestionClient::PushResult WorldModelIngestionClient::push(std::span<const WorldModelEnvelope> envelopes,
                                                                      std::string accessToken) {
    if (envelopes.empty()) co_return WorldModelIngestionResponse{};
    // Checked before the token is put into any header, so a refused base URL never gets a request
    // built for it.
    if (!allowsBearerTransport(baseURL_)) {
        co_return std::unexpected(WorldModelExportError::transport(std::string(insecureSentence)));
    }
    const auto endpoint = HTTPURL::resolve(baseURL_, ingestPath);
    if (!endpoint) co_return std::unexpected(WorldModelExportError{WorldModelExportError::InvalidBaseURL{}});
    HTTPRequest request;
    request.method = "POST";
    request.url = endpoint->text();
    request.timeoutSeconds = 60;
    request.followsRedirects = false;
    request.setHeader("Accept", "application/json");
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Authorization", "Bearer " + accessToken);
    // The span is last read here, ahead of the co_await; serializing after it could touch storage
    // the caller has already released.
    request.body = encodedBody(envelopes);
    HTTPTransfer transfer{transport_, std::move(request)};
    const auto response = co_await runInBackground(executor_, mainQueue_, transfer);
    if (!response) co_return std::unexpected(WorldModelExportError::transport(response.error().description));
    if (response->statusCode < 200 || response->statusCode > 299) {
        // The body is server text of unknown encoding, so bytes that are not valid UTF-8 give way
        // to a fixed sentence.
        std::string message = text::isValidUTF8(response->body) ? response->body : std::string(failedSentence);
        co_return std::unexpected(WorldModelExportError::server(static_cast<int>(response->statusCode), std::move(message)));
    }
    auto decoded = json::decodeText<WorldModelIngestionResponse>(response->body, json::DateDecoding::lenient);
    // A success status with an undecodable body is still a failure, reported as a transport error.
    if (!decoded) co_return std::unexpected(WorldModelExportError::transport(decoded.error().message()));
    co_return std::move(*decoded);
}

}  // namespace dovede
