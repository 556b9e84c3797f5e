#pragma once

#include <deque>
#include <expected>
#include <mutex>
#include <vector>

#include "core/services/http/HTTPTransport.hpp"

namespace dovede::testing {

// An HTTP transport that records every request and answers from a script, first in first
// out; with nothing scripted it answers 200 with an empty body. It never touches the
// network, so the client's own request building is what the test sees.
class RecordingHTTPTransport final : public HTTPTransport {
public:
    using Answer = std::expected<HTTPResponse, HTTPTransportError>;

    std::expected<HTTPResponse, HTTPTransportError> send(const HTTPRequest& request) override {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (answers_.empty()) return HTTPResponse{200, {}, ""};
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }

    void answer(long status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
        std::lock_guard lock(mutex_);
        answers_.emplace_back(HTTPResponse{status, std::move(headers), std::move(body)});
    }
    void fail(HTTPTransportError error) {
        std::lock_guard lock(mutex_);
        answers_.emplace_back(std::unexpected(std::move(error)));
    }

    std::vector<HTTPRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::deque<Answer> answers_;
    std::vector<HTTPRequest> requests_;
};

}  // namespace dovede::testing
