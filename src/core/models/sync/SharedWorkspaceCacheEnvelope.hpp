/*
 * Holds the cached shared project bindings together with a creation that may still be under way.
 * The member list drives the hash and gives the JSON field table its order.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "core/models/sharing/PendingSharedProjectCreation.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"

namespace dovede {

// The whole content of "shared-workspaces.json": the account's shared project bindings and
// at most one shared project creation in flight.
struct SharedWorkspaceCacheEnvelope {
    static constexpr std::int64_t currentSchemaVersion = 2;

    // A new envelope starts at 2, but decoding replaces this with the number in the file, so a
    // file saying 1 stays 1 until something changes it.
    std::int64_t schemaVersion = currentSchemaVersion;
    std::vector<SharedWorkspaceProjectBinding> bindings;
    std::optional<PendingSharedProjectCreation> pendingProjectCreation;

    // The JSON keys are matched to this list by position, so reorder both together.
    static constexpr auto members = std::tuple{
        &SharedWorkspaceCacheEnvelope::schemaVersion, &SharedWorkspaceCacheEnvelope::bindings,
        &SharedWorkspaceCacheEnvelope::pendingProjectCreation
    };

    static SharedWorkspaceCacheEnvelope empty() { return {}; }

    friend bool operator==(const SharedWorkspaceCacheEnvelope&, const SharedWorkspaceCacheEnvelope&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceCacheEnvelope);
