#include "core/support/identity/Uuid.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <pthread.h>
#include <uuid/uuid.h>

#include <array>
#include <atomic>
#include <cstring>

namespace dovede {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string format(const UUID& uuid, const char* digits) {
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < uuid.bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(digits[uuid.bytes[i] >> 4]);
        out.push_back(digits[uuid.bytes[i] & 0x0F]);
    }
    return out;
}

// Times this process was forked into (counted in the child). A child starts with a copy of
// its parent's pool, which the parent goes on drawing from too: the child must not.
std::atomic<unsigned> forks{0};

// Random bytes drawn from OpenSSL's generator a block at a time, for each thread: every
// call into the generator costs a lock and a check of the process id (a system call), which
// a server minting several identifiers per request notices. A byte is handed out once and
// wiped from the pool as it goes. False when the generator fails.
bool drawRandom(std::uint8_t* into, std::size_t count) {
    static const bool forkWatched = ::pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1); }) == 0;
    if (!forkWatched) return RAND_bytes(into, static_cast<int>(count)) == 1;
    struct Pool {
        std::array<std::uint8_t, 512> bytes{};
        std::size_t used = 512;
        unsigned forksSeen = 0;
        ~Pool() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    };
    thread_local Pool pool;
    const unsigned seenForks = forks.load();
    if (pool.used + count > pool.bytes.size() || pool.forksSeen != seenForks) {
        if (count > pool.bytes.size() || RAND_bytes(pool.bytes.data(), static_cast<int>(pool.bytes.size())) != 1) {
            return RAND_bytes(into, static_cast<int>(count)) == 1;
        }
        pool.used = 0;
        pool.forksSeen = seenForks;
    }
    std::memcpy(into, pool.bytes.data() + pool.used, count);
    OPENSSL_cleanse(pool.bytes.data() + pool.used, count);
    pool.used += count;
    return true;
}

}  // namespace

std::optional<UUID> UUID::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    UUID uuid;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        uuid.bytes[byte++] = static_cast<std::uint8_t>((high << 4) | low);
        i += 2;
    }
    return uuid;
}

UUID UUID::random() {
    UUID uuid;
    // OpenSSL's generator is seeded from the system once and then draws in the process;
    // libuuid asks the system (and checks its file and process) for every identifier, which
    // a server minting several identifiers per write notices.
    if (!drawRandom(uuid.bytes.data(), uuid.bytes.size())) {
        uuid_generate_random(uuid.bytes.data());
        return uuid;
    }
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0F) | 0x40);  // version 4, random
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    return uuid;
}

std::string UUID::uuidString() const { return format(*this, "0123456789ABCDEF"); }
std::string UUID::lowercaseString() const { return format(*this, "0123456789abcdef"); }

}  // namespace dovede
