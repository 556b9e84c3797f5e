/*
 * Replaces the agent operations of the general fake with answers computed by responders that a
 * test can swap. Each override binds its identifier into a closure and passes it to one private
 * coroutine, which logs the operation, counts it as in flight, runs the hook, waits at a gate if
 * answers are held, and only then calls the responder. A responder replaced while a call is held
 * therefore decides that call's answer. These overrides bypass the base class's recording, so they
 * add nothing to calls and do not run onCall.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"

namespace dovede::testing {

// The workspace server's agent connections, reporting and consent, answering from
// responders. With `holdAnswers` each call waits until the test releases it, so that a
// test decides the order in which answers arrive and sees how many are in flight at once.
class FakeAgentConnectionsClient : public FakeSharedWorkspaceAPIClient {
public:
    template <typename T>
    using Answer = std::expected<T, SharedWorkspaceAPIError>;

    // One waiting call. projectID carries whatever identifier the call was made with: a connection
    // for a disconnect, an authorization for the consent calls, a default UUID for the listing.
    struct HeldCall {
        std::string operation;
        UUID projectID;
        std::shared_ptr<OneShotValue<bool>> gate;
    };

    explicit FakeAgentConnectionsClient(ManualMainQueue& queue) : queue_(queue) {}

    std::function<Answer<AgentEnablement>(UUID projectID)> enablement = [](UUID) {
        return Answer<AgentEnablement>(AgentEnablement{true, false, std::nullopt});
    };
    std::function<Answer<AgentEnablementResult>(UUID projectID)> turnOn = [](UUID) {
        return Answer<AgentEnablementResult>(AgentEnablementResult{3});
    };
    std::function<Answer<std::vector<AgentConnection>>()> listing = [] {
        return Answer<std::vector<AgentConnection>>(std::vector<AgentConnection>{});
    };
    std::function<Answer<AgentConnectionSetup>(UUID projectID)> setup = [](UUID) {
        return Answer<AgentConnectionSetup>(AgentConnectionSetup{"https://mcp.test/p", "dovede", "Launch", {}, {}});
    };
    std::function<Answer<void>(UUID connectionID)> disconnect = [](UUID) { return Answer<void>(); };
    // Neither this nor decision has a default, and calling an empty std::function throws, so a
    // test sets them before a consent is read or decided.
    std::function<Answer<AgentConsent>(UUID authorizationID)> consent;
    std::function<Answer<AgentConsentCallback>(UUID authorizationID)> decision;
    // Runs as each call starts, before it answers.
    std::function<void(const std::string& operation)> onAgentCall;

    // Looked at once, as each call starts: switching it off lets later calls through but leaves
    // those already in held waiting for release.
    bool holdAnswers = false;
    std::vector<HeldCall> held;
    std::vector<std::string> operations;
    std::vector<UUID> enablementReads;
    // Each decision sent, as the sheet built it.
    std::vector<AgentConsentDecision> decisions;
    // Calls started and not yet answered, and below it the highest that count has been. Two calls
    // held together bring both to 2; releasing them returns inFlight to 0 and leaves mostInFlight
    // at 2.
    int inFlight = 0;
    int mostInFlight = 0;

    // Releases the held call at `index` of those still held.
    void release(std::size_t index) {
        // The gate is copied out and the entry erased before the gate opens, so whatever the
        // opening sets off finds only calls that still wait. An index past the end throws from at.
        auto gate = held.at(index).gate;
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(index));
        gate->give(true);
    }
    // Oldest first; a call that joins held while this runs is released too.
    void releaseAll() {
        while (!held.empty()) release(0);
    }

    Result<AgentEnablement> agentEnablement(UUID, UUID projectID, std::string) override {
        enablementReads.push_back(projectID);
        return answer<AgentEnablement>("agentEnablement", projectID, [this, projectID] { return enablement(projectID); });
    }
    Result<AgentEnablementResult> enableAgentReporting(UUID, UUID projectID, std::string) override {
        return answer<AgentEnablementResult>("enableAgentReporting", projectID,
                                             [this, projectID] { return turnOn(projectID); });
    }
    Result<std::vector<AgentConnection>> listAgentConnections(std::optional<UUID>, std::string) override {
        return answer<std::vector<AgentConnection>>("listAgentConnections", {}, [this] { return listing(); });
    }
    Result<void> disconnectAgentConnection(UUID connectionID, std::string) override {
        return answer<void>("disconnectAgentConnection", connectionID,
                            [this, connectionID] { return disconnect(connectionID); });
    }
    Result<AgentConnectionSetup> agentConnectionSetup(UUID, UUID projectID, std::string) override {
        return answer<AgentConnectionSetup>("agentConnectionSetup", projectID,
                                            [this, projectID] { return setup(projectID); });
    }
    Result<AgentConsent> readAgentConsent(UUID authorizationID, std::string) override {
        return answer<AgentConsent>("readAgentConsent", authorizationID,
                                    [this, authorizationID] { return consent(authorizationID); });
    }
    Result<AgentConsentCallback> decideAgentConsent(UUID authorizationID, AgentConsentDecision sent,
                                                    std::string) override {
        // Kept here because the responder is given only the authorization's identifier.
        decisions.push_back(std::move(sent));
        return answer<AgentConsentCallback>("decideAgentConsent", authorizationID,
                                            [this, authorizationID] { return decision(authorizationID); });
    }

private:
    // Parameters are taken by value because they have to outlive the suspension at the gate.
    // respond is called last, after inFlight has dropped.
    template <typename T>
    Task<Answer<T>> answer(std::string operation, UUID projectID, std::function<Answer<T>()> respond) {
        operations.push_back(operation);
        ++inFlight;
        mostInFlight = std::max(mostInFlight, inFlight);
        if (onAgentCall) onAgentCall(operation);
        if (holdAnswers) {
            auto gate = std::make_shared<OneShotValue<bool>>();
            held.push_back(HeldCall{operation, projectID, gate});
            co_await awaitValue(gate, queue_);
        }
        --inFlight;
        co_return respond();
    }

    ManualMainQueue& queue_;
};

}  // namespace dovede::testing
