/*
 * Holds the checked factories of two identifier types. Each tests the whole text and returns
 * nothing on the first mismatch, so an object made here carries its text unchanged, with no
 * trimming or case folding.
 */
#include "core/models/worldmodel/YondelCanonicalUUID.hpp"
#include "core/models/worldmodel/YondelConsequencePolicyVersion.hpp"

namespace dovede {

namespace {
bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool isLowerAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }
}  // namespace

std::optional<YondelCanonicalUUID> YondelCanonicalUUID::make(std::string_view rawValue) {
    if (rawValue.size() != 36) return std::nullopt;
    for (std::size_t index = 0; index < rawValue.size(); ++index) {
        // The four hyphen places split the 36 characters into groups of 8, 4, 4, 4 and 12; every
        // other place must be a lower-case hex digit.
        const bool hyphen = index == 8 || index == 13 || index == 18 || index == 23;
        if (hyphen ? rawValue[index] != '-' : !isLowerHex(rawValue[index])) return std::nullopt;
    }
    return YondelCanonicalUUID(std::string(rawValue));
}

std::optional<YondelConsequencePolicyVersion> YondelConsequencePolicyVersion::make(std::string_view rawValue) {
    constexpr std::string_view prefix = "consequence.";
    if (!rawValue.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = rawValue.substr(prefix.size());
    // The prefix is 12 characters, so 2 to 52 more give 14 to 64. "consequence.v1" passes at 14;
    // "consequence.v" fails at 13.
    if (rest.size() < 2 || rest.size() > 52 || !isLowerAlphanumeric(rest.front())) return std::nullopt;
    for (const char c : rest.substr(1)) {
        if (!isLowerAlphanumeric(c) && c != '.' && c != '-') return std::nullopt;
    }
    return YondelConsequencePolicyVersion(std::string(rawValue));
}

bool YondelConsequencePolicyVersion::isValid(const std::optional<std::string_view>& text) {
    return text && make(*text).has_value();
}

}  // namespace dovede
