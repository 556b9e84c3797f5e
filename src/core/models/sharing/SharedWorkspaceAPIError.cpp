/*
 * Gives each failure case the sentence shown for it and a hash, both by visiting the variant. The
 * sentence needs one overload per case, so a new case without one does not compile; the hash has
 * no such guard. Messages from the server are quoted through IsolatedText, while the other
 * sentences are fixed, built around a number, or, for Transport, the stored description as it
 * stands.
 */
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"

#include <type_traits>

#include "core/support/text/IsolatedText.hpp"

namespace dovede {

std::optional<std::string> SharedWorkspaceAPIError::errorDescription() const {
    struct Describe {
        std::string operator()(const StaleSequence& failure) const {
            return "This shared project has newer changes. Latest sequence: " +
                   std::to_string(failure.latestSequence) + ".";
        }
        std::string operator()(const ClientUpdateRequired& failure) const {
            return "This project requires a newer Dovede app (event contract " +
                   std::to_string(failure.requiredEventContractVersion) + ").";
        }
        // The server's own words: quoted as every sentence of the app quotes outside text,
        // whatever sentence they end up in or stand as.
        std::string operator()(const CommandInvalid& failure) const { return IsolatedText::quotedReason(failure.message); }
        std::string operator()(const RefusedByRule& failure) const { return IsolatedText::quotedReason(failure.message); }
        std::string operator()(const Server& failure) const { return IsolatedText::quotedReason(failure.message); }
        // Shown unquoted, and the same whether or not serverUnreached is set.
        std::string operator()(const Transport& failure) const { return failure.description; }
        std::string operator()(const InvalidBaseURL&) const { return "The workspace API URL is not valid."; }
        std::string operator()(const InvalidURL&) const {
            return "The workspace server returned an invalid attachment URL.";
        }
        std::string operator()(const InvalidResponse&) const {
            return "The workspace server returned an unexpected response.";
        }
        std::string operator()(const BaselineRestartRequired&) const {
            return "Task access changed. Refreshing the project from the server is required.";
        }
        std::string operator()(const WorkspaceDeleted&) const { return "This shared project has been deleted."; }
        std::string operator()(const TeamGrantHolds&) const {
            return "You have access to this project through the team that owns it. Leave the team to give it up.";
        }
        std::string operator()(const LastTeamOwner&) const {
            return "Promote another owner first \u2014 a team without an owner cannot be managed.";
        }
        // Only the message is shown; the act, person and command still count in equality and in
        // the hash.
        std::string operator()(const DecisionOvertaken& failure) const {
            return IsolatedText::quotedReason(failure.message);
        }
        std::string operator()(const DowngradeDeletesAttachments&) const {
            return "Moving this project to the chosen owner deletes its remote attachments.";
        }
    };
    return std::visit(Describe{}, value);
}

std::size_t SharedWorkspaceAPIError::hashValue() const {
    Hasher hasher;
    // The index keeps apart cases with like contents: CommandInvalid and Transport holding the
    // same text, or InvalidURL and InvalidResponse, which hold nothing, would otherwise feed the
    // hasher the same input.
    hasher.combine(value.index());
    std::visit(
        [&hasher](const auto& failure) {
            using Case = std::decay_t<decltype(failure)>;
            // Cases without fields match no branch and rest on the index alone. A new case with
            // fields also compiles without a branch, but then all its values hash alike.
            if constexpr (std::is_same_v<Case, StaleSequence>) {
                hasher.combine(failure.latestSequence);
            } else if constexpr (std::is_same_v<Case, ClientUpdateRequired>) {
                hasher.combine(failure.requiredEventContractVersion);
            } else if constexpr (std::is_same_v<Case, CommandInvalid>) {
                hasher.combine(failure.message);
            } else if constexpr (std::is_same_v<Case, RefusedByRule>) {
                hasher.combineAll(failure.code, failure.message);
            } else if constexpr (std::is_same_v<Case, Server>) {
                hasher.combineAll(failure.statusCode, failure.message);
            } else if constexpr (std::is_same_v<Case, DecisionOvertaken>) {
                hasher.combineAll(failure.act, failure.actorPersonID, failure.commandID, failure.message);
            } else if constexpr (std::is_same_v<Case, Transport>) {
                // serverUnreached is left out, so two failures differing only in that flag share a
                // hash while comparing unequal; equal values still hash equally, as hashing
                // requires.
                hasher.combine(failure.description);
            }
        },
        value);
    return hasher.finalize();
}

}  // namespace dovede
