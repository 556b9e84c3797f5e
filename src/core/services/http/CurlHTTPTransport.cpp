#include "core/services/http/CurlHTTPTransport.hpp"

#include <curl/curl.h>

#include <cmath>
#include <memory>
#include <mutex>

#include "core/services/http/HTTPURL.hpp"

namespace dovede {
namespace {

constexpr int maximumRedirects = 5;

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// One handle per worker thread: curl keeps its connection cache in the handle.
CURL* threadHandle() {
    thread_local std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
    return handle.get();
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The body being received and the most bytes it may reach.
struct BodySink {
    std::string* body = nullptr;
    std::optional<std::int64_t> maximumBytes;
    bool exceeded = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    auto& sink = *static_cast<BodySink*>(target);
    const size_t length = size * count;
    if (sink.maximumBytes && static_cast<std::int64_t>(sink.body->size() + length) > *sink.maximumBytes) {
        // Returning less than was given makes curl stop the transfer.
        sink.exceeded = true;
        return 0;
    }
    sink.body->append(data, length);
    return length;
}

size_t appendHeader(char* data, size_t size, size_t count, void* target) {
    auto& response = *static_cast<HTTPResponse*>(target);
    std::string_view line(data, size * count);
    // A new status line starts a new header block (an interim 100 Continue, for one).
    if (line.starts_with("HTTP/")) {
        response.headers.clear();
        return size * count;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return size * count;
    auto trim = [](std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
        return std::string(text);
    };
    response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return size * count;
}

HTTPTransportError failure(HTTPTransportError::Kind kind, std::string description) {
    return HTTPTransportError{kind, std::move(description)};
}

HTTPTransportError curlFailure(CURLcode code, const HTTPURL& url) {
    const std::string where = url.textWithoutQuery();
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return failure(HTTPTransportError::Kind::timedOut, "The request to " + where + " timed out.");
        case CURLE_COULDNT_CONNECT:
            return failure(HTTPTransportError::Kind::cannotConnect, "Could not connect to the server at " + where + ".");
        case CURLE_COULDNT_RESOLVE_HOST:
            return failure(HTTPTransportError::Kind::cannotFindHost, "The server " + url.host + " could not be found.");
        default:
            return failure(HTTPTransportError::Kind::other,
                           "The request to " + where + " failed: " + curl_easy_strerror(code) + ".");
    }
}

std::expected<HTTPResponse, HTTPTransportError> transferOnce(const HTTPRequest& request, const HTTPURL& url) {
    CURL* handle = threadHandle();
    if (!handle) return std::unexpected(failure(HTTPTransportError::Kind::other, "The network is not available."));
    curl_easy_reset(handle);

    const std::string target = url.text();
    curl_easy_setopt(handle, CURLOPT_URL, target.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    const long timeoutMilliseconds = std::lround(std::max(0.001, request.timeoutSeconds) * 1000);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMilliseconds);

    if (request.method == "GET") {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (request.body) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body->data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    } else if (request.method != "GET" && request.method != "HEAD") {
        // An empty body with its length, so the server does not wait for one.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
    }

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    auto addHeader = [&](const std::string& line) {
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (grown) {
            headers.release();
            headers.reset(grown);
        }
    };
    for (const auto& [name, value] : request.headers) addHeader(name + ": " + value);
    // curl adds these on its own; the server clients say exactly what they send.
    if (!request.header("Content-Type")) addHeader("Content-Type:");
    addHeader("Expect:");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    HTTPResponse response;
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    BodySink sink{&response.body, request.maximumResponseBytes};
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response);

    const CURLcode code = curl_easy_perform(handle);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
    if (sink.exceeded) {
        return std::unexpected(failure(HTTPTransportError::Kind::other,
                                       "The answer from " + url.textWithoutQuery() + " is larger than allowed."));
    }
    if (code != CURLE_OK) return std::unexpected(curlFailure(code, url));
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.statusCode);
    return response;
}

bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

}  // namespace

CurlHTTPTransport::CurlHTTPTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::expected<HTTPResponse, HTTPTransportError> CurlHTTPTransport::send(const HTTPRequest& original) {
    HTTPRequest request = original;
    std::optional<HTTPURL> url = HTTPURL::parse(request.url);
    for (int hop = 0;; ++hop) {
        if (!url) return std::unexpected(failure(HTTPTransportError::Kind::invalidURL, "The server address is not valid."));
        if (!url->mayCarryCredentials()) {
            return std::unexpected(failure(HTTPTransportError::Kind::insecureURL, std::string(insecureServerAddressSentence)));
        }
        auto response = transferOnce(request, *url);
        if (!response || !request.followsRedirects || !isRedirect(response->statusCode)) return response;
        const std::optional<std::string> location = response->header("Location");
        if (!location) return response;
        if (hop >= maximumRedirects) {
            return std::unexpected(failure(HTTPTransportError::Kind::tooManyRedirects,
                                           "The server at " + url->textWithoutQuery() + " redirected too many times."));
        }
        std::optional<HTTPURL> next = HTTPURL::resolve(url->text(), *location);
        const long status = response->statusCode;
        if (status == 303 || ((status == 301 || status == 302) && request.method == "POST")) {
            request.method = "GET";
            request.body.reset();
            request.removeHeader("Content-Type");
        }
        if (next && next->origin() != url->origin()) {
            // Credentials stay with the origin they were meant for.
            if (request.body) return response;
            request.removeHeader("Authorization");
        }
        url = std::move(next);
    }
}

}  // namespace dovede
