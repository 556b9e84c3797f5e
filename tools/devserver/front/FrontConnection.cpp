/*
 * Ties a client socket to what it counts in the shared `HolderLoad`: the constructor reads both
 * ends' addresses, and the destructor gives the counts back before it closes the socket. Between
 * requests `nextRequest` resets the parsing state and lets go of the body by the same path the
 * destructor takes. `sendAll` stands apart and needs only a descriptor.
 */
#include "devserver/front/FrontConnection.hpp"

#include "devserver/front/HolderLoad.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace dovede::devserver {

namespace {

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

FrontConnection::FrontConnection(int socket, HolderLoad& holders) : fd(socket), load(holders) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, remoteIP, remotePort);
    address = {};
    length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, localIP, localPort);
}

FrontConnection::~FrontConnection() {
    dropBody();
    if (counted) load.close(holder);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

void FrontConnection::releaseReservation() {
    // Each count is zeroed as it is given back, so running this again, as the destructor does
    // after `nextRequest`, takes nothing twice from the shared load.
    load.release(reservedBy, std::exchange(reserved, 0));
    load.leave(std::exchange(arrivedCounted, 0));
    largeInMemory = false;
}

std::size_t FrontConnection::bodyReceived() const {
    // The clamp keeps a buffer shorter than `headerEnd` at 0 instead of wrapping: with `headerEnd`
    // 120, 500 bytes hold 380 of body and 100 hold none.
    return spool.isOpen() ? spooled : buffer.size() - std::min(buffer.size(), headerEnd);
}

void FrontConnection::dropBody() {
    releaseReservation();
    spool.close();
    spooled = 0;
}

void FrontConnection::nextRequest() {
    // `buffer` is left as it is, so its first byte must already be the next request's: these
    // positions count from there.
    lineStart = searched = lines = headerEnd = bodyLength = 0;
    expectsContinue = admitted = bodyBegun = gated = false;
    dropBody();
    phase = ConnectionPhase::waiting;
    head = {};
    routedLine.reset();
}

bool sendAll(int fd, const char* data, std::size_t size, std::chrono::milliseconds timeout) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The timeout starts afresh with every wait, so it bounds a stall and not the whole
            // send.
            pollfd waiting{fd, POLLOUT, 0};
            if (::poll(&waiting, 1, static_cast<int>(timeout.count())) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace dovede::devserver
