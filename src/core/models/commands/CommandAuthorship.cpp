/*
 * Finds the one field in which a command keeps its writer and builds the three public functions on
 * that lookup. Asking, reading and writing therefore agree on which commands keep an author.
 */
#include "core/models/commands/CommandAuthorship.hpp"

#include <type_traits>
#include <variant>

namespace dovede::CommandAuthorship {
namespace {

// The writer's field of the case, or null for a case that keeps none.
template <typename Command>
auto* authorField(Command& command) {
    using C = WorkspaceCommand;
    using Field = std::conditional_t<std::is_const_v<Command>, const std::optional<PersonID>, std::optional<PersonID>>;
    // The visitor takes the case by reference, so the pointer leads into the caller's command and
    // lasts no longer than it. Field gives all branches one return type, as std::visit requires,
    // and is const when the command is.
    return std::visit(
        [](auto& c) -> Field* {
            using Case = std::remove_cvref_t<decltype(c)>;
            if constexpr (std::is_same_v<Case, C::CreateAssumption>) {
                return &c.createdBy;
            } else if constexpr (std::is_same_v<Case, C::ChallengeAssumption> ||
                                 std::is_same_v<Case, C::CommentOnAssumption> ||
                                 std::is_same_v<Case, C::EscalateAssumption> ||
                                 std::is_same_v<Case, C::ResolveAssumption> ||
                                 std::is_same_v<Case, C::ExpireAssumption>) {
                return &c.actorID;
            } else {
                return nullptr;
            }
        },
        command.value);
}

}  // namespace

bool recordsAuthor(const WorkspaceCommand& command) { return authorField(command) != nullptr; }

// An assumption created with an empty createdBy gives none here, though recordsAuthor is true for
// it.
std::optional<PersonID> namedAuthor(const WorkspaceCommand& command) {
    const auto* field = authorField(command);
    return field != nullptr ? *field : std::nullopt;
}

WorkspaceCommand writtenBy(WorkspaceCommand command, const PersonID& author) {
    // The command was taken by value, so the caller's own object keeps its author.
    if (auto* field = authorField(command)) *field = author;
    return command;
}

}  // namespace dovede::CommandAuthorship
