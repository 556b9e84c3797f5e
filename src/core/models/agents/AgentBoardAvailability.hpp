#pragma once

#include <string>
#include <variant>

namespace dovede {

// Whether the agents board of the open project can be shown, and if not, why.
struct AgentBoardAvailability {
    struct Unavailable {
        // The sentence shown to the user.
        std::string reason;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    struct Ready {
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    struct Loading {
        friend bool operator==(const Loading&, const Loading&) = default;
    };
    struct UpdateRequired {
        friend bool operator==(const UpdateRequired&, const UpdateRequired&) = default;
    };
    struct AccessRevoked {
        friend bool operator==(const AccessRevoked&, const AccessRevoked&) = default;
    };

    std::variant<Unavailable, Ready, Loading, UpdateRequired, AccessRevoked> value;

    static AgentBoardAvailability unavailable(std::string reason) { return {Unavailable{std::move(reason)}}; }
    static AgentBoardAvailability ready() { return {Ready{}}; }
    static AgentBoardAvailability loading() { return {Loading{}}; }
    static AgentBoardAvailability updateRequired() { return {UpdateRequired{}}; }
    static AgentBoardAvailability accessRevoked() { return {AccessRevoked{}}; }
    static AgentBoardAvailability noSharedProject() {
        return unavailable("Choose a shared project with Agents enabled.");
    }

    bool isReady() const { return std::holds_alternative<Ready>(value); }

    friend bool operator==(const AgentBoardAvailability&, const AgentBoardAvailability&) = default;
};

}  // namespace dovede
