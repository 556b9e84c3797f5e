/*
 * Runs the curl transport against small HTTP servers on the loopback interface and compares what
 * the caller gets back with what the servers recorded. Each server is given a lambda that scripts
 * its answer from the received request, and the lambda runs while the test thread is blocked in
 * `send`. Locals captured by reference are therefore declared before the server that uses them.
 * The cases cover redirects, refused addresses, timeouts, size limits, and bodies read from or
 * written to files. A failure in reaching or reading a server comes back as an error value,
 * whereas an HTTP status such as 403 or 418 is an ordinary response.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/http/HTTPURL.hpp"
#include "support/LoopbackHTTPServer.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace curl_http_transport_tests {

using testing::LoopbackHTTPServer;
using testing::RecordedRequest;
using testing::ScriptedResponse;

// Builds a request that carries a bearer token whatever the arguments, so a redirect test can tell
// from the recorded headers whether the credential travelled. A JSON content type is added only
// together with a body.
HTTPRequest request(std::string url, std::string method = "GET", std::optional<std::string> body = {}) {
    HTTPRequest made;
    made.url = std::move(url);
    made.method = std::move(method);
    made.setHeader("Authorization", "Bearer secret-token");
    if (body) {
        made.setHeader("Content-Type", "application/json");
        made.body = std::move(body);
    }
    return made;
}

TEST(CurlHTTPTransport, RedirectsKeepCredentialsOnlyWithinTheirOrigin) {
    struct Case {
        std::string name;
        // Selects both the `Location` the first server sends and the server whose record is taken
        // as the target's.
        bool crossOrigin;
        int status;
        std::string method;
        std::optional<std::string> body;
        // False means the redirect answer itself is handed to the caller and the target hears
        // nothing.
        bool followed;
        // `std::nullopt` asks for the header to be absent; an empty header would not match it.
        std::optional<std::string> authorizationAtTarget;
        std::string methodAtTarget;
    };
    // What may cross to another origin depends on what the redirect would carry. A 303 turns the
    // POST into a GET without a body, so it is followed with the token removed. A 308 keeps method
    // and body, which would hand the password to the other origin, so it is not followed. Within
    // one origin a 307 repeats the POST with its body and token.
    const std::vector<Case> cases = {
        {"same origin 302 GET", false, 302, "GET", {}, true, "Bearer secret-token", "GET"},
        {"same origin 307 POST", false, 307, "POST", "{}", true, "Bearer secret-token", "POST"},
        {"other origin 302 GET", true, 302, "GET", {}, true, std::nullopt, "GET"},
        {"other origin 303 POST", true, 303, "POST", "{\"password\":\"pw\"}", true, std::nullopt, "GET"},
        {"other origin 308 POST", true, 308, "POST", "{\"password\":\"pw\"}", false, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHTTPServer other([](const RecordedRequest&) { return ScriptedResponse{200, R"({"ok":true})"}; });
        // Another port on the same machine is another origin.
        const std::string otherURL = "http://localhost:" + std::to_string(other.port()) + "/landing";
        // Only the path `/landing` ends the chain here; any other path gets the redirect. Without
        // that branch a same-origin case would be sent from `/landing` to `/landing` again.
        LoopbackHTTPServer origin([&](const RecordedRequest& received) {
            if (received.path == "/landing") return ScriptedResponse{200, R"({"ok":true})"};
            return ScriptedResponse{c.status, "", "application/json",
                                    {{"Location", c.crossOrigin ? otherURL : std::string("/landing")}}};
        });
        CurlHTTPTransport transport;
        auto response = transport.send(request(origin.baseURL() + "/start", c.method, c.body));
        ASSERT_TRUE(response.has_value()) << response.error().description;
        std::vector<RecordedRequest> atTarget = other.requests();
        if (!c.crossOrigin) {
            atTarget = origin.requests();
            // The origin has also recorded the first request to `/start`, which must go before the
            // count of exactly one is checked.
            std::erase_if(atTarget, [](const auto& received) { return received.path != "/landing"; });
        }
        if (!c.followed) {
            EXPECT_EQ(response->statusCode, c.status);
            EXPECT_TRUE(atTarget.empty());
            continue;
        }
        EXPECT_EQ(response->statusCode, 200);
        // Fatal on purpose, since the lines below index the first element.
        ASSERT_EQ(atTarget.size(), 1u);
        EXPECT_EQ(atTarget[0].header("Authorization"), c.authorizationAtTarget);
        EXPECT_EQ(atTarget[0].method, c.methodAtTarget);
        // A target reached by GET must have received no body, even when the first request had one:
        // the 303 case starts with a password and expects an empty string here. The 307 case
        // expects its `{}` again.
        EXPECT_EQ(atTarget[0].body, c.methodAtTarget == "GET" ? "" : c.body.value_or(""));
    }
}

// An address is judged before a connection is tried. The ftp case shows that a loopback host does
// not make up for a scheme other than http or https.
TEST(CurlHTTPTransport, RefusesPlainHTTPToOtherMachinesBeforeSending) {
    CurlHTTPTransport transport;
    for (const std::string url : {"http://example.com/api", "http://10.0.0.1:8000/x", "ftp://127.0.0.1/x"}) {
        SCOPED_TRACE(url);
        auto response = transport.send(request(url));
        ASSERT_FALSE(response.has_value());
        // `cannotConnect` would mean that the transport had gone as far as trying to reach the
        // host.
        EXPECT_NE(response.error().kind, HTTPTransportError::Kind::cannotConnect);
    }
    EXPECT_EQ(transport.send(request("http://example.com/api")).error().kind, HTTPTransportError::Kind::insecureURL);
    EXPECT_EQ(transport.send(request("http://example.com/api")).error().description, insecureServerAddressSentence);

    // A loopback server cannot bounce the credentials to plain http elsewhere either.
    LoopbackHTTPServer bouncer([](const RecordedRequest&) {
        return ScriptedResponse{302, "", "application/json", {{"Location", "http://example.com/steal"}}};
    });
    // The first hop is allowed because it goes to loopback, so the refusal here comes from
    // checking the redirect's target. Unlike the 308 above, which is returned as a response, this
    // redirect ends in an error.
    auto bounced = transport.send(request(bouncer.baseURL() + "/x"));
    ASSERT_FALSE(bounced.has_value());
    EXPECT_EQ(bounced.error().kind, HTTPTransportError::Kind::insecureURL);
}

TEST(CurlHTTPTransport, ARefusedConnectionIsATransportErrorWithoutTheQuery) {
    int closedPort = 0;
    {
        // Started only to be given a port number. The server is destroyed at the end of the block,
        // which leaves a port on which nothing is expected to listen.
        LoopbackHTTPServer gone([](const RecordedRequest&) { return ScriptedResponse{}; });
        closedPort = gone.port();
    }
    CurlHTTPTransport transport;
    auto response = transport.send(request("http://127.0.0.1:" + std::to_string(closedPort) + "/path?token=hush#frag"));
    ASSERT_FALSE(response.has_value());
    EXPECT_EQ(response.error().kind, HTTPTransportError::Kind::cannotConnect);
    // The path stays in the message so that a failure can be traced to its request, while the
    // query is left out because it may hold a token.
    EXPECT_NE(response.error().description.find("/path"), std::string::npos);
    EXPECT_EQ(response.error().description.find("hush"), std::string::npos);
}

TEST(CurlHTTPTransport, AnAnswerLateBeyondTheTimeoutIsATimeOut) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    LoopbackHTTPServer slow([&](const RecordedRequest&) {
        std::unique_lock lock(mutex);
        // The predicate covers both a spurious wake-up and a release that came before the handler
        // began to wait.
        released.wait(lock, [&] { return release; });
        return ScriptedResponse{200, "{}"};
    });
    CurlHTTPTransport transport;
    HTTPRequest late = request(slow.baseURL() + "/slow?key=hush");
    // The handler answers only after `release` is set, which happens after `send` has returned, so
    // this limit is what ends the call.
    late.timeoutSeconds = 0.2;
    auto response = transport.send(late);
    {
        // The handler is released before any assertion. A failing `ASSERT_FALSE` returns from the
        // test at once and would leave the handler waiting on a mutex and a condition variable
        // that are going out of scope. Setting the flag under the mutex keeps the notification
        // from falling between the handler's check and its wait.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_FALSE(response.has_value());
    EXPECT_EQ(response.error().kind, HTTPTransportError::Kind::timedOut);
    EXPECT_EQ(response.error().description.find("hush"), std::string::npos);
}

TEST(CurlHTTPTransport, SendsExactlyTheGivenHeadersAndReturnsAnyStatus) {
    LoopbackHTTPServer server([](const RecordedRequest&) {
        return ScriptedResponse{418, "teapot", "text/plain", {{"X-Answer", "42"}}};
    });
    CurlHTTPTransport transport;
    // Built without the `request` helper so that the caller sets no header at all. Left to itself,
    // curl adds a form content type to a POST with a body, and the check below requires that none
    // arrives.
    HTTPRequest plain;
    plain.url = server.baseURL() + "/x";
    plain.method = "POST";
    plain.body = "raw";
    auto response = transport.send(plain);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->statusCode, 418);
    EXPECT_EQ(response->body, "teapot");
    // The server sent `X-Answer`; the lookup by another spelling shows that header names are
    // matched without regard to case.
    EXPECT_EQ(response->header("x-answer"), "42");
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header("Content-Type"), std::nullopt);
    EXPECT_EQ(received[0].body, "raw");
}

TEST(CurlHTTPTransport, AnAnswerLargerThanTheRequestAllowsIsAbandoned) {
    struct Case {
        std::size_t bodyBytes;
        // No value means no limit, whereas zero is a real limit that a single byte exceeds.
        std::optional<std::int64_t> maximum;
        bool received;
    };
    // The limit is inclusive: 1048576 bytes pass under a limit of 1048576, and 1048577 bytes do
    // not.
    const std::vector<Case> cases = {
        {1 << 20, std::nullopt, true},
        {1 << 20, 1 << 20, true},
        {(1 << 20) + 1, 1 << 20, false},
        {1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bodyBytes);
        const std::string body(c.bodyBytes, 'x');
        LoopbackHTTPServer server([&](const RecordedRequest&) { return ScriptedResponse{200, body, "text/plain"}; });
        CurlHTTPTransport transport;
        HTTPRequest download;
        download.url = server.baseURL() + "/file";
        download.maximumResponseBytes = c.maximum;
        auto response = transport.send(download);
        EXPECT_EQ(response.has_value(), c.received);
        if (response) { EXPECT_EQ(response->body.size(), c.bodyBytes); }
    }
}

// Bytes that differ from one position to the next, more than one piece of curl's buffer.
std::string patternedBytes(std::size_t count) {
    std::string bytes(count, '\0');
    // The product alone would repeat every 256 positions, so the quotient shifts each round:
    // position 0 gives 0, but position 256 gives 7936 + 36, which is 36 after masking. A block
    // that was lost, repeated or swapped therefore shows up in a comparison.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 31 + i / 7) & 0xff);
    return bytes;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps newline bytes from being translated. The temporary stream closes at the
    // end of the statement, so the file is complete before a transport opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(CurlHTTPTransport, AFileBodyIsSentExactlyAsMeasuredOrNotAtAll) {
    const std::string bytes = patternedBytes((1 << 20) + 3);
    struct Case {
        std::string name;
        bool fileExists;
        // The size the caller states in the request, which need not be the size the file has when
        // it is sent.
        std::int64_t announced;
        bool sent;
    };
    const auto size = static_cast<std::int64_t>(bytes.size());
    // The file has 1048579 bytes. Announcing 1048580 stands for a file that lost a byte after it
    // was measured, and 1048578 for one that gained a byte; both must fail, so neither padding nor
    // cutting is acceptable.
    const std::vector<Case> cases = {
        {"the measured size", true, size, true},
        {"a file that shrank since", true, size + 1, false},
        {"a file that grew since", true, size - 1, false},
        {"a file that is gone", false, size, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder folder;
        const auto file = folder / "upload.bin";
        if (c.fileExists) writeBytes(file, bytes);
        LoopbackHTTPServer server([](const RecordedRequest&) { return ScriptedResponse{200, ""}; });
        CurlHTTPTransport transport;
        HTTPRequest put;
        put.url = server.baseURL() + "/bucket/key";
        put.method = "PUT";
        put.setHeader("Content-Type", "application/octet-stream");
        put.bodyFile = HTTPFileBody{file, c.announced};

        auto response = transport.send(put);

        EXPECT_EQ(response.has_value(), c.sent);
        const auto received = server.requests();
        if (!c.sent) {
            // The server must not have recorded a request, so a partial file can't be taken for a
            // finished upload.
            EXPECT_TRUE(received.empty());
            continue;
        }
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, "PUT");
        EXPECT_EQ(received[0].header("Content-Length"), std::to_string(bytes.size()));
        // Compared inside `EXPECT_TRUE` so that a mismatch does not print a megabyte of binary
        // data twice.
        EXPECT_TRUE(received[0].body == bytes);
    }
}

TEST(CurlHTTPTransport, AFileBodyIsNotCarriedToAnotherOrigin) {
    testing::ScratchFolder folder;
    writeBytes(folder / "upload.bin", "secret bytes");
    LoopbackHTTPServer other([](const RecordedRequest&) { return ScriptedResponse{200, ""}; });
    LoopbackHTTPServer origin([&](const RecordedRequest&) {
        // A 307 asks for the same method and body at the new place, so following it would upload
        // the file to the other server.
        return ScriptedResponse{307, "", "text/plain", {{"Location", other.baseURL() + "/landing"}}};
    });
    // Another port on the same machine is another origin.
    CurlHTTPTransport transport;
    HTTPRequest put;
    put.url = "http://localhost:" + std::to_string(origin.port()) + "/bucket/key";
    put.method = "PUT";
    // Twelve is the exact length of `secret bytes`; a different number would fail the upload for
    // its size before the redirect is reached.
    put.bodyFile = HTTPFileBody{folder / "upload.bin", 12};

    auto response = transport.send(put);

    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->statusCode, 307);
    EXPECT_TRUE(other.requests().empty());
}

TEST(CurlHTTPTransport, ASuccessfulAnswerGoesIntoItsOwnFileAndOtherAnswersStayInMemory) {
    const std::string large = patternedBytes((1 << 20) + 5);
    struct Case {
        std::string name;
        int status;
        std::string body;
        std::optional<std::int64_t> maximum;
        // What already stands at the destination: nothing, a file, or a link to a file.
        std::string standing;
        // False when the call must end in an error, as it does when the limit is passed or the
        // destination is already taken.
        bool answered;
        bool fileWritten;
    };
    // Only a successful status sends the body to the file: the 403 keeps its text in memory, where
    // the caller can read the reason. The large body has 1048581 bytes, so it fits under 2097152
    // and exceeds 1048576. An existing file or link makes the call fail instead of being replaced.
    const std::vector<Case> cases = {
        {"a large file", 200, large, 1 << 21, "", true, true},
        {"an empty file", 200, "", std::nullopt, "", true, true},
        {"a refusal", 403, "Signature expired.", 1 << 21, "", true, false},
        {"over the limit", 200, large, 1 << 20, "", false, false},
        {"a file already there", 200, "fresh", std::nullopt, "file", false, false},
        {"a link already there", 200, "fresh", std::nullopt, "link", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder folder;
        const auto destination = folder / "download.part";
        const auto elsewhere = folder / "elsewhere.txt";
        writeBytes(elsewhere, "untouched");
        if (c.standing == "file") writeBytes(destination, "earlier");
        // The link leads to a file with known content, so writing through it would be noticed.
        if (c.standing == "link") std::filesystem::create_symlink(elsewhere, destination);
        LoopbackHTTPServer server([&](const RecordedRequest&) {
            return ScriptedResponse{c.status, c.body, "application/octet-stream"};
        });
        CurlHTTPTransport transport;
        HTTPRequest get;
        get.url = server.baseURL() + "/bucket/key";
        get.maximumResponseBytes = c.maximum;
        get.responseBodyFile = destination;

        auto response = transport.send(get);

        EXPECT_EQ(response.has_value(), c.answered);
        // Checked in every case and before the early `continue`, since a wrongly followed link
        // matters most when the call fails.
        EXPECT_EQ(testing::readFile(elsewhere), "untouched");
        if (c.standing == "file") {
            EXPECT_EQ(testing::readFile(destination), "earlier");
        }
        if (!c.answered) continue;
        EXPECT_EQ(response->statusCode, c.status);
        if (c.fileWritten) {
            EXPECT_TRUE(response->body.empty());
            // `symlink_status` looks at the entry itself. With `status`, a link to a regular file
            // would pass as one.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(destination)));
            EXPECT_TRUE(testing::readFile(destination) == c.body);
            // The file must be readable and writable by its owner and by nobody else, because a
            // download may be private.
            EXPECT_EQ(std::filesystem::status(destination).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        } else {
            EXPECT_EQ(response->body, c.body);
            EXPECT_FALSE(std::filesystem::exists(destination));
        }
    }
}

// A clock that moves on by `step` seconds at each reading: a transfer that is read many
// times spans a long time.
struct SteppingClock {
    // Shared so that the test can read the count after the transport has taken its clock, and
    // atomic so that readings may come from more than one thread.
    std::shared_ptr<std::atomic<std::int64_t>> readings = std::make_shared<std::atomic<std::int64_t>>(0);
    std::int64_t step;
    CurlHTTPTransport::Clock clock() const {
        // The pointer and the step are copied into the callable, which therefore does not depend
        // on the `SteppingClock` staying alive.
        return [readings = readings, step = step] {
            // `fetch_add` returns the value before the increment, so a step of 61 yields 0, 61,
            // 122 seconds and so on.
            return std::chrono::steady_clock::time_point(std::chrono::seconds(readings->fetch_add(1) * step));
        };
    }
};

// 50 MB moving for far longer than the 60 s timeout (on the transfer's clock) is not cut,
// either way; a transfer that does not move at all is given up as timed out.
TEST(CurlHTTPTransport, AFileTransferIsTimedByHowLongNothingMoves) {
    const std::string bytes = patternedBytes(50 << 20);
    testing::ScratchFolder folder;
    writeBytes(folder / "upload.bin", bytes);
    LoopbackHTTPServer server([&](const RecordedRequest& received) {
        if (received.method == "PUT") return ScriptedResponse{200, ""};
        return ScriptedResponse{200, bytes, "application/octet-stream"};
    });
    // A gap of one second between readings stays far below the timeout, so bytes that keep
    // arriving must keep the transfer alive however large the sum becomes.
    const SteppingClock oneSecondALook{.step = 1};
    CurlHTTPTransport transport(oneSecondALook.clock());

    HTTPRequest put;
    put.url = server.baseURL() + "/bucket/key";
    put.method = "PUT";
    put.bodyFile = HTTPFileBody{folder / "upload.bin", static_cast<std::int64_t>(bytes.size())};
    put.timeoutRule = HTTPRequest::TimeoutRule::inactivity;
    const auto sent = transport.send(put);
    ASSERT_TRUE(sent.has_value()) << sent.error().description;
    EXPECT_EQ(sent->statusCode, 200);

    HTTPRequest get;
    get.url = server.baseURL() + "/bucket/key";
    get.responseBodyFile = folder / "download.part";
    get.timeoutRule = HTTPRequest::TimeoutRule::inactivity;
    const auto fetched = transport.send(get);
    ASSERT_TRUE(fetched.has_value()) << fetched.error().description;
    EXPECT_TRUE(testing::readFile(folder / "download.part") == bytes);
    EXPECT_TRUE(server.requests().front().body == bytes);
    // Both ran well past the timeout on their clock.
    EXPECT_GT(oneSecondALook.readings->load(), 2 * 60);

    // An answer that never comes: nothing moves between two looks a minute and more apart.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    LoopbackHTTPServer silent([&](const RecordedRequest&) {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
        return ScriptedResponse{200, "{}"};
    });
    // One step is already longer than the 60 s timeout, so two consecutive readings without
    // progress are enough, and the test needs no real waiting.
    const SteppingClock aMinuteALook{.step = 61};
    CurlHTTPTransport stalled(aMinuteALook.clock());
    HTTPRequest waiting = request(silent.baseURL() + "/slow?key=hush");
    waiting.timeoutRule = HTTPRequest::TimeoutRule::inactivity;
    const auto answer = stalled.send(waiting);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, HTTPTransportError::Kind::timedOut);
    EXPECT_EQ(answer.error().description.find("hush"), std::string::npos);
}

}  // namespace curl_http_transport_tests
}  // namespace dovede
