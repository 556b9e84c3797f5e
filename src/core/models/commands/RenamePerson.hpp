/*
 * Carries a new name for one person, who is picked out by identifier.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/models/people/PersonID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct RenamePerson {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::renamePerson;

    WorkspaceCommandID commandID;
    PersonID personID;
    // The full new name. The old one is not carried, so the command alone cannot restore it.
    std::string name;

    friend bool operator==(const RenamePerson&, const RenamePerson&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::RenamePerson);
