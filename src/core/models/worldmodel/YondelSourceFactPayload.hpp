#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/models/worldmodel/YondelCanonicalUUID.hpp"

namespace dovede {

// A fact body's named codes and, for most kinds, the entities it refers to.
struct YondelSourceFactPayload {
    std::map<std::string, std::string> codes;
    std::optional<std::map<std::string, std::vector<YondelCanonicalUUID>>> entityRefs;

    friend bool operator==(const YondelSourceFactPayload&, const YondelSourceFactPayload&) = default;
};

}  // namespace dovede
