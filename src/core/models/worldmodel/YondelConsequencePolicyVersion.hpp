#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The version of the policy a task's consequence was classified under: "consequence."
// followed by a lower-case letter or digit and 1 to 51 lower-case letters, digits, dots or
// hyphens (14 to 64 characters in all). Made only through `make`.
class YondelConsequencePolicyVersion {
public:
    static std::optional<YondelConsequencePolicyVersion> make(std::string_view rawValue);
    static bool isValid(const std::optional<std::string_view>& text);

    const std::string& rawValue() const { return rawValue_; }

    friend bool operator==(const YondelConsequencePolicyVersion&, const YondelConsequencePolicyVersion&) = default;
    std::size_t hashValue() const { return std::hash<std::string>{}(rawValue_); }

private:
    explicit YondelConsequencePolicyVersion(std::string rawValue) : rawValue_(std::move(rawValue)) {}
    std::string rawValue_;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::YondelConsequencePolicyVersion);
