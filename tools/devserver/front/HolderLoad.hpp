#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dovede::devserver {

// What the open connections hold, by holder: the account whose token a connection's last
// request carried, or the one pool of connections no account holds (nothing read yet, or
// requests without a token, "" here). Counted by holder and never by address: the server
// listens on loopback, where every client shares one address. Used from the accepting
// thread, the loop and the workers.
class HolderLoad {
public:
    struct Bounds {
        // Open connections in all, an account's, and those of no account.
        std::size_t connections = 4096;
        std::size_t connectionsPerAccount = 64;
        std::size_t unclaimedConnections = 512;
        // Large bodies' bytes held in memory: in all as they arrive, and an account's (or the
        // pool's) as declared when the body begins.
        std::size_t bytes = 256 * 1024 * 1024;
        std::size_t bytesPerHolder = 128 * 1024 * 1024;
    };

    explicit HolderLoad(Bounds bounds) : bounds_(bounds) {}

    // A new connection, of no account yet; false, counting nothing, when every connection
    // the server may have is open.
    bool open();
    // The connection, held by `from`, closed.
    void close(const std::string& from);
    // The connection moves from `from` to `to` (its request carried that account's token);
    // false, leaving it with `from`, when `to` holds as many as an account may.
    bool claim(const std::string& from, const std::string& to);
    // Whether connections of no account are more than their pool may keep: the oldest of them
    // is then let go to make room.
    bool unclaimedOverfull() const;

    // A large body of the holder begins, declaring `bytes`: false, holding nothing, when
    // the holder's bodies would pass its share.
    bool reserve(const std::string& holder, std::size_t bytes);
    void release(const std::string& holder, std::size_t bytes);
    // Bytes of a large body arrived: false, taking nothing, when they would pass the
    // server's whole.
    bool arrive(std::size_t bytes);
    void leave(std::size_t bytes);

    std::size_t connections(const std::string& holder) const;

private:
    struct Load {
        std::size_t connections = 0;
        std::size_t bytes = 0;
    };
    void forgetIfIdle(const std::string& holder);

    const Bounds bounds_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Load> holders_;
    std::size_t connections_ = 0;
    std::size_t arrived_ = 0;
};

}  // namespace dovede::devserver
