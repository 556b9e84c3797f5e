#pragma once

#include <string>
#include <variant>

#include "core/services/workspaceapi/records/WorkspaceOwnerMoveResult.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// How a move of a shared project to another owner ended: moved (with the server's reply),
// failed (with the sentence for the user), or refused until the user confirms that the
// project's attachments will be deleted.
struct WorkspaceOwnerMoveOutcome {
    struct Moved {
        WorkspaceOwnerMoveResult result;
        friend bool operator==(const Moved&, const Moved&) = default;
    };
    struct Failed {
        std::string sentence;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct NeedsDeletionConfirmation {
        friend bool operator==(const NeedsDeletionConfirmation&, const NeedsDeletionConfirmation&) = default;
    };

    std::variant<Moved, Failed, NeedsDeletionConfirmation> value = NeedsDeletionConfirmation{};

    static WorkspaceOwnerMoveOutcome moved(WorkspaceOwnerMoveResult result) { return {Moved{std::move(result)}}; }
    static WorkspaceOwnerMoveOutcome failed(std::string sentence) { return {Failed{std::move(sentence)}}; }
    static WorkspaceOwnerMoveOutcome needsDeletionConfirmation() { return {NeedsDeletionConfirmation{}}; }

    friend bool operator==(const WorkspaceOwnerMoveOutcome&, const WorkspaceOwnerMoveOutcome&) = default;
    std::size_t hashValue() const {
        Hasher hasher;
        hasher.combine(value.index());
        if (const auto* moved = std::get_if<Moved>(&value)) hasher.combine(moved->result);
        if (const auto* failed = std::get_if<Failed>(&value)) hasher.combine(failed->sentence);
        return hasher.finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceOwnerMoveOutcome);
