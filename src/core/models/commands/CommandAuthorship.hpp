#pragma once

#include <optional>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/people/PersonID.hpp"

namespace dovede {

// Who wrote a command, for the commands that keep it: an assumption's creator, and the
// actor of each challenge, note, escalation, resolution and expiry of one. The thread signs
// its entries with it and the heads-up finds the raiser's own assumptions by it, so in a
// shared project it is the writer's own person, whatever the command claimed.
namespace CommandAuthorship {

// Whether the command keeps who wrote it.
bool recordsAuthor(const WorkspaceCommand& command);

// The writer the command names; none when it names none or keeps no writer.
std::optional<PersonID> namedAuthor(const WorkspaceCommand& command);

// The command as written by `author`; a command that keeps no writer is returned as it is.
WorkspaceCommand writtenBy(WorkspaceCommand command, const PersonID& author);

}  // namespace CommandAuthorship
}  // namespace dovede
