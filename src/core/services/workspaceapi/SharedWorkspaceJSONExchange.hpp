#pragma once

// The workspace server's JSON family as the area clients speak it: bodies written with
// their codecs, `SharedWorkspaceRequests::send` defined, answers read. For .cpp files only
// (pulls in nlohmann/json.hpp through JsonCoding.hpp).

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json/ArrayDecoding.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/TapeDecoding.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/services/http/HTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceReplyClassification.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequests.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

// Named, not anonymous: the helper's member template keeps the exchange in its coroutine
// frame, and every area client's .cpp includes this header.
namespace SharedWorkspaceJSONExchange {

inline bool isSuccess(long status) { return status >= 200 && status <= 299; }

inline std::optional<std::string> noBody() { return std::nullopt; }

template <typename T>
std::string encodeBody(const T& body) {
    return json::encode(body).dump();
}

template <typename T>
struct ListElement {
    static constexpr bool isList = false;
};
template <typename E>
struct ListElement<std::vector<E>> {
    static constexpr bool isList = true;
    using Type = E;
};

// A 2xx answer read as `T` with the account date rule; a body that does not read is a
// transport failure carrying the decoder's sentence. Listings are read one element at a
// time, so a long one never holds its whole parsed tree; the project's event listings,
// the long ones, are read on simdjson's tape a run of elements at a time.
template <typename T>
std::expected<T, SharedWorkspaceAPIError> decodeReply(const std::string& body) {
    auto decoded = [&] {
        if constexpr (std::is_same_v<T, std::vector<SharedWorkspaceEventEnvelope>>) {
            return json::decodeLargeArrayText<SharedWorkspaceEventEnvelope>(body, json::DateDecoding::lenient);
        } else if constexpr (ListElement<T>::isList) {
            return json::decodeArrayText<typename ListElement<T>::Type>(body, json::DateDecoding::lenient);
        } else {
            return json::decodeText<T>(body, json::DateDecoding::lenient);
        }
    }();
    if (!decoded) return std::unexpected(SharedWorkspaceAPIError::transport(decoded.error().description));
    return std::move(*decoded);
}

// The transfer and the reading of its answer, as one piece of background work: nothing in
// it touches main-thread state.
template <typename T>
struct Exchange {
    std::shared_ptr<HTTPTransport> transport;
    HTTPRequest request;

    std::expected<T, SharedWorkspaceAPIError> operator()() const {
        auto response = transport->send(request);
        if (!response) return std::unexpected(SharedWorkspaceReplyClassification::transferFailure(response.error()));
        if (!isSuccess(response->statusCode)) {
            return std::unexpected(
                SharedWorkspaceReplyClassification::decodeServerError(response->statusCode, response->body));
        }
        if constexpr (std::is_void_v<T>) {
            return {};
        } else {
            return decodeReply<T>(response->body);
        }
    }
};

template <typename T>
Task<std::expected<T, SharedWorkspaceAPIError>> failed(SharedWorkspaceAPIError error) {
    co_return std::unexpected(std::move(error));
}

}  // namespace SharedWorkspaceJSONExchange

template <typename T>
SharedWorkspaceAPIResult<T> SharedWorkspaceRequests::send(std::string path, std::string method,
                                                          std::optional<std::string> jsonBody,
                                                          std::string accessToken, Headers additionalHeaders) {
    auto request = build(path, method, std::move(jsonBody), accessToken, additionalHeaders);
    if (!request) co_return std::unexpected(std::move(request.error()));
    SharedWorkspaceJSONExchange::Exchange<T> exchange{transport_, std::move(*request)};
    co_return co_await runInBackground(executor_, mainQueue_, exchange);
}

}  // namespace dovede
