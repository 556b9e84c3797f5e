/*
 * Carries one request to create or change a person, compared field by field and hashed over the
 * same five fields.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/people/PersonID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct UpsertPerson {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::upsertPerson;

    WorkspaceCommandID commandID;
    // When empty, a new person is created under the identifier in
    // WorkspaceCommandContext::personID.
    std::optional<PersonID> personID;
    std::string name;
    std::string role;
    std::optional<std::string> email;

    friend bool operator==(const UpsertPerson&, const UpsertPerson&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UpsertPerson);
