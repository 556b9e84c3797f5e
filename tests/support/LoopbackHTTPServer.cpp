/*
 * Runs an httplib server on its own thread and passes each request through one shared path: copy
 * it into a RecordedRequest, store it, ask the handler, copy the answer back. The constructor
 * returns only once the server is running. Requests arrive on httplib's threads while the test
 * reads from its own, so the recorded list is guarded by a mutex.
 */
#include "support/LoopbackHTTPServer.hpp"

#include <httplib.h>
#include <strings.h>

#include <thread>

namespace dovede::testing {

// Header names compare without regard to case, and the first match wins when a name is repeated.
std::optional<std::string> RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    }
    return std::nullopt;
}

struct LoopbackHTTPServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<RecordedRequest> requests;
};

LoopbackHTTPServer::LoopbackHTTPServer(Handler handler) : impl_(std::make_unique<Impl>()) {
    auto respond = [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded;
        recorded.method = request.method;
        recorded.path = request.path;
        // A target of "/items?a=1&b=2" gives the query "a=1&b=2"; without a question mark the
        // query stays empty.
        const auto question = request.target.find('?');
        if (question != std::string::npos) recorded.query = request.target.substr(question + 1);
        for (const auto& [name, value] : request.headers) recorded.headers.emplace_back(name, value);
        recorded.body = request.body;
        {
            // The lock ends before the handler runs, so a handler may call requests() without
            // deadlocking, and finds its own request there.
            std::lock_guard lock(impl_->mutex);
            impl_->requests.push_back(recorded);
        }
        ScriptedResponse scripted = handler(recorded);
        response.status = scripted.status;
        for (const auto& [name, value] : scripted.headers) response.set_header(name, value);
        if (!scripted.body.empty()) response.set_content(scripted.body, scripted.contentType);
    };
    for (const char* pattern : {".*"}) {
        impl_->server.Get(pattern, respond);
        impl_->server.Post(pattern, respond);
        impl_->server.Patch(pattern, respond);
        impl_->server.Put(pattern, respond);
        impl_->server.Delete(pattern, respond);
    }
    // One request per connection: a kept-alive connection would hold the server's stop
    // until its idle timeout.
    impl_->server.set_keep_alive_max_count(1);
    // Binding before the thread starts means the port is known when listening begins.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::yield();
}

LoopbackHTTPServer::~LoopbackHTTPServer() {
    // Stopping comes before the join, because the thread ends only when listening does.
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string LoopbackHTTPServer::baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<RecordedRequest> LoopbackHTTPServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

}  // namespace dovede::testing
