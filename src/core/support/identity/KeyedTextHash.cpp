#include "core/support/identity/KeyedTextHash.hpp"

#include <openssl/rand.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <random>

namespace dovede {

namespace {

// The key, drawn once per process.
std::array<std::uint64_t, 2> drawnKey() {
    std::array<std::uint64_t, 2> key{};
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(sizeof key)) != 1) {
        // The system's source failing leaves the device's and the clock's: still nothing a
        // sender can read.
        std::random_device device;
        key[0] = (std::uint64_t{device()} << 32) ^ device() ^
                 static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        key[1] = (std::uint64_t{device()} << 32) ^ device();
    }
    return key;
}

// Drawn at the first hash, once, whichever thread asks first (a function's static is
// initialised under the compiler's guard); later hashes pay one load and a branch.
const std::array<std::uint64_t, 2>& processKey() {
    static const std::array<std::uint64_t, 2> key = drawnKey();
    return key;
}

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
};

std::uint64_t littleEndianWord(const unsigned char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = std::byteswap(word);
    return word;
}

// SipHash-c-d: `compression` rounds per word, `finalization` rounds at the end.
template <int compression, int finalization>
std::uint64_t sipHashOf(std::string_view text, const std::array<std::uint64_t, 2>& key) noexcept {
    SipState state{key[0] ^ 0x736f6d6570736575ULL, key[1] ^ 0x646f72616e646f6dULL, key[0] ^ 0x6c7967656e657261ULL,
                   key[1] ^ 0x7465646279746573ULL};
    const auto take = [&state](std::uint64_t word) {
        state.v3 ^= word;
        for (int i = 0; i < compression; ++i) state.round();
        state.v0 ^= word;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t whole = text.size() / 8 * 8;
    for (std::size_t at = 0; at < whole; at += 8) take(littleEndianWord(bytes + at));
    std::uint64_t last = static_cast<std::uint64_t>(text.size() & 0xff) << 56;
    for (std::size_t at = whole; at < text.size(); ++at) last |= std::uint64_t{bytes[at]} << (8 * (at - whole));
    take(last);
    state.v2 ^= 0xff;
    for (int i = 0; i < finalization; ++i) state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

}  // namespace

std::uint64_t KeyedTextHash::sipHash24(std::string_view text, const std::array<std::uint64_t, 2>& key) noexcept {
    return sipHashOf<2, 4>(text, key);
}

std::uint64_t KeyedTextHash::sipHash13(std::string_view text, const std::array<std::uint64_t, 2>& key) noexcept {
    return sipHashOf<1, 3>(text, key);
}

std::size_t KeyedTextHash::operator()(std::string_view text) const noexcept {
    return static_cast<std::size_t>(sipHash13(text, processKey()));
}

}  // namespace dovede
