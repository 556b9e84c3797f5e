#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A column's identity, the same every time the same file is read: its normalized header,
// which of the columns with that header it is (0 for the leftmost), and its position.
struct CSVColumnID {
    std::string normalizedHeader;
    std::int64_t occurrenceIndex = 0;
    std::int64_t sourceIndex = 0;

    static constexpr auto members = std::tuple{
        &CSVColumnID::normalizedHeader, &CSVColumnID::occurrenceIndex, &CSVColumnID::sourceIndex
    };

    friend bool operator==(const CSVColumnID&, const CSVColumnID&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::CSVColumnID);
