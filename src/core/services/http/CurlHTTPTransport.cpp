/*
 * Sends HTTP requests with libcurl and follows redirects itself. The send method parses the
 * address, refuses one that may not carry credentials, and gives each hop to transferOnce, which
 * sets up the thread's curl handle, runs it and turns the outcome into a response or an error.
 * While it runs, curl calls back into the functions here: appendHeader records the status,
 * appendBody uses that status to choose between memory and a file, and readBody feeds a body from
 * disk. A callback that stops the transfer leaves a flag in its struct, and transferOnce reads
 * those flags before curl's own result code.
 */
#include "core/services/http/CurlHTTPTransport.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "core/services/http/HTTPURL.hpp"
#include "core/services/http/TransferInactivityWatch.hpp"

namespace dovede {
namespace {

constexpr int maximumRedirects = 5;

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// One handle per worker thread: curl keeps its connection cache in the handle.
CURL* threadHandle() {
    // Created on the thread's first request and cleaned up when the thread ends. If curl_easy_init
    // fails, the null stays for the life of the thread, so callers must check for it.
    thread_local std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
    return handle.get();
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool isSuccessStatus(long status) { return status >= 200 && status <= 299; }

// Closes the descriptor it holds when it goes.
class OwnedDescriptor {
public:
    OwnedDescriptor() = default;
    explicit OwnedDescriptor(int fd) : fd_(fd) {}
    ~OwnedDescriptor() { reset(); }
    // A copy would close the same descriptor number twice, the second time perhaps one that has
    // since been reused.
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void adopt(int fd) {
        reset();
        fd_ = fd;
    }
    // Closes now, reporting whether the close succeeded.
    bool close() {
        // The number is given up before closing, so the destructor cannot close it again even when
        // this close fails. Holding nothing counts as success.
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

// The answer being received: its status (read from the status line, before any body), its
// headers, and where its body goes, within the most bytes it may reach.
struct BodySink {
    HTTPResponse* response = nullptr;
    std::optional<std::int64_t> maximumBytes;
    // A successful answer's body goes here instead of into memory.
    const std::optional<std::filesystem::path>* file = nullptr;
    // Stays invalid until the first body bytes arrive, or until the end of a successful transfer
    // that had none.
    OwnedDescriptor fileDescriptor;
    std::int64_t received = 0;
    // This flag and the next tell transferOnce why appendBody stopped, since curl itself reports
    // only a general write error.
    bool exceeded = false;
    bool fileFailed = false;

    // The status must already be known here, and `file` must point at the request's optional: the
    // pointer is followed without a check, and the optional says whether a path was given.
    bool writesToFile() const { return *file && isSuccessStatus(response->statusCode); }

    // Creates the answer's file once: owner-only, and never over something already there or
    // through a link.
    bool openFile() {
        if (fileDescriptor.valid()) return true;
        // A failed open stores -1, which valid() then reports to the caller.
        fileDescriptor.adopt(
            ::open((*file)->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
        return fileDescriptor.valid();
    }
};

// One write may take only part of the bytes, so the loop moves on by what was taken. A signal that
// interrupts the call is no failure and the write is tried again.
bool writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    auto& sink = *static_cast<BodySink*>(target);
    const size_t length = size * count;
    // Checked before anything is stored: with a limit of 100 and 90 received, a piece of 20 is
    // refused whole, while a piece of 10 just fits. The limit holds for bodies kept in memory and
    // for those written to a file.
    if (sink.maximumBytes && sink.received + static_cast<std::int64_t>(length) > *sink.maximumBytes) {
        // Returning less than was given makes curl stop the transfer.
        sink.exceeded = true;
        return 0;
    }
    sink.received += static_cast<std::int64_t>(length);
    if (sink.writesToFile()) {
        if (!sink.openFile() || !writeAll(sink.fileDescriptor.get(), data, length)) {
            sink.fileFailed = true;
            return 0;
        }
        return length;
    }
    sink.response->body.append(data, length);
    return length;
}

// A body read from a file, piece by piece, never past the length announced for it.
struct FileSource {
    OwnedDescriptor descriptor;
    std::int64_t byteCount = 0;
    std::int64_t remaining = 0;
    bool endedEarly = false;
};

size_t readBody(char* buffer, size_t size, size_t count, void* source) {
    auto& file = *static_cast<FileSource*>(source);
    // Asks for no more than is still owed: with 3 bytes remaining and room for 16384, it reads 3.
    // Bytes added to the file after it was measured are therefore not sent.
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(size * count),
                                                                          file.remaining));
    // Zero tells curl that the body is complete.
    if (wanted == 0) return 0;
    ssize_t read = 0;
    do {
        read = ::read(file.descriptor.get(), buffer, wanted);
    } while (read < 0 && errno == EINTR);
    if (read <= 0) {
        // Shorter than announced: the server must not get a body cut short as if it were whole.
        file.endedEarly = true;
        return CURL_READFUNC_ABORT;
    }
    file.remaining -= read;
    return static_cast<size_t>(read);
}

// curl rewinds a body it must send again (on a connection that closed under it).
int seekBody(void* source, curl_off_t offset, int origin) {
    auto& file = *static_cast<FileSource*>(source);
    // An offset equal to byteCount is allowed and leaves nothing to send. CANTSEEK lets curl look
    // for another way, while FAIL below ends the transfer.
    if (origin != SEEK_SET || offset < 0 || offset > file.byteCount) return CURL_SEEKFUNC_CANTSEEK;
    if (::lseek(file.descriptor.get(), static_cast<off_t>(offset), SEEK_SET) < 0) return CURL_SEEKFUNC_FAIL;
    // Must move together with the file position, or readBody would stop too soon or run past the
    // announced length: offset 4 of 10 leaves 6.
    file.remaining = file.byteCount - offset;
    return CURL_SEEKFUNC_OK;
}

// Receives one header line per call, its line ending included. Each path returns the full length,
// because any other count makes curl stop the transfer.
size_t appendHeader(char* data, size_t size, size_t count, void* target) {
    auto& response = *static_cast<HTTPResponse*>(target);
    std::string_view line(data, size * count);
    // A new status line starts a new header block (an interim 100 Continue, for one).
    if (line.starts_with("HTTP/")) {
        response.headers.clear();
        // "HTTP/1.1 200 OK": the status decides where the body goes before it arrives.
        const auto space = line.find(' ');
        if (space != std::string_view::npos) {
            long status = 0;
            const auto digits = line.substr(space + 1);
            // Parsing ends at the first character that is not a digit, so "200 OK" gives 200.
            // Without digits the status stays 0, which is not a success, and the body goes to
            // memory.
            std::from_chars(digits.data(), digits.data() + digits.size(), status);
            response.statusCode = status;
        }
        return size * count;
    }
    const auto colon = line.find(':');
    // The blank line that ends the headers has no colon and is passed over here.
    if (colon == std::string_view::npos) return size * count;
    auto trim = [](std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
        return std::string(text);
    };
    // Split at the first colon only, so "X-Time: 10:30" gives the name "X-Time" and the value
    // "10:30".
    response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return size * count;
}

// A transfer timed by its inactivity: given up once no byte has moved for its limit.
struct InactivityTimer {
    TransferInactivityWatch watch;
    // Borrowed from the transport, whose send call outlasts the transfer.
    const CurlHTTPTransport::Clock* clock = nullptr;
    bool stalled = false;
};

// Curl calls this repeatedly during a transfer, also while nothing moves, which is what lets a
// stall be noticed. Both directions are added up, so progress in either one counts.
int checkInactivity(void* timer, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& watching = *static_cast<InactivityTimer*>(timer);
    if (!watching.watch.stalled(static_cast<std::int64_t>(downloaded + uploaded), (*watching.clock)())) return 0;
    // Anything but zero makes curl stop the transfer.
    watching.stalled = true;
    return 1;
}

HTTPTransportError failure(HTTPTransportError::Kind kind, std::string description) {
    return HTTPTransportError{kind, std::move(description)};
}

// The description is read by the user, so the address appears without its query.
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

// Runs one request to its end without following redirects; a 3xx answer comes back like any other.
// Curl keeps pointers to the locals below, so they must live until curl_easy_perform returns.
std::expected<HTTPResponse, HTTPTransportError> transferOnce(const HTTPRequest& request, const HTTPURL& url,
                                                             const CurlHTTPTransport::Clock& clock) {
    CURL* handle = threadHandle();
    if (!handle) return std::unexpected(failure(HTTPTransportError::Kind::other, "The network is not available."));
    // Clears the options of the thread's previous request, whose pointers led to locals that are
    // gone, but keeps open connections for reuse.
    curl_easy_reset(handle);

    // Rebuilt from the parsed parts, so curl gets the same scheme and host that send has just
    // checked.
    const std::string target = url.text();
    curl_easy_setopt(handle, CURLOPT_URL, target.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Each hop must come back to send, which checks the new address and drops headers before going
    // on.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // The star matches every host, so a proxy named in the environment is not used.
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "*");
    std::optional<InactivityTimer> inactivity;
    if (request.timeoutRule == HTTPRequest::TimeoutRule::inactivity) {
        inactivity.emplace(InactivityTimer{TransferInactivityWatch(request.timeoutSeconds, clock()), &clock});
        // Curl calls the progress function only when this is switched off.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkInactivity);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &*inactivity);
    } else {
        // Zero would mean no time limit to curl, so zero and negative timeouts become 1
        // millisecond; 2.5 seconds become 2500.
        const long timeoutMilliseconds = std::lround(std::max(0.001, request.timeoutSeconds) * 1000);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMilliseconds);
    }

    if (request.method == "GET") {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    FileSource source;
    if (request.bodyFile) {
        source.descriptor.adopt(::open(request.bodyFile->path.c_str(), O_RDONLY | O_CLOEXEC));
        // Measured through the open descriptor rather than the path, so the file checked is the
        // file read even if the path is replaced meanwhile.
        struct stat measured {};
        if (!source.descriptor.valid() || ::fstat(source.descriptor.get(), &measured) != 0) {
            return std::unexpected(failure(HTTPTransportError::Kind::other, "The file to send could not be read."));
        }
        // Measured again as it is opened: a file that changed since is not sent at all.
        if (!S_ISREG(measured.st_mode) || measured.st_size != request.bodyFile->byteCount) {
            return std::unexpected(
                failure(HTTPTransportError::Kind::other, "The file to send changed while it was being sent."));
        }
        source.byteCount = source.remaining = request.bodyFile->byteCount;
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        // CURLOPT_UPLOAD on its own would send a PUT; this keeps the request's own method.
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, readBody);
        curl_easy_setopt(handle, CURLOPT_READDATA, &source);
        curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, seekBody);
        curl_easy_setopt(handle, CURLOPT_SEEKDATA, &source);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source.byteCount));
    } else if (request.body) {
        // Curl does not copy these bytes; they belong to the request, which outlives the transfer.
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
            // On a list that already has entries, the append returns the same head, so the old
            // pointer must be released first or reset would free the list just extended. When the
            // append fails, the old list is kept.
            headers.release();
            headers.reset(grown);
        }
    };
    for (const auto& [name, value] : request.headers) addHeader(name + ": " + value);
    // curl adds these on its own; the server clients say exactly what they send.
    if (!request.header("Content-Type")) addHeader("Content-Type:");
    // A name with nothing after its colon tells curl to leave that header out.
    addHeader("Expect:");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    HTTPResponse response;
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    BodySink sink;
    sink.response = &response;
    sink.maximumBytes = request.maximumResponseBytes;
    sink.file = &request.responseBodyFile;
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response);

    const CURLcode code = curl_easy_perform(handle);
    // The list is freed on return while the handle lives on, so the handle must not keep pointing
    // to it.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
    // The flags come before the result code because a stopped callback gives only a general curl
    // error, which would hide the real cause.
    if (sink.exceeded) {
        return std::unexpected(failure(HTTPTransportError::Kind::other,
                                       "The answer from " + url.textWithoutQuery() + " is larger than allowed."));
    }
    const auto unwritable = [] {
        return std::unexpected(failure(HTTPTransportError::Kind::other, "The answer could not be written to disk."));
    };
    if (sink.fileFailed) return unwritable();
    if (source.endedEarly) {
        return std::unexpected(
            failure(HTTPTransportError::Kind::other, "The file to send changed while it was being sent."));
    }
    // Reported as a timeout, so callers see the same kind under both timeout rules.
    if (inactivity && inactivity->stalled) return std::unexpected(curlFailure(CURLE_OPERATION_TIMEDOUT, url));
    if (code != CURLE_OK) return std::unexpected(curlFailure(code, url));
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.statusCode);
    // A successful answer without a body still leaves its (empty) file behind.
    if (sink.writesToFile() && (!sink.openFile() || !sink.fileDescriptor.close())) return unwritable();
    return response;
}

bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

}  // namespace

CurlHTTPTransport::CurlHTTPTransport() : CurlHTTPTransport(Clock()) {}

// An empty clock is replaced by the steady one, since calling an empty function would throw.
CurlHTTPTransport::CurlHTTPTransport(Clock clock)
    : clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {
    static std::once_flag once;
    // Curl's global setup must come before any handle is made; each transport passes here before
    // it can send.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::expected<HTTPResponse, HTTPTransportError> CurlHTTPTransport::send(const HTTPRequest& original) {
    // A working copy: what one hop removes stays removed for the later ones, even if a redirect
    // leads back to the first origin.
    HTTPRequest request = original;
    std::optional<HTTPURL> url = HTTPURL::parse(request.url);
    for (int hop = 0;; ++hop) {
        // Also catches a redirect whose Location could not be resolved, as `url` is then empty on
        // the next round.
        if (!url) return std::unexpected(failure(HTTPTransportError::Kind::invalidURL, "The server address is not valid."));
        if (!url->mayCarryCredentials()) {
            return std::unexpected(failure(HTTPTransportError::Kind::insecureURL, std::string(insecureServerAddressSentence)));
        }
        auto response = transferOnce(request, *url, clock_);
        if (!response || !request.followsRedirects || !isRedirect(response->statusCode)) return response;
        const std::optional<std::string> location = response->header("Location");
        if (!location) return response;
        // Hops 0 to 5 may each send, so six requests at most; a redirect in answer to the sixth is
        // an error.
        if (hop >= maximumRedirects) {
            return std::unexpected(failure(HTTPTransportError::Kind::tooManyRedirects,
                                           "The server at " + url->textWithoutQuery() + " redirected too many times."));
        }
        std::optional<HTTPURL> next = HTTPURL::resolve(url->text(), *location);
        const long status = response->statusCode;
        // These continue as a GET without a body; 307 and 308 keep method and body, as does a PUT
        // answered with 302.
        if (status == 303 || ((status == 301 || status == 302) && request.method == "POST")) {
            request.method = "GET";
            request.body.reset();
            request.bodyFile.reset();
            request.removeHeader("Content-Type");
        }
        // Comes after the body may have been dropped: a POST answered with 303 is followed to
        // another origin without its "Authorization", while one answered with 307 still has its
        // body and gets the 307 back. Scheme and port are part of the origin, so a change of
        // either counts.
        if (next && next->origin() != url->origin()) {
            // Credentials stay with the origin they were meant for.
            if (request.body || request.bodyFile) return response;
            request.removeHeader("Authorization");
        }
        url = std::move(next);
    }
}

}  // namespace dovede
