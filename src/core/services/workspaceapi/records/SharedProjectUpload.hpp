/*
 * Describes the project being shared: the id the client already uses for it, its name and its
 * times.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The project record of the share-local-project body.
struct SharedProjectUpload {
    ProjectID clientProjectID;
    std::string name;
    // Either time can be missing independently of the other.
    std::optional<Instant> createdAt;
    std::optional<Instant> updatedAt;

    // This order is also the order of the names in the JSON table, so change both together.
    static constexpr auto members = std::tuple{
        &SharedProjectUpload::clientProjectID, &SharedProjectUpload::name, &SharedProjectUpload::createdAt,
        &SharedProjectUpload::updatedAt
    };

    friend bool operator==(const SharedProjectUpload&, const SharedProjectUpload&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedProjectUpload);
