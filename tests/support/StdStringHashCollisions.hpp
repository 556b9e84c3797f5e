#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Names that all share one value of libstdc++'s `std::hash<std::string>` (MurmurHash64A over
// the bytes with the fixed seed 0xc70f6907), made the way a hostile client would: each name
// is two 8-byte words, the first chosen, the second solved for so the hash state after it
// is the same for every name (each step of the hash is invertible). Only names of ASCII bytes
// are kept, so each can be written in a JSON string (the few quotes, backslashes and control
// bytes among them escaped). For the tests and benchmarks of the server's sets of client text.
namespace dovede::testing::StdStringHashCollisions {

inline constexpr std::uint64_t murmurMultiplier = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
inline constexpr std::uint64_t libstdcxxSeed = 0xc70f6907;

inline std::uint64_t shiftMix(std::uint64_t value) { return value ^ (value >> 47); }

inline std::uint64_t inverseOf(std::uint64_t odd) {
    std::uint64_t inverse = odd;
    for (int step = 0; step < 6; ++step) inverse *= 2 - odd * inverse;
    return inverse;
}

inline std::uint64_t littleEndian(const std::string& bytes, std::size_t at) {
    std::uint64_t word = 0;
    for (int index = 7; index >= 0; --index) word = (word << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(index)]);
    return word;
}

// The hash libstdc++ gives a text (`std::_Hash_bytes` with its seed), written out so the
// names can be made without calling into the library they attack.
inline std::uint64_t murmurHash(const std::string& bytes) {
    const std::uint64_t mul = murmurMultiplier;
    std::uint64_t hash = libstdcxxSeed ^ (bytes.size() * mul);
    const std::size_t whole = bytes.size() & ~std::size_t{7};
    for (std::size_t at = 0; at < whole; at += 8) {
        hash ^= shiftMix(littleEndian(bytes, at) * mul) * mul;
        hash *= mul;
    }
    if ((bytes.size() & 7) != 0) {
        std::uint64_t last = 0;
        for (std::size_t at = bytes.size(); at-- > whole;) last = (last << 8) | static_cast<unsigned char>(bytes[at]);
        hash ^= last;
        hash *= mul;
    }
    return shiftMix(shiftMix(hash) * mul);
}

// `count` names of 16 bytes sharing one hash, all different, each starting with its number
// (up to 64^5 of them).
inline std::vector<std::string> names(std::size_t count) {
    const std::uint64_t mul = murmurMultiplier;
    const std::uint64_t inverse = inverseOf(mul);
    // The state every name reaches after its two words (before the final mixing).
    const std::uint64_t target = 0x0123456789abcdefULL;
    const std::uint64_t start = libstdcxxSeed ^ (16 * mul);
    std::vector<std::string> made;
    made.reserve(count);
    std::uint64_t search = 0;
    for (std::size_t index = 0; made.size() < count; ++search) {
        // The first word: the name's number in base 64 (five letters), then three letters of
        // the search.
        std::string first(8, '0');
        std::uint64_t number = index;
        for (std::size_t at = 0; at < 5; ++at, number /= 64) first[at] = static_cast<char>('0' + number % 64);
        std::uint64_t tried = search;
        for (std::size_t at = 5; at < 8; ++at, tried /= 64) first[at] = static_cast<char>('0' + tried % 64);
        const std::uint64_t afterFirst = (start ^ (shiftMix(littleEndian(first, 0) * mul) * mul)) * mul;
        // The second word w solves (afterFirst ^ f(w)) * mul == target, f(w) = shiftMix(w * mul) * mul.
        const std::uint64_t mixed = (target * inverse) ^ afterFirst;
        const std::uint64_t second = shiftMix(mixed * inverse) * inverse;
        bool ascii = true;
        for (int byte = 0; byte < 8; ++byte) ascii = ascii && ((second >> (8 * byte)) & 0x80) == 0;
        if (!ascii) continue;
        std::string name = first;
        for (int byte = 0; byte < 8; ++byte) name.push_back(static_cast<char>((second >> (8 * byte)) & 0x7f));
        made.push_back(std::move(name));
        ++index;
        search = 0;
    }
    return made;
}

// The name as a JSON string, quotes included.
inline std::string quoted(const std::string& name) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '"' || c == '\\' || byte == 0x7f) {
            text += "\\u00";
            text.push_back(hex[byte >> 4]);
            text.push_back(hex[byte & 15]);
        } else {
            text.push_back(c);
        }
    }
    return text + "\"";
}

// A JSON object naming each of the names, in turn, with the value 0.
inline std::string objectOf(const std::vector<std::string>& names) {
    std::string body = "{";
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (index > 0) body += ',';
        body += quoted(names[index]);
        body += ":0";
    }
    return body + "}";
}

}  // namespace dovede::testing::StdStringHashCollisions
