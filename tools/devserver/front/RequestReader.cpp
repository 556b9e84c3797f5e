/*
 * Turns the bytes of a connection into requests, each cut off as a job. `room` bounds what may be
 * read next, `keep` stores it in the buffer or the spool file, and `examine` moves the connection
 * from waiting through header to body and says what it has; `cut` then takes a whole request out.
 * All progress is kept in the connection, so `examine` can be called after every read and goes on
 * where it stopped. `refuse` answers at once and leaves the connection draining, from where
 * `examine` reports nothing but a refusal.
 */
#include "devserver/front/RequestReader.hpp"

#include "devserver/front/HolderLoad.hpp"
#include "devserver/front/RequestTarget.hpp"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace dovede::devserver {

namespace {

std::string_view trimmedField(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool RequestReader::sameLetters(std::string_view one, std::string_view other) {
    return std::ranges::equal(one, other, [](char a, char b) {
        // The casts matter: `std::tolower` is undefined for a negative char.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::size_t RequestReader::room(const FrontConnection& connection) const {
    switch (connection.phase) {
        case ConnectionPhase::waiting:
        case ConnectionPhase::header:
            // One byte past the limit may come in, so that `examine` can tell a full header from
            // one too large. With a limit of 100 and 100 bytes held there is room for 1; at 101
            // there is none and the request is refused.
            return connection.buffer.size() > limits_.maximumHeaderBytes
                       ? 0
                       : limits_.maximumHeaderBytes + 1 - connection.buffer.size();
        case ConnectionPhase::body:
            // Nothing of a body before its admission; then exactly the rest of it.
            if (!connection.admitted) return 0;
            if (connection.spool.isOpen()) return connection.bodyLength - connection.spooled;
            // Stops at the body's end, so reading takes in nothing of a following request. A
            // header of 200 and a body of 1000 with 500 held leave 700.
            return connection.headerEnd + connection.bodyLength - connection.buffer.size();
        case ConnectionPhase::draining: return std::numeric_limits<std::size_t>::max();
        case ConnectionPhase::writing: return 0;
    }
    return 0;
}

RequestReader::Examined RequestReader::examine(FrontConnection& connection) const {
    using Kind = Examined::Kind;
    if (connection.phase == ConnectionPhase::draining) return {Kind::refused};
    if (connection.phase == ConnectionPhase::waiting || connection.phase == ConnectionPhase::header) {
        // Blank lines before a request are allowed and ignored.
        if (connection.lineStart == 0) {
            // Only before the first line has been read: `lineStart` is still 0, so erasing here
            // shifts no line offset, and the blank lines are not counted against the limit.
            const auto first = connection.buffer.find_first_not_of("\r\n");
            connection.buffer.erase(0, first == std::string::npos ? connection.buffer.size() : first);
            connection.searched = 0;
        }
        if (connection.buffer.empty()) return {Kind::incomplete};
        if (connection.phase == ConnectionPhase::waiting) {
            connection.phase = ConnectionPhase::header;
            // Set once, at the first byte that is not a blank line. Later bytes do not extend it,
            // so a header sent a byte at a time has the same time in all.
            connection.deadline = frontNow(hooks_) + limits_.headerDeadline;
        }
        if (!findHeaderEnd(connection)) {
            if (connection.lines > limits_.maximumHeaderLines ||
                connection.buffer.size() > limits_.maximumHeaderBytes) {
                // The refusal is built from the buffer before `refuse` clears it.
                refuse(connection, tooLargeHeader(connection));
                return {Kind::refused};
            }
            return {Kind::incomplete};
        }
        // A section that came whole in one read has not met the limits yet. It is measured by
        // `headerEnd`, as the buffer may hold body bytes too.
        if (connection.lines > limits_.maximumHeaderLines || connection.headerEnd > limits_.maximumHeaderBytes) {
            refuse(connection, tooLargeHeader(connection));
            return {Kind::refused};
        }
        readHead(connection, connection.headerEnd);
        // The connection is its holder's from this request on.
        const std::string holder = hooks_.holder ? hooks_.holder(connection.head) : std::string();
        if (connection.counted && holder != connection.holder) {
            // When the claim fails, `connection.holder` keeps its former value.
            if (!connection.load.claim(connection.holder, holder)) {
                refuse(connection, {503, "This account has too many connections open. Try again shortly.",
                                    "too_many_connections", 1});
                return {Kind::refused};
            }
            connection.holder = holder;
        }
        const auto length = connection.head.header("Content-Length");
        const bool chunked = connection.head.header("Transfer-Encoding").has_value();
        std::optional<std::size_t> declared;
        // Nineteen digits are at most 9999999999999999999, which fits in 64 bits, so `std::stoull`
        // cannot overflow; twenty might. A sign, a space or a list such as "5, 5" counts as
        // undeclared.
        if (length && !length->empty() && length->size() <= 19 &&
            length->find_first_not_of("0123456789") == std::string::npos) {
            declared = static_cast<std::size_t>(std::stoull(*length));
        }
        // A body of no declared or a refused length is never read: the routes' own
        // check answers from the header, and the connection closes.
        if (chunked || (length && (!declared || *declared > hooks_.bodyLimit(connection.head)))) {
            return {Kind::whole, connection.headerEnd, true};
        }
        connection.bodyLength = declared.value_or(0);
        const auto expect = connection.head.header("Expect");
        connection.expectsContinue = expect && sameLetters(*expect, "100-continue");
        connection.phase = ConnectionPhase::body;
        connection.deadline = frontNow(hooks_) + limits_.bodyStallTimeout;
        // A body that came whole with its header section is no larger than the header
        // limit; any other waits for the request's admission before a byte more is read,
        // so a caller the routes would refuse never has one held.
        connection.admitted = !hooks_.admit || receivedWhole(connection);
    }
    // Later calls arrive here directly, with the phase at body. No file is opened and no room is
    // reserved until the request is admitted.
    if (!connection.admitted) return {Kind::admission};
    if (!connection.bodyBegun && !beginBody(connection)) return {Kind::refused};
    if (connection.spool.isOpen() ? connection.spooled >= connection.bodyLength : receivedWhole(connection)) {
        // The length is what `cut` takes from the buffer. A header of 200 with a body of 1000
        // gives 1200 in memory, but 200 when the body is in the spool file.
        return {Kind::whole, connection.headerEnd + (connection.spool.isOpen() ? 0 : connection.bodyLength), false};
    }
    // Sent only after the admission and once the body has its place, so a client that waits for it
    // does not send a body that is about to be refused.
    if (connection.expectsContinue) {
        constexpr std::string_view proceed = "HTTP/1.1 100 Continue\r\n\r\n";
        sendAll(connection.fd, proceed.data(), proceed.size(), std::chrono::milliseconds(0));
        connection.expectsContinue = false;
    }
    return {Kind::incomplete};
}

// False when the file does not take the bytes or the bodies in memory have no room left for them.
// Only large bodies are counted, and `arrivedCounted` grows by just what `arrive` accepted.
bool RequestReader::keep(FrontConnection& connection, const char* data, std::size_t size) {
    if (connection.phase == ConnectionPhase::body && connection.spool.isOpen()) {
        connection.spooled += size;
        return connection.spool.append(data, size);
    }
    if (connection.phase == ConnectionPhase::body && connection.largeInMemory) {
        if (!connection.load.arrive(size)) return false;
        connection.arrivedCounted += size;
    }
    connection.buffer.append(data, size);
    return true;
}

// Only the sending side is shut: closing with unread bytes could reset the connection and cost the
// client the answer. What it still sends is drained until `lingerTime` is over. The zero wait
// keeps a slow client from holding up the caller.
void RequestReader::refuse(FrontConnection& connection, const EarlyAnswer& answer) const {
    const std::string text = answerText_(answer);
    sendAll(connection.fd, text.data(), text.size(), std::chrono::milliseconds(0));
    ::shutdown(connection.fd, SHUT_WR);
    connection.phase = ConnectionPhase::draining;
    connection.buffer.clear();
    connection.dropBody();
    connection.deadline = frontNow(hooks_) + lingerTime;
}

void RequestReader::setBodyDeadline(FrontConnection& connection) const {
    connection.deadline = frontNow(hooks_) + limits_.bodyStallTimeout;
    // The sooner of the two counts: a stall timeout of 10 s with 4 s left of the rate window is
    // due in 4 s.
    if (connection.bodyBegun) connection.deadline = std::min(connection.deadline, connection.rateWindowEnd);
}

void RequestReader::startRateWindow(FrontConnection& connection) const {
    const auto seconds = std::chrono::duration<double>(limits_.bodyRateWindow).count();
    const auto needed = static_cast<std::size_t>(seconds * static_cast<double>(limits_.minimumBodyBytesPerSecond));
    const std::size_t left = connection.bodyLength - std::min(connection.bodyLength, connection.bodyReceived());
    connection.rateWindowEnd = frontNow(hooks_) + limits_.bodyRateWindow;
    // The last window asks for no more than is still to come. Ten seconds at 1000 bytes a second
    // need 10000, but with 3000 left of the body, 3000 are enough.
    connection.rateWindowNeeds = std::min(needed, left);
    connection.rateWindowBytes = 0;
    setBodyDeadline(connection);
}

// `length` is the one `examine` gave. Bytes past it stay at the front of the buffer as the start
// of the next request. The caller still has to set the job's connection, and the phase and head
// are left as they are.
FrontJob RequestReader::cut(FrontConnection& connection, std::size_t length, bool headerOnly) {
    FrontJob job;
    job.headerEnd = connection.headerEnd;
    job.headerOnly = headerOnly;
    if (connection.spool.isOpen()) {
        job.spool = std::move(connection.spool);
        job.spooled = std::exchange(connection.spooled, 0);
    }
    if (length == connection.buffer.size()) {
        // Moved, not copied, as the body may be large; the clear is needed because a moved
        // string's content is unspecified.
        job.bytes = std::move(connection.buffer);
        connection.buffer.clear();
    } else {
        job.bytes = connection.buffer.substr(0, length);
        connection.buffer.erase(0, length);
    }
    return job;
}

EarlyAnswer RequestReader::spoolFailure() {
    return {503, "The server could not keep the request's body. Try again shortly.", "server_busy", 1};
}

EarlyAnswer RequestReader::tooManyBodies() {
    return {503, "The server is holding too many request bodies. Try again shortly.", "server_busy", 1};
}

bool RequestReader::receivedWhole(const FrontConnection& connection) {
    return connection.buffer.size() >= connection.headerEnd + connection.bodyLength;
}

bool RequestReader::beginBody(FrontConnection& connection) const {
    // Set before the window starts, because `setBodyDeadline` takes the window's end into account
    // only once the body has begun.
    connection.bodyBegun = true;
    if (connection.bodyLength == 0) return true;
    startRateWindow(connection);
    if (!receivedWhole(connection) && hooks_.spoolsBody && hooks_.spoolsBody(connection.head)) {
        // What came along with the header goes to the file first. `keep` writes there only while
        // the spool is open; otherwise it would append the buffer to itself, hence the check
        // before it. The buffer is cut back to the header only after the write succeeded.
        connection.spool = SpoolFile(hooks_.spoolFolder);
        const std::size_t arrived = connection.buffer.size() - connection.headerEnd;
        if (connection.spool.isOpen() &&
            keep(connection, connection.buffer.data() + connection.headerEnd, arrived)) {
            connection.buffer.resize(connection.headerEnd);
            return true;
        }
        refuse(connection, spoolFailure());
        return false;
    }
    // A small body is bounded by its route's limit and the connections; a large one takes
    // room of its holder's share up front and of the whole as it arrives.
    if (connection.bodyLength >= limits_.largeBodyBytes) {
        const std::size_t arrived = connection.buffer.size() - connection.headerEnd;
        // One that could never fit in the whole is refused unread.
        if (connection.bodyLength > limits_.maximumBufferedBytes ||
            !connection.load.reserve(connection.holder, connection.bodyLength)) {
            refuse(connection, tooManyBodies());
            return false;
        }
        // Noted before `arrive` is asked, so they are set if the refusal below drops the body.
        connection.reserved = connection.bodyLength;
        connection.reservedBy = connection.holder;
        connection.largeInMemory = true;
        if (!connection.load.arrive(arrived)) {
            refuse(connection, tooManyBodies());
            return false;
        }
        connection.arrivedCounted = arrived;
    }
    // Its room is taken at once: growing by doubling would copy what had arrived, tens of
    // MiB for a long body, on the loop that every other connection waits for.
    connection.buffer.reserve(connection.headerEnd + connection.bodyLength);
    return true;
}

EarlyAnswer RequestReader::tooLargeHeader(FrontConnection& connection) const {
    EarlyAnswer refusal{431, "The request's header fields are too large.", "request_header_too_large", std::nullopt};
    if (!hooks_.headerRefusalFields) return refusal;
    // The hook gets what can be read of the header. With a limit of 100, 101 bytes held and line
    // ends at 40 and 90, the search from 99 finds 90 and 91 bytes are read, leaving out the broken
    // field after them.
    std::size_t read = std::min(connection.buffer.size(), limits_.maximumHeaderBytes);
    // Up to the end of the last whole line, or all of a request line not yet ended.
    if (const auto end = connection.buffer.rfind('\n', read == 0 ? 0 : read - 1); end != std::string::npos) {
        read = end + 1;
    }
    // `readHead` adds to the list of fields, so it has to start from an empty head.
    connection.head = {};
    readHead(connection, read);
    refusal.fields = hooks_.headerRefusalFields(connection.head);
    return refusal;
}

// Goes on from `searched`, so a long line is not scanned again from its start. In "GET /
// HTTP/1.1\r\nHost: a\r\n\r\n" the line ends are at 15, 24 and 26; the third line is empty, so
// `headerEnd` is 27 and `lines` is 3. A bare "\n" ends a line too.
bool RequestReader::findHeaderEnd(FrontConnection& connection) {
    while (true) {
        const auto end = connection.buffer.find('\n', connection.searched);
        if (end == std::string::npos) {
            connection.searched = connection.buffer.size();
            return false;
        }
        std::string_view line(connection.buffer.data() + connection.lineStart, end - connection.lineStart);
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++connection.lines;
        connection.lineStart = connection.searched = end + 1;
        if (line.empty()) {
            connection.headerEnd = end + 1;
            return true;
        }
    }
}

void RequestReader::readHead(FrontConnection& connection, std::size_t length) {
    std::string_view section(connection.buffer.data(), length);
    bool first = true;
    while (!section.empty()) {
        const auto end = section.find('\n');
        std::string_view line = section.substr(0, end);
        section.remove_prefix(end == std::string_view::npos ? section.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (first) {
            first = false;
            auto parts = RequestTarget::read(line);
            connection.head.method = std::move(parts.method);
            connection.head.path = std::move(parts.path);
            connection.head.query = std::move(parts.query);
            connection.head.authority = std::move(parts.authority);
            connection.routedLine = RequestTarget::routedLine(line);
            // Worked out from the head, as `parts.path` has been moved from.
            connection.head.routedPath = RequestTarget::routedPath(connection.head.path);
            continue;
        }
        const auto colon = line.find(':');
        // A line without a colon is skipped, the closing blank one included. The first colon
        // splits, so "Host: a:80" gives "Host" and "a:80"; repeated fields stay separate entries
        // in the order they came.
        if (colon == std::string_view::npos) continue;
        connection.head.headers.emplace_back(std::string(trimmedField(line.substr(0, colon))),
                                             std::string(trimmedField(line.substr(colon + 1))));
    }
}

}  // namespace dovede::devserver
