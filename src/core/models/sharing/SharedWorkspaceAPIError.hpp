#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/models/commands/RuleRefusalCode.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The one failure of every workspace server operation, each case with the sentence it
// shows. The sync code branches on `staleSequence` and `refusedByRule`.
struct SharedWorkspaceAPIError {
    // A decision whose basis the project no longer shows: a change reached the server
    // between the board its maker pressed on and the decision. What changed, as the server
    // names it: the act ("challenged", "clearedBlocker", …), the person a decision event
    // names, and the command that made the change.
    struct DecisionOvertaken {
        std::string act;
        std::optional<std::string> actorPersonID;
        std::optional<std::string> commandID;
        std::string message;
        friend bool operator==(const DecisionOvertaken&, const DecisionOvertaken&) = default;
    };
    // The server's log moved past the command's base sequence.
    struct StaleSequence {
        std::int64_t latestSequence = 0;
        friend bool operator==(const StaleSequence&, const StaleSequence&) = default;
    };
    // The server needs a newer event contract than this client speaks.
    struct ClientUpdateRequired {
        std::int64_t requiredEventContractVersion = 0;
        friend bool operator==(const ClientUpdateRequired&, const ClientUpdateRequired&) = default;
    };
    struct CommandInvalid {
        std::string message;
        friend bool operator==(const CommandInvalid&, const CommandInvalid&) = default;
    };
    struct RefusedByRule {
        RuleRefusalCode code = RuleRefusalCode::taskOwnerRequired;
        std::string message;
        friend bool operator==(const RefusedByRule&, const RefusedByRule&) = default;
    };
    // Any other failure status.
    struct Server {
        std::int64_t statusCode = 0;
        std::string message;
        friend bool operator==(const Server&, const Server&) = default;
    };
    // The transfer failed, or a successful answer could not be read.
    struct Transport {
        std::string description;
        // Nothing reached the server: no connection could be made, or its name was not found.
        bool serverUnreached = false;
        friend bool operator==(const Transport&, const Transport&) = default;
    };
    struct InvalidBaseURL {
        friend bool operator==(const InvalidBaseURL&, const InvalidBaseURL&) = default;
    };
    // An attachment URL sent by the server is unusable.
    struct InvalidURL {
        friend bool operator==(const InvalidURL&, const InvalidURL&) = default;
    };
    struct InvalidResponse {
        friend bool operator==(const InvalidResponse&, const InvalidResponse&) = default;
    };
    // Task access changed on the server; the project must be refreshed from the server.
    struct BaselineRestartRequired {
        friend bool operator==(const BaselineRestartRequired&, const BaselineRestartRequired&) = default;
    };
    struct WorkspaceDeleted {
        friend bool operator==(const WorkspaceDeleted&, const WorkspaceDeleted&) = default;
    };
    // The access comes through the owning team and cannot be given up on its own.
    struct TeamGrantHolds {
        friend bool operator==(const TeamGrantHolds&, const TeamGrantHolds&) = default;
    };
    struct LastTeamOwner {
        friend bool operator==(const LastTeamOwner&, const LastTeamOwner&) = default;
    };
    // Moving the project to the chosen owner deletes its remote attachments; the move
    // must be confirmed.
    struct DowngradeDeletesAttachments {
        friend bool operator==(const DowngradeDeletesAttachments&, const DowngradeDeletesAttachments&) = default;
    };

    using Value = std::variant<StaleSequence, ClientUpdateRequired, CommandInvalid, RefusedByRule, Server, Transport,
                               InvalidBaseURL, InvalidURL, InvalidResponse, BaselineRestartRequired, WorkspaceDeleted,
                               TeamGrantHolds, LastTeamOwner, DowngradeDeletesAttachments, DecisionOvertaken>;
    Value value;

    static SharedWorkspaceAPIError staleSequence(std::int64_t latestSequence) { return {StaleSequence{latestSequence}}; }
    static SharedWorkspaceAPIError decisionOvertaken(std::string act, std::optional<std::string> actorPersonID,
                                                     std::optional<std::string> commandID, std::string message) {
        return {DecisionOvertaken{std::move(act), std::move(actorPersonID), std::move(commandID), std::move(message)}};
    }
    static SharedWorkspaceAPIError clientUpdateRequired(std::int64_t version) { return {ClientUpdateRequired{version}}; }
    static SharedWorkspaceAPIError commandInvalid(std::string message) { return {CommandInvalid{std::move(message)}}; }
    static SharedWorkspaceAPIError refusedByRule(RuleRefusalCode code, std::string message) {
        return {RefusedByRule{code, std::move(message)}};
    }
    static SharedWorkspaceAPIError server(std::int64_t statusCode, std::string message) {
        return {Server{statusCode, std::move(message)}};
    }
    static SharedWorkspaceAPIError transport(std::string description) { return {Transport{std::move(description)}}; }
    static SharedWorkspaceAPIError unreached(std::string description) { return {Transport{std::move(description), true}}; }
    bool isServerUnreached() const {
        const auto* failed = std::get_if<Transport>(&value);
        return failed && failed->serverUnreached;
    }
    static SharedWorkspaceAPIError invalidBaseURL() { return {InvalidBaseURL{}}; }
    static SharedWorkspaceAPIError invalidURL() { return {InvalidURL{}}; }
    static SharedWorkspaceAPIError invalidResponse() { return {InvalidResponse{}}; }
    static SharedWorkspaceAPIError baselineRestartRequired() { return {BaselineRestartRequired{}}; }
    static SharedWorkspaceAPIError workspaceDeleted() { return {WorkspaceDeleted{}}; }
    static SharedWorkspaceAPIError teamGrantHolds() { return {TeamGrantHolds{}}; }
    static SharedWorkspaceAPIError lastTeamOwner() { return {LastTeamOwner{}}; }
    static SharedWorkspaceAPIError downgradeDeletesAttachments() { return {DowngradeDeletesAttachments{}}; }

    template <typename Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    bool isStaleSequence() const { return is<StaleSequence>(); }

    // The sentence shown for the failure; present for every case.
    std::optional<std::string> errorDescription() const;

    friend bool operator==(const SharedWorkspaceAPIError&, const SharedWorkspaceAPIError&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceAPIError);
